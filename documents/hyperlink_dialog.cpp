/*
 * Dialog for a link's text and address: the text arrives prefilled, OK is enabled only while the
 * address has a non-blank character, and Address hands the address back trimmed.
 */
#include "hyperlink_dialog.h"
#include "ui_hyperlink_dialog.h"

#include <QPushButton>

TfrmHyperlink::TfrmHyperlink(const QString &text, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmHyperlink>())
{
    m_ui->setupUi(this);
    m_ui->edtText->setText(text);
    QPushButton *ok = m_ui->btnsDialog->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    // Whitespace alone counts as no address, matching the trimming that Address applies.
    connect(m_ui->edtAddress, &QLineEdit::textChanged, ok,
            [ok](const QString &address) { ok->setEnabled(!address.trimmed().isEmpty()); });
    (text.isEmpty() ? m_ui->edtText : m_ui->edtAddress)->setFocus();
}

TfrmHyperlink::~TfrmHyperlink() = default;

QString TfrmHyperlink::Text() const
{
    return m_ui->edtText->text();
}

QString TfrmHyperlink::Address() const
{
    return m_ui->edtAddress->text().trimmed();
}
