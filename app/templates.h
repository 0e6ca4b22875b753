/*
 * Declares the template library section widget; its destructor is defined out of line, where the
 * owned form's type is complete.
 */
#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TfmeTemplateLetters; }

// The template library section (hidden).
class TfmeTemplateLetters : public QWidget
{
    Q_OBJECT
public:
    explicit TfmeTemplateLetters(QWidget *parent = nullptr);
    ~TfmeTemplateLetters() override;

private:
    std::unique_ptr<Ui::TfmeTemplateLetters> m_ui;
};
