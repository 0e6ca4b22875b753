// The calendar's day view and its store over made-up appointments.
//
// BM_ShowDayFirst: a new day view shown, then a day of 300 appointments laid
// out and painted: every extra box is made. BM_ShowDayRepeated: the same view
// lays out the busy day again, after the busy day itself (/0) or after an
// empty day (/1), so the boxes kept from earlier layouts are used again.
// "boxes" counts the boxes shown with an appointment.
// BM_LoadDay: the appointments of one day read from a table of 100,000
// appointments over ten years (about 27 a day); "loaded" is how many.
// BM_LoadDayShell: the same statement run by the sqlcipher shell on the same
// file, from start to exit of the shell (so its start-up and key derivation
// are in it; BM_ShellStartup is that part alone).
// BM_RefreshTasks: the "To do" list and the "Today" page's task list filled
// from 10,000 tasks, half of them open. BM_RefreshContacts: the contacts list
// filled from 10,000 contacts, all (/0) or found by a search (/1).

#include "application.h"
#include "benchdata.h"
#include "calendar.h"
#include "calendar_timeslots.h"
#include "connection.h"
#include "datetime.h"
#include "dbContainer.h"
#include "dialogs.h"
#include "organiser.h"
#include "query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace {

const TDateTime BusyDay = DateToSerial(QDate(2025, 6, 11));
const TDateTime QuietDay = BusyDay + 1;
constexpr int BusyDayCount = 300;
constexpr int TableCount = 100'000;
const TDateTime FirstDay = DateToSerial(QDate(2016, 1, 1));
constexpr int Days = 3653;

// A copy of blank.kdb in a temporary folder with its connection, holding
// `count` appointments that start on the quarter hours of `days` days from
// `firstDay`, each a quarter of an hour to three hours long.
struct TCalendarData
{
    QTemporaryDir dir;
    TConnection conn;

    TCalendarData(int count, TDateTime firstDay, int days, unsigned seed)
    {
        const QString path = dir.path() + QStringLiteral("/KAVRO.kdb");
        if (!dir.isValid() || !QFile::copy(QStringLiteral(KAVRO_BLANK_DB), path))
            throw std::runtime_error("cannot copy blank.kdb into a temporary folder");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));

        std::mt19937 random(seed);
        std::uniform_int_distribution<int> day(0, days - 1);
        std::uniform_int_distribution<int> quarter(0, 91);
        std::uniform_int_distribution<int> quarters(1, 12);
        TTransaction transaction(conn);
        TQuery query(conn);
        for (int i = 0; i < count; ++i) {
            const TDateTime start = firstDay + day(random) + quarter(random) / 96.0;
            query.SetSQL(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, enddate, "
                                        "showreminder, remindertme, notes) VALUES (?, ?, 0, ?, ?, 0, 0, ?)"),
                         {QStringLiteral("Appointment %1").arg(i), QStringLiteral("Client %1").arg(i % 500), start,
                          start + quarters(random) / 96.0, QStringLiteral("Notes of appointment %1").arg(i)});
            query.ExecSQL();
        }
        transaction.Commit();
    }
};

TCalendarData &BusyDayData()
{
    static TCalendarData data(BusyDayCount, BusyDay, 1, 20250611);
    return data;
}

int ShownBoxes(const TfmeCalendarTimeSlots &view)
{
    int shown = 0;
    for (const TTimeSlotEdit *box : view.findChildren<TTimeSlotEdit *>())
        shown += box->isVisible() && box->Tag >= 0;
    return shown;
}

void BM_ShowDayFirst(benchmark::State &state)
{
    TCalendarData &data = BusyDayData();
    int boxes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<TfmeCalendarTimeSlots>(data.conn);
        view->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        view->ShowDay(BusyDay);
        view->repaint();
        QCoreApplication::processEvents();

        state.PauseTiming();
        boxes = ShownBoxes(*view);
        view.reset();
        state.ResumeTiming();
    }
    state.counters["boxes"] = boxes;
}

void BM_ShowDayRepeated(benchmark::State &state)
{
    TCalendarData &data = BusyDayData();
    const bool afterQuietDay = state.range(0) != 0;
    TfmeCalendarTimeSlots view(data.conn);
    view.show();
    view.ShowDay(BusyDay);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        if (afterQuietDay) {
            state.PauseTiming();
            view.ShowDay(QuietDay);
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        view.ShowDay(BusyDay);
        view.repaint();
        QCoreApplication::processEvents();
    }
    state.counters["boxes"] = ShownBoxes(view);
}

TCalendarData &YearsData();

void BM_LoadDay(benchmark::State &state)
{
    TCalendar calendar(YearsData().conn);
    const TDateTime day = FirstDay + Days / 2;
    for (auto _ : state) {
        calendar.LoadDay(day);
        benchmark::DoNotOptimize(calendar.Slots.data());
    }
    state.counters["loaded"] = calendar.Count();
}

TCalendarData &YearsData()
{
    static TCalendarData data(TableCount, FirstDay, Days, 20160101);
    return data;
}

void BM_LoadDayShell(benchmark::State &state)
{
    TCalendarData &data = YearsData();
    const qint64 first = qint64(FirstDay + Days / 2);
    const QString sql = QStringLiteral("SELECT * FROM ocalendar WHERE (startdate >= %1 AND startdate <= %2) OR "
                                       "(enddate >= %1 AND enddate <= %2) OR (%1 BETWEEN startdate AND enddate) "
                                       "ORDER BY startdate ASC;")
                            .arg(first)
                            .arg(first + 1);
    const QString path = data.dir.path() + QStringLiteral("/KAVRO.kdb");
    for (auto _ : state)
        RunSqlcipherShell(path, sql);
}

void BM_ShellStartup(benchmark::State &state)
{
    TCalendarData &data = YearsData();
    const QString path = data.dir.path() + QStringLiteral("/KAVRO.kdb");
    for (auto _ : state)
        RunSqlcipherShell(path, QStringLiteral("SELECT count(*) FROM sqlite_master;"));
}

// A copy of blank.kdb with 10,000 tasks and 10,000 contacts.
struct TOrganiserData
{
    QTemporaryDir dir;
    TConnection conn;

    TOrganiserData()
    {
        const QString path = dir.path() + QStringLiteral("/KAVRO.kdb");
        if (!dir.isValid() || !QFile::copy(QStringLiteral(KAVRO_BLANK_DB), path))
            throw std::runtime_error("cannot copy blank.kdb into a temporary folder");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
        std::mt19937 random(10000);
        std::uniform_int_distribution<int> day(0, Days - 1);
        static const QStringList LastNames{QStringLiteral("Adams"), QStringLiteral("Brown"), QStringLiteral("Kowalska"),
                                           QStringLiteral("Okafor"), QStringLiteral("Nguyen"), QStringLiteral("Patel")};
        TTransaction transaction(conn);
        for (int i = 0; i < 10'000; ++i) {
            conn.Execute(QStringLiteral("INSERT INTO otodo (\"desc\", \"date\", priority, completed, notes) "
                                        "VALUES (?, ?, 'Normal', ?, 'Notes')"),
                         {QStringLiteral("Task %1").arg(i), FirstDay + day(random), i % 2 ? -1 : 0});
            conn.Execute(QStringLiteral("INSERT INTO ocontacts (Firstname, Lastname, Address, DOB, Work, Home, "
                                        "Mobile, Fax, Email, Notes) VALUES (?, ?, ?, 38000, '0113 496 0000', "
                                        "'0113 496 0001', '07700 900000', '', 'someone@example.org', '')"),
                         {QStringLiteral("Contact %1").arg(i), LastNames.at(i % LastNames.size()) + QString::number(i),
                          QStringLiteral("%1 Mill Lane\r\nLeeds").arg(i)});
        }
        transaction.Commit();
    }
};

TOrganiserData &OrganiserData()
{
    static TOrganiserData data;
    return data;
}

void BM_RefreshTasks(benchmark::State &state)
{
    TfrmOrganiser organiser(OrganiserData().conn);
    organiser.resize(900, 650);
    organiser.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        organiser.RefreshTasks();
        QCoreApplication::processEvents();
    }
}

void BM_RefreshContacts(benchmark::State &state)
{
    TfrmOrganiser organiser(OrganiserData().conn);
    organiser.resize(900, 650);
    organiser.ShowPage(TfrmOrganiser::pgContacts);
    organiser.show();
    QCoreApplication::processEvents();
    const QString filter = state.range(0) ? QStringLiteral("Okafor") : QString();
    for (auto _ : state) {
        organiser.RefreshContacts(filter);
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_LoadDayShell)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ShellStartup)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshTasks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshContacts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowDayFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowDayRepeated)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDay)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
