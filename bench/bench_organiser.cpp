// The calendar's day view and its store over made-up appointments.
//
// BM_ShowDayFirst: a new day view shown, then a day of 300 appointments laid
// out and painted: every extra box is made. BM_ShowDayRepeated: the same view
// lays out the busy day again, after the busy day itself (/0) or after an
// empty day (/1), so the boxes kept from earlier layouts are used again.
// "boxes" counts the boxes shown with an appointment.
// BM_LoadDay: the appointments of one day read from a table of 100,000
// appointments over ten years (about 27 a day); "loaded" is how many.

#include "application.h"
#include "calendar.h"
#include "calendar_timeslots.h"
#include "connection.h"
#include "datetime.h"
#include "dbContainer.h"
#include "dialogs.h"
#include "query.h"

#include <QCoreApplication>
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

void BM_LoadDay(benchmark::State &state)
{
    static TCalendarData data(TableCount, FirstDay, Days, 20160101);
    TCalendar calendar(data.conn);
    const TDateTime day = FirstDay + Days / 2;
    for (auto _ : state) {
        calendar.LoadDay(day);
        benchmark::DoNotOptimize(calendar.Slots.data());
    }
    state.counters["loaded"] = calendar.Count();
}

} // namespace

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
