/*
 * Builds the shared page preview over a TReportPages copy of the document and runs it through
 * Dialogs(), with the active window as parent.
 */
#include "reportpreview.h"

#include "dialogs.h"
#include "reportoutputs.h"
#include "reportpages.h"

#include <QApplication>

TfrmPrintPreview::TfrmPrintPreview(const TReportDocument &doc, QWidget *parent)
    : TfrmPagePreview(std::make_unique<TReportPages>(doc), parent)
{
    setObjectName(QStringLiteral("TfrmPrintPreview"));
    setWindowTitle(doc.Title.isEmpty() ? QStringLiteral("Print preview")
                                       : QStringLiteral("Print preview - %1").arg(doc.Title));
}

void ShowReportPreview(const TReportDocument &doc)
{
    // When no window is active the parent is null, so the preview has no parent.
    TfrmPrintPreview preview(doc, QApplication::activeWindow());
    Dialogs().Exec(preview);
}
