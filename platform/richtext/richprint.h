#pragma once

#include "richpages.h"

class QTextDocument;

// Printing a document through the program's one printer path
// (pageprinter.h): the user may choose a range of pages and a number of
// copies. The pages are those of TRichPages for the setup, the same as in
// the preview and in PDF. Answers whether anything was printed. When the
// document has no pages the user is told "Nothing to print!". Throws
// EKavroError when the printer cannot be used.
bool PrintRichDocument(const QTextDocument &doc, const TRichPageSetup &setup);
bool PrintRichDocument(const QTextDocument &doc);

// The print preview of a document, modal, with its own Print button. A
// document without pages shows nothing and answers false.
bool PreviewRichDocument(const QTextDocument &doc, const TRichPageSetup &setup);
bool PreviewRichDocument(const QTextDocument &doc);
