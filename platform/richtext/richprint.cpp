#include "richprint.h"

#include "dialogs.h"
#include "errors.h"
#include "richpreview.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// The printer's paper: the page size exactly, turned for landscape, measured
// from the paper's corner rather than from the printable area.
void SetPaper(QPrinter &printer, const TRichPageSetup &setup)
{
    const QSizeF paper = setup.PaperMm;
    const bool landscape = setup.IsLandscape();
    printer.setPageLayout(QPageLayout(QPageSize(landscape ? paper.transposed() : paper, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // After the layout, which would reset it.
    printer.setFullPage(true);
}

struct TPageSpan
{
    int First = 0;   // from 0, inclusive
    int Last = -1;
};

TPageSpan ChosenPages(const QPrinter &printer, int pageCount)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1)
        return {0, pageCount - 1};
    const int to = printer.toPage() < 1 ? pageCount : printer.toPage();
    return {std::clamp(printer.fromPage(), 1, pageCount) - 1, std::clamp(to, 1, pageCount) - 1};
}

[[noreturn]] void PrinterFailed(const QPrinter &printer)
{
    if (!printer.outputFileName().isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\".").arg(printer.outputFileName()));
    throw EKavroError(QStringLiteral("Cannot print to \"%1\".").arg(printer.printerName()));
}

}

bool PrintRichDocument(const QTextDocument &doc, const TRichPageSetup &setup)
{
    const TRichPages pages(doc, setup);

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString());
    printer.setCollateCopies(false);
    SetPaper(printer, setup);

    QPrintDialog printDialog(&printer, QApplication::activeWindow());
    printDialog.setObjectName(QStringLiteral("dlgPrint"));
    // Page selection, nothing else.
    printDialog.setOptions(QAbstractPrintDialog::PrintPageRange);
    printDialog.setMinMax(1, std::max(1, pages.PageCount()));
    if (Dialogs().Exec(printDialog) != QDialog::Accepted)
        return false;
    if (pages.PageCount() == 0) {
        ShowError(QStringLiteral("Nothing to print!"));
        return false;
    }

    // Copies are drawn here, each page repeated before the next (not
    // collated), the same on every printer whatever its driver makes of a copy count.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    const TPageSpan span = ChosenPages(printer, pages.PageCount());

    QPainter painter;
    if (!painter.begin(&printer))
        PrinterFailed(printer);
    bool firstSheet = true;
    for (int index = span.First; index <= span.Last; ++index) {
        for (int copy = 0; copy < copies; ++copy) {
            if (!firstSheet && !printer.newPage())
                PrinterFailed(printer);
            firstSheet = false;
            pages.DrawPage(painter, index, printer.resolution());
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        PrinterFailed(printer);
    return true;
}

bool PrintRichDocument(const QTextDocument &doc)
{
    return PrintRichDocument(doc, TRichPageSetup::OfDocument(doc));
}

bool PreviewRichDocument(const QTextDocument &doc, const TRichPageSetup &setup)
{
    TfrmRichPreview preview(doc, setup, QApplication::activeWindow());
    if (preview.PageCount() == 0)
        return false;
    Dialogs().Exec(preview);
    return true;
}

bool PreviewRichDocument(const QTextDocument &doc)
{
    return PreviewRichDocument(doc, TRichPageSetup::OfDocument(doc));
}
