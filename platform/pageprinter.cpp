#include "pageprinter.h"

#include "dialogs.h"
#include "errors.h"
#include "pagepreviewsource.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

// The paper exactly as the pages have it, turned for landscape.
void SetPaper(QPrinter &printer, QSizeF paperInches)
{
    const bool landscape = paperInches.width() > paperInches.height();
    printer.setPageLayout(QPageLayout(QPageSize(landscape ? paperInches.transposed() : paperInches, QPageSize::Inch),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    // Positions are measured from the paper's corner, not from the printable
    // area; after the layout, which would reset it.
    printer.setFullPage(true);
}

struct TPageSpan
{
    int First = 0;   // from 0, inclusive
    int Last = -1;
};

// The pages the user chose in the print dialog, within the printout.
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

void DrawPages(QPrinter &printer, const IPagePreviewSource &pages, TPageSpan span, int copies)
{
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
}

}

bool PrintPages(const IPagePreviewSource &pages)
{
    const int pageCount = pages.PageCount();
    // A job of no pages would only puzzle the queue: say so instead of asking for a range of nothing.
    if (pageCount <= 0) {
        ShowError(QStringLiteral("Nothing to print!"));
        return false;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages.JobTitle());
    printer.setCollateCopies(false);
    SetPaper(printer, pages.PaperInches());

    QPrintDialog printDialog(&printer, QApplication::activeWindow());
    printDialog.setObjectName(QStringLiteral("dlgPrint"));
    printDialog.setOptions(QAbstractPrintDialog::PrintPageRange);
    printDialog.setMinMax(1, pageCount);
    if (Dialogs().Exec(printDialog) != QDialog::Accepted)
        return false;

    // Copies are drawn here, each page repeated before the next (not
    // collated), the same on every printer whatever its driver makes of a copy count.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    DrawPages(printer, pages, ChosenPages(printer, pageCount), copies);
    return true;
}

bool PrintPagesAtOnce(const IPagePreviewSource &pages)
{
    const int pageCount = pages.PageCount();
    if (pageCount <= 0) {
        ShowError(QStringLiteral("Nothing to print!"));
        return false;
    }
    if (QPrinterInfo::defaultPrinterName().isEmpty()) {
        ShowError(QStringLiteral("No printer is set up on this computer."));
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(pages.JobTitle());
    SetPaper(printer, pages.PaperInches());
    DrawPages(printer, pages, {0, pageCount - 1}, 1);
    return true;
}
