// A long printout through the report engine: a note whose body runs to
// 200 pages (a few more at most), laid out into the page model and written as a PDF file.
//
// BM_RecordMemo200Pages: the page handler run into the page model only
// (word wrapping and page breaks). BM_MemoPdf200Pages: the same, then the
// PDF written to a temporary file, as a print job with the PDF output does.

#include "application.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "reportoutputs.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int TargetPages = 200;

// Made-up prose, always the same: paragraphs of 20 to 150 words, some
// words longer than others, a few empty lines between paragraphs.
QString Paragraphs(int count)
{
    static const QStringList vocabulary {
        "the", "child", "session", "progress", "was", "observed", "during", "fine", "motor",
        "activities", "and", "handwriting", "improved", "noticeably", "with", "support", "at",
        "school", "parents", "reported", "sensory", "processing", "difficulties", "in", "busy",
        "environments", "recommendations", "include", "weekly", "therapy", "a", "to", "of",
        "coordination", "bilateral", "integration", "proprioceptive", "input", "before", "tasks",
    };
    std::mt19937 random(20240305);
    std::uniform_int_distribution<int> length(20, 150);
    std::uniform_int_distribution<qsizetype> word(0, vocabulary.size() - 1);
    QStringList paragraphs;
    for (int p = 0; p < count; ++p) {
        QStringList words;
        const int n = length(random);
        for (int w = 0; w < n; ++w)
            words << vocabulary[word(random)];
        paragraphs << words.join(QLatin1Char(' ')) + QLatin1Char('.');
    }
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

TPrintJob NoteJob(const QString &body)
{
    TPrintJob job;
    job.Title = QStringLiteral("Note");
    job.MarginTop = 0.2;
    job.MarginBottom = 0.2;
    job.OnPrint = [body](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.Print(QStringLiteral("Note #: 1    Date: 05/03/2024"));
        canvas.NewLine();
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Title: A long note"));
        canvas.NewLine();
        canvas.NewLine();
        canvas.Print(QStringLiteral("Details:"));
        canvas.SetBold(false);
        canvas.NewLine();
        canvas.PrintMemo(body, 0.5, 7.0);
    };
    return job;
}

// A body of at least TargetPages pages, grown from a first estimate.
const QString &LongBody()
{
    static const QString body = [] {
        int paragraphs = 100;
        for (;;) {
            QString text = Paragraphs(paragraphs);
            const qsizetype pages = NoteJob(text).Record().Pages.size();
            if (pages >= TargetPages)
                return text;
            paragraphs = paragraphs * TargetPages / int(pages) + 1;
        }
    }();
    return body;
}

void BM_RecordMemo200Pages(benchmark::State &state)
{
    const TPrintJob job = NoteJob(LongBody());
    qsizetype pages = 0;
    for (auto _ : state) {
        const TReportDocument document = job.Record();
        pages = document.Pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}

void BM_MemoPdf200Pages(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("note.pdf"));
    const TPrintJob job = NoteJob(LongBody());
    qsizetype pages = 0;
    for (auto _ : state) {
        const TReportDocument document = job.Record();
        WriteReportPdf(document, path);
        pages = document.Pages.size();
    }
    state.counters["pages"] = double(pages);
    state.counters["file_kb"] = double(QFileInfo(path).size()) / 1024;
}

}

BENCHMARK(BM_RecordMemo200Pages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoPdf200Pages)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Fonts need the application object.
    TApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
