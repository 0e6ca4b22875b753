/*
 * Shows one appointment in a dialog and hands its values back without touching the database.
 * LoadFrom fills the controls from a slot and SaveTo reads them back, turning each time box's text
 * into a serial date-time. The typing limits on subject and client are lifted while stored or
 * recovered text is put in, so that long text shows in full. A TEditorRecovery snapshot records
 * the typed work together with the linked client id, and LoadFrom and Stored tell it when the work
 * matches what is stored. "Ok" accepts only a subject, valid times and an end that is not before
 * the start. Button1 clears the subject to ask for deletion, and Button3 turns the dialog into a
 * new appointment.
 */
#include "calendar_editor.h"
#include "ui_calendar_editor.h"

#include "dialogs.h"
#include "editor_recovery.h"
#include "errors.h"
#include "guardedconnect.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "storedlines.h"
#include "typinglimit.h"

#include <QRegularExpression>
#include <optional>
#include <QTime>

namespace {

// Typing stops at these lengths, but SetLimitedText and Restore let longer stored text show in
// full.
constexpr int SubjectLimit = 100;
constexpr int ClientLimit = 50;
// The linked client record among the recovered values: no control shows it.
const QString LinkedClientField = QStringLiteral("linkedClientId");

// A time of day on the 24-hour clock as typed: hours and minutes with a
// colon between, seconds optional, one or two digits each.
std::optional<QTime> ParseTimeOfDay(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // For example, " 9:5 " gives 09:05:00 and "7:30:15" gives 07:30:15, while "25:00" fits the
    // pattern but is refused by the validity check below.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.hasCaptured(3) ? match.captured(3).toInt() : 0);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

// Throws, naming the box's text, instead of returning an empty time; btnOkClick catches the throw
// and shows the message.
QTime TimeOfBox(const QComboBox *box)
{
    const std::optional<QTime> time = ParseTimeOfDay(box->currentText());
    if (!time)
        throw EKavroError(QStringLiteral("'%1' is not a valid time").arg(box->currentText()));
    return *time;
}

TDateTime SerialOf(const QDate &date, const QTime &time)
{
    return DateTimeToSerial(QDateTime(date, time));
}

void SetTimeText(QComboBox *box, TDateTime serial)
{
    // Shows only hours and minutes, so seconds in a stored time are lost once SaveTo reads the box
    // back.
    box->setCurrentText(SplitSerial(serial).Time.toString(QStringLiteral("HH:mm")));
}

void SetLimitedText(QLineEdit *edit, TTypingLimit *limit, const QString &text)
{
    // A stored text shows whole, however long it is.
    limit->SetSuspended(true);
    edit->setText(text);
    limit->SetSuspended(false);
    // Moves the cursor to the start so that a text wider than the box shows its beginning.
    edit->setCursorPosition(0);
}

void PrintCaptioned(TReportCanvas &canvas, const QString &caption, const QString &value)
{
    canvas.SetBold(true);
    canvas.Print(caption);
    canvas.SetBold(false);
    canvas.Print(value);
    canvas.NewLine();
}

} // namespace

TfrmCalendarEditor::TfrmCalendarEditor(const TCalendarSlot &slot, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmCalendarEditor>())
{
    m_ui->setupUi(this);
    m_subjectLimit = new TTypingLimit(m_ui->edtSubject, SubjectLimit);
    m_ui->edtSubject->setValidator(m_subjectLimit);
    m_clientLimit = new TTypingLimit(m_ui->edtClient, ClientLimit);
    m_ui->edtClient->setValidator(m_clientLimit);

    // The quarter hours of a day; any other time may be typed.
    QStringList quarters;
    // Adds 96 entries, from "00:00" to "23:45", to both time boxes.
    for (int hour = 0; hour < 24; ++hour) {
        for (const int minute : {0, 15, 30, 45})
            quarters << QTime(hour, minute).toString(QStringLiteral("HH:mm"));
    }
    m_ui->cmbStartTime->addItems(quarters);
    m_ui->cmbEndTime->addItems(quarters);

    // The snapshot stores an unsaved appointment's id of -1 as 0, and the day view's EditRecovered
    // loads a stored row only for ids above 0.
    m_recovery = new TEditorRecovery(this, [this] {
        TRecoveryEntry entry;
        entry.kind = RecoveryKind::Appointment;
        entry.recordId = std::max(AppointmentId, 0);
        entry.caption = m_ui->edtSubject->text();
        entry.fields.insert(LinkedClientField, m_clientId);
        return entry;
    });
    // Must come after m_recovery exists, because LoadFrom ends by calling m_recovery->Loaded().
    LoadFrom(slot);
    m_ui->edtSubject->setFocus();

    GuardedConnect(m_ui->btnOk, &QPushButton::clicked, this, &TfrmCalendarEditor::btnOkClick);
    GuardedConnect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(m_ui->Button1, &QPushButton::clicked, this, &TfrmCalendarEditor::Button1Click);
    GuardedConnect(m_ui->Button2, &QPushButton::clicked, this, &TfrmCalendarEditor::PrintAppointment);
    GuardedConnect(m_ui->Button3, &QPushButton::clicked, this, &TfrmCalendarEditor::Button3Click);
}

TfrmCalendarEditor::~TfrmCalendarEditor() = default;

void TfrmCalendarEditor::LoadFrom(const TCalendarSlot &slot)
{
    AppointmentId = slot.id;
    SetLimitedText(m_ui->edtSubject, m_subjectLimit, slot.subject);
    SetLimitedText(m_ui->edtClient, m_clientLimit, slot.client);
    m_clientId = slot.clientid;
    m_ui->dtStartDate->setDate(SerialToDate(slot.startdate));
    m_ui->dtEndDate->setDate(SerialToDate(slot.enddate));
    SetTimeText(m_ui->cmbStartTime, slot.startdate);
    SetTimeText(m_ui->cmbEndTime, slot.enddate);
    m_ui->memNotes->setPlainText(FromStoredLines(slot.notes));
    m_recovery->Loaded();
}

void TfrmCalendarEditor::Restore(const TRecoveryEntry &entry)
{
    // A recovered text shows whole, as a stored one does.
    m_subjectLimit->SetSuspended(true);
    m_clientLimit->SetSuspended(true);
    m_recovery->Restore(entry);
    m_subjectLimit->SetSuspended(false);
    m_clientLimit->SetSuspended(false);
    m_ui->edtSubject->setCursorPosition(0);
    m_ui->edtClient->setCursorPosition(0);
    // An entry without the linked-client field keeps the id that was loaded.
    m_clientId = entry.fields.value(LinkedClientField, m_clientId).toInt();
}

QDate TfrmCalendarEditor::RecoveredDay(const TRecoveryEntry &entry)
{
    // The field of the start date picker.
    return entry.fields.value(QStringLiteral("dtStartDate")).toDate();
}

void TfrmCalendarEditor::Stored()
{
    m_recovery->Saved();
}

void TfrmCalendarEditor::reject()
{
    if (m_recovery->MayDiscard())
        QDialog::reject();
}

void TfrmCalendarEditor::SaveTo(TCalendarSlot &slot) const
{
    // Both times first, so that a refused time leaves the slot untouched.
    const TDateTime start = SerialOf(m_ui->dtStartDate->date(), TimeOfBox(m_ui->cmbStartTime));
    const TDateTime end = SerialOf(m_ui->dtEndDate->date(), TimeOfBox(m_ui->cmbEndTime));
    slot.id = AppointmentId;
    slot.subject = m_ui->edtSubject->text();
    slot.client = m_ui->edtClient->text();
    slot.clientid = m_clientId;
    slot.notes = ToStoredLines(m_ui->memNotes->toPlainText());
    slot.startdate = start;
    slot.enddate = end;
}

void TfrmCalendarEditor::btnOkClick()
{
    // Button1 never reaches this check, because it calls accept directly after clearing the
    // subject.
    if (m_ui->edtSubject->text().isEmpty()) {
        ShowError(QStringLiteral("Please enter a subject.  To remove this item please use delete"));
        return;
    }
    // Checks run on a throwaway slot; the caller reads the values again with SaveTo after accept.
    TCalendarSlot scratch;
    try {
        SaveTo(scratch);
    } catch (const EKavroError &error) {
        ShowError(error.text());
        return;
    }
    // Equal times pass: a start and end both at 10:00 on the same day are accepted.
    if (scratch.enddate < scratch.startdate) {
        ShowError(QStringLiteral("End date/time cannot be before start date/time"));
        return;
    }
    accept();
}

void TfrmCalendarEditor::Button1Click()
{
    // An empty subject after "Ok" is the caller's sign to delete.
    m_ui->edtSubject->clear();
    accept();
}

void TfrmCalendarEditor::Button3Click()
{
    // The dates, times and the linked client record stay for the new appointment.
    AppointmentId = -1;
    // With AppointmentId at -1, the caller's RunEditor inserts a new row instead of updating the
    // old one.
    m_ui->edtSubject->clear();
    m_ui->edtClient->clear();
    m_ui->memNotes->clear();
    m_ui->edtSubject->setFocus();
}

TPrintJob TfrmCalendarEditor::AppointmentPrintJob() const
{
    const QString subject = m_ui->edtSubject->text();
    const QString client = m_ui->edtClient->text();
    // Prints the time boxes' text as typed, without the parsing SaveTo does, so a time that is not
    // valid still appears on the printout.
    const QString start = ShortDateText(DateToSerial(m_ui->dtStartDate->date())) + u' '
        + m_ui->cmbStartTime->currentText();
    const QString end = ShortDateText(DateToSerial(m_ui->dtEndDate->date())) + u' '
        + m_ui->cmbEndTime->currentText();
    const QString notes = m_ui->memNotes->toPlainText();

    TPrintJob job;
    job.Title = subject;
    job.MarginTop = 0.2;
    job.MarginBottom = 0.2;
    // Captures the texts by value, so the printout shows the values from when AppointmentPrintJob
    // ran, even if the dialog changes before Execute.
    job.OnPrint = [=](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 14);
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Appointment details"));
        canvas.NewLine();

        canvas.SetFont(QStringLiteral("Arial"), 10);
        PrintCaptioned(canvas, QStringLiteral("Subject: "), subject);
        PrintCaptioned(canvas, QStringLiteral("Client: "), client);
        PrintCaptioned(canvas, QStringLiteral("Start time: "), start);
        PrintCaptioned(canvas, QStringLiteral("End time: "), end);
        canvas.NewLine();

        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Notes"));
        canvas.NewLine();
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.PrintMemo(notes, 0.5, 7.0);
    };
    return job;
}

void TfrmCalendarEditor::PrintAppointment()
{
    AppointmentPrintJob().Execute();
}
