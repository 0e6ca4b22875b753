// The client records screen over the seeded data file of 100,000 clients:
// what a user waits for after a click, up to the list or page drawn again.
//
// BM_QuickSearch/<text>: the text typed into the quick search and "Go"
// clicked; the matching clients are listed. BM_ClearSearch: "Clear" clicked,
// all clients listed. BM_OpenClient: a client with 1,000 session notes and
// 1,000 notes opened (details, medical details, both lists). BM_ScreenCreation:
// the screen built and shown, which lists all clients; freeing it again is
// outside the timing.
//
// The screen is a shown top-level window on the platform in use (offscreen
// without a display), so layout and painting of the list are part of each
// figure. Each benchmark reports the resident memory after it ("rss_MB") and
// the process's peak so far ("peak_rss_MB"); run one benchmark alone
// (--benchmark_filter) for the peak of that one.

#include "application.h"
#include "benchdata.h"
#include "connection.h"
#include "dbContainer.h"
#include "records.h"
#include "reportlist.h"
#include "settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A copy of the seeded data file in a program folder of its own, with the
// connection and settings the screen works with. Nothing is written to it,
// but the copy keeps the file that can be opened by hand as it was seeded.
struct TRecordsData
{
    QTemporaryDir dir;
    TConnection conn;
    TAppSettings settings {dir.path() + u'/'};

    TRecordsData()
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        const QString path = dir.path() + QStringLiteral("/KAVRO.kdb");
        CopyFile(SeededDatabase(), path);
        conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
    }
};

// Counts the paint events of a widget, to know when a change has been drawn.
class TPaintCounter : public QObject
{
public:
    explicit TPaintCounter(QWidget *widget) : QObject(widget) { widget->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

// The screen as a shown window, its controls found by name, and what tells
// when its search list was drawn.
struct TShownScreen
{
    std::unique_ptr<TfmeRecords> screen;
    QLineEdit *edtQuickSearch;
    QPushButton *btnGo;
    QPushButton *btnClearSearch;
    TReportList *lvSearchResults;
    TReportList *lvSessions;
    TReportList *lvNotes;
    TPaintCounter *listPaints;

    TShownScreen(TConnection &conn, TAppSettings &settings)
        : screen(std::make_unique<TfmeRecords>(conn, settings))
        , edtQuickSearch(Control<QLineEdit>("edtQuickSearch"))
        , btnGo(Control<QPushButton>("btnGo"))
        , btnClearSearch(Control<QPushButton>("btnClearSearch"))
        , lvSearchResults(Control<TReportList>("lvSearchResults"))
        , lvSessions(Control<TReportList>("lvSessions"))
        , lvNotes(Control<TReportList>("lvNotes"))
        , listPaints(new TPaintCounter(lvSearchResults->viewport()))
    {
        screen->resize(1000, 700);
        screen->show();
    }

private:
    template <class T>
    T *Control(const char *name) const
    {
        T *control = screen->findChild<T *>(QString::fromLatin1(name));
        if (!control)
            throw std::runtime_error(std::string("the screen has no control ") + name);
        return control;
    }
};

// Freed by main, before the application object.
std::unique_ptr<TRecordsData> Data;
std::unique_ptr<TShownScreen> SharedScreen;

TRecordsData &SeededData()
{
    if (!Data)
        Data = std::make_unique<TRecordsData>();
    return *Data;
}

// One screen for the benchmarks that click on it, built once.
TShownScreen &Screen()
{
    if (!SharedScreen)
        SharedScreen = std::make_unique<TShownScreen>(SeededData().conn, SeededData().settings);
    return *SharedScreen;
}

void FreeAll()
{
    SharedScreen.reset();
    Data.reset();
}

// Processes events until the search list has been painted more often than
// `paintsBefore` times: its delayed layout has run and the rows are drawn.
bool WaitForListPaint(const TShownScreen &shown, int paintsBefore)
{
    QElapsedTimer timer;
    timer.start();
    while (shown.listPaints->Count() <= paintsBefore) {
        QCoreApplication::processEvents();
        if (timer.elapsed() > 30'000)
            return false;
    }
    return true;
}

// Handles what is pending (layouts, repaints) without waiting for anything.
void ProcessPending()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void ReportMemory(benchmark::State &state)
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    state.counters["rss_MB"] = double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A click on a button of the search page, timed up to the list drawn again.
void RunListClick(benchmark::State &state, QPushButton *button)
{
    TShownScreen &shown = Screen();
    ProcessPending();
    for (auto _ : state) {
        const int paints = shown.listPaints->Count();
        button->click();
        if (!WaitForListPaint(shown, paints)) {
            state.SkipWithError("the search list was never drawn again");
            break;
        }
    }
    state.counters["rows"] = shown.lvSearchResults->RowCount();
    ReportMemory(state);
}

void BM_QuickSearch(benchmark::State &state, const char *text)
{
    TShownScreen &shown = Screen();
    shown.edtQuickSearch->setText(QString::fromUtf8(text));
    RunListClick(state, shown.btnGo);
}

void BM_ClearSearch(benchmark::State &state)
{
    RunListClick(state, Screen().btnClearSearch);
}

void BM_OpenClient(benchmark::State &state)
{
    TShownScreen &shown = Screen();
    ProcessPending();
    for (auto _ : state) {
        shown.screen->OpenClient(HistoryClientId);
        ProcessPending();
    }
    if (shown.screen->ClientId() != HistoryClientId
        || shown.lvSessions->RowCount() != HistoryEntryCount
        || shown.lvNotes->RowCount() != HistoryEntryCount)
        state.SkipWithError("the client was not opened with its session notes and notes");
    state.counters["sessions"] = shown.lvSessions->RowCount();
    state.counters["notes"] = shown.lvNotes->RowCount();
    ReportMemory(state);
}

void BM_ScreenCreation(benchmark::State &state)
{
    TRecordsData &data = SeededData();
    int rows = 0;
    double constructorSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto shown = std::make_unique<TShownScreen>(data.conn, data.settings);
        constructorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WaitForListPaint(*shown, 0)) {
            state.SkipWithError("the search list was never drawn");
            break;
        }
        state.PauseTiming();
        rows = shown->lvSearchResults->RowCount();
        shown.reset();
        ProcessPending();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    if (state.iterations() > 0)
        state.counters["constructor_ms"] = 1000 * constructorSeconds / double(state.iterations());
    ReportMemory(state);
}

}

// Real time: painting and the window system are part of what a user waits for.
BENCHMARK_CAPTURE(BM_QuickSearch, son, "son")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QuickSearch, Okafor, "Okafor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_QuickSearch, no_match, "xyzzy")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenClient)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScreenCreation)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    // The screen and its connection go before the application object.
    FreeAll();
    return 0;
}
