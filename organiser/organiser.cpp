#include "organiser.h"
#include "recoveryentry.h"
#include "ui_organiser.h"

#include "calendar_timeslots.h"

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
    m_ui->splToday->setStretchFactor(0, 0);
    m_ui->splToday->setStretchFactor(1, 1);
    m_ui->splToday->setSizes({TodayAppointmentsHeight, height()});
    SetUpPages();
    SetUpToday();
    SetUpCalendar();
    ConnectPages();

    SetCalendarDate(QDate::currentDate());
    RefreshTasks();
    RefreshNotes();
    RefreshContacts(QString());
    RefreshTodayAppointments();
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
    Q_UNUSED(entry);
}
