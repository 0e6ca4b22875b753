#include "reportoutputs.h"

#include "errors.h"
#include "reportfonts.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <optional>

namespace {

// Fine enough that text positions in the file are those of the layout.
constexpr int PdfDpi = 1200;

}

void DrawReportPage(QPainter &painter, const TReportPage &page, double dotsPerInch)
{
    const double deviceDpi = painter.device() ? painter.device()->logicalDpiY() : dotsPerInch;
    painter.save();
    painter.setPen(Qt::black);
    std::optional<TReportFont> current;
    for (const TTextItem &item : page.Items) {
        if (current != item.Font) {
            painter.setFont(ReportQFont(item.Font, dotsPerInch, deviceDpi));
            current = item.Font;
        }
        // Drawn on the recorded baseline, so the device's own font metrics cannot move the line.
        painter.drawText(QPointF(item.X * dotsPerInch, (item.Top + item.Baseline) * dotsPerInch), item.Text);
    }
    painter.restore();
}

void WriteReportPdf(const TReportDocument &doc, const QString &path)
{
    if (path.isEmpty())
        throw EFileError(QStringLiteral("No file name was given for the PDF file."));

    // Written beside the target and renamed at the end: a failed run leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(PdfDpi);
        writer.setTitle(doc.Title);
        writer.setCreator(QStringLiteral("KAVRO"));
        // No margins of Qt's own: every item is drawn at its absolute position.
        writer.setPageLayout(QPageLayout(QPageSize(doc.PageSize, QPageSize::Inch),
                                         QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw EFileError(QStringLiteral("Cannot write file \"%1\".").arg(path));
        for (qsizetype i = 0; i < doc.Pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            DrawReportPage(painter, doc.Pages[i], PdfDpi);
        }
        painter.end();
    }
    if (!file.commit())
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}
