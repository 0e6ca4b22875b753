/*
 * The preview form over a TRichPages laid out from the document and setup.
 */
#include "richpreview.h"

TfrmRichPreview::TfrmRichPreview(const QTextDocument &doc, const TRichPageSetup &setup, QWidget *parent)
    : TfrmPagePreview(std::make_unique<TRichPages>(doc, setup), parent)
{
    setObjectName(QStringLiteral("TfrmRichPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
}
