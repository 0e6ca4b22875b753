// Snapshots of unsaved work while a long session note is typed: the part that
// runs on the user-interface thread and the part the worker writes.
//
// BM_CaptureSessionNote: a session editor holding a 1 MB note answers its
// snapshot (every control's value read, the caption made): the pause typing
// sees every 2 seconds. BM_WriteSessionNote: that snapshot written to the
// recovery table of a copy of blank.kdb on a connection of its own, as the
// worker does, replacing the one written before. Counter: the note's size.

#include "application.h"
#include "benchdata.h"
#include "connection.h"
#include "dbContainer.h"
#include "recoveryentry.h"
#include "recoverystore.h"
#include "session_editor.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype NoteBytes = 1024 * 1024;

// About 1 MB of note in lines of ordinary length, always the same.
QString LongNote()
{
    const QStringList sentences = {
        QStringLiteral("Talked about the week at school and the new teacher."),
        QStringLiteral("Drew the family at the table; the father is drawn last and smallest."),
        QStringLiteral("Sleep is better since the evening routine changed."),
        QStringLiteral("Parents report fewer outbursts at the weekend, more before school."),
    };
    QString note;
    note.reserve(NoteBytes + 100);
    for (int i = 0; note.size() < NoteBytes; ++i)
        note += sentences.at(i % sentences.size()) + (i % 3 == 2 ? u'\n' : u' ');
    return note;
}

// Made in main, once the application object exists.
TfrmSessionEditor *g_editor = nullptr;

void BM_CaptureSessionNote(benchmark::State &state)
{
    for (auto _ : state) {
        TRecoveryEntry entry = g_editor->RecoveryEntry();
        benchmark::DoNotOptimize(entry.fields);
    }
    state.counters["note_kb"] = double(g_editor->RecoveryEntry().fields.value(QStringLiteral("memNotes")).toString().size()) / 1024;
}

void BM_WriteSessionNote(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("KAVRO.kdb"));
    CopyFile(BlankPath(), path);
    TConnection conn;
    conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
    TRecoveryStore store(conn);
    TRecoveryEntry entry = g_editor->RecoveryEntry();
    entry.id = TRecoveryStore::NewId();
    for (auto _ : state)
        store.Write(entry);
    state.counters["note_kb"] = double(entry.fields.value(QStringLiteral("memNotes")).toString().size()) / 1024;
}

} // namespace

BENCHMARK(BM_CaptureSessionNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteSessionNote)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TfrmSessionEditor editor;
    editor.SetClientId(HistoryClientId);
    editor.findChild<QLineEdit *>(QStringLiteral("edtTitle"))->setText(QStringLiteral("Long assessment"));
    editor.findChild<QPlainTextEdit *>(QStringLiteral("memNotes"))->setPlainText(LongNote());
    g_editor = &editor;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
