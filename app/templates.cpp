/*
 * Sets up the template library section's designer form; nothing else happens here.
 */
#include "templates.h"
#include "ui_templates.h"

TfmeTemplateLetters::TfmeTemplateLetters(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeTemplateLetters>())
{
    m_ui->setupUi(this);
}

TfmeTemplateLetters::~TfmeTemplateLetters() = default;
