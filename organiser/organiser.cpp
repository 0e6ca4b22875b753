/*
 * Builds the organiser section: its pages, the splitter of the "Today" page, the first fill of
 * every list and the day view's link back to "Today". It also routes a recovered entry to its
 * page, and then either to the day view or to the editor of a row that still exists.
 */
#include "organiser.h"
#include "recoveryentry.h"
#include "ui_organiser.h"

#include "calendar_editor.h"
#include "calendar_timeslots.h"

#include <QScopeGuard>

namespace {
// The "Today" page gives its appointments this much height; the tasks take the rest.
const int TodayAppointmentsHeight = 193;
}

TfrmOrganiser::TfrmOrganiser(TConnection &conn, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfrmOrganiser>())
    , m_conn(conn)
    , m_query(conn)
    , m_calendar(conn)
{
    m_ui->setupUi(this);
    // Only the tasks pane stretches, so the appointments keep their height as the window grows.
    m_ui->splToday->setStretchFactor(0, 0);
    m_ui->splToday->setStretchFactor(1, 1);
    m_ui->splToday->setSizes({TodayAppointmentsHeight, height()});
    SetUpPages();
    SetUpToday();
    SetUpCalendar();
    ConnectPages();

    // The calendar shows today before the lists are filled.
    SetCalendarDate(QDate::currentDate());
    RefreshTasks();
    RefreshNotes();
    RefreshContacts(QString());
    RefreshTodayAppointments();
    // Hooked up last, so the first fill above is not repeated through the day view.
    m_dayView->OnTodayChanged = [this] { RefreshTodayAppointments(); };
}

TfrmOrganiser::~TfrmOrganiser()
{
    // The day view may still store a box as it goes; "Today" is not refilled then.
    m_dayView->OnTodayChanged = nullptr;
}

void TfrmOrganiser::ShowPage(int page)
{
    m_ui->PageControl1->setCurrentIndex(page);
}

int TfrmOrganiser::CurrentPage() const
{
    return m_ui->PageControl1->currentIndex();
}

void TfrmOrganiser::NewContact()
{
    btnNewContactClick();
}

void TfrmOrganiser::NewTask()
{
    btnNewToDoItemClick();
}

void TfrmOrganiser::NewNote()
{
    btnNewNoteClick();
}

void TfrmOrganiser::OpenRecovered(const TRecoveryEntry &entry)
{
    // Both calendar kinds take their day from the entry. An invalid day leaves the calendar on the
    // date it already shows.
    if (entry.kind == RecoveryKind::DayBox || entry.kind == RecoveryKind::Appointment) {
        ShowPage(pgCalendar);
        const QDate day = entry.kind == RecoveryKind::DayBox ? TfmeCalendarTimeSlots::RecoveredDay(entry)
                                                             : TfrmCalendarEditor::RecoveredDay(entry);
        if (day.isValid())
            SetCalendarDate(day);
        if (entry.kind == RecoveryKind::DayBox)
            m_dayView->RestoreBox(entry);
        else
            m_dayView->EditRecovered(entry);
    } else if (entry.kind == RecoveryKind::Task) {
        ShowPage(pgToDo);
        EditTask(ExistingRow(QStringLiteral("otodo"), entry.recordId), &entry);
    } else if (entry.kind == RecoveryKind::Contact) {
        ShowPage(pgContacts);
        EditContact(ExistingRow(QStringLiteral("ocontacts"), entry.recordId), &entry);
    } else if (entry.kind == RecoveryKind::Note && entry.clientId == 0) {
        ShowPage(pgNotes);
        EditNote(ExistingRow(QStringLiteral("onotes"), entry.recordId), &entry);
    }
}

int TfrmOrganiser::ExistingRow(const QString &table, qint64 id)
{
    // An id of 0 or below answers 0 without querying, so the editor treats it as a new row.
    if (id <= 0)
        return 0;
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    // The table is one of the organiser's own, never typed by the user.
    m_query.SetSQL(QStringLiteral("SELECT id FROM \"%1\" WHERE id = ?").arg(table), {id});
    m_query.Open();
    return m_query.Eof() ? 0 : int(id);
}
