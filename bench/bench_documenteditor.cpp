// The document editor with a long document: 100 pages, each with a table and
// a picture (MakeRichPages in tests/richtext/richsample.h), stored in a data
// file as the editor stores it.
//
//   BM_LoadDocument   LoadDocument and showing the window, until the whole
//                     document is laid out and drawn
//   BM_Keystroke      one typed letter in the middle of the document, with
//                     the relayout and the repaint it causes
//   BM_Save           Save: the body serialised and its row updated
//   BM_PrintDocument  PrintDocument until the preview's first page is drawn
//   BM_ExportPdf      File > Export as PDF, to the finished file

#include "application.h"
#include "benchdata.h"
#include "connection.h"
#include "dialogs.h"
#include "document_editor.h"
#include "letter.h"
#include "nativeformat.h"
#include "richedit.h"
#include "dbContainer.h"
#include "ui_document_editor.h"

#include "../tests/richtext/richsample.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 100;

// Answers the editor's modal windows without a user: the preview is shown
// and drawn once, then closed; exports go to the file given.
class TBenchDialogs : public IDialogs
{
public:
    QString ExportPath;
    QString ExportFilter;

    TMsgAnswer Message(const QString &text, const QString &, TMsgIcon, TMsgButtons) override
    {
        throw std::runtime_error("unexpected message: " + text.toStdString());
    }
    std::optional<QString> InputBox(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> PasswordBox(const QString &, const QString &) override { return {}; }
    QString OpenFileName(const QString &, const QString &, const QString &, QString *) override { return {}; }
    QString SaveFileName(const QString &, const QString &, const QString &, QString *filter) override
    {
        if (filter)
            *filter = ExportFilter;
        return ExportPath;
    }
    QString FolderName(const QString &, const QString &) override { return {}; }
    int Exec(QDialog &dialog) override
    {
        dialog.show();
        dialog.repaint();
        dialog.hide();
        return QDialog::Rejected;
    }
    std::optional<TPrintOutput> ChoosePrintOutput(const QString &) override { return {}; }
    bool ShellOpen(const QString &) override { return true; }
};

struct TEditorData
{
    QTemporaryDir dir;
    TConnection conn;
    TBenchDialogs dialogs;
    int letterId = 0;

    TEditorData()
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        const QString path = dir.filePath(QStringLiteral("KAVRO.kdb"));
        CopyFile(BlankPath(), path);
        conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
        InstallDialogs(&dialogs);
        const std::unique_ptr<QTextDocument> doc = MakeRichPages(Pages);
        TLetter letter(conn, 1);
        letter.Insert(QStringLiteral("Long report"), QString(), QString(), 2, 0, 45000, NativeBytes(*doc));
        TLetter stored(conn, 0);
        stored.Load(1);
        letterId = stored.Id ? stored.Id : 1;
    }
    ~TEditorData() { InstallDialogs(nullptr); }
};

TEditorData *g_data = nullptr;

// The editor with the stored document, shown and laid out.
struct TOpenEditor
{
    TLetter letter{g_data->conn, 0};
    TfrmDocumentEditor editor{g_data->conn};

    TOpenEditor()
    {
        letter.Load(g_data->letterId);
        editor.LoadDocument(&letter);
        editor.show();
        LayOut();
    }
    void LayOut()
    {
        editor.Editor()->document()->documentLayout()->documentSize();
        editor.Editor()->viewport()->repaint();
    }
};

void BM_LoadDocument(benchmark::State &state)
{
    for (auto _ : state) {
        TOpenEditor open;
        benchmark::DoNotOptimize(open.editor.Editor()->document()->pageCount());
        state.PauseTiming();
        open.editor.hide();
        state.ResumeTiming();
    }
}

void BM_Keystroke(benchmark::State &state)
{
    TOpenEditor open;
    TRichEdit *body = open.editor.Editor();
    QTextCursor cursor(body->document());
    cursor.setPosition(body->document()->characterCount() / 2);
    body->setTextCursor(cursor);
    body->ensureCursorVisible();
    body->setFocus();
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(body, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(body, &release);
        body->viewport()->repaint();
    }
    state.counters["characters"] = body->document()->characterCount();
}

void BM_Save(benchmark::State &state)
{
    TOpenEditor open;
    for (auto _ : state) {
        if (!open.editor.mitSaveClick())
            state.SkipWithError("not saved");
    }
    state.counters["bytes"] = double(open.letter.file.size());
}

void BM_PrintDocument(benchmark::State &state)
{
    TOpenEditor open;
    for (auto _ : state)
        open.editor.PrintDocument();
}

void BM_ExportPdf(benchmark::State &state)
{
    TOpenEditor open;
    g_data->dialogs.ExportPath = g_data->dir.filePath(QStringLiteral("long.pdf"));
    g_data->dialogs.ExportFilter = QStringLiteral("PDF (*.pdf)");
    for (auto _ : state)
        open.editor.mitSaveAsClick();
    state.counters["bytes"] = double(QFileInfo(g_data->dialogs.ExportPath).size());
}

}

BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintDocument)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    TEditorData data;
    g_data = &data;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
