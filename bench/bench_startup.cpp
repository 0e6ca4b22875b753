// Start-up of the program up to the shown main window, the way entry.cpp runs
// it: settings, database module, login check, main window. The splash closes
// itself two seconds later on a timer; that wait is not part of the figure.
//
// Each iteration brings a TStartup up over a prepared program folder and
// processes events until the main window is exposed; shutting it down again
// happens outside the timing and is reported as the counter "shutdown_ms".

#include "application.h"
#include "benchdata.h"
#include "main.h"
#include "programfolder.h"
#include "startup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

// A program folder as the installed program has it after its first run:
// "blank.kdb" beside the executable and the data file "KAVRO.kdb", no settings.ini.
class TProgramFolder
{
public:
    explicit TProgramFolder(const QString &database)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        CopyFile(BlankPath(), Folder() + QStringLiteral("blank.kdb"));
        CopyFile(database, Folder() + QStringLiteral("KAVRO.kdb"));
    }
    QString Folder() const { return m_dir.path() + u'/'; }

private:
    QTemporaryDir m_dir;
};

// Processes events until the window system reports the window as visible.
bool WaitUntilExposed(QWidget &window)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (const QWindow *handle = window.windowHandle(); handle && handle->isExposed())
            return true;
        if (timer.elapsed() > 30'000)
            return false;
    }
}

// Lets the objects that asked for a later deletion go, so iterations do not pile them up.
void FlushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The first start-up of a process also starts the browser engine, as the
// program's own start does; Google Benchmark's trial run takes it, so it is
// kept apart and reported as the counter "first_start_ms".
double FirstStartMs = 0;

void RunStartup(benchmark::State &state, const QString &folder)
{
    SetProgramFolder(folder);
    double shutdownSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer first;
        first.start();
        auto startup = std::make_unique<TStartup>(folder);
        if (!startup->Start()) {
            state.SkipWithError("start-up ended before the main window");
            break;
        }
        if (!WaitUntilExposed(*startup->MainWindow())) {
            state.SkipWithError("the main window was never exposed");
            break;
        }
        if (FirstStartMs == 0)
            FirstStartMs = double(first.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        const auto down = std::chrono::steady_clock::now();
        startup.reset();
        FlushDeferredDeletes();
        shutdownSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - down).count();
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        state.counters["shutdown_ms"] = 1000 * shutdownSeconds / double(state.iterations());
    state.counters["first_start_ms"] = FirstStartMs;
}

void BM_StartupBlankDatabase(benchmark::State &state)
{
    static const TProgramFolder folder(BlankPath());
    RunStartup(state, folder.Folder());
}

void BM_StartupWith100kClients(benchmark::State &state)
{
    static const TProgramFolder folder(SeededDatabase());
    state.counters["clients"] = SeededClientCount;
    RunStartup(state, folder.Folder());
}

void BM_StartupWith1MClients(benchmark::State &state)
{
    static const TProgramFolder folder(SeededDatabase(1'000'000));
    state.counters["clients"] = 1'000'000;
    RunStartup(state, folder.Folder());
}

// The floor under start-up: a bare main window holding a web view, created,
// shown and exposed in the same process, without settings, data or sections.
void BM_BareWebEngineWindow(benchmark::State &state)
{
    // Its first window in a process, as "first_start_ms"; the browser engine
    // starts with it only when this benchmark runs alone.
    static double firstWindowMs = 0;
    for (auto _ : state) {
        QElapsedTimer first;
        first.start();
        auto window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QWebEngineView(window.get()));
        window->resize(870, 640);
        window->show();
        if (!WaitUntilExposed(*window)) {
            state.SkipWithError("the window was never exposed");
            break;
        }
        if (firstWindowMs == 0)
            firstWindowMs = double(first.nsecsElapsed()) / 1e6;

        state.PauseTiming();
        window.reset();
        FlushDeferredDeletes();
        state.ResumeTiming();
    }
    state.counters["first_start_ms"] = firstWindowMs;
}

}

// Real time: much of the work (the browser engine above all) runs outside this thread.
BENCHMARK(BM_StartupBlankDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_StartupWith100kClients)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_StartupWith1MClients)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_BareWebEngineWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char **argv)
{
    // As entry.cpp: the browser shares its drawing context, and runs as root only without its sandbox.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
