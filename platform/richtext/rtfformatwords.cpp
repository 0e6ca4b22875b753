/*
 * Applies RTF control words to the reader's running state: character words to the character
 * format, paragraph words to the paragraph state, and border and table words to the row definition
 * being built and its pending cell. Each apply function returns true when it took the word and
 * false otherwise, so a caller can offer a word to them in turn. applyBorder depends on
 * borderTarget and borderSide, set by the last side word and cleared by \trowd and \cellx. Numbers
 * are clamped and converted from twips or half points; blockFormat turns the gathered paragraph
 * state into a QTextBlockFormat, and shade mixes shading colours for paragraphs and cells.
 */
#include "rtfformatwords.h"

#include "richtextproperties.h"
#include "rtfunits.h"

#include <QLocale>

#include <algorithm>

namespace {

using RtfUnits::MaxTwips;
using RtfUnits::PointsFromTwips;
using RtfUnits::QtUnitsFromTwips;

constexpr qreal DefaultBorderWidth = 0.5; // points, for a side named without \brdrw

// Indexed by side 0 to 3; the inner sides exist only for rows and have no paragraph property.
const int BorderWidthIds[4] = {RichText::BorderLeftWidth, RichText::BorderTopWidth, RichText::BorderRightWidth,
                               RichText::BorderBottomWidth};

void SetUnderline(QTextCharFormat &format, bool on, QTextCharFormat::UnderlineStyle style)
{
    format.setUnderlineStyle(on ? style : QTextCharFormat::NoUnderline);
}

// Paragraph, cell and row side words map to one side index, which later border words use through
// state.borderSide.
bool SideWord(TRtfWord word, int &side)
{
    switch (word) {
    case TRtfWord::Brdrl: case TRtfWord::Clbrdrl: case TRtfWord::Trbrdrl: side = RtfLeft; return true;
    case TRtfWord::Brdrt: case TRtfWord::Clbrdrt: case TRtfWord::Trbrdrt: side = RtfTop; return true;
    case TRtfWord::Brdrr: case TRtfWord::Clbrdrr: case TRtfWord::Trbrdrr: side = RtfRight; return true;
    case TRtfWord::Brdrb: case TRtfWord::Clbrdrb: case TRtfWord::Trbrdrb: side = RtfBottom; return true;
    case TRtfWord::Trbrdrh: side = RtfInnerHorizontal; return true;
    case TRtfWord::Trbrdrv: side = RtfInnerVertical; return true;
    default: return false;
    }
}

bool IsBorderStyle(TRtfWord word)
{
    switch (word) {
    case TRtfWord::Brdrs: case TRtfWord::Brdrth: case TRtfWord::Brdrdb: case TRtfWord::Brdrdot:
    case TRtfWord::Brdrdash: case TRtfWord::Brdrhair: case TRtfWord::Brdrsh: case TRtfWord::Brdrtriple:
    case TRtfWord::Brdrinset: case TRtfWord::Brdroutset:
        return true;
    default:
        return false;
    }
}

} // namespace

// Uses the default font's family when the font table names it, at 12 points, the same size a \fs
// without a number gives.
QTextCharFormat TRtfDocumentTables::plainFormat() const
{
    QTextCharFormat format;
    const auto font = fonts.constFind(defaultFont);
    if (font != fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    format.setFontPointSize(12);
    return format;
}

namespace RtfFormatWords {

QColor shade(const QColor &back, const QColor &fore, int hundredthsOfPercent)
{
    // No shading or no foreground returns the background as it is, which may be invalid.
    if (hundredthsOfPercent <= 0 || !fore.isValid())
        return back;
    const QColor base = back.isValid() ? back : QColor(Qt::white);
    // Values above 10000 are capped at full foreground. At 2500 with no background and a black
    // foreground, each channel is int(255 + (0 - 255) * 0.25 + 0.5) = 191.
    const qreal share = std::min(hundredthsOfPercent, 10000) / 10000.0;
    auto mix = [share](int b, int f) { return int(b + (f - b) * share + 0.5); };
    return QColor(mix(base.red(), fore.red()), mix(base.green(), fore.green()), mix(base.blue(), fore.blue()));
}

bool applyCharacter(TRtfState &state, TRtfWord word, TRtfParameter p, const TRtfDocumentTables &tables)
{
    QTextCharFormat &f = state.charFormat;
    switch (word) {
    case TRtfWord::Plain:
        // \plain goes back to the default font and its code page and shows hidden text again;
        // bold, italic and the rest vanish with the fresh format.
        f = tables.plainFormat();
        state.font = tables.defaultFont;
        state.codePage = tables.fonts.value(tables.defaultFont).codePage;
        state.hidden = false;
        return true;
    case TRtfWord::B: f.setFontWeight(p.on() ? QFont::Bold : QFont::Normal); return true;
    case TRtfWord::I: f.setFontItalic(p.on()); return true;
    // Double, word and thick underlines have no Qt style of their own here and draw as single
    // lines.
    case TRtfWord::Ul: case TRtfWord::Uldb: case TRtfWord::Ulw: case TRtfWord::Ulth:
        SetUnderline(f, p.on(), QTextCharFormat::SingleUnderline);
        return true;
    case TRtfWord::Ulnone: SetUnderline(f, false, QTextCharFormat::NoUnderline); return true;
    case TRtfWord::Uld: SetUnderline(f, p.on(), QTextCharFormat::DotLine); return true;
    case TRtfWord::Uldash: case TRtfWord::Ulthdash: case TRtfWord::Ulthd:
        SetUnderline(f, p.on(), QTextCharFormat::DashUnderline);
        return true;
    case TRtfWord::Uldashd: SetUnderline(f, p.on(), QTextCharFormat::DashDotLine); return true;
    case TRtfWord::Uldashdd: SetUnderline(f, p.on(), QTextCharFormat::DashDotDotLine); return true;
    case TRtfWord::Ulwave: case TRtfWord::Ulhwave: case TRtfWord::Ululdbwave:
        SetUnderline(f, p.on(), QTextCharFormat::WaveUnderline);
        return true;
    case TRtfWord::Strike: case TRtfWord::Striked: f.setFontStrikeOut(p.on()); return true;
    case TRtfWord::Caps: f.setFontCapitalization(p.on() ? QFont::AllUppercase : QFont::MixedCase); return true;
    case TRtfWord::Scaps: f.setFontCapitalization(p.on() ? QFont::SmallCaps : QFont::MixedCase); return true;
    // Turning either \sub or \super off clears the vertical alignment entirely, so \sub0 also ends
    // a superscript.
    case TRtfWord::Sub:
        if (p.on())
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        else
            f.clearProperty(QTextFormat::TextVerticalAlignment);
        return true;
    case TRtfWord::Super:
        if (p.on())
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else
            f.clearProperty(QTextFormat::TextVerticalAlignment);
        return true;
    case TRtfWord::Nosupersub: f.clearProperty(QTextFormat::TextVerticalAlignment); return true;
    case TRtfWord::Cf: {
        // An index that gives no valid colour clears the foreground, going back to the default
        // text colour.
        const QColor color = tables.color(p.or_(0));
        if (color.isValid())
            f.setForeground(color);
        else
            f.clearForeground();
        return true;
    }
    // These three words set the same background, and the last one read wins.
    case TRtfWord::Cb: case TRtfWord::Highlight: case TRtfWord::Chcbpat: {
        const QColor color = tables.color(p.or_(0));
        if (color.isValid())
            f.setBackground(color);
        else
            f.clearBackground();
        return true;
    }
    case TRtfWord::F: {
        // An unknown font number still becomes state.font, but the family and code page stay as
        // they were.
        const auto font = tables.fonts.constFind(p.or_(0));
        if (font != tables.fonts.constEnd()) {
            if (!font->name.isEmpty())
                f.setFontFamilies({font->name});
            state.codePage = font->codePage;
        }
        state.font = p.or_(0);
        return true;
    }
    // \fs counts half points: \fs24 gives 12 points, and the clamp keeps sizes between 1 and 1638
    // points.
    case TRtfWord::Fs: f.setFontPointSize(std::clamp(p.or_(24), 2, 3276) / 2.0); return true;
    case TRtfWord::V: state.hidden = p.on(); return true;
    default: return false;
    }
}

bool applyParagraph(TRtfState &state, TRtfWord word, TRtfParameter p, const TRtfDocumentTables &tables)
{
    TRtfParagraphState &para = state.paragraph;
    QTextBlockFormat &b = para.block;
    switch (word) {
    // \pard resets the whole paragraph state, including table membership, list and tabs, but
    // leaves the character format alone.
    case TRtfWord::Pard: para = {}; return true;
    case TRtfWord::Ql: b.setAlignment(Qt::AlignLeft); return true;
    case TRtfWord::Qc: b.setAlignment(Qt::AlignHCenter); return true;
    case TRtfWord::Qr: b.setAlignment(Qt::AlignRight); return true;
    case TRtfWord::Qj: case TRtfWord::Qd: b.setAlignment(Qt::AlignJustify); return true;
    case TRtfWord::Li: case TRtfWord::Lin: b.setLeftMargin(QtUnitsFromTwips(p.or_(0))); return true;
    case TRtfWord::Ri: case TRtfWord::Rin: b.setRightMargin(QtUnitsFromTwips(p.or_(0))); return true;
    case TRtfWord::Fi: b.setTextIndent(QtUnitsFromTwips(p.or_(0))); return true;
    // Left, right and first-line indents may be negative, but space before and after is floored at
    // 0.
    case TRtfWord::Sb: b.setTopMargin(std::max(0.0, QtUnitsFromTwips(p.or_(0)))); return true;
    case TRtfWord::Sa: b.setBottomMargin(std::max(0.0, QtUnitsFromTwips(p.or_(0)))); return true;
    // The sign is kept on purpose: blockFormat reads a positive value as an at-least height and a
    // negative one as an exact height.
    case TRtfWord::Sl: para.lineSpacing = std::clamp(p.or_(0), -MaxTwips, MaxTwips); return true;
    case TRtfWord::Slmult: para.lineMultiple = p.on(); return true;
    case TRtfWord::Pagebb:
        b.setPageBreakPolicy(p.on() ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
        return true;
    // The tab kind words only set the kind of the next \tx, which then resets it to left.
    case TRtfWord::Tqr: para.nextTabType = QTextOption::RightTab; return true;
    case TRtfWord::Tqc: para.nextTabType = QTextOption::CenterTab; return true;
    case TRtfWord::Tqdec: para.nextTabType = QTextOption::DelimiterTab; return true;
    case TRtfWord::Tx:
        // At most 64 tab stops are kept; any further \tx only resets the kind.
        if (para.tabs.size() < 64) {
            QTextOption::Tab tab(QtUnitsFromTwips(p.or_(0)), para.nextTabType);
            if (para.nextTabType == QTextOption::DelimiterTab)
                tab.delimiter = QLocale().decimalPoint().at(0);
            para.tabs.append(tab);
        }
        para.nextTabType = QTextOption::LeftTab;
        return true;
    case TRtfWord::Intbl: para.inTable = p.on(); return true;
    case TRtfWord::Itap:
        // Level 0 marks the paragraph as outside any table and any higher level as inside one; the
        // level is capped at RtfMaxTableNesting.
        para.nesting = std::clamp(p.or_(1), 0, RtfMaxTableNesting);
        para.inTable = para.nesting > 0;
        return true;
    case TRtfWord::Ls: para.listOverride = p.or_(0); return true;
    // Levels 0 to 8 match the nine list levels the builder keeps.
    case TRtfWord::Ilvl: para.listLevel = std::clamp(p.or_(0), 0, 8); return true;
    case TRtfWord::S: {
        // The number is kept even when the style table lacks it; a known style merges over the
        // current formats, so values set before \s are overwritten and words after it win.
        para.style = p.or_(0);
        const auto style = tables.styles.constFind(para.style);
        if (style != tables.styles.constEnd()) {
            b.merge(style->blockFormat);
            state.charFormat.merge(style->charFormat);
        }
        return true;
    }
    // These three only record values; blockFormat mixes them with shade.
    case TRtfWord::Cbpat: para.shadingBack = tables.color(p.or_(0)); return true;
    case TRtfWord::Cfpat: para.shadingFore = tables.color(p.or_(0)); return true;
    case TRtfWord::Shading: para.shading = p.or_(0); return true;
    default: return false;
    }
}

bool applyBorder(TRtfState &state, TRtfRowDef &row, TRtfWord word, TRtfParameter p,
                 const TRtfDocumentTables &tables)
{
    // A side word opens a border and chooses where later width, colour and none words go. The side
    // gets the default width at once, so a side named without a width still draws.
    int side = 0;
    if (SideWord(word, side)) {
        switch (word) {
        case TRtfWord::Brdrl: case TRtfWord::Brdrt: case TRtfWord::Brdrr: case TRtfWord::Brdrb:
            state.borderTarget = TRtfBorderTarget::Paragraph;
            state.paragraph.block.setProperty(BorderWidthIds[side], DefaultBorderWidth);
            break;
        case TRtfWord::Clbrdrl: case TRtfWord::Clbrdrt: case TRtfWord::Clbrdrr: case TRtfWord::Clbrdrb:
            state.borderTarget = TRtfBorderTarget::Cell;
            // Cell sides go to the pending cell, which \cellx later appends; row sides, inner ones
            // included, go straight to the row.
            row.pending.borders[side] = {true, DefaultBorderWidth, {}};
            break;
        default:
            state.borderTarget = TRtfBorderTarget::Row;
            row.borders[side] = {true, DefaultBorderWidth, {}};
            break;
        }
        state.borderSide = side;
        return true;
    }
    switch (word) {
    case TRtfWord::Brdrbtw: case TRtfWord::Brdrbar: case TRtfWord::Chbrdr: case TRtfWord::Pgbrdrt:
    case TRtfWord::Pgbrdrb: case TRtfWord::Pgbrdrl: case TRtfWord::Pgbrdrr:
        // Borders between paragraphs, beside them, of characters and of pages are not kept.
        state.borderTarget = TRtfBorderTarget::None;
        return true;
    default:
        break;
    }
    // \box names all four paragraph sides at once, each with the default width.
    if (word == TRtfWord::Box) {
        state.borderTarget = TRtfBorderTarget::Paragraph;
        state.borderSide = -1; // all four
        for (int id : BorderWidthIds)
            state.paragraph.block.setProperty(id, DefaultBorderWidth);
        return true;
    }
    const bool none = word == TRtfWord::Brdrnone;
    // Any other word is not a border word and is left for the other apply functions.
    if (!none && !IsBorderStyle(word) && word != TRtfWord::Brdrw && word != TRtfWord::Brdrcf
        && word != TRtfWord::Brsp)
        return false;

    // The side -1 from \box spans sides 0 to 3; otherwise both bounds are the one side.
    const int side0 = state.borderSide < 0 ? 0 : state.borderSide;
    const int side1 = state.borderSide < 0 ? 3 : state.borderSide;
    switch (state.borderTarget) {
    case TRtfBorderTarget::Paragraph: {
        QTextBlockFormat &b = state.paragraph.block;
        for (int side = side0; side <= side1 && side < 4; ++side) {
            // \brdrw0 or a negative width removes the side, as \brdrnone does; style words are
            // taken but set nothing here.
            if (none || (word == TRtfWord::Brdrw && p.or_(0) <= 0))
                b.clearProperty(BorderWidthIds[side]);
            else if (word == TRtfWord::Brdrw)
                b.setProperty(BorderWidthIds[side], PointsFromTwips(p.or_(0)));
        }
        // Colour and padding are stored once for the paragraph, not per side.
        if (word == TRtfWord::Brdrcf) {
            const QColor color = tables.color(p.or_(0));
            if (color.isValid())
                b.setProperty(RichText::BorderColor, color);
        }
        if (word == TRtfWord::Brsp)
            b.setProperty(RichText::BorderPadding, std::max(0.0, PointsFromTwips(p.or_(0))));
        return true;
    }
    case TRtfBorderTarget::Cell:
    case TRtfBorderTarget::Row: {
        TRtfBorder &border = state.borderTarget == TRtfBorderTarget::Cell ? row.pending.borders[side0]
                                                                           : row.borders[side0];
        // \brdrnone keeps the side present with width 0, so the row's border is not used for it;
        // style words and \brsp are taken but change nothing.
        if (none)
            border.width = 0;
        else if (word == TRtfWord::Brdrw)
            border.width = std::max(0.0, PointsFromTwips(p.or_(0)));
        else if (word == TRtfWord::Brdrcf)
            border.color = tables.color(p.or_(0));
        return true;
    }
    default:
        return true; // borders of pages, characters and the like are not kept
    }
}

bool applyTable(TRtfState &state, TRtfRowDef &row, TRtfWord word, TRtfParameter p,
                const TRtfDocumentTables &tables)
{
    TRtfCellDef &cell = row.pending;
    switch (word) {
    // \trowd starts a new row definition, dropping the previous row's cells and any pending cell.
    case TRtfWord::Trowd: row = {}; state.borderTarget = TRtfBorderTarget::None; return true;
    case TRtfWord::Trgaph: row.gap = std::clamp(p.or_(0), 0, MaxTwips); return true;
    case TRtfWord::Trpaddl: row.padding = std::clamp(p.or_(0), 0, MaxTwips); return true;
    case TRtfWord::Trleft: row.left = std::clamp(p.or_(0), -MaxTwips, MaxTwips); return true;
    case TRtfWord::Trql: row.alignment = Qt::AlignLeft; return true;
    case TRtfWord::Trqc: row.alignment = Qt::AlignHCenter; return true;
    case TRtfWord::Trqr: row.alignment = Qt::AlignRight; return true;
    case TRtfWord::Trhdr: row.header = p.on(); return true;
    case TRtfWord::Clmgf: cell.mergeFirst = true; return true;
    case TRtfWord::Clmrg: cell.mergeNext = true; return true;
    case TRtfWord::Clvmgf: cell.verticalFirst = true; return true;
    case TRtfWord::Clvmrg: cell.verticalNext = true; return true;
    case TRtfWord::Clvertalt: cell.verticalAlignment = QTextCharFormat::AlignNormal; return true;
    case TRtfWord::Clvertalc: cell.verticalAlignment = QTextCharFormat::AlignMiddle; return true;
    case TRtfWord::Clvertalb: cell.verticalAlignment = QTextCharFormat::AlignBottom; return true;
    case TRtfWord::Clcbpat: cell.background = tables.color(p.or_(0)); return true;
    case TRtfWord::Clcfpat: cell.shadingFore = tables.color(p.or_(0)); return true;
    case TRtfWord::Clshdng: cell.shading = p.or_(0); return true;
    case TRtfWord::Clpadl: cell.padding[RtfLeft] = std::clamp(p.or_(0), 0, MaxTwips); return true;
    case TRtfWord::Clpadt: cell.padding[RtfTop] = std::clamp(p.or_(0), 0, MaxTwips); return true;
    case TRtfWord::Clpadr: cell.padding[RtfRight] = std::clamp(p.or_(0), 0, MaxTwips); return true;
    case TRtfWord::Clpadb: cell.padding[RtfBottom] = std::clamp(p.or_(0), 0, MaxTwips); return true;
    case TRtfWord::Cellx:
        // \cellx closes the pending cell at its right edge in twips, and its background is mixed
        // now, so \clcbpat, \clcfpat and \clshdng only count before it. Resetting the border
        // target keeps later border words from reaching the next cell.
        cell.right = std::clamp(p.or_(0), -MaxTwips, 10 * MaxTwips);
        cell.background = shade(cell.background, cell.shadingFore, cell.shading);
        row.cells.append(cell);
        cell = {};
        state.borderTarget = TRtfBorderTarget::None;
        return true;
    default:
        return false;
    }
}

QTextBlockFormat blockFormat(const TRtfParagraphState &paragraph)
{
    QTextBlockFormat block = paragraph.block;
    // \sl360\slmult1 gives a factor of 1.5, that is a 150% proportional line height; the factor is
    // also stored as its own property.
    if (paragraph.lineSpacing > 0 && paragraph.lineMultiple) {
        const qreal factor = paragraph.lineSpacing / 240.0;
        block.setProperty(RichText::LineSpacingFactor, factor);
        block.setLineHeight(factor * 100, QTextBlockFormat::ProportionalHeight);
    } else if (paragraph.lineSpacing > 0) {
        block.setLineHeight(QtUnitsFromTwips(paragraph.lineSpacing), QTextBlockFormat::MinimumHeight);
    } else if (paragraph.lineSpacing < 0) {
        block.setLineHeight(QtUnitsFromTwips(-paragraph.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (!paragraph.tabs.isEmpty())
        block.setTabPositions(paragraph.tabs);
    // Shading mixes the pattern colour into the background; with no shading value the background
    // colour alone is used.
    const QColor background = shade(paragraph.shadingBack, paragraph.shadingFore, paragraph.shading);
    if (background.isValid())
        block.setBackground(background);
    // A rule paragraph drops any paragraph borders, border colour and padding and carries the
    // rule's properties instead.
    if (paragraph.rule) {
        for (int id : BorderWidthIds)
            block.clearProperty(id);
        block.clearProperty(RichText::BorderColor);
        block.clearProperty(RichText::BorderPadding);
        block.setProperty(RichText::HorizontalRule, true);
        if (paragraph.ruleWidth > 0)
            block.setProperty(RichText::HorizontalRuleWidth, paragraph.ruleWidth);
        if (paragraph.ruleColor.isValid())
            block.setProperty(RichText::HorizontalRuleColor, paragraph.ruleColor);
        if (!paragraph.ruleName.isEmpty())
            block.setProperty(RichText::ItemName, paragraph.ruleName);
        if (!paragraph.ruleTag.isEmpty())
            block.setProperty(RichText::ItemTag, paragraph.ruleTag);
    }
    return block;
}

} // namespace RtfFormatWords
