// Backups of a practice's data file: the seeded 100,000 clients (with the
// history of one of them) and 10,000 documents, nine in ten written letters
// of a few pages and one in ten an imported scan of 100 KB. The file is made
// once and kept beside the benchmark as "backup-practice.kdb".
//
// BM_VerifiedBackup: the program's backup, as "Back up now" writes it: the
// online backup in short steps under the data file's key, the integrity
// check and the row counts of the copy, the rename into place.
// BM_CheckBackup: the check alone (opening the copy with the key, the
// integrity check, the row counts), as the options' list does per backup.
// BM_SqlcipherShellBackup: the floor, the sqlcipher shell's ".backup" of the
// same file (which writes an unencrypted copy and checks nothing).
// BM_SqlcipherShellEncryptedCopy: the shell's way to an encrypted copy under
// the same key, sqlcipher_export into an attached file: the work of the
// program's copy without its check.
// BM_RekeyWithPassword: locking a copy of the file with a password, as the
// options do when a login is ticked: every page encrypted again.
// BM_LoginOpensLockedFile: what a login on a file locked with the password
// costs beyond the account check: deriving the key and opening the file.
// Counter: the data file's size in MB.

#include "application.h"
#include "benchdata.h"
#include "connection.h"
#include "databasebackup.h"
#include "datafilekey.h"
#include "dbContainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int DocumentCount = 10'000;
constexpr int ScanEvery = 10;
constexpr int ScanBytes = 100 * 1024;

QByteArray Scan(int number)
{
    std::mt19937 random(number);
    QByteArray bytes(ScanBytes, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

QByteArray Letter(int number)
{
    QByteArray text;
    for (int paragraph = 0; paragraph < 40; ++paragraph)
        text += QStringLiteral("<p>Letter %1, paragraph %2: the child's progress at school and at home was reviewed "
                               "with the parents, and the home programme was agreed.</p>\n")
                    .arg(number)
                    .arg(paragraph)
                    .toUtf8();
    return text;
}

QString PracticePath()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("backup-practice.kdb"));
    if (QFile::exists(path))
        return path;
    const QString seeding = path + QStringLiteral(".seeding");
    CopyFile(SeededDatabase(), seeding);
    {
        TConnection conn;
        conn.SetDatabase(seeding, TdmAccess::DatabasePassword);
        TTransaction transaction(conn);
        for (int i = 0; i < DocumentCount; ++i) {
            const bool scan = i % ScanEvery == 0;
            conn.Execute(QStringLiteral("INSERT INTO letters (clientid, \"desc\", type, date, Source, file) "
                                        "VALUES (?, ?, ?, ?, ?, ?)"),
                         {1 + i * 7 % SeededClientCount, QStringLiteral("Document %1").arg(i), 1 + i % 5,
                          45000.0 + i / 3, scan ? 1 : 0, scan ? Scan(i) : Letter(i)});
        }
        transaction.Commit();
    }
    QFile::rename(seeding, path);
    return path;
}

void SetSize(benchmark::State &state, const QString &path)
{
    state.counters["file_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

void BM_VerifiedBackup(benchmark::State &state)
{
    const QString path = PracticePath();
    TConnection conn;
    conn.SetDatabase(path, TdmAccess::DatabasePassword);
    conn.Handle();
    QTemporaryDir folder;
    for (auto _ : state) {
        const TBackupCheck check = WriteVerifiedBackup(conn.Handle(), folder.filePath(QStringLiteral("backup.kdb")),
                                                       TdmAccess::DatabasePassword);
        if (!check.Sound()) {
            state.SkipWithError(qPrintable(check.problem));
            break;
        }
    }
    SetSize(state, path);
}

void BM_CheckBackup(benchmark::State &state)
{
    const QString path = PracticePath();
    for (auto _ : state) {
        const TBackupCheck check = CheckBackup(path, TdmAccess::DatabasePassword);
        benchmark::DoNotOptimize(check.rowCounts.size());
    }
    SetSize(state, path);
}

void BM_SqlcipherShellBackup(benchmark::State &state)
{
    const QString path = PracticePath();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("shell-backup.kdb"));
    for (auto _ : state) {
        QFile::remove(target);
        RunSqlcipherShell(path, QStringLiteral(".backup '%1'").arg(target));
    }
    if (QFileInfo(target).size() < QFileInfo(path).size() / 2)
        state.SkipWithError("the shell wrote no backup");
    SetSize(state, path);
}

void BM_SqlcipherShellEncryptedCopy(benchmark::State &state)
{
    const QString path = PracticePath();
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("shell-copy.kdb"));
    QString quotedTarget = target;
    quotedTarget.replace(u'\'', QStringLiteral("''"));
    const QString key = QString::fromLatin1(TdmAccess::DatabasePassword);
    for (auto _ : state) {
        QFile::remove(target);
        RunSqlcipherShell(path, QStringLiteral("ATTACH DATABASE '%1' AS copy KEY '%2';\n"
                                               "SELECT sqlcipher_export('copy');\nDETACH DATABASE copy;")
                                    .arg(quotedTarget, key));
    }
    if (QFileInfo(target).size() < QFileInfo(path).size() / 2)
        state.SkipWithError("the shell wrote no copy");
    SetSize(state, path);
}

void BM_RekeyWithPassword(benchmark::State &state)
{
    const QString path = PracticePath();
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("rekeyed.kdb"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(path, copy);
        TConnection conn;
        conn.SetDatabase(copy, OwnDataFileKey());
        conn.Handle();
        state.ResumeTiming();
        conn.Rekey(PasswordDataFileKey(QStringLiteral("Therapy-2026")));
    }
    SetSize(state, path);
}

void BM_LoginOpensLockedFile(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("locked.kdb"));
    CopyFile(SeededDatabase(), path);
    const QByteArray key = PasswordDataFileKey(QStringLiteral("Therapy-2026"));
    {
        TConnection conn;
        conn.SetDatabase(path, OwnDataFileKey());
        conn.Rekey(key);
    }
    for (auto _ : state) {
        TConnection conn;
        conn.SetDatabase(path, OwnDataFileKey());
        if (!conn.TryKey(key)) {
            state.SkipWithError("the password did not open the file");
            break;
        }
    }
    SetSize(state, path);
}

} // namespace

BENCHMARK(BM_RekeyWithPassword)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_LoginOpensLockedFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifiedBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CheckBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SqlcipherShellBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_SqlcipherShellEncryptedCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
