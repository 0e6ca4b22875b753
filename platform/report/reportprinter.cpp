#include "reportoutputs.h"

#include "dialogs.h"
#include "errors.h"

#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace {

// The paper of the printout, in the orientation its pages are drawn in.
void SetPaper(QPrinter &printer, QSizeF pageSize)
{
    const bool landscape = pageSize.width() > pageSize.height();
    printer.setPageSize(QPageSize(landscape ? pageSize.transposed() : pageSize, QPageSize::Inch));
    printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

struct TPageSpan
{
    int First = 0;   // 0-based, inclusive
    int Last = -1;
};

// The pages the user chose in the print dialog, within the document.
TPageSpan ChosenPages(const QPrinter &printer, int pageCount)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() < 1)
        return {0, pageCount - 1};
    const int to = printer.toPage() < 1 ? pageCount : printer.toPage();
    return {std::clamp(printer.fromPage(), 1, pageCount) - 1, std::clamp(to, 1, pageCount) - 1};
}

void BeginPrinting(QPainter &painter, QPrinter &printer)
{
    if (painter.begin(&printer))
        return;
    if (!printer.outputFileName().isEmpty())
        throw EFileError(QStringLiteral("Cannot create file \"%1\".").arg(printer.outputFileName()));
    throw EKavroError(QStringLiteral("Cannot print to \"%1\".").arg(printer.printerName()));
}

}

bool PrintReport(const TReportDocument &doc)
{
    // Nothing recorded, nothing to print: a job of no pages would only confuse the queue.
    if (doc.IsEmpty())
        return false;
    const int pageCount = int(doc.Pages.size());

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.Title);
    // Positions are measured from the paper's corner, not from the printable area.
    printer.setFullPage(true);
    SetPaper(printer, doc.PageSize);
    printer.setCollateCopies(false);

    QPrintDialog printDialog(&printer);
    printDialog.setObjectName(QStringLiteral("dlgPrint"));
    printDialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    printDialog.setOption(QAbstractPrintDialog::PrintCollateCopies, false);
    printDialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    printDialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    printDialog.setMinMax(1, pageCount);
    if (Dialogs().Exec(printDialog) != QDialog::Accepted)
        return false;

    // Copies are drawn here, each page repeated before the next one, the same
    // on every printer whatever its driver does with a copy count.
    const int copies = std::max(1, printer.copyCount());
    printer.setCopyCount(1);
    const TPageSpan span = ChosenPages(printer, pageCount);

    QPainter painter;
    BeginPrinting(painter, printer);
    bool firstSheet = true;
    for (int index = span.First; index <= span.Last; ++index) {
        for (int copy = 0; copy < copies; ++copy) {
            if (!firstSheet && !printer.newPage())
                throw EKavroError(QStringLiteral("Cannot print to \"%1\".").arg(printer.printerName()));
            firstSheet = false;
            DrawReportPage(painter, doc.Pages.at(index), printer.resolution());
        }
    }
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        throw EKavroError(QStringLiteral("Cannot print to \"%1\".").arg(printer.printerName()));
    return true;
}
