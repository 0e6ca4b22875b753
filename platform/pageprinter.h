#pragma once

class IPagePreviewSource;

// The one way pages reach a printer. The system print dialog (through the
// dialog seam) offers a page range and nothing else; the chosen pages are
// printed with the chosen number of copies, each page repeated before the
// next, on paper of the pages' size measured from its corner.
// Answers whether anything was printed: a printout without pages is not
// sent (the user is told "Nothing to print!" and no dialog is shown), and a
// cancelled dialog prints nothing. Throws EFileError when the printer's file
// cannot be made and EKavroError when the printer cannot be used.
bool PrintPages(const IPagePreviewSource &pages);

// Prints every page once on the default printer, without asking: the
// toolbar's quick print. Tells the user "Nothing to print!" when there are no
// pages and that no printer is set up when there is none. Throws like PrintPages.
bool PrintPagesAtOnce(const IPagePreviewSource &pages);
