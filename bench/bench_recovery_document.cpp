// Recovery snapshots of the document editor over a long document: 100
// sections, each on a page of its own, with paragraph formats, a list, a
// table with a merged cell and a picture (MakeRichPages in
// tests/richtext/richsample.h).
//
// BM_SnapshotCapture: what a snapshot costs on the user-interface thread,
// while typing waits: the editor's entry taken (its body serialised in the
// native format, its summary fields read). BM_SnapshotWrite: the worker's
// share, that entry written over itself into the recovery table of a copy of
// blank.kdb on a connection of its own. Counter: the body's size.

#include "application.h"
#include "benchdata.h"
#include "connection.h"
#include "dbContainer.h"
#include "document_editor.h"
#include "letter.h"
#include "nativeformat.h"
#include "recoveryentry.h"
#include "recoverystore.h"
#include "richedit.h"
#include "ui_document_editor.h"

#include "../tests/richtext/richsample.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Sections = 100;

// Made in main, once the application object exists.
QString g_dataFile;
const TfrmDocumentEditor *g_editor = nullptr;

void BM_SnapshotCapture(benchmark::State &state)
{
    TRecoveryEntry entry;
    for (auto _ : state) {
        entry = g_editor->RecoveryEntry();
        benchmark::DoNotOptimize(entry.body.data());
    }
    state.counters["body_kb"] = double(entry.body.size()) / 1024;
}

void BM_SnapshotWrite(benchmark::State &state)
{
    TRecoveryEntry entry = g_editor->RecoveryEntry();
    entry.id = TRecoveryStore::NewId();
    TConnection conn;
    conn.SetDatabase(g_dataFile, QByteArray(TdmAccess::DatabasePassword));
    TRecoveryStore store(conn);
    for (auto _ : state)
        store.Write(entry);
    store.Remove(entry.id);
    state.counters["body_kb"] = double(entry.body.size()) / 1024;
}

} // namespace

BENCHMARK(BM_SnapshotCapture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotWrite)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Fonts, images and windows need the application object.
    TApplication app(argc, argv);
    QTemporaryDir dir;
    g_dataFile = dir.filePath(QStringLiteral("recovery.kdb"));
    CopyFile(BlankPath(), g_dataFile);
    TConnection conn;
    conn.SetDatabase(g_dataFile, QByteArray(TdmAccess::DatabasePassword));

    // The editor as a user has it: a document being written, its summary filled in.
    TLetter letter(conn, 0);
    TfrmDocumentEditor editor(conn);
    editor.Letter = &letter;
    editor.ui()->edtDescription->setText(QStringLiteral("Annual report of the practice"));
    const std::unique_ptr<QTextDocument> document = MakeRichPages(Sections);
    if (!editor.Editor()->LoadNative(NativeBytes(*document)))
        return 1;
    g_editor = &editor;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
