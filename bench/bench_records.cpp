// The client records screen over seeded data files of 10,000, 100,000 and
// 1,000,000 clients (the argument of each benchmark): what a user waits for
// after a click, up to the list or page drawn again, each beside its floor.
//
// BM_QuickSearch/<text>: the text typed into the quick search and "Go"
// clicked; the matching clients are listed. Floor: BM_FilterFloor/<text>, the
// plainest in-memory filter over the same texts (lower-cased copies searched
// with std::string::find) and a bare view over texts made beforehand, drawn.
// BM_ClearSearch: "Clear" clicked, all clients listed.
// BM_AdvancedSearch: "Advanced" with the last name equal to "Okafor". Floor:
// BM_AdvancedSearchStatement, the same statement on a plain handle.
// BM_OpenClient: a client with 1,000 session notes and 1,000 notes opened
// (details, medical details, both lists). Floor: BM_OpenClientStatements, the
// four statements on a plain handle, every value read as text.
// BM_ScreenCreation: the screen built and shown until its list of all clients
// is drawn; "constructor_ms" is the constructor's share. Freeing it is outside
// the timing.
//
// The screen is a shown top-level window on the platform in use (offscreen
// without a display), so layout and painting of the list are part of each
// figure. Each benchmark reports the resident memory after it ("rss_MB") and
// the process's peak so far ("peak_rss_MB"); run one benchmark alone
// (--benchmark_filter) for the peak of that one.

#include "advanced_search.h"
#include "application.h"
#include "benchdata.h"
#include "connection.h"
#include "dbContainer.h"
#include "dialogs.h"
#include "errors.h"
#include "records.h"
#include "reportlist.h"
#include "search_criteria.h"
#include "settings.h"
#include "ui_advanced_search.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

// A copy of a seeded data file in a program folder of its own, with the
// connection and settings the screen works with. Nothing is written to it,
// but the copy keeps the file that can be opened by hand as it was seeded.
struct TRecordsData
{
    QTemporaryDir dir;
    TConnection conn;
    TAppSettings settings {dir.path() + u'/'};
    QString path;

    explicit TRecordsData(int clients)
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        path = dir.path() + QStringLiteral("/KAVRO.kdb");
        CopyFile(SeededDatabase(clients), path);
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

// Processes events until the condition holds; false after 60 seconds.
template <class Condition>
bool ProcessEventsUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        QCoreApplication::processEvents();
        if (timer.elapsed() > 60'000)
            return false;
    }
    return true;
}

// The screen as a shown window, its controls found by name, and what tells
// when its search list was drawn.
struct TShownScreen
{
    std::unique_ptr<TfmeRecords> screen;
    QLineEdit *edtQuickSearch;
    QPushButton *btnGo;
    QPushButton *btnAdvSearch;
    QPushButton *btnClearSearch;
    TReportList *lvSearchResults;
    TReportList *lvSessions;
    TReportList *lvNotes;
    TPaintCounter *listPaints;

    TShownScreen(TConnection &conn, TAppSettings &settings)
        : screen(std::make_unique<TfmeRecords>(conn, settings))
        , edtQuickSearch(Control<QLineEdit>("edtQuickSearch"))
        , btnGo(Control<QPushButton>("btnGo"))
        , btnAdvSearch(Control<QPushButton>("btnAdvSearch"))
        , btnClearSearch(Control<QPushButton>("btnClearSearch"))
        , lvSearchResults(Control<TReportList>("lvSearchResults"))
        , lvSessions(Control<TReportList>("lvSessions"))
        , lvNotes(Control<TReportList>("lvNotes"))
        , listPaints(new TPaintCounter(lvSearchResults->viewport()))
    {
        screen->resize(1000, 700);
        screen->show();
    }

    // Processes events until the list of all clients is in and drawn.
    bool WaitUntilListed()
    {
        if (!ProcessEventsUntil([this] { return !screen->ClientListLoading(); }))
            return false;
        const int paints = listPaints->Count();
        return ProcessEventsUntil([&] { return listPaints->Count() > paints; });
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

// The advanced search's dialog as a user fills it: one criterion, then OK.
class TAdvancedSearchAnswers : public IDialogs
{
public:
    QString Line = TSearchCriterion{0, QString(), QString(), QString()}.LineText();

    TMsgAnswer Message(const QString &text, const QString &, TMsgIcon, TMsgButtons) override
    {
        throw std::runtime_error("unexpected message: " + text.toStdString());
    }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> PasswordBox(const QString &, const QString &) override { return {}; }
    QString OpenFileName(const QString &, const QString &, const QString &, QString *) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &, QString *) override { return {}; }
    QString FolderName(const QString &, const QString &) override { return {}; }
    int Exec(QDialog &dialog) override
    {
        auto &search = static_cast<TfrmAdvancedSearch &>(dialog);
        search.ui()->lbCriteria->clear();
        search.ui()->lbCriteria->addItem(Line);
        search.accept();
        return dialog.result();
    }
    std::optional<TPrintOutput> ChoosePrintOutput(const QString &) override { return {}; }
    bool ShellOpen(const QString &) override { return false; }
};

// A handle to a data file with the engine's own functions, as the sqlcipher
// shell has it: the floor beside the program's statements.
class TPlainHandle
{
public:
    explicit TPlainHandle(const QString &path)
    {
        const QByteArray key = QByteArrayLiteral("PRAGMA key = '") + TdmAccess::DatabasePassword + "'";
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlite3_exec(m_db, key.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the data file");
        // The key is derived with the first statement, outside any timing.
        sqlite3_exec(m_db, "PRAGMA cache_size = -65536; SELECT count(*) FROM client", nullptr, nullptr, nullptr);
    }
    ~TPlainHandle() { sqlite3_close(m_db); }

    // Runs a statement with one bound value and reads every value of every
    // row as text, as a list would; answers the number of rows.
    int ReadAll(const char *sql, const QVariant &value)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        if (value.typeId() == QMetaType::Int)
            sqlite3_bind_int(statement, 1, value.toInt());
        else
            sqlite3_bind_text(statement, 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        int rows = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                sqlite3_column_text(statement, column);
                bytes += size_t(sqlite3_column_bytes(statement, column));
            }
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(bytes);
        return rows;
    }

    // The listed texts of every client, lower-cased, for the filter floor.
    std::vector<std::array<std::string, 4>> LowerCaseClients()
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT ledtFirstName, ledtLastName, memAddress, ledtSchool FROM client",
                           -1, &statement, nullptr);
        std::vector<std::array<std::string, 4>> clients;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::array<std::string, 4> texts;
            for (int column = 0; column < 4; ++column) {
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
                texts[size_t(column)] = text ? text : "";
                std::transform(texts[size_t(column)].begin(), texts[size_t(column)].end(),
                               texts[size_t(column)].begin(), [](unsigned char c) { return char(std::tolower(c)); });
            }
            clients.push_back(std::move(texts));
        }
        sqlite3_finalize(statement);
        return clients;
    }

    // The texts a list shows of every client, made once: id, name, address on one line, school.
    std::vector<QStringList> ListedTexts()
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db, "SELECT id, ledtFirstName || ' ' || ledtLastName, "
                                 "replace(replace(memAddress, char(13), ' '), char(10), ''), ledtSchool FROM client",
                           -1, &statement, nullptr);
        std::vector<QStringList> clients;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList texts;
            for (int column = 0; column < 4; ++column)
                texts << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
            clients.push_back(std::move(texts));
        }
        sqlite3_finalize(statement);
        return clients;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Per data file size, built when first needed and freed by main, before the application object.
std::map<int, std::unique_ptr<TRecordsData>> Data;
std::map<int, std::unique_ptr<TShownScreen>> Screens;
std::map<int, std::unique_ptr<TPlainHandle>> PlainHandles;

TRecordsData &SeededData(int clients)
{
    std::unique_ptr<TRecordsData> &data = Data[clients];
    if (!data)
        data = std::make_unique<TRecordsData>(clients);
    return *data;
}

// One screen per size for the benchmarks that click on it, built once.
TShownScreen &Screen(int clients)
{
    std::unique_ptr<TShownScreen> &shown = Screens[clients];
    if (!shown) {
        shown = std::make_unique<TShownScreen>(SeededData(clients).conn, SeededData(clients).settings);
        if (!shown->WaitUntilListed())
            throw std::runtime_error("the screen never listed its clients");
    }
    return *shown;
}

TPlainHandle &PlainHandle(int clients)
{
    std::unique_ptr<TPlainHandle> &handle = PlainHandles[clients];
    if (!handle)
        handle = std::make_unique<TPlainHandle>(SeededData(clients).path);
    return *handle;
}

void FreeAll()
{
    Screens.clear();
    PlainHandles.clear();
    Data.clear();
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
void RunListClick(benchmark::State &state, TShownScreen &shown, QPushButton *button)
{
    // Opening a client shows its details; the search page may be hidden behind them.
    shown.screen->ShowPage(TfmeRecords::pgSearch);
    ProcessPending();
    for (auto _ : state) {
        const int paints = shown.listPaints->Count();
        button->click();
        if (!ProcessEventsUntil([&] { return shown.listPaints->Count() > paints; })) {
            state.SkipWithError("the search list was never drawn again");
            break;
        }
    }
    state.counters["rows"] = shown.lvSearchResults->RowCount();
    ReportMemory(state);
}

void BM_QuickSearch(benchmark::State &state, const char *text)
{
    TShownScreen &shown = Screen(int(state.range(0)));
    shown.edtQuickSearch->setText(QString::fromUtf8(text));
    RunListClick(state, shown, shown.btnGo);
}

// The floor of a search: the plainest in-memory filter, over lower-cased
// copies of the texts, and a bare view of the same size whose model hands out
// texts made beforehand; timed up to the view drawn again.
class TFloorModel : public QAbstractTableModel
{
public:
    std::vector<QStringList> Texts;   // per client: id, name, address, school
    std::vector<int> Rows;

    void Show(std::vector<int> rows)
    {
        beginResetModel();
        Rows = std::move(rows);
        endResetModel();
    }
    int rowCount(const QModelIndex &) const override { return int(Rows.size()); }
    int columnCount(const QModelIndex &) const override { return 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return Texts[size_t(Rows[size_t(index.row())])][index.column()];
    }
};

void BM_FilterFloor(benchmark::State &state, const char *text)
{
    TPlainHandle &handle = PlainHandle(int(state.range(0)));
    const std::vector<std::array<std::string, 4>> clients = handle.LowerCaseClients();
    TFloorModel model;
    model.Texts = handle.ListedTexts();
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&model);
    view.resize(1000, 620);
    view.show();
    TPaintCounter paints(view.viewport());
    std::string needle(text);
    std::transform(needle.begin(), needle.end(), needle.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    ProcessPending();
    for (auto _ : state) {
        const int paintsBefore = paints.Count();
        std::vector<int> rows;
        for (size_t row = 0; row < clients.size(); ++row) {
            const auto &texts = clients[row];
            if (std::any_of(texts.begin(), texts.end(),
                            [&](const std::string &column) { return column.find(needle) != std::string::npos; }))
                rows.push_back(int(row));
        }
        model.Show(std::move(rows));
        if (!ProcessEventsUntil([&] { return paints.Count() > paintsBefore; })) {
            state.SkipWithError("the floor's view was never drawn again");
            break;
        }
    }
    state.counters["rows"] = double(model.Rows.size());
}

void BM_ClearSearch(benchmark::State &state)
{
    TShownScreen &shown = Screen(int(state.range(0)));
    RunListClick(state, shown, shown.btnClearSearch);
}

void BM_AdvancedSearch(benchmark::State &state)
{
    TShownScreen &shown = Screen(int(state.range(0)));
    TfrmAdvancedSearch dialog;
    shown.screen->SetAdvancedSearch(&dialog);
    TAdvancedSearchAnswers answers;
    answers.Line = TSearchCriterion{1, QStringLiteral("Equal to"), QStringLiteral("Okafor"), QString()}.LineText();
    IDialogs *before = InstallDialogs(&answers);
    RunListClick(state, shown, shown.btnAdvSearch);
    InstallDialogs(before);
    shown.screen->SetAdvancedSearch(nullptr);
}

void BM_AdvancedSearchStatement(benchmark::State &state)
{
    TPlainHandle &handle = PlainHandle(int(state.range(0)));
    int rows = 0;
    for (auto _ : state)
        rows = handle.ReadAll("SELECT id, ledtFirstName, ledtLastName, memAddress, ledtSchool FROM client "
                              "WHERE \"ledtLastName\" = ?", QStringLiteral("Okafor"));
    state.counters["rows"] = rows;
}

void BM_OpenClient(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const int id = HistoryClientOf(clients);
    TShownScreen &shown = Screen(clients);
    ProcessPending();
    for (auto _ : state) {
        shown.screen->OpenClient(id);
        ProcessPending();
    }
    if (shown.screen->ClientId() != id || shown.lvSessions->RowCount() != HistoryEntryCount
        || shown.lvNotes->RowCount() != HistoryEntryCount)
        state.SkipWithError("the client was not opened with its session notes and notes");
    state.counters["sessions"] = shown.lvSessions->RowCount();
    state.counters["notes"] = shown.lvNotes->RowCount();
    ReportMemory(state);
}

void BM_OpenClientStatements(benchmark::State &state)
{
    const int clients = int(state.range(0));
    const int id = HistoryClientOf(clients);
    TPlainHandle &handle = PlainHandle(clients);
    for (auto _ : state) {
        handle.ReadAll("SELECT * FROM client WHERE id = ?", id);
        handle.ReadAll("SELECT d.id, d.typeID, t.type, d.value FROM medicalDetails d "
                       "LEFT JOIN medicalTypes t ON (t.id = d.typeID) "
                       "WHERE ((t.id = d.typeID) OR (d.typeID < 0)) AND d.clientID = ? "
                       "ORDER BY d.typeID, t.type", id);
        handle.ReadAll("SELECT * FROM sessions WHERE clientid = ?", id);
        handle.ReadAll("SELECT * FROM notes WHERE clientid = ?", id);
    }
}

void BM_ScreenCreation(benchmark::State &state)
{
    TRecordsData &data = SeededData(int(state.range(0)));
    int rows = 0;
    double constructorSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto shown = std::make_unique<TShownScreen>(data.conn, data.settings);
        constructorSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!shown->WaitUntilListed()) {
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

void Sizes(benchmark::internal::Benchmark *benchmark)
{
    benchmark->ArgName("clients")->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime();
}

}

// Real time: painting and the window system are part of what a user waits for.
BENCHMARK_CAPTURE(BM_QuickSearch, son, "son")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FilterFloor, son, "son")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_QuickSearch, no_match, "xyzzy")->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FilterFloor, no_match, "xyzzy")->Apply(Sizes);
BENCHMARK(BM_ClearSearch)->Apply(Sizes);
BENCHMARK(BM_AdvancedSearch)->Apply(Sizes);
BENCHMARK(BM_AdvancedSearchStatement)->Apply(Sizes);
BENCHMARK(BM_OpenClient)->Apply(Sizes);
BENCHMARK(BM_OpenClientStatements)->Apply(Sizes);
BENCHMARK(BM_ScreenCreation)->Apply(Sizes);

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
    // The screens and their connections go before the application object.
    FreeAll();
    return 0;
}
