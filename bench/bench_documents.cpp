// The documents of a client and of the practice, over a data file of its own
// (a copy of blank.kdb): one client with 1,000 documents (written letters of a
// few pages and, one in ten, an imported scan of half a megabyte) and 10,000
// general documents.
//
// BM_ClientDocumentList: the client's documents page listing all 1,000, as
// when the client is opened. Floor: BM_ClientDocumentStatement, the list's
// statement on a plain handle, every value read.
// BM_GeneralDocumentList: the general documents screen listing its 10,000.
// BM_ImportFile/<MB>: a file imported unchanged, as the external-file dialog's
// Import/Save stores it. Floor: BM_ImportFileShell, the sqlcipher shell's
// readfile() into the same row.
// BM_ExportFile/<MB>: the stored file written out again, as Export does.
// Floor: BM_ExportFileShell, the shell's writefile().
//
// The file benchmarks report "peak_extra_MB": how far the process's resident
// memory rose above where it stood before the import or export began. The
// shell's figures are its own peak resident memory ("shell_peak_MB").

#include "application.h"
#include "benchdata.h"
#include "client.h"
#include "client_documents.h"
#include "connection.h"
#include "dbContainer.h"
#include "letter.h"
#include "nativeformat.h"
#include "reports.h"
#include "reportlist.h"
#include "settings.h"
#include "ui_client_documents.h"
#include "ui_reports.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>

namespace {

constexpr int ClientDocumentCount = 1'000;
constexpr int GeneralDocumentCount = 10'000;
constexpr int DocumentClientId = 1;

// A letter of about three pages as the editor stores it.
QByteArray WrittenLetter(int number)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int paragraph = 0; paragraph < 40; ++paragraph)
        cursor.insertText(QStringLiteral("Letter %1, paragraph %2: the child's progress at school and at home "
                                         "was reviewed with the parents, and the home programme was agreed.\n")
                              .arg(number)
                              .arg(paragraph));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteNative(document, &buffer);
    return buffer.data();
}

QByteArray ScanBytes(int size)
{
    std::mt19937 random(7);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

void SeedDocuments(TConnection &conn)
{
    TTransaction transaction(conn);
    conn.Execute(QStringLiteral("INSERT INTO client (id, ledtFirstName, ledtLastName) VALUES (?, 'Maya', 'Lee')"),
                 {DocumentClientId});
    const QByteArray scan = ScanBytes(512 * 1024);
    for (int n = 0; n < ClientDocumentCount; ++n) {
        const bool imported = n % 10 == 0;
        TLetter(conn, DocumentClientId)
            .Insert(QStringLiteral("Document %1").arg(n), QStringLiteral("Reviews"),
                    imported ? QStringLiteral("scan%1.pdf").arg(n) : QString(), n % 6, imported ? 1 : 0,
                    40179.0 + n * 7, imported ? scan : WrittenLetter(n));
    }
    const QByteArray letter = WrittenLetter(0);
    for (int n = 0; n < GeneralDocumentCount; ++n)
        TLetter(conn, 0).Insert(QStringLiteral("General %1").arg(n), QStringLiteral("Practice"), QString(), n % 6,
                                0, 40179.5 + n, letter);
    transaction.Commit();
}

// A data file of its own in a temporary program folder, seeded once per run.
struct TDocumentsData
{
    QTemporaryDir dir;
    TConnection conn;
    TAppSettings settings{dir.path() + u'/'};
    QString path;

    TDocumentsData()
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        path = dir.filePath(QStringLiteral("KAVRO.kdb"));
        CopyFile(BlankPath(), path);
        conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
        SeedDocuments(conn);
    }
};

std::unique_ptr<TDocumentsData> Data;

TDocumentsData &SharedData()
{
    if (!Data)
        Data = std::make_unique<TDocumentsData>();
    return *Data;
}

void ProcessPending()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_ClientDocumentList(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    TClient client(data.conn);
    client.Id = DocumentClientId;
    TfmeClientDocuments page(data.conn, data.settings, client);
    page.resize(800, 600);
    page.show();
    ProcessPending();
    for (auto _ : state) {
        page.FillDocumentList(-1);
        ProcessPending();
    }
    if (page.ui()->lvLetters->RowCount() != ClientDocumentCount)
        state.SkipWithError("the list does not hold every document");
}
BENCHMARK(BM_ClientDocumentList)->Unit(benchmark::kMillisecond);

void BM_ClientDocumentStatement(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(data.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = QByteArrayLiteral("PRAGMA key = '") + TdmAccess::DatabasePassword + "'";
    sqlite3_exec(db, key.constData(), nullptr, nullptr, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db,
                           R"(SELECT "id", "desc", "type", "category", "date", "source" FROM "letters")"
                           R"( WHERE "clientid" = ?)",
                           -1, &statement, nullptr);
        sqlite3_bind_int(statement, 1, DocumentClientId);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < 6; ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ClientDocumentStatement)->Unit(benchmark::kMillisecond);

void BM_GeneralDocumentList(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    TfmeReports screen(data.conn, data.settings);
    screen.resize(800, 600);
    screen.show();
    ProcessPending();
    for (auto _ : state) {
        screen.LoadList(-1);
        ProcessPending();
    }
    if (screen.ui()->lvReports->RowCount() != GeneralDocumentCount)
        state.SkipWithError("the list does not hold every document");
}
BENCHMARK(BM_GeneralDocumentList)->Unit(benchmark::kMillisecond);

// ---- Large files ------------------------------------------------------------

// Resident memory in megabytes, now and at its peak since the last reset.
double StatusMB(const char *field)
{
    double kilobytes = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        const size_t length = qstrlen(field);
        while (std::fgets(line, sizeof line, status))
            if (qstrncmp(line, field, length) == 0)
                kilobytes = std::atof(line + length);
        std::fclose(status);
    }
    return kilobytes / 1024.0;
}

// Starts measuring the peak afresh from the resident memory of now.
double ResetPeak()
{
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
    return StatusMB("VmRSS:");
}

QString BigFile(const QString &folder, int megabytes)
{
    const QString path = folder + QStringLiteral("/scan-%1MB.pdf").arg(megabytes);
    if (QFile::exists(path))
        return path;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the file to import");
    const QByteArray chunk = ScanBytes(1024 * 1024);
    for (int n = 0; n < megabytes; ++n)
        file.write(chunk);
    return path;
}

void BM_ImportFile(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    const QString file = BigFile(data.dir.path(), int(state.range(0)));
    double peakExtra = 0;
    for (auto _ : state) {
        const double before = ResetPeak();
        TLetter letter(data.conn, DocumentClientId);
        letter.UpdateFromFile(QStringLiteral("Big scan"), QString(), QStringLiteral("scan.pdf"), 1, 45000, file);
        peakExtra = std::max(peakExtra, StatusMB("VmHWM:") - before);
        state.PauseTiming();
        letter.Delete(letter.Id);
        state.ResumeTiming();
    }
    state.counters["peak_extra_MB"] = peakExtra;
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_ImportFile)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportFileShell(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    const QString file = BigFile(data.dir.path(), int(state.range(0)));
    double peak = 0;
    for (auto _ : state) {
        peak = RunSqlcipherShell(data.path, QStringLiteral("INSERT INTO letters (clientid, \"desc\", Source, file) "
                                                  "VALUES (%1, 'Big scan', 1, readfile('%2'));")
                                       .arg(DocumentClientId)
                                       .arg(file));
        state.PauseTiming();
        data.conn.Execute(QStringLiteral("DELETE FROM letters WHERE \"desc\" = 'Big scan'"));
        state.ResumeTiming();
    }
    state.counters["shell_peak_MB"] = peak;
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_ImportFileShell)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// A stored file of the given size, imported once.
int StoredBigFile(TDocumentsData &data, int megabytes)
{
    TLetter letter(data.conn, DocumentClientId);
    letter.UpdateFromFile(QStringLiteral("Stored scan"), QString(), QStringLiteral("scan.pdf"), 1, 45000,
                          BigFile(data.dir.path(), megabytes));
    return letter.Id;
}

void BM_ExportFile(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    const int id = StoredBigFile(data, int(state.range(0)));
    const QString target = data.dir.filePath(QStringLiteral("exported.pdf"));
    double peakExtra = 0;
    for (auto _ : state) {
        const double before = ResetPeak();
        // Export loads the row as the dialog does, then streams its bytes out.
        TLetter letter(data.conn, DocumentClientId);
        letter.Load(id);
        letter.ExportToFile(target);
        peakExtra = std::max(peakExtra, StatusMB("VmHWM:") - before);
    }
    TLetter(data.conn, DocumentClientId).Delete(id);
    state.counters["peak_extra_MB"] = peakExtra;
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_ExportFile)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportFileShell(benchmark::State &state)
{
    TDocumentsData &data = SharedData();
    const int id = StoredBigFile(data, int(state.range(0)));
    const QString target = data.dir.filePath(QStringLiteral("exported-by-shell.pdf"));
    double peak = 0;
    for (auto _ : state)
        peak = RunSqlcipherShell(data.path,
                        QStringLiteral("SELECT writefile('%1', file) FROM letters WHERE id = %2;").arg(target).arg(id));
    TLetter(data.conn, DocumentClientId).Delete(id);
    state.counters["shell_peak_MB"] = peak;
    state.SetBytesProcessed(state.iterations() * state.range(0) * 1024 * 1024);
}
BENCHMARK(BM_ExportFileShell)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}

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
    Data.reset();
    return 0;
}
