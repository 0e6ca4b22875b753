#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class TfrmHyperlink; }

// Asks for a link's text and address. OK stays off until there is an address.
class TfrmHyperlink : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHyperlink(const QString &text, QWidget *parent = nullptr);
    ~TfrmHyperlink() override;

    Ui::TfrmHyperlink *ui() const { return m_ui.get(); }
    QString Text() const;
    QString Address() const;

private:
    std::unique_ptr<Ui::TfrmHyperlink> m_ui;
};
