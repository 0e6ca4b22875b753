// RTF and PDF over a long document: 100 sections, each on a page of its own,
// with paragraph formats, a list, a table with a merged cell and a picture
// (MakeRichPages in tests/richtext/richsample.h).
//
// BM_RtfWrite: the document written as RTF into memory. BM_RtfRead: that RTF
// read into a new document. BM_PdfExport: TRichViewPDF's export of the
// document (layout, pagination, drawing, bookmarks, the file written); with
// argument 1 the document has a header and a footer "Page n of m", which
// each page lays out and draws for itself.
// BM_RtfToPdf: the RTF file read and exported as PDF, which is what
// BM_LibreOfficeRtfToPdf measures for LibreOffice's headless conversion of
// the same file (`soffice --headless --convert-to pdf`, a process started for
// each conversion); that one is skipped where LibreOffice is not installed.
// Counters: file sizes and page counts.

#include "application.h"
#include "nativeformat.h"
#include "richpagebands.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "trvpdf.h"

#include "../tests/richtext/richsample.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>

#include <benchmark/benchmark.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

constexpr int Sections = 100;

// Made in main, once the application object exists.
const QTextDocument *g_document = nullptr;
QTemporaryDir *g_folder = nullptr;

QByteArray RtfBytes(const QTextDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter().write(&buffer, &document);
    return bytes;
}

// The RTF of the long document as a file, written once.
QString RtfFile()
{
    const QString path = g_folder->filePath(QStringLiteral("long.rtf"));
    if (!QFile::exists(path)) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(RtfBytes(*g_document));
    }
    return path;
}

int PdfPages(const QString &path)
{
    if (!QFile::exists(path))
        return 0;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(path).constData());
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

void BM_RtfWrite(benchmark::State &state)
{
    QByteArray bytes;
    for (auto _ : state) {
        bytes = RtfBytes(*g_document);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024;
}

void BM_RtfRead(benchmark::State &state)
{
    QByteArray bytes = RtfBytes(*g_document);
    for (auto _ : state) {
        QTextDocument document;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TRtfReader reader;
        if (!reader.read(&buffer, &document)) {
            state.SkipWithError(qPrintable(reader.errorString()));
            break;
        }
        benchmark::DoNotOptimize(document.characterCount());
    }
    state.counters["file_kb"] = double(bytes.size()) / 1024;
}

// A letterhead and a footer with the page number and count.
void AddBands(QTextDocument &document)
{
    QTextDocument header;
    QTextCursor(&header).insertText(QStringLiteral("Harbour Street Therapy Practice"));
    SetRichPageBand(document, TPageBandKind::Header, TPageBandPages::All, &header);
    QTextDocument footer;
    QTextCursor cursor(&footer);
    QTextCharFormat field;
    cursor.insertText(QStringLiteral("Page "));
    field.setProperty(RichText::PageField, int(RichText::TPageField::PageNumber));
    cursor.insertText(QStringLiteral("#"), field);
    cursor.insertText(QStringLiteral(" of "), QTextCharFormat());
    field.setProperty(RichText::PageField, int(RichText::TPageField::PageCount));
    cursor.insertText(QStringLiteral("##"), field);
    SetRichPageBand(document, TPageBandKind::Footer, TPageBandPages::All, &footer);
}

void BM_PdfExport(benchmark::State &state)
{
    QByteArray native = NativeBytes(*g_document);
    if (state.range(0) == 1) {
        QTextDocument banded;
        QBuffer buffer(&native);
        buffer.open(QIODevice::ReadOnly);
        ReadNative(&buffer, &banded);
        AddBands(banded);
        native = NativeBytes(banded);
    }
    const QString path = g_folder->filePath(QStringLiteral("export.pdf"));
    for (auto _ : state) {
        state.PauseTiming();
        // The editor hands its document over in the native format.
        TRichViewPDF writer;
        writer.CreateOutlines = true;
        QByteArray bytes = native;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        ReadNative(&buffer, &writer.RichView());
        state.ResumeTiming();
        writer.Export(path);
    }
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
    state.counters["pages"] = PdfPages(path);
}

void BM_RtfToPdf(benchmark::State &state)
{
    const QString source = RtfFile();
    const QString path = g_folder->filePath(QStringLiteral("ours.pdf"));
    for (auto _ : state) {
        TRichViewPDF writer;
        QFile file(source);
        file.open(QIODevice::ReadOnly);
        TRtfReader reader;
        if (!reader.read(&file, &writer.RichView())) {
            state.SkipWithError(qPrintable(reader.errorString()));
            break;
        }
        writer.Export(path);
    }
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
    state.counters["pages"] = PdfPages(path);
}

void BM_LibreOfficeRtfToPdf(benchmark::State &state)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        state.SkipWithError("LibreOffice is not installed");
        return;
    }
    const QString source = RtfFile();
    const QString folder = g_folder->filePath(QStringLiteral("libreoffice"));
    const QStringList arguments = {
        QStringLiteral("-env:UserInstallation=file://") + g_folder->filePath(QStringLiteral("profile")),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
        QStringLiteral("--outdir"), folder, source};
    const auto convert = [&] {
        QProcess process;
        process.start(soffice, arguments);
        return process.waitForFinished(300000) && process.exitCode() == 0;
    };
    // A first run sets up the profile, as a user's installation has it.
    convert();
    for (auto _ : state) {
        if (!convert()) {
            state.SkipWithError("LibreOffice failed");
            break;
        }
    }
    const QString path = folder + QStringLiteral("/long.pdf");
    state.counters["pdf_kb"] = double(QFileInfo(path).size()) / 1024;
    state.counters["pages"] = PdfPages(path);
}

} // namespace

BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RtfToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LibreOfficeRtfToPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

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
