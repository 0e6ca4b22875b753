/*
 * A dialog that edits a session note's title, notes, date and time, keeps unsaved work through an
 * editor-recovery helper and prints the note. The pickers start at the current second, or at a
 * loaded session's stored moment, and m_givenTime remembers that moment's time of day for the
 * printout. Closing goes through accept and reject, which tell the recovery helper whether the
 * work was saved or may be dropped.
 */
#include "session_editor.h"
#include "ui_session_editor.h"

#include "dialogs.h"
#include "editor_recovery.h"
#include "guardedconnect.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "session.h"

#include <QLocale>
#include <algorithm>
#include <limits>

namespace {
// The edit shows lines separated by LF; stored texts separate them by CR LF.
QString ToStoredLines(QString text)
{
    // For example "a\nb" becomes "a\r\nb".
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

// The system's long time format without the time zone.
QString LongTimeFormat()
{
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // Removes every 't', the time-zone letter, so "h:mm:ss AP t" becomes "h:mm:ss AP " and
    // simplified() then drops the leftover blank.
    format.remove(u't');
    return format.simplified();
}
}

TfrmSessionEditor::TfrmSessionEditor(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmSessionEditor>())
{
    m_ui->setupUi(this);
    // QLineEdit limits text to 32767 characters by default; the highest int lifts that limit for
    // long titles.
    m_ui->edtTitle->setMaxLength(std::numeric_limits<int>::max());
    m_ui->dtSessionDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_ui->dtSessionTime->setDisplayFormat(LongTimeFormat());

    const QDateTime now = QDateTime::currentDateTime();
    // Drops milliseconds, so the picker and m_givenTime hold the same whole-second time.
    const QTime time(now.time().hour(), now.time().minute(), now.time().second());
    m_ui->dtSessionDate->setDate(now.date());
    m_ui->dtSessionTime->setTime(time);
    m_givenTime = time;

    // The title is what is written first; the pickers already hold now.
    m_ui->edtTitle->setFocus();

    GuardedConnect(m_ui->btnOk, &QPushButton::clicked, this, &TfrmSessionEditor::btnOkClick);
    GuardedConnect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(m_ui->btnPrint, &QPushButton::clicked, this, &TfrmSessionEditor::PrintSession);

    // The lambda builds the recovered work's label through TitleOrFirstWords from the title and
    // notes document as they are when it is called.
    m_recovery = new TEditorRecovery(this, RecoveryKind::Session,
                                     [this] { return TitleOrFirstWords(GetTitle(), *m_ui->memNotes->document()); });
}

TfrmSessionEditor::~TfrmSessionEditor() = default;

void TfrmSessionEditor::SetClientId(int clientId)
{
    m_recovery->SetClient(clientId);
}

void TfrmSessionEditor::LoadSession(const TSession &session)
{
    m_ui->memNotes->setPlainText(session.Text);
    m_ui->edtTitle->setText(session.Title);
    // The dialog selects the whole title when it opens, as a Tab into it would;
    // selected from its end back, the caret stays at the start and a long title
    // shows its beginning.
    m_ui->edtTitle->setSelection(int(session.Title.size()), -int(session.Title.size()));
    const QDateTime date = SerialToDateTime(session.Date);
    m_ui->dtSessionDate->setDate(date.date());
    m_ui->dtSessionTime->setTime(date.time());
    // Keeps the stored time of day for the printout heading.
    m_givenTime = date.time();
    m_ui->lblInfo->setText(QStringLiteral("Session #: %1").arg(session.Id));
    m_ui->lblInfo->show();
    m_recovery->SetClient(session.ClientID);
    m_recovery->SetRecord(session.Id);
    // Called after client, record and widgets are set, so recovery ties the loaded values to that
    // stored record.
    m_recovery->Loaded();
}

void TfrmSessionEditor::RestoreRecovered(const TRecoveryEntry &entry)
{
    m_recovery->Restore(entry);
}

void TfrmSessionEditor::HideOk()
{
    m_ui->btnOk->hide();
}

TRecoveryEntry TfrmSessionEditor::RecoveryEntry() const
{
    return m_recovery->Capture();
}

void TfrmSessionEditor::accept()
{
    m_recovery->Saved();
    QDialog::accept();
}

void TfrmSessionEditor::reject()
{
    // When MayDiscard answers no, the dialog stays open with its text.
    if (m_recovery->MayDiscard())
        QDialog::reject();
}

QString TfrmSessionEditor::GetTitle() const
{
    return m_ui->edtTitle->text();
}

QString TfrmSessionEditor::GetText() const
{
    return ToStoredLines(m_ui->memNotes->toPlainText());
}

TDateTime TfrmSessionEditor::GetDateTime() const
{
    return DateTimeToSerial(QDateTime(m_ui->dtSessionDate->date(), m_ui->dtSessionTime->time()));
}

void TfrmSessionEditor::btnOkClick()
{
    // Only a completely empty title is refused; a title of blanks passes.
    if (m_ui->edtTitle->text().isEmpty()) {
        ShowError(QStringLiteral("Title is required"));
        return;
    }
    accept();
}

TPrintJob TfrmSessionEditor::SessionPrintJob() const
{
    // The heading joins the picker's date with m_givenTime, the time the program last set, not
    // with the time picker's current value.
    const QString heading = m_ui->lblInfo->text() + u' '
        + DateTimeText(DateTimeToSerial(QDateTime(m_ui->dtSessionDate->date(), m_givenTime)));
    const QString title = GetTitle();
    const QString text = GetText();

    TPrintJob job;
    job.Title = title;
    job.MarginTop = 0.2;
    job.MarginBottom = 0.2;
    // The texts are captured by value, so the job prints them as they were when it was built.
    job.OnPrint = [heading, title, text](TReportCanvas &canvas) {
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.Print(heading);

        // A title longer than the column wraps in its own font; the notes start
        // below its last line.
        canvas.GotoXY(0.5, 0.6);
        canvas.SetFont(QStringLiteral("Arial"), 14);
        canvas.SetBold(true);
        canvas.PrintMemo(title, 0.5, 7.0);

        // Notes start at 1.0 or below the title's last line, whichever is lower: a title ending at
        // 0.8 gives 1.0, one wrapped to 1.4 gives 1.4.
        canvas.GotoXY(0, std::max(1.0, canvas.YPos()));
        canvas.SetFont(QStringLiteral("Arial"), 12);
        canvas.SetBold(false);
        canvas.PrintMemo(text, 0.5, 7.0);
    };
    return job;
}

void TfrmSessionEditor::PrintSession()
{
    SessionPrintJob().Execute();
}
