// The search statements alone over the seeded data file of 100,000 clients,
// without the screen's list around them: what the program's own LIKE and
// NOCASE (every letter folded) cost beside SQLite's own (A to Z only).
//
// BM_QuickSearchStatement/<text>/folding: the quick search's statement on
// the program's connection. .../engine: the same statement on a connection
// of its own that keeps SQLite's LIKE. Both read every column of every row
// found, and both run on the same file in the same process, so their
// difference is the folding's share.
//
// BM_EqualToStatement/folding and /engine: "Equal to" on the last name, which
// compares by the column's NOCASE collation.

#include "benchdata.h"
#include "connection.h"
#include "dbContainer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <sqlite3.h>

namespace {

const char *const QuickSearchSql =
    "SELECT id, ledtFirstName, ledtLastName, memAddress, ledtSchool FROM client "
    "WHERE ledtFirstName LIKE ? OR ledtLastName LIKE ? OR memAddress LIKE ? OR ledtSchool LIKE ?";
const char *const EqualToSql =
    "SELECT id, ledtFirstName, ledtLastName, memAddress, ledtSchool FROM client WHERE \"ledtLastName\" = ?";

// A copy of the seeded file, open twice: through the program's connection and
// on a plain handle that keeps SQLite's own LIKE and NOCASE.
struct TSearchData
{
    QTemporaryDir dir;
    TConnection conn;
    sqlite3 *engine = nullptr;

    TSearchData()
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        const QString path = dir.path() + QStringLiteral("/KAVRO.kdb");
        CopyFile(SeededDatabase(), path);
        conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
        conn.Handle();
        const std::string key = std::string("PRAGMA key='") + TdmAccess::DatabasePassword + "'";
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &engine, SQLITE_OPEN_READONLY, nullptr)
                != SQLITE_OK
            || sqlite3_exec(engine, key.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the seeded file a second time");
    }
    ~TSearchData() { sqlite3_close(engine); }
};

std::unique_ptr<TSearchData> Data;

TSearchData &SearchData()
{
    if (!Data)
        Data = std::make_unique<TSearchData>();
    return *Data;
}

// Runs the statement with every parameter bound to `value` and reads each
// column of each row as text; returns the number of rows.
int RunStatement(sqlite3 *db, const char *sql, const std::string &value)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i)
        sqlite3_bind_text(statement, i, value.data(), int(value.size()), SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void RunSearch(benchmark::State &state, const char *sql, const std::string &value, bool folding)
{
    TSearchData &data = SearchData();
    sqlite3 *db = folding ? data.conn.Handle() : data.engine;
    // The first statement of a handle pays for deriving the key.
    RunStatement(db, "SELECT count(*) FROM client", {});
    int rows = 0;
    for (auto _ : state)
        rows = RunStatement(db, sql, value);
    state.counters["rows"] = rows;
}

void BM_QuickSearchStatement(benchmark::State &state, const char *text, bool folding)
{
    RunSearch(state, QuickSearchSql, std::string("%") + text + "%", folding);
}

void BM_EqualToStatement(benchmark::State &state, bool folding)
{
    RunSearch(state, EqualToSql, "okafor", folding);
}

}

BENCHMARK_CAPTURE(BM_QuickSearchStatement, son/folding, "son", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuickSearchStatement, son/engine, "son", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuickSearchStatement, Okafor/folding, "Okafor", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuickSearchStatement, Okafor/engine, "Okafor", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuickSearchStatement, no_match/folding, "xyzzy", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_QuickSearchStatement, no_match/engine, "xyzzy", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EqualToStatement, folding, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_EqualToStatement, engine, false)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Data.reset();
    return 0;
}
