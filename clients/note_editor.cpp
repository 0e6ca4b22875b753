#include "note_editor.h"
#include "ui_note_editor.h"

#include "dialogs.h"
#include "editor_recovery.h"
#include "guardedconnect.h"
#include "note.h"
#include "printjob.h"
#include "reportcanvas.h"

#include <limits>

namespace {
// The loaded note's date in snapshots of unsaved work, so that a note whose
// row was deleted meanwhile is stored again with its own date.
const QString DateField = QStringLiteral("noteDate");

// The edit shows lines separated by LF; stored texts separate them by CR LF.
QString ToStoredLines(QString text)
{
    return text.replace(u'\n', QStringLiteral("\r\n"));
}
}

TfrmNoteEditor::TfrmNoteEditor(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmNoteEditor>())
{
    m_ui->setupUi(this);
    m_ui->edtTitle->setMaxLength(std::numeric_limits<int>::max());
    m_ui->edtTitle->setFocus();
    GuardedConnect(m_ui->btnOk, &QPushButton::clicked, this, &TfrmNoteEditor::btnOkClick);
    GuardedConnect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(m_ui->btnPrint, &QPushButton::clicked, this, &TfrmNoteEditor::PrintNote);

    m_recovery = new TEditorRecovery(this, RecoveryKind::Note,
                                     [this] { return TitleOrFirstWords(GetTitle(), *m_ui->memNote->document()); });
    m_recovery->SetExtraFields([this] { return m_date != 0 ? QVariantMap{{DateField, m_date}} : QVariantMap(); });
}

TfrmNoteEditor::~TfrmNoteEditor() = default;

void TfrmNoteEditor::SetClientId(int clientId)
{
    m_recovery->SetClient(clientId);
}

void TfrmNoteEditor::LoadNote(const TNote &note)
{
    m_ui->memNote->setPlainText(note.Text);
    m_ui->edtTitle->setText(note.Title);
    // The dialog selects the whole title when it opens, as a Tab into it would;
    // selected from its end back, the caret stays at the start and a long title
    // shows its beginning.
    m_ui->edtTitle->setSelection(int(note.Title.size()), -int(note.Title.size()));
    m_date = note.Date;
    m_ui->lblinfo->setText(QStringLiteral("Note #: %1    Date: %2").arg(QString::number(note.Id), DateTimeText(note.Date)));
    m_ui->lblinfo->show();
    m_recovery->SetClient(note.ClientID);
    m_recovery->SetRecord(note.Id);
    m_recovery->Loaded();
}

void TfrmNoteEditor::RestoreRecovered(const TRecoveryEntry &entry)
{
    m_recovery->Restore(entry);
    m_date = entry.fields.value(DateField, m_date).toDouble();
}

void TfrmNoteEditor::HideOk()
{
    m_ui->btnOk->hide();
}

TRecoveryEntry TfrmNoteEditor::RecoveryEntry() const
{
    return m_recovery->Capture();
}

void TfrmNoteEditor::accept()
{
    m_recovery->Saved();
    QDialog::accept();
}

void TfrmNoteEditor::reject()
{
    if (m_recovery->MayDiscard())
        QDialog::reject();
}

QString TfrmNoteEditor::GetTitle() const
{
    return m_ui->edtTitle->text();
}

QString TfrmNoteEditor::GetText() const
{
    return ToStoredLines(m_ui->memNote->toPlainText());
}

TDateTime TfrmNoteEditor::GetDate() const
{
    return m_date != 0 ? m_date : NowSerial();
}

void TfrmNoteEditor::btnOkClick()
{
    if (m_ui->edtTitle->text().isEmpty()) {
        ShowError(QStringLiteral("Title is required"));
        return;
    }
    accept();
}

TPrintJob TfrmNoteEditor::NotePrintJob() const
{
    const QString info = m_ui->lblinfo->text();
    const QString title = GetTitle();
    const QString text = GetText();

    TPrintJob job;
    job.Title = title;
    job.OnPrint = [info, title, text](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.Print(info);
        canvas.NewLine();

        // The title wraps within the column; the memo ends on the line after it.
        canvas.SetBold(true);
        canvas.PrintMemo(QStringLiteral("Title: ") + title, 0.5, 7.0);
        canvas.NewLine();
        canvas.Print(QStringLiteral("Details:"));
        canvas.SetBold(false);
        canvas.NewLine();

        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.PrintMemo(text, 0.5, 7.0);
    };
    return job;
}

void TfrmNoteEditor::PrintNote()
{
    NotePrintJob().Execute();
}
