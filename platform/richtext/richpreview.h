#pragma once

#include "pagepreview.h"
#include "richpages.h"

class QTextDocument;

// The print preview of a document: its pages laid out for the setup, with a
// Print button that opens the print dialog.
class TfrmRichPreview : public TfrmPagePreview
{
    Q_OBJECT
public:
    // The document must outlive the window; its pages are laid out here.
    TfrmRichPreview(const QTextDocument &doc, const TRichPageSetup &setup, QWidget *parent = nullptr);
};
