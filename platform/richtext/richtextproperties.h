#pragma once

#include <QTextFormat>

// The program's own properties on Qt's text formats: what a document written
// in the editor carries beyond what Qt draws or stores by itself. The native
// format, the RTF reader and writer and the page painter all use these ids,
// so a property set by one is understood by the others.
//
// Lengths are in points (1/72 inch) unless a name says otherwise; colours are
// QColor values; an absent property means "not set".
namespace RichText {

enum TProperty {
    // Any item (table, picture, horizontal line, text run): a name and a tag, both texts.
    ItemName = QTextFormat::UserProperty + 100,
    ItemTag,

    // Pictures (on QTextImageFormat): the picture's original file bytes and
    // their kind ("png", "jpeg", ...), kept so nothing is re-encoded.
    PictureBytes,
    PictureKind,

    // A horizontal line is an empty block carrying these (on QTextBlockFormat):
    // its presence marks the block as a line; width in points and its colour
    // (absent: the colour of normal text).
    HorizontalRule,
    HorizontalRuleWidth,
    HorizontalRuleColor,

    // Paragraph borders (on QTextBlockFormat): width in points and colour per
    // side, and the gap between border and text.
    BorderLeftWidth,
    BorderTopWidth,
    BorderRightWidth,
    BorderBottomWidth,
    BorderColor,
    BorderPadding,

    // Line spacing of a paragraph as a factor: 1.0 single, 1.5, 2.0 double.
    LineSpacingFactor,

    // Table cells (on QTextTableCellFormat): per-side border widths in points
    // (Qt 6.4 draws cell borders per side natively; these keep the RTF values).
    CellBorderLeftWidth,
    CellBorderTopWidth,
    CellBorderRightWidth,
    CellBorderBottomWidth,

    // Page layout of the whole document (on the root frame's QTextFrameFormat):
    // page size and margins in millimetres, landscape as a bool, and the
    // document's background colour, where its picture stands on each page
    // (TBackgroundPosition as an int; absent: tiled) and the picture's bytes.
    PageWidthMm,
    PageHeightMm,
    PageMarginLeftMm,
    PageMarginTopMm,
    PageMarginRightMm,
    PageMarginBottomMm,
    PageLandscape,
    DocumentBackgroundColor,
    DocumentBackgroundPosition,
    DocumentBackgroundPicture,

    // A bullet list marked with a character Qt does not draw itself (on
    // QTextListFormat, a text of one character): the list's Qt style is then
    // ListStyleUndefined, so Qt draws no marker, and TRichDecorations draws
    // the character where Qt would have drawn its bullet.
    ListBulletCharacter,
    // The font family of that character, where it has one of its own (text).
    ListBulletFont,
    // The number of a numbered list's first item where it is not 1 (int).
    // Qt counts every list from 1, so such a list is drawn by us: see
    // ListNumberStyle.
    ListStart,

    // A run standing for a page field (on QTextCharFormat, TPageField as an
    // int). Its text is what the editor shows; the page painter draws the
    // page's number or the number of pages in its place.
    PageField,

    // Notes. A note's mark in the text is a run carrying its number (on
    // QTextCharFormat, int, from 1 in document order). The notes' texts stand
    // as paragraphs at the end of the document, each carrying the number of
    // the note it belongs to (on QTextBlockFormat, int); the first of them
    // starts with a run marked with the same number, the note's own mark.
    FootnoteMark,
    FootnoteText,

    // Headers and footers of the page (on the root frame's QTextFrameFormat):
    // each a small document in the native format (bytes); see richpagebands.h.
    // The default ones stand on every page that no other takes; the first
    // page's on page 1 only, where TitlePage (bool) is set, even when the
    // first page has none; the even ones on pages 2, 4, ... Distances from
    // the paper's top and bottom edge to the header and footer, millimetres.
    HeaderBand,
    HeaderFirstBand,
    HeaderEvenBand,
    FooterBand,
    FooterFirstBand,
    FooterEvenBand,
    HeaderDistanceMm,
    FooterDistanceMm,
    TitlePage,

    // The kind of number of a list that counts from its own ListStart (on
    // QTextListFormat, a QTextListFormat::Style as an int): the list's Qt
    // style is then ListStyleUndefined, so Qt draws no number, and
    // TRichDecorations draws it; see richlistnumber.h.
    ListNumberStyle,
};

// What a page field shows.
enum class TPageField {
    PageNumber = 1,   // the number of the page it is drawn on
    PageCount = 2,    // the number of pages of the printout
};

// Where the background picture stands on a page (or in the editor's window).
enum class TBackgroundPosition {
    Tiled = 0,       // repeated from the top left corner
    Centered = 1,    // once, at its own size, in the middle
    Stretched = 2,   // once, stretched over the whole page
    TopLeft = 3,     // once, at its own size, in the top left corner
};

} // namespace RichText
