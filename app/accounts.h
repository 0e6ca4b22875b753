#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TfmeAccounts; }

// The accounts section (hidden): a list and buttons without actions.
class TfmeAccounts : public QWidget
{
    Q_OBJECT
public:
    explicit TfmeAccounts(QWidget *parent = nullptr);
    ~TfmeAccounts() override;

private:
    std::unique_ptr<Ui::TfmeAccounts> m_ui;
};
