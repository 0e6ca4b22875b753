/*
 * Lays out TRichPages and either prints it through PrintPages or shows it in a modal preview. The
 * overloads without a setup use the document's own page layout.
 */
#include "richprint.h"

#include "dialogs.h"
#include "pageprinter.h"
#include "richpreview.h"

#include <QApplication>

bool PrintRichDocument(const QTextDocument &doc, const TRichPageSetup &setup)
{
    // The temporary pages live until PrintPages returns.
    return PrintPages(TRichPages(doc, setup));
}

bool PrintRichDocument(const QTextDocument &doc)
{
    return PrintRichDocument(doc, TRichPageSetup::OfDocument(doc));
}

bool PreviewRichDocument(const QTextDocument &doc, const TRichPageSetup &setup)
{
    TfrmRichPreview preview(doc, setup, QApplication::activeWindow());
    // A document without pages gives false before any window is shown.
    if (preview.PageCount() == 0)
        return false;
    Dialogs().Exec(preview);
    return true;
}

bool PreviewRichDocument(const QTextDocument &doc)
{
    return PreviewRichDocument(doc, TRichPageSetup::OfDocument(doc));
}
