// LibreOffice's headless conversions of a long document, as the
// office-format converter runs LibreOffice, timed to the finished file; the
// program's own PDF export of the same document is BM_PdfExport of
// bench_richtext_pdf. The document is MakeRichPages(100) from
// tests/richtext/richsample.h: 100 sections, each on a page of its own.
//
// BM_LibreOfficePdf: the document written as RTF, converted
// by soffice --convert-to pdf in a private folder with a profile of its own
// (made afresh each time, as every conversion of the converter does), and the
// PDF saved. BM_LibreOfficeDocxExport: the converter's Word export of the same
// document, for comparison. The LibreOffice ones are skipped where soffice
// is not on the PATH. Counters: file sizes and page counts.

#include "application.h"
#include "errors.h"
#include "libreofficeconversion.h"
#include "officeconverter.h"
#include "rtfwriter.h"
#include "savefile.h"

#include "../tests/richtext/richsample.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <chrono>

namespace {

constexpr int Sections = 100;
// Far beyond the converter's minute, so that a busy machine measures instead of failing.
constexpr std::chrono::milliseconds LongTimeout{600000};

// Made in main, once the application object exists.
const QTextDocument *g_document = nullptr;
QTemporaryDir *g_folder = nullptr;

int PdfPages(const QString &path)
{
    if (!QFileInfo::exists(path))
        return 0;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

void BM_LibreOfficePdf(benchmark::State &state)
{
    const QString soffice = TOfficeConverter::FindLibreOffice();
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const QString path = g_folder->filePath(QStringLiteral("libreoffice.pdf"));
    const TLibreOfficeConversion conversion(soffice, LongTimeout);
    qint64 rtfBytes = 0;
    for (auto _ : state) {
        try {
            QByteArray rtf;
            QBuffer buffer(&rtf);
            buffer.open(QIODevice::WriteOnly);
            TRtfWriter().write(&buffer, g_document);
            rtfBytes = rtf.size();
            SaveWholeFile(path, conversion.Convert(rtf, QStringLiteral("rtf"), QStringLiteral("pdf"), path));
        } catch (const EFileError &error) {
            state.SkipWithError(qPrintable(error.text()));
            break;
        }
    }
    state.counters["rtf_kb"] = double(rtfBytes) / 1024;
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
    state.counters["pages"] = PdfPages(path);
}

void BM_LibreOfficeDocxExport(benchmark::State &state)
{
    TOfficeConverter converter;
    if (!converter.HasLibreOffice()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    converter.Timeout = LongTimeout;
    const QString path = g_folder->filePath(QStringLiteral("export.docx"));
    const int index = converter.ExportIndexOf(path);
    for (auto _ : state) {
        try {
            converter.Export(index, path, *g_document);
        } catch (const EFileError &error) {
            state.SkipWithError(qPrintable(error.text()));
            break;
        }
    }
    state.counters["docx_kb"] = double(QFileInfo(path).size()) / 1024;
}

} // namespace

BENCHMARK(BM_LibreOfficePdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LibreOfficeDocxExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    // Fonts, images and printing need the application object.
    TApplication app(argc, argv);
    const std::unique_ptr<QTextDocument> document = MakeRichPages(Sections);
    g_document = document.get();
    QTemporaryDir folder;
    g_folder = &folder;

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
