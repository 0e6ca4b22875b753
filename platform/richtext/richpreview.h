#pragma once

#include "pagepreview.h"
#include "richpages.h"

class QTextDocument;

// The print preview of a document: its pages laid out for the setup, with a
// Print button that prints those pages.
class TfrmRichPreview : public TfrmPagePreview
{
    Q_OBJECT
public:
    // The pages are laid out here from a copy; the document may go afterwards.
    TfrmRichPreview(const QTextDocument &doc, const TRichPageSetup &setup, QWidget *parent = nullptr);
};
