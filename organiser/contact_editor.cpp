/*
 * A dialog that shows one contact, hands its values back through SaveTo, insists on a last name
 * before accepting, and prints what is on screen. A TEditorRecovery watches the controls from
 * construction on. LoadFrom marks the values it sets as loaded, not typed. Restore shows recovered
 * values as typed, Stored drops the snapshot once the caller has saved, and reject lets the
 * recovery decide whether the dialog may close.
 */
#include "contact_editor.h"
#include "ui_contact_editor.h"

#include "contact.h"
#include "datetime.h"
#include "dialogs.h"
#include "editor_recovery.h"
#include "guardedconnect.h"
#include "programfolder.h"
#include "reportproject.h"
#include "storedlines.h"

TfrmContactEditor::TfrmContactEditor(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmContactEditor>())
{
    m_ui->setupUi(this);
    // A fixed border: the window keeps its designed size, or what its texts need.
    setFixedSize(minimumSizeHint().expandedTo(size()));
    // A new contact starts with today as its date of birth.
    m_ui->dtDOB->setDate(QDate::currentDate());
    m_ui->ledtFirstName->setFocus();
    // The caption joins the trimmed names and trims again, so a first name " Ann " with an empty
    // last name gives "Ann". The record id stays 0 until LoadFrom sets it.
    m_recovery = new TEditorRecovery(this, [this] {
        TRecoveryEntry entry;
        entry.kind = RecoveryKind::Contact;
        entry.recordId = m_contactId;
        entry.caption = (m_ui->ledtFirstName->text().trimmed() + u' ' + m_ui->ledtLastName->text().trimmed()).trimmed();
        return entry;
    });
    GuardedConnect(m_ui->btnNewClient, &QPushButton::clicked, this, &TfrmContactEditor::btnNewClientClick);
    // This button goes through reject, so typed changes are asked about before the dialog closes.
    GuardedConnect(m_ui->btnEditClient, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(m_ui->btnPrint, &QPushButton::clicked, this, &TfrmContactEditor::btnPrintClick);
}

TfrmContactEditor::~TfrmContactEditor() = default;

void TfrmContactEditor::LoadFrom(const TContact &contact)
{
    m_ui->lblInfo->setText(QStringLiteral("Contact #") + QString::number(contact.Id));
    m_ui->lblInfo->show();
    m_ui->ledtFirstName->setText(contact.Firstname);
    m_ui->ledtLastName->setText(contact.Lastname);
    // The memos store their text through ToStoredLines, which SaveTo applies, and show it back
    // through FromStoredLines.
    m_ui->memAddress->setPlainText(FromStoredLines(contact.Address));
    m_ui->dtDOB->setDate(SerialToDate(contact.DOB));
    m_ui->ledtWork->setText(contact.Work);
    m_ui->ledtHome->setText(contact.Home);
    m_ui->ledtMobile->setText(contact.Mobile);
    m_ui->ledtFax->setText(contact.Fax);
    m_ui->ledtEmail->setText(contact.Email);
    m_ui->memNotes->setPlainText(FromStoredLines(contact.Notes));
    // Set before Loaded, so later snapshots describe this row.
    m_contactId = contact.Id;
    m_recovery->Loaded();
}

void TfrmContactEditor::Restore(const TRecoveryEntry &entry)
{
    m_recovery->Restore(entry);
}

void TfrmContactEditor::Stored()
{
    m_recovery->Saved();
}

void TfrmContactEditor::reject()
{
    if (m_recovery->MayDiscard())
        QDialog::reject();
}

void TfrmContactEditor::SaveTo(TContact &contact) const
{
    contact.Firstname = m_ui->ledtFirstName->text();
    contact.Lastname = m_ui->ledtLastName->text();
    contact.Address = ToStoredLines(m_ui->memAddress->toPlainText());
    contact.DOB = DateToSerial(m_ui->dtDOB->date());
    contact.Work = m_ui->ledtWork->text();
    contact.Home = m_ui->ledtHome->text();
    contact.Mobile = m_ui->ledtMobile->text();
    contact.Fax = m_ui->ledtFax->text();
    contact.Email = m_ui->ledtEmail->text();
    contact.Notes = ToStoredLines(m_ui->memNotes->toPlainText());
}

void TfrmContactEditor::btnNewClientClick()
{
    // Only an empty last name is refused: one made of spaces passes, and a refused one leaves the
    // dialog open.
    if (m_ui->ledtLastName->text().isEmpty()) {
        ShowError(QStringLiteral("Lastname is required"));
        return;
    }
    accept();
}

// The memos go to the report as plain text, not in their stored form, and the date goes out as
// short date text.
TReportData TfrmContactEditor::ReportData() const
{
    TReportData data;
    data.Params = {
        {QStringLiteral("Firstname"), m_ui->ledtFirstName->text()},
        {QStringLiteral("Lastname"), m_ui->ledtLastName->text()},
        {QStringLiteral("Address"), m_ui->memAddress->toPlainText()},
        {QStringLiteral("DOB"), ShortDateText(DateToSerial(m_ui->dtDOB->date()))},
        {QStringLiteral("Work"), m_ui->ledtWork->text()},
        {QStringLiteral("Home"), m_ui->ledtHome->text()},
        {QStringLiteral("Mobile"), m_ui->ledtMobile->text()},
        {QStringLiteral("Fax"), m_ui->ledtFax->text()},
        {QStringLiteral("Email"), m_ui->ledtEmail->text()},
        {QStringLiteral("Notes"), m_ui->memNotes->toPlainText()},
    };
    return data;
}

void TfrmContactEditor::btnPrintClick()
{
    // The project is read anew for every printout, so an edited file prints at once.
    const TReportProject project(ProgramFolder() + QStringLiteral("reports.rav"));
    project.Run(QStringLiteral("rptContact"), ReportData());
}
