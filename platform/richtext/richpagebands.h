#pragma once

#include <QtGlobal>

#include <memory>

class QTextDocument;

// The headers and footers of a document's pages. Each is a small rich-text
// document of its own, kept in the page layout of the document it belongs to
// (the root frame's format), so copies, undo and the native format carry it
// like the paper size.
enum class TPageBandKind { Header, Footer };

enum class TPageBandPages {
    All,     // every page that no other band of the kind takes
    First,   // page 1 only, where the document has a title page
    Even,    // pages 2, 4, ...
};

// A copy of the band, or null where the document has none.
std::unique_ptr<QTextDocument> RichPageBand(const QTextDocument &doc, TPageBandKind kind, TPageBandPages pages);

// Stores a copy of `band` as the document's band; a null or empty band removes it.
void SetRichPageBand(QTextDocument &doc, TPageBandKind kind, TPageBandPages pages, const QTextDocument *band);

// Whether page 1 has bands of its own (the First ones), even where it has none.
bool IsRichTitlePage(const QTextDocument &doc);
void SetRichTitlePage(QTextDocument &doc, bool titlePage);

// The band that stands on page `page` (from 1), or null where none does.
std::unique_ptr<QTextDocument> RichPageBandOnPage(const QTextDocument &doc, TPageBandKind kind, int page);

bool HasRichPageBands(const QTextDocument &doc);

// Distance from the paper's top edge to the header, and from its bottom edge
// to the footer, in millimetres (12.7 mm, half an inch, where not set).
double RichHeaderDistanceMm(const QTextDocument &doc);
double RichFooterDistanceMm(const QTextDocument &doc);
