#pragma once

#include <QList>
#include <QTextFormat>
#include <QVariant>

class TNativeInput;
class TNativeOutput;

// The property keys of the native document format: our own numbers, fixed
// for good, each with its value type and the format property it stands for.
// A key is never renumbered or given another type; new keys take new numbers.
//
// Units: font sizes in points; Qt's lengths (margins, indents, line height,
// borders, padding, widths) in the document's layout units, as QTextFormat
// holds them; the program's own properties in the units richtextproperties.h
// gives (points, millimetres). Colours are 8-bit ARGB.
namespace NativeKey {
enum : quint16 {
    // Characters
    FontFamilies = 1,
    FontSize = 2,
    FontWeight = 3,
    Italic = 4,
    UnderlineStyle = 5,
    StrikeOut = 6,
    Overline = 7,
    Capitalization = 8,
    TextColor = 9,
    Background = 10,          // text, paragraph, cell and frame background
    VerticalAlignment = 11,   // of text, pictures and cell content
    IsAnchor = 12,
    AnchorHref = 13,
    AnchorNames = 14,
    UnderlineColor = 15,
    PageField = 16,
    FootnoteMark = 17,
    // Any item
    ItemName = 20,
    ItemTag = 21,
    // Pictures
    ImageName = 30,
    ImageWidth = 31,
    ImageHeight = 32,
    PictureIndex = 33,        // index into the picture sections
    // Paragraphs (alignment also of tables)
    Alignment = 40,
    LeftMargin = 41,
    RightMargin = 42,
    TopMargin = 43,
    BottomMargin = 44,
    TextIndent = 45,
    IndentLevel = 46,
    LineHeight = 47,
    LineHeightType = 48,
    LineSpacingFactor = 49,
    PageBreakPolicy = 50,     // also of tables and frames
    NonBreakableLines = 51,
    HeadingLevel = 52,
    HorizontalRule = 53,
    HorizontalRuleWidth = 54,
    HorizontalRuleColor = 55,
    BorderLeftWidth = 56,
    BorderTopWidth = 57,
    BorderRightWidth = 58,
    BorderBottomWidth = 59,
    BorderColor = 60,
    BorderPadding = 61,
    TabPositions = 62,
    FootnoteText = 63,
    // Lists
    ListStyle = 70,
    ListIndent = 71,
    ListNumberPrefix = 72,
    ListNumberSuffix = 73,
    ListBulletCharacter = 74,
    ListBulletFont = 75,
    ListStart = 76,
    ListNumberStyle = 77,
    // Frames and tables
    FrameBorder = 80,
    FrameBorderColor = 81,
    FrameBorderStyle = 82,
    FrameMargin = 83,
    FrameTopMargin = 84,
    FrameBottomMargin = 85,
    FrameLeftMargin = 86,
    FrameRightMargin = 87,
    FramePadding = 88,
    FrameWidth = 89,
    FrameHeight = 90,
    FramePosition = 91,
    // Tables
    ColumnWidths = 100,
    CellSpacing = 101,
    CellPadding = 102,
    HeaderRowCount = 103,
    BorderCollapse = 104,
    // Table cells
    CellTopPadding = 110,
    CellBottomPadding = 111,
    CellLeftPadding = 112,
    CellRightPadding = 113,
    CellTopBorder = 114,
    CellBottomBorder = 115,
    CellLeftBorder = 116,
    CellRightBorder = 117,
    CellTopBorderStyle = 118,
    CellBottomBorderStyle = 119,
    CellLeftBorderStyle = 120,
    CellRightBorderStyle = 121,
    CellTopBorderColor = 122,
    CellBottomBorderColor = 123,
    CellLeftBorderColor = 124,
    CellRightBorderColor = 125,
    CellBorderLeftWidth = 126,
    CellBorderTopWidth = 127,
    CellBorderRightWidth = 128,
    CellBorderBottomWidth = 129,
    // The document
    PageWidthMm = 140,
    PageHeightMm = 141,
    PageMarginLeftMm = 142,
    PageMarginTopMm = 143,
    PageMarginRightMm = 144,
    PageMarginBottomMm = 145,
    PageLandscape = 146,
    DocumentBackgroundColor = 147,
    DocumentBackgroundPicture = 148,
    DefaultFontFamily = 149,
    DefaultFontSize = 150,
    DefaultTabDistance = 151,   // layout units
    DocumentBackgroundPosition = 152,   // RichText::TBackgroundPosition
    HeaderBand = 153,           // each band: a whole native document
    HeaderFirstBand = 154,
    HeaderEvenBand = 155,
    FooterBand = 156,
    FooterFirstBand = 157,
    FooterEvenBand = 158,
    HeaderDistanceMm = 159,
    FooterDistanceMm = 160,
    TitlePage = 161,
};
} // namespace NativeKey

// What a format in the format table is; decides which keys it carries and
// which Qt format class it becomes.
enum class TNativeKind : quint8 {
    Character = 1,
    Image = 2,
    Block = 3,
    List = 4,
    Table = 5,
    Frame = 6,
    Cell = 7,
    Document = 8,   // the root frame's page layout and the document's defaults
};

enum class TNativeType : quint8 {
    Bool = 1,
    Int = 2,
    Double = 3,
    Text = 4,
    Color = 5,
    TextList = 6,
    Length = 7,
    LengthList = 8,
    Bytes = 9,
    TabList = 10,   // per stop: position (layout units), kind, delimiter
};

struct TNativeProperty {
    quint16 Key = 0;
    QVariant Value;   // bool, int, double, QString, QColor, QStringList, QTextLength, QList<QTextLength>,
                     // QByteArray, QList<QTextOption::Tab>
};
using TNativeProperties = QList<TNativeProperty>;

// The values of a format's keys for its kind, in key-table order; absent
// properties and colourless brushes are left out.
TNativeProperties NativePropertiesOf(const QTextFormat &format, TNativeKind kind);

// A fresh Qt format of the kind holding none of the kind's keys, and the
// inverse of NativePropertiesOf: sets each known key's property. Keys that
// stand for no format property (picture index, default font) are ignored.
QTextFormat NewNativeFormat(TNativeKind kind);
void ClearNativeProperties(QTextFormat &format, TNativeKind kind);
void ApplyNativeProperties(const TNativeProperties &properties, QTextFormat &format);

bool IsKnownNativeKind(quint8 kind);

// Encoding: u16 count, then per property u16 key, u8 type, u32 length, value.
// Reading skips keys it does not know and throws ENativeFormatError on a
// known key with a wrong type or a value that does not fit its length.
void WriteNativeProperties(TNativeOutput &out, const TNativeProperties &properties);
TNativeProperties ReadNativeProperties(TNativeInput &in);
