// The native document format over a long document: 100 sections, each on a
// page of its own, with paragraph formats, a list, a table with a merged cell
// and a picture (MakeRichPages in tests/richtext/richsample.h).
//
// BM_NativeSave: the document serialised into memory. BM_NativeLoad: the
// bytes read into a new document (the pictures decoded for display; the
// document's layout is not run). Counters: the file size, and the blocks and
// pictures the document holds.

#include "application.h"
#include "nativeformat.h"

#include "../tests/richtext/richsample.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Sections = 100;

// Made in main, once the application object exists.
const QTextDocument *g_document = nullptr;

const QTextDocument &LongDocument()
{
    return *g_document;
}

void BM_NativeSave(benchmark::State &state)
{
    const QTextDocument &document = LongDocument();
    QByteArray bytes;
    for (auto _ : state) {
        bytes = NativeBytes(document);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024;
    state.counters["blocks"] = document.blockCount();
}

void BM_NativeLoad(benchmark::State &state)
{
    const QByteArray bytes = NativeBytes(LongDocument());
    for (auto _ : state) {
        QTextDocument document;
        TNativeReader reader;
        if (!reader.Read(bytes, &document)) {
            state.SkipWithError(qPrintable(reader.ErrorString()));
            break;
        }
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024;
}

} // namespace

BENCHMARK(BM_NativeSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeLoad)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Fonts and images need the application object.
    TApplication app(argc, argv);
    const std::unique_ptr<QTextDocument> document = MakeRichPages(Sections);
    g_document = document.get();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
