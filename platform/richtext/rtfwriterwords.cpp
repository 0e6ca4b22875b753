/*
 * Translates Qt's text formats and the program's own properties into strings of RTF control words
 * for paragraphs, runs, cells and tables. Lengths go through RtfUnits and are rounded to whole
 * twips. Every colour and font met is registered in TRtfWriterTables as the words are built, so
 * the header's tables must be written after all the body's words. What RTF has no word for goes
 * into {\*\...} private groups, which readers that do not know them skip.
 */
#include "rtfwriterwords.h"

#include "richtextproperties.h"
#include "rtfprivate.h"
#include "rtfunits.h"
#include "rtfwriter.h"
#include "rtfwritertables.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextTableCellFormat>
#include <QTextTableFormat>

namespace RtfWriterWords {

namespace {

// A line of single spacing in \sl with \slmult1.
constexpr int SingleLine = 240;

QByteArray Word(const char *word, int value)
{
    // Word("li", 360) gives "\li360"; a negative value keeps its minus sign, which the fixed line
    // height needs.
    return QByteArray("\\") + word + QByteArray::number(value);
}

QColor BrushColor(const QTextFormat &format, int property)
{
    // Absent or NoBrush gives an invalid colour, so callers test isValid() and no colour is added
    // to the table for it.
    if (!format.hasProperty(property))
        return {};
    const QBrush brush = format.brushProperty(property);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

QByteArray Alignment(Qt::Alignment alignment)
{
    // Stripping AlignAbsolute leaves only the direction flags; Right and Trailing both become \qr
    // whatever the layout direction, and Left, Leading or none fall through to \ql.
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    if (horizontal & Qt::AlignHCenter)
        return "\\qc";
    if (horizontal & (Qt::AlignRight | Qt::AlignTrailing))
        return "\\qr";
    if (horizontal & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

QByteArray LineSpacing(const QTextBlockFormat &format)
{
    // Our own factor wins over Qt's line height: 1.5 gives \sl360\slmult1.
    if (format.hasProperty(RichText::LineSpacingFactor)) {
        const double factor = format.doubleProperty(RichText::LineSpacingFactor);
        if (factor > 0)
            return Word("sl", qRound(SingleLine * factor)) + "\\slmult1";
    }
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // A proportional height of 150 (per cent) gives 240 * 150 / 100 = \sl360.
        return Word("sl", qRound(SingleLine * format.lineHeight() / 100.0)) + "\\slmult1";
    case QTextBlockFormat::FixedHeight:
        // A negative \sl is an exact height in RTF, a positive one with \slmult0 an at-least
        // height.
        return Word("sl", -Twips(format.lineHeight())) + "\\slmult0";
    case QTextBlockFormat::MinimumHeight:
        return Word("sl", Twips(format.lineHeight())) + "\\slmult0";
    // Single spacing writes nothing, which RTF already takes as single.
    default:
        return {};
    }
}

QByteArray ParagraphBorders(const QTextBlockFormat &format, TRtfWriterTables &tables)
{
    static const std::pair<int, const char *> sides[] = {
        {RichText::BorderTopWidth, "\\brdrt"}, {RichText::BorderLeftWidth, "\\brdrl"},
        {RichText::BorderBottomWidth, "\\brdrb"}, {RichText::BorderRightWidth, "\\brdrr"}};
    QByteArray rtf;
    // One colour and one padding serve every side; widths are in points, so 1.5 pt becomes
    // \brdrw30.
    const int color = tables.Color(format.colorProperty(RichText::BorderColor));
    const int padding = TwipsFromPoints(format.doubleProperty(RichText::BorderPadding));
    for (const auto &[property, word] : sides) {
        const double width = format.doubleProperty(property);
        // Only sides with a positive width are written; a paragraph without borders adds nothing.
        if (width <= 0)
            continue;
        rtf += QByteArray(word) + "\\brdrs" + Word("brdrw", TwipsFromPoints(width));
        if (color > 0)
            rtf += Word("brdrcf", color);
        if (padding > 0)
            rtf += Word("brsp", padding);
    }
    return rtf;
}

QByteArray TabStops(const QTextBlockFormat &format)
{
    QByteArray rtf;
    for (const QTextOption::Tab &tab : format.tabPositions()) {
        switch (tab.type) {
        case QTextOption::RightTab: rtf += "\\tqr"; break;
        case QTextOption::CenterTab: rtf += "\\tqc"; break;
        case QTextOption::DelimiterTab: rtf += "\\tqdec"; break;
        // A left tab has no type word, as RTF takes a bare \tx as left.
        default: break;
        }
        // The type word must come before its \tx, which closes the tab's definition.
        rtf += Word("tx", Twips(tab.position));
    }
    return rtf;
}

QByteArray Underline(const QTextCharFormat &format)
{
    switch (format.underlineStyle()) {
    case QTextCharFormat::NoUnderline:
    case QTextCharFormat::SpellCheckUnderline:
        // With no style the underline flag alone can still be set, so it is checked here.
        return format.fontUnderline() ? "\\ul" : "";
    case QTextCharFormat::DotLine: return "\\uld";
    case QTextCharFormat::DashUnderline: return "\\uldash";
    case QTextCharFormat::DashDotLine: return "\\uldashd";
    case QTextCharFormat::DashDotDotLine: return "\\uldashdd";
    case QTextCharFormat::WaveUnderline: return "\\ulwave";
    default: return "\\ul";
    }
}

QString Family(const QTextCharFormat &format)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    // Falls back to the single-family property; an empty result gets font 0 from Font.
    return format.stringProperty(QTextFormat::FontFamily);
}

// One side of a cell: its width in points from our property, or Qt's own.
double CellBorderWidth(const QTextTableCellFormat &format, int ours, double qt)
{
    // Qt's cell border is in Qt units, so it is turned into points to compare with ours.
    return format.hasProperty(ours) ? format.doubleProperty(ours) : RtfUnits::PointsFromQtUnits(qt);
}

}

int Twips(double units)
{
    // At the 15 twips per unit the header gives, 10 units is \150; Units does not round, so a
    // round trip can differ by a fraction.
    return qRound(units * RtfUnits::TwipsPerQtUnit);
}

double Units(int twips)
{
    return twips / RtfUnits::TwipsPerQtUnit;
}

int TwipsFromPoints(double points)
{
    return qRound(points * RtfUnits::TwipsPerPoint);
}

int TwipsFromMm(double mm)
{
    return qRound(mm * RtfUnits::TwipsPerMm);
}

QByteArray Paragraph(const QTextBlockFormat &format, TRtfWriterTables &tables)
{
    // Alignment is always written, so a paragraph never keeps the previous one's; zero indents and
    // spacing are left out as RTF's default.
    QByteArray rtf = Alignment(format.alignment());
    if (format.leftMargin() != 0)
        rtf += Word("li", Twips(format.leftMargin()));
    if (format.rightMargin() != 0)
        rtf += Word("ri", Twips(format.rightMargin()));
    if (format.textIndent() != 0)
        rtf += Word("fi", Twips(format.textIndent()));
    if (format.topMargin() != 0)
        rtf += Word("sb", Twips(format.topMargin()));
    if (format.bottomMargin() != 0)
        rtf += Word("sa", Twips(format.bottomMargin()));
    rtf += LineSpacing(format);
    if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        rtf += "\\pagebb";
    const QColor background = BrushColor(format, QTextFormat::BackgroundBrush);
    if (background.isValid())
        rtf += Word("cbpat", tables.Color(background));
    rtf += ParagraphBorders(format, tables);
    rtf += TabStops(format);
    return rtf;
}

QByteArray Character(const QTextCharFormat &format, double defaultSize, TRtfWriterTables &tables)
{
    // Our groups first, so that the words end with a control word that a
    // blank can close.
    QByteArray rtf;
    if (format.fontOverline())
        rtf += QByteArray("{\\*\\") + RtfPrivate::Overline + '}';
    // A picture carries its name and tag inside its own group.
    if (!format.isImageFormat()) {
        rtf += PrivateText(RtfPrivate::Name, format.stringProperty(RichText::ItemName));
        rtf += PrivateText(RtfPrivate::Tag, format.stringProperty(RichText::ItemTag));
    }
    // A size of 0 or less falls back to the document's; \fs counts half points, so 10.5 pt becomes
    // \fs21.
    const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
    rtf += Word("f", tables.Font(Family(format))) + Word("fs", qRound(size * 2));
    // Only weights above Medium, DemiBold and heavier, are bold.
    if (format.fontWeight() > QFont::Medium)
        rtf += "\\b";
    if (format.fontItalic())
        rtf += "\\i";
    rtf += Underline(format);
    if (format.fontStrikeOut())
        rtf += "\\strike";
    switch (format.fontCapitalization()) {
    case QFont::AllUppercase: rtf += "\\caps"; break;
    case QFont::SmallCaps: rtf += "\\scaps"; break;
    default: break;
    }
    const QColor color = BrushColor(format, QTextFormat::ForegroundBrush);
    if (color.isValid())
        rtf += Word("cf", tables.Color(color));
    const QColor background = BrushColor(format, QTextFormat::BackgroundBrush);
    if (background.isValid())
        rtf += Word("chcbpat", tables.Color(background));
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript: rtf += "\\super"; break;
    case QTextCharFormat::AlignSubScript: rtf += "\\sub"; break;
    default: break;
    }
    return rtf;
}

QTextCharFormat FontOf(const QTextCharFormat &format)
{
    // Only properties the format has are copied, so unset ones stay unset and Character falls back
    // to its defaults for them.
    QTextCharFormat font;
    for (int property : {int(QTextFormat::FontFamilies), int(QTextFormat::FontFamily), int(QTextFormat::FontPointSize),
                         int(QTextFormat::FontWeight), int(QTextFormat::FontItalic)}) {
        if (format.hasProperty(property))
            font.setProperty(property, format.property(property));
    }
    return font;
}

QByteArray Cell(const QTextTableCellFormat &format, TRtfWriterTables &tables)
{
    QByteArray rtf;
    // The default alignment writes nothing.
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignTop: rtf += "\\clvertalt"; break;
    case QTextCharFormat::AlignMiddle: rtf += "\\clvertalc"; break;
    case QTextCharFormat::AlignBottom: rtf += "\\clvertalb"; break;
    default: break;
    }
    struct TSide {
        const char *word;
        int ours;
        double qt;
        int brush;
    };
    const TSide sides[] = {
        {"\\clbrdrt", RichText::CellBorderTopWidth, format.topBorder(), QTextFormat::TableCellTopBorderBrush},
        {"\\clbrdrl", RichText::CellBorderLeftWidth, format.leftBorder(), QTextFormat::TableCellLeftBorderBrush},
        {"\\clbrdrb", RichText::CellBorderBottomWidth, format.bottomBorder(), QTextFormat::TableCellBottomBorderBrush},
        {"\\clbrdrr", RichText::CellBorderRightWidth, format.rightBorder(), QTextFormat::TableCellRightBorderBrush},
    };
    for (const TSide &side : sides) {
        const double width = CellBorderWidth(format, side.ours, side.qt);
        const QColor color = BrushColor(format, side.brush);
        // A side without a line keeps its colour for when it gets one.
        if (width > 0)
            rtf += QByteArray(side.word) + "\\brdrs" + Word("brdrw", TwipsFromPoints(width));
        else if (color.isValid() || format.hasProperty(side.ours))
            rtf += QByteArray(side.word) + "\\brdrnone";
        else
            continue;
        // \brdrcf applies to the border word just written, so it must follow it.
        if (color.isValid())
            rtf += Word("brdrcf", tables.Color(color));
    }
    const QColor background = BrushColor(format, QTextFormat::BackgroundBrush);
    if (background.isValid())
        rtf += Word("clcbpat", tables.Color(background));
    return rtf;
}

QByteArray TableBorders(const QTextTableFormat &format, TRtfWriterTables &tables)
{
    if (format.border() <= 0)
        return {};
    // The border is in Qt units: turned into points, then twips.
    QByteArray side = "\\brdrs" + Word("brdrw", TwipsFromPoints(RtfUnits::PointsFromQtUnits(format.border())));
    const QColor color = BrushColor(format, QTextFormat::FrameBorderBrush);
    if (color.isValid())
        side += Word("brdrcf", tables.Color(color));
    QByteArray rtf;
    // The same side goes on the four outer edges and on the inner horizontal (\trbrdrh) and
    // vertical (\trbrdrv) lines.
    for (const char *word : {"\\trbrdrt", "\\trbrdrl", "\\trbrdrb", "\\trbrdrr", "\\trbrdrh", "\\trbrdrv"})
        rtf += word + side;
    return rtf;
}

QByteArray PrivateTableFormat(const QTextTableFormat &format, TRtfWriterTables &tables)
{
    const auto word = [](const char *name, int value) { return '\\' + QByteArray(name) + QByteArray::number(value); };
    QByteArray rtf = QByteArray("{\\*\\") + RtfPrivate::TableFormat;
    rtf += word(RtfPrivate::TableBorder, Twips(format.border()));
    const QColor color = BrushColor(format, QTextFormat::FrameBorderBrush);
    if (color.isValid())
        rtf += word(RtfPrivate::TableBorderColor, tables.Color(color));
    // The border style goes in as its Qt enum value, for our reader to cast back.
    rtf += word(RtfPrivate::TableBorderStyle, int(format.borderStyle()));
    rtf += word(RtfPrivate::TableSpacing, Twips(format.cellSpacing()));
    rtf += word(RtfPrivate::TableCollapse, format.borderCollapse() ? 1 : 0);
    const QColor background = BrushColor(format, QTextFormat::BackgroundBrush);
    if (background.isValid())
        rtf += word(RtfPrivate::TableBackground, tables.Color(background));
    const QTextLength width = format.width();
    if (width.type() == QTextLength::PercentageLength)
        rtf += word(RtfPrivate::TableWidthPercent, qRound(width.rawValue() * 100));
    else if (width.type() == QTextLength::FixedLength)
        rtf += word(RtfPrivate::TableWidthFixed, Twips(width.rawValue()));
    for (const QTextLength &length : format.columnWidthConstraints()) {
        switch (length.type()) {
        case QTextLength::FixedLength: rtf += word(RtfPrivate::TableColumnFixed, Twips(length.rawValue())); break;
        case QTextLength::PercentageLength:
            rtf += word(RtfPrivate::TableColumnPercent, qRound(length.rawValue() * 100));
            break;
        // A variable column still gets a word, so the number of words matches the number of
        // columns.
        default: rtf += '\\' + QByteArray(RtfPrivate::TableColumnVariable); break;
        }
    }
    return rtf + '}';
}

QByteArray PrivateText(const char *word, const QString &text)
{
    if (text.isEmpty())
        return {};
    // The blank ends the control word so the escaped text is not read as part of it.
    return QByteArray("{\\*\\") + word + ' ' + RtfEscapeText(text) + '}';
}

} // namespace RtfWriterWords
