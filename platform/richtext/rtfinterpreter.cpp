/*
 * Turns the token stream of an RTF file into text, tables, notes, pictures and page settings
 * placed at a cursor. run checks the opening {\rtf and then dispatches each token: a group pushes
 * a copy of the current TRtfState onto m_stack and pops it at '}', where the destination that the
 * group owned is finished. Control words pass in turn through the header reader, the destination
 * words, the words inside destinations, the document words and the body words. Text bytes gather
 * in m_bytes and are decoded at the next token that is not text. Body text builds
 * m_flow.paragraph, which endParagraph turns into a block, a table cell or a note.
 */
#include "rtfinterpreter.h"

#include "richlistbullet.h"
#include "richtextproperties.h"
#include "rtffield.h"
#include "rtfunits.h"

#include <QTextDocument>
#include <QTextFrame>

namespace {

// Text read from a destination (a name, a field instruction) is cut here.
constexpr qsizetype MaxDestinationText = 64 * 1024;
// \ucN larger than this is taken as this.
constexpr int MaxUnicodeSkip = 16;

// Stands in the text for a picture whose kind makeFormat cannot turn into an image format.
const QString PicturePlaceholder = QStringLiteral("[picture]");

// Characters that would break the document's structure or make new blocks
// become line breaks or disappear.
QString CleanText(QString text)
{
    // Compacts in place: out trails i, each kept character is written back at out, and the tail is
    // cut at the end. For example "a\r\nb" becomes a, two line separators and b; a tab is kept and
    // other control characters are dropped.
    qsizetype out = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        const char16_t u = c.unicode();
        // U+FFFC is dropped because the document uses it to mark inline objects such as images, so
        // plain text cannot pose as one.
        if (u == u'\n' || u == u'\r' || u == 0x0B || u == 0x0C || u == 0x2029)
            c = QChar::LineSeparator;
        else if ((u < 0x20 && u != u'\t') || u == 0xFFFC || u == 0xFDD0 || u == 0xFDD1)
            continue;
        text[out++] = c;
    }
    text.truncate(out);
    return text;
}

// Halves of surrogate pairs that lost their partner become U+FFFD.
void RepairSurrogates(QString &text)
{
    // A high half followed by a low half is skipped as a whole pair; every other surrogate half is
    // replaced.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
}

qreal Millimetres(int twips)
{
    // 1440 twips make an inch: 11906 twips gives about 210 mm.
    return twips / 1440.0 * 25.4;
}

} // namespace

// The builder starts at the cursor, and m_document is the cursor's document.
TRtfInterpreter::TRtfInterpreter(TRtfTokenizer &tokenizer, const QTextCursor &cursor, bool wholeDocument,
                                 const TRtfReaderLimits &limits)
    : m_tokenizer(tokenizer), m_document(cursor.document()), m_wholeDocument(wholeDocument), m_limits(limits)
{
    m_flow.builder.emplace(cursor);
}

void TRtfInterpreter::fail(const QString &reason, qint64 position)
{
    // Only the first failure is kept; later ones do not overwrite its message or position.
    if (m_error.isEmpty())
        m_error = QStringLiteral("The RTF file cannot be read further: %1 (at byte %2).").arg(reason).arg(position);
}

bool TRtfInterpreter::run()
{
    // The file must open with {\rtf, after white space or a byte order mark at most.
    TRtfToken token = m_tokenizer.next();
    // Leading text tokens that are blank or only a byte order mark are passed over before the '{'
    // is required.
    while (token.type == TRtfTokenType::Text
           && (token.data.trimmed().isEmpty() || token.data.trimmed() == "\xEF\xBB\xBF"))
        token = m_tokenizer.next();
    if (token.type != TRtfTokenType::GroupStart) {
        m_error = QStringLiteral("The file is not in Rich Text Format.");
        return false;
    }
    token = m_tokenizer.next();
    if (token.type != TRtfTokenType::ControlWord || token.word != "rtf") {
        m_error = QStringLiteral("The file is not in Rich Text Format.");
        return false;
    }
    // The root state belongs to the outer group that {\rtf opened.
    m_stack.append(TRtfState());

    // The loop ends on the first failure or when the outer group's '}' empties the stack; nothing
    // after that group is read.
    while (!failed() && !m_stack.isEmpty()) {
        token = m_tokenizer.next();
        m_position = token.position;
        switch (token.type) {
        case TRtfTokenType::End:
            fail(QStringLiteral("the file ends inside a group"), token.position);
            break;
        case TRtfTokenType::Error:
            fail(QString::fromLatin1(token.word), token.position);
            break;
        case TRtfTokenType::GroupStart:
            groupStart();
            break;
        case TRtfTokenType::GroupEnd:
            groupEnd();
            break;
        case TRtfTokenType::ControlWord:
            controlWord(token);
            break;
        case TRtfTokenType::ControlSymbol:
            controlSymbol(token.symbol);
            break;
        case TRtfTokenType::Text:
        case TRtfTokenType::HexByte:
            text(token);
            break;
        case TRtfTokenType::Binary:
            binary(token);
            break;
        }
    }
    // Keep what was read, also after an error.
    finishDocument();
    return !failed();
}

// ---------------------------------------------------------------- groups

void TRtfInterpreter::groupStart()
{
    flushBytes();
    m_unicodeSkip = 0;
    m_ignorable = false;
    // At the depth limit no state is pushed; m_flattened counts the '}' that groupEnd and popState
    // must absorb without popping.
    if (m_stack.size() >= m_limits.maxGroupDepth) {
        // Beyond the depth we keep, a group shares the state of the group
        // around it: the stack stays bounded and the text still comes through.
        ++m_flattened;
        return;
    }
    // The child inherits formatting and destination, but not the flags that record what its parent
    // entered or opened.
    TRtfState child = state();
    child.ownsDestination = false;
    child.opensFlow = false;
    child.privateText = TRtfPrivateText::None;
    // The header reader can turn the child into a style entry.
    m_header.groupStarted(child);
    m_stack.append(child);
}

void TRtfInterpreter::groupEnd()
{
    flushBytes();
    m_unicodeSkip = 0;
    m_ignorable = false;
    // A flattened group pushed nothing, so its end only lowers the count.
    if (m_flattened > 0) {
        --m_flattened;
        return;
    }
    const TRtfState &closing = state();
    // A page field ends with the group that set it, unless the parent carries the same field.
    if (closing.pageField != 0 && (!parentState() || parentState()->pageField != closing.pageField))
        finishPageField();
    if (closing.opensFlow)
        closeFlow();
    // ended is a copy, so it stays valid after the pop while its destination is finished.
    const TRtfState ended = m_stack.takeLast();
    const bool last = m_stack.isEmpty(); // the end of the document
    if (last)
        m_stack.append(TRtfState()); // a parent for what the outer group opened
    // Header destinations are finished by the header reader; any other destination is finished
    // only by the group that entered it.
    if (TRtfHeaderReader::isHeaderDestination(ended.destination))
        m_header.groupEnded(ended);
    else if (ended.ownsDestination)
        finishDestination(ended);
    if (last)
        m_stack.clear();
}

void TRtfInterpreter::popState()
{
    // Unlike groupEnd, no destination is finished, so the content of a skipped group is discarded;
    // only a flow that the group opened is closed.
    if (m_flattened > 0) {
        --m_flattened;
        return;
    }
    if (state().opensFlow)
        closeFlow();
    m_stack.removeLast();
}

// Skips the rest of the current group without looking at its content.
void TRtfInterpreter::skipGroup()
{
    // The group's '{' has already been handled, so counting starts at 1: {\*\foo {a} b} goes 1, 2,
    // 1, 0 and stops at its own '}'.
    int depth = 1;
    while (depth > 0) {
        const TRtfToken token = m_tokenizer.next();
        switch (token.type) {
        case TRtfTokenType::GroupStart: ++depth; break;
        case TRtfTokenType::GroupEnd: --depth; break;
        case TRtfTokenType::End:
            fail(QStringLiteral("the file ends inside a group"), token.position);
            return;
        case TRtfTokenType::Error:
            fail(QString::fromLatin1(token.word), token.position);
            return;
        default: break;
        }
    }
    popState();
    m_ignorable = false;
    m_unicodeSkip = 0;
}

void TRtfInterpreter::enter(TRtfDestination destination)
{
    state().destination = destination;
    state().ownsDestination = true;
    m_text.clear();
}

// ---------------------------------------------------------------- words

void TRtfInterpreter::controlWord(const TRtfToken &token)
{
    flushBytes();
    if (m_unicodeSkip > 0) {
        --m_unicodeSkip;
        return;
    }
    bool isDestination = false;
    const TRtfWord word = RtfWord(token.word, &isDestination);
    // \* before an unknown word, or before one that is not a destination, skips the whole group; a
    // known destination is read as usual.
    if (m_ignorable) {
        m_ignorable = false;
        if (word == TRtfWord::Unknown || !isDestination) {
            skipGroup();
            return;
        }
    }
    if (m_flattened > 0 && isDestination && word != TRtfWord::Field && word != TRtfWord::Fldrslt
        && word != TRtfWord::Shppict) {
        // A destination would change the state of the group around it, which
        // a flattened group cannot give back at its end.
        skipGroup();
        return;
    }
    // Each stage below returns true when it used the word, so the first stage that knows the word
    // wins.
    const TRtfParameter parameter{token.hasParameter, token.parameter};
    // The header reader goes first so that words inside the tables are not applied as formatting;
    // word is tried before open.
    if (m_header.word(state(), word, parameter) || m_header.open(state(), word))
        return;
    if (destinationWord(word, parameter) || insideDestinationWord(word, parameter))
        return;
    if (documentWord(word, parameter))
        return;
    bodyWord(word, parameter);
}

// Words that open a destination.
bool TRtfInterpreter::destinationWord(TRtfWord word, TRtfParameter p)
{
    const TRtfDestination current = state().destination;
    switch (word) {
    case TRtfWord::Header: case TRtfWord::Headerl: case TRtfWord::Headerr: case TRtfWord::Headerf:
    case TRtfWord::Footer: case TRtfWord::Footerl: case TRtfWord::Footerr: case TRtfWord::Footerf:
        // Bands belong to the page layout, which text inserted into a document leaves alone.
        if (current != TRtfDestination::Body || m_body || !m_wholeDocument)
            skipGroup();
        else
            openBand(word);
        return true;
    case TRtfWord::Footnote:
        // Notes inside bands or other notes are dropped.
        if (current != TRtfDestination::Body || m_body)
            skipGroup();
        else
            openNote();
        return true;
    case TRtfWord::Info: case TRtfWord::Annotation: case TRtfWord::Xe:
    case TRtfWord::Tc: case TRtfWord::Txe: case TRtfWord::Ftnsep: case TRtfWord::Ftnsepc:
    case TRtfWord::Ftncn: case TRtfWord::Aftnsep: case TRtfWord::Aftnsepc: case TRtfWord::Aftncn:
    case TRtfWord::Private: case TRtfWord::Rxe: case TRtfWord::Comment: case TRtfWord::Author:
    case TRtfWord::Title: case TRtfWord::Subject: case TRtfWord::Operator: case TRtfWord::Keywords:
    case TRtfWord::Doccomm: case TRtfWord::Company: case TRtfWord::Hlinkbase: case TRtfWord::Nonshppict:
    case TRtfWord::Listname: case TRtfWord::Nonesttables:
        skipGroup();
        return true;
    // One picture at a time, and only in the body, the document background or a shape value.
    case TRtfWord::Pict:
        if (m_picture || (current != TRtfDestination::Body && current != TRtfDestination::PrivateBackground
                          && current != TRtfDestination::ShapeValue)) {
            skipGroup();
            return true;
        }
        enter(TRtfDestination::Picture);
        m_picture = std::make_unique<TRtfPicture>(m_limits.maxPictureBytes);
        return true;
    // These groups need no destination of their own; their text goes to whatever destination the
    // state already has.
    case TRtfWord::Shppict: case TRtfWord::Field: case TRtfWord::Fldrslt:
        return true; // their content is read as it comes
    case TRtfWord::Nesttableprops:
        if (current != TRtfDestination::Body)
            skipGroup();
        else
            state().nestedRow = true;
        return true;
    case TRtfWord::Fldinst: enter(TRtfDestination::FieldInstruction); return true;
    case TRtfWord::Upr: case TRtfWord::Object:
        enter(TRtfDestination::SkipKeepResult);
        return true;
    case TRtfWord::Ud: case TRtfWord::Result:
        if (current == TRtfDestination::SkipKeepResult) {
            // The group around \upr or \object tells where the text goes.
            state().destination = m_stack.size() >= 3 ? m_stack.at(m_stack.size() - 3).destination
                                                      : TRtfDestination::Body;
            state().ownsDestination = false;
        }
        return true;
    case TRtfWord::Pntext: case TRtfWord::Listtext:
        // The number as text, for readers without lists; kept only where no list is known.
        enter(TRtfDestination::OldListText);
        return true;
    case TRtfWord::Pn:
        enter(TRtfDestination::OldNumbering);
        // Each \pn starts its numbering afresh instead of adding to the paragraph's earlier one.
        state().paragraph.oldNumbering = TRtfOldNumbering();
        return true;
    case TRtfWord::Pntxta: case TRtfWord::Pntxtb:
        if (current != TRtfDestination::OldNumbering)
            skipGroup();
        else
            enter(word == TRtfWord::Pntxta ? TRtfDestination::OldNumberAfter : TRtfDestination::OldNumberBefore);
        return true;
    case TRtfWord::Background:
        enter(TRtfDestination::Background);
        // The picture and fill colour of this shape belong to the document background, not to the
        // text.
        m_shapeIsBackground = true;
        return true;
    case TRtfWord::Shp: case TRtfWord::Shpgrp:
        // A floating shape, or a group of them: each picture (property "pib")
        // is kept in the text, the rest is not.
        if (current == TRtfDestination::Body || current == TRtfDestination::Shape) {
            enter(TRtfDestination::Shape);
            m_shapeIsBackground = false;
        } else if (current != TRtfDestination::Background) {
            skipGroup();
        }
        return true;
    case TRtfWord::Shpinst: case TRtfWord::Sp:
        if (current != TRtfDestination::Background && current != TRtfDestination::Shape)
            skipGroup();
        return true;
    case TRtfWord::Sn: case TRtfWord::Sv:
        if (current != TRtfDestination::Background && current != TRtfDestination::Shape)
            skipGroup();
        else
            enter(word == TRtfWord::Sn ? TRtfDestination::ShapeName : TRtfDestination::ShapeValue);
        return true;
    case TRtfWord::Shprslt:
        skipGroup(); // what the shape looks like for readers without shapes
        return true;
    case TRtfWord::Cs: {
        // A style number not in the style sheet is ignored.
        const auto style = m_header.tables().styles.constFind(p.or_(0));
        if (style != m_header.tables().styles.constEnd())
            state().charFormat.merge(style->charFormat);
        return true;
    }
    case TRtfWord::Ds:
        return true;

    // Our own groups.
    case TRtfWord::Kavroname: case TRtfWord::Kavrotag: case TRtfWord::Kavrotblname:
    case TRtfWord::Kavrotbltag: case TRtfWord::Kavropictorig:
        enter(TRtfDestination::PrivateText);
        state().privateText = word == TRtfWord::Kavroname      ? TRtfPrivateText::Name
                              : word == TRtfWord::Kavrotag     ? TRtfPrivateText::Tag
                              : word == TRtfWord::Kavrotblname ? TRtfPrivateText::TableName
                              : word == TRtfWord::Kavrotbltag  ? TRtfPrivateText::TableTag
                                                               : TRtfPrivateText::PictureOriginal;
        return true;
    case TRtfWord::Kavrooverline:
        // The word's own group is skipped and popped at once, so the setting goes to the parent
        // state, where it lasts.
        if (TRtfState *parent = parentState())
            parent->charFormat.setFontOverline(p.on());
        skipGroup();
        return true;
    case TRtfWord::Kavropicvalign:
        // Applied only when this group sits directly inside the picture being read.
        if (m_picture && parentState() && parentState()->destination == TRtfDestination::Picture)
            m_picture->setVerticalAlignment(p.or_(0));
        skipGroup();
        return true;
    case TRtfWord::Kavrohr:
        enter(TRtfDestination::PrivateRule);
        // m_rule gathers width, colour, name and tag until the group ends, when finishDestination
        // copies them into the paragraph.
        m_rule = TRtfParagraphState();
        m_rule.rule = true;
        return true;
    case TRtfWord::Kavrodocbg:
        enter(TRtfDestination::PrivateBackground);
        return true;
    case TRtfWord::Kavrotbl:
        enter(TRtfDestination::PrivateTable);
        // The format waits in m_flow until the next top-level table is created in table().
        m_flow.tableFormat = TRtfOwnTableFormat();
        m_flow.tableFormat.present = true;
        return true;
    default:
        return false;
    }
}

// Words inside the old numbering, pictures, our own groups and the text
// destinations.
bool TRtfInterpreter::insideDestinationWord(TRtfWord word, TRtfParameter p)
{
    TRtfState &s = state();
    switch (s.destination) {
    case TRtfDestination::OldNumbering: {
        TRtfOldNumbering &n = s.paragraph.oldNumbering;
        switch (word) {
        case TRtfWord::Pnlvlblt: n.active = true; n.bullet = true; n.level = 0; break;
        case TRtfWord::Pnlvlbody: n.active = true; n.bullet = false; n.level = 0; break;
        // \pnlvlN is clamped to 1..9 and stored 0-based: \pnlvl3 gives level 2, and a missing
        // parameter gives level 0.
        case TRtfWord::Pnlvl: n.active = true; n.level = std::clamp(p.or_(1), 1, 9) - 1; break;
        case TRtfWord::Pnlvlcont: n.active = false; break;
        case TRtfWord::Pndec: n.numberFormat = 0; break;
        case TRtfWord::Pnucrm: n.numberFormat = 1; break;
        case TRtfWord::Pnlcrm: n.numberFormat = 2; break;
        case TRtfWord::Pnucltr: n.numberFormat = 3; break;
        case TRtfWord::Pnlcltr: n.numberFormat = 4; break;
        default: break;
        }
        return true;
    }
    case TRtfDestination::Picture:
        switch (word) {
        case TRtfWord::Pngblip: m_picture->setKind(TRtfPicture::Png); break;
        case TRtfWord::Jpegblip: m_picture->setKind(TRtfPicture::Jpeg); break;
        case TRtfWord::Emfblip: m_picture->setKind(TRtfPicture::Emf); break;
        case TRtfWord::Wmetafile: case TRtfWord::Wmfblip: m_picture->setKind(TRtfPicture::Wmf); break;
        case TRtfWord::Dibitmap: case TRtfWord::Wbitmap: case TRtfWord::Macpict: case TRtfWord::Pmmetafile:
            m_picture->setKind(TRtfPicture::Other);
            break;
        case TRtfWord::Picwgoal: m_picture->setGoalWidth(p.or_(0)); break;
        case TRtfWord::Pichgoal: m_picture->setGoalHeight(p.or_(0)); break;
        case TRtfWord::Picscalex: m_picture->setScaleX(p.or_(100)); break;
        case TRtfWord::Picscaley: m_picture->setScaleY(p.or_(100)); break;
        default: break;
        }
        return true;
    case TRtfDestination::PrivateRule:
        // The width is clamped to 0..2000 twips before conversion to points.
        if (word == TRtfWord::Kavrohrw)
            m_rule.ruleWidth = RtfUnits::PointsFromTwips(std::clamp(p.or_(0), 0, 2000));
        else if (word == TRtfWord::Kavrohrc)
            m_rule.ruleColor = m_header.tables().color(p.or_(0));
        return true;
    case TRtfDestination::PrivateBackground:
        if (word == TRtfWord::Kavrodocbgc)
            m_background = m_header.tables().color(p.or_(0));
        else if (word == TRtfWord::Kavrodocbgpos)
            m_backgroundPosition = p.or_(0);
        return true;
    case TRtfDestination::PrivateTable:
        readOwnTableWord(word, p);
        return true;
    case TRtfDestination::FieldInstruction:
    case TRtfDestination::OldListText:
    case TRtfDestination::OldNumberBefore:
    case TRtfDestination::OldNumberAfter:
    case TRtfDestination::PrivateText:
    case TRtfDestination::ShapeName:
    case TRtfDestination::ShapeValue:
        // Text destinations: only words that stand for characters matter.
        return !RtfWordCarriesText(word);
    case TRtfDestination::Background:
    case TRtfDestination::Shape:
        return true;
    default:
        return false;
    }
}

// Words about the whole document: code pages, Unicode, page layout.
bool TRtfInterpreter::documentWord(TRtfWord word, TRtfParameter p)
{
    switch (word) {
    case TRtfWord::Ansi: m_header.setCodePage(1252); return true;
    case TRtfWord::Mac: m_header.setCodePage(10000); return true;
    case TRtfWord::Pc: m_header.setCodePage(437); return true;
    case TRtfWord::Pca: m_header.setCodePage(850); return true;
    case TRtfWord::Ansicpg: m_header.setCodePage(p.or_(1252)); return true;
    case TRtfWord::Deff: m_header.setDefaultFont(p.or_(0)); return true;
    case TRtfWord::Uc: state().unicodeSkip = std::clamp(p.or_(1), 0, MaxUnicodeSkip); return true;
    case TRtfWord::U: {
        int value = p.or_(0);
        if (value < 0 && value >= -32768)
            value += 65536;
        QString character;
        if (value >= 0 && value <= 0xFFFF)
            character = QChar(char16_t(value));
        else if (value > 0xFFFF && value <= 0x10FFFF) {
            const char32_t codePoint = char32_t(value);
            character = QString::fromUcs4(&codePoint, 1);
        }
        else
            character = QChar(QChar::ReplacementCharacter);
        appendText(character);
        // The next N characters, bytes or words are the fallback for readers without Unicode and
        // are skipped.
        m_unicodeSkip = state().unicodeSkip;
        return true;
    }
    case TRtfWord::Titlepg: case TRtfWord::Facingp: case TRtfWord::Headery: case TRtfWord::Footery:
        sectionWord(word, p);
        return true;
    case TRtfWord::Pgwsxn: case TRtfWord::Pghsxn: case TRtfWord::Marglsxn: case TRtfWord::Margtsxn:
    case TRtfWord::Margrsxn: case TRtfWord::Margbsxn: case TRtfWord::Lndscpsxn:
        // The first section's page layout is the document's.
        if (m_section > 0)
            return true;
        break;
    default:
        break;
    }
    switch (word) {
    // The indices are width, height, then left, top, right and bottom margins, in the order of ids
    // in finishDocument; -1 marks a value that is never written.
    case TRtfWord::Paperw: m_page[0] = p.or_(-1); return true;
    case TRtfWord::Paperh: m_page[1] = p.or_(-1); return true;
    case TRtfWord::Margl: m_page[2] = p.or_(-1); return true;
    case TRtfWord::Margt: m_page[3] = p.or_(-1); return true;
    case TRtfWord::Margr: m_page[4] = p.or_(-1); return true;
    case TRtfWord::Margb: m_page[5] = p.or_(-1); return true;
    // A section word without a parameter keeps the value already set.
    case TRtfWord::Pgwsxn: m_page[0] = p.or_(m_page[0]); return true;
    case TRtfWord::Pghsxn: m_page[1] = p.or_(m_page[1]); return true;
    case TRtfWord::Marglsxn: m_page[2] = p.or_(m_page[2]); return true;
    case TRtfWord::Margtsxn: m_page[3] = p.or_(m_page[3]); return true;
    case TRtfWord::Margrsxn: m_page[4] = p.or_(m_page[4]); return true;
    case TRtfWord::Margbsxn: m_page[5] = p.or_(m_page[5]); return true;
    case TRtfWord::Landscape: case TRtfWord::Lndscpsxn: m_landscape = p.on(); return true;
    // Without a parameter the default tab is 720 twips; values are clamped to 0..31680.
    case TRtfWord::Deftab: m_defaultTab = std::clamp(p.or_(720), 0, 31680); return true;
    default: return false;
    }
}

// Words of the text itself: characters, paragraphs, tables, formatting.
bool TRtfInterpreter::bodyWord(TRtfWord word, TRtfParameter p)
{
    switch (word) {
    case TRtfWord::Par:
        if (state().destination == TRtfDestination::Body)
            endParagraph();
        return true;
    case TRtfWord::Sect: case TRtfWord::Sectd: case TRtfWord::Sbknone: case TRtfWord::Sbkcol:
    case TRtfWord::Sbkpage: case TRtfWord::Sbkodd: case TRtfWord::Sbkeven:
        sectionWord(word, p);
        return true;
    case TRtfWord::Chftn:
        // Note marks are kept only in body text outside bands.
        if (state().destination != TRtfDestination::Body || m_flow.band)
            return true;
        if (m_flow.note > 0) {
            appendNoteMark(m_flow.note);
        } else {
            // A number is reserved only while m_pendingMark is 0, so a repeated \chftn before it
            // is reset shows the same number again.
            if (m_pendingMark == 0)
                m_pendingMark = ++m_noteCount;
            appendNoteMark(m_pendingMark);
        }
        return true;
    case TRtfWord::Chpgn: {
        if (state().destination != TRtfDestination::Body)
            return true;
        QTextCharFormat format = runFormat();
        // The page number becomes a field with "1" as its shown text.
        format.setProperty(RichText::PageField, int(RichText::TPageField::PageNumber));
        appendBodyText(QStringLiteral("1"), &format);
        return true;
    }
    case TRtfWord::Nestcell:
        // A nested cell or row is at least at depth 2, even when the paragraph states less.
        if (state().destination == TRtfDestination::Body)
            endCell(std::max(2, RtfTableDepth(state().paragraph)));
        return true;
    case TRtfWord::Nestrow:
        if (state().destination == TRtfDestination::Body)
            endRow(std::max(2, RtfTableDepth(state().paragraph)));
        return true;
    case TRtfWord::Cell:
        if (state().destination == TRtfDestination::Body)
            endCell(1);
        return true;
    case TRtfWord::Row:
        if (state().destination == TRtfDestination::Body)
            endRow(1);
        return true;
    case TRtfWord::Page:
        if (state().destination != TRtfDestination::Body)
            return true;
        // On an empty paragraph the break goes before that paragraph; otherwise it goes after the
        // current one, which appendBodyText ends at the next text.
        if (m_flow.paragraph.isEmpty())
            m_flow.breakBefore = true;
        else
            m_flow.breakAfter = true;
        return true;
    case TRtfWord::Line: appendText(QString(QChar::LineSeparator)); return true;
    case TRtfWord::Tab: appendText(QStringLiteral("\t")); return true;
    case TRtfWord::Emdash: appendText(QStringLiteral("\u2014")); return true;
    case TRtfWord::Endash: appendText(QStringLiteral("\u2013")); return true;
    case TRtfWord::Emspace: appendText(QStringLiteral("\u2003")); return true;
    case TRtfWord::Enspace: appendText(QStringLiteral("\u2002")); return true;
    case TRtfWord::Qmspace: appendText(QStringLiteral("\u2005")); return true;
    case TRtfWord::Bullet: appendText(QStringLiteral("\u2022")); return true;
    case TRtfWord::Lquote: appendText(QStringLiteral("\u2018")); return true;
    case TRtfWord::Rquote: appendText(QStringLiteral("\u2019")); return true;
    case TRtfWord::Ldblquote: appendText(QStringLiteral("\u201C")); return true;
    case TRtfWord::Rdblquote: appendText(QStringLiteral("\u201D")); return true;
    case TRtfWord::Zwj: appendText(QStringLiteral("\u200D")); return true;
    case TRtfWord::Zwnj: appendText(QStringLiteral("\u200C")); return true;
    case TRtfWord::Ltrmark: appendText(QStringLiteral("\u200E")); return true;
    case TRtfWord::Rtlmark: appendText(QStringLiteral("\u200F")); return true;
    default: break;
    }
    TRtfState &s = state();
    const TRtfDocumentTables &tables = m_header.tables();
    // Inside {\*\nesttableprops}, the row words define the row of a nested table.
    TRtfRowDef &row = s.nestedRow ? rowDef(std::max(2, RtfTableDepth(s.paragraph))) : m_flow.row;
    // The first group that knows the word applies it; an unknown word falls through all four and
    // is ignored.
    return RtfFormatWords::applyCharacter(s, word, p, tables) || RtfFormatWords::applyParagraph(s, word, p, tables)
        || RtfFormatWords::applyBorder(s, row, word, p, tables) || RtfFormatWords::applyTable(s, row, word, p, tables);
}

void TRtfInterpreter::controlSymbol(char symbol)
{
    flushBytes();
    // \* marks only the word that follows it; any other symbol, text or word clears the mark.
    if (symbol == '*') {
        m_ignorable = true;
        return;
    }
    m_ignorable = false;
    if (m_unicodeSkip > 0) {
        --m_unicodeSkip;
        return;
    }
    switch (symbol) {
    case '\\': case '{': case '}': appendText(QString(QLatin1Char(symbol))); break;
    case '~': appendText(QStringLiteral("\u00A0")); break;
    case '-': appendText(QStringLiteral("\u00AD")); break;
    case '_': appendText(QStringLiteral("\u2011")); break;
    // A backslash before a line end is a paragraph end, as \par is.
    case '\n':
        if (state().destination == TRtfDestination::Body)
            endParagraph();
        break;
    default: break; // \: \| and others carry nothing we keep
    }
}

// ---------------------------------------------------------------- text

void TRtfInterpreter::text(const TRtfToken &token)
{
    m_ignorable = false;
    const TRtfDestination destination = state().destination;
    if (token.type == TRtfTokenType::HexByte) {
        // Each hex byte counts as one fallback character.
        if (m_unicodeSkip > 0) {
            --m_unicodeSkip;
            return;
        }
        // Hex bytes written as \'hh are not picture data; pictures take their hex digits from text
        // tokens.
        if (destination != TRtfDestination::Picture)
            m_bytes.append(char(token.byte));
        return;
    }
    QByteArray data = token.data;
    if (m_unicodeSkip > 0) {
        // Removes up to m_unicodeSkip leading bytes: with a skip of 2, "abcd" leaves "cd" and the
        // skip drops to 0.
        const qsizetype skipped = std::min<qsizetype>(m_unicodeSkip, data.size());
        data.remove(0, skipped);
        m_unicodeSkip -= int(skipped);
    }
    if (destination == TRtfDestination::Picture) {
        // The picture's size limit is checked as data arrives, and reaching it stops the whole
        // read.
        if (!m_picture->appendHex(data))
            fail(QStringLiteral("a picture is larger than allowed"), m_position);
        return;
    }
    m_bytes.append(data);
}

void TRtfInterpreter::binary(const TRtfToken &token)
{
    m_ignorable = false;
    if (m_unicodeSkip > 0) {
        --m_unicodeSkip;
        return;
    }
    // Binary data outside a picture is dropped, and counts as a single fallback character.
    if (state().destination == TRtfDestination::Picture && !m_picture->appendBinary(token.data))
        fail(QStringLiteral("a picture is larger than allowed"), m_position);
}

void TRtfInterpreter::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // The buffer is emptied before decoding, so text appended during decoding cannot see these
    // bytes again.
    const QByteArray bytes = m_bytes;
    m_bytes.clear();
    const TRtfState &s = state();
    // The font table's code page comes first, then the state's own, then the document's \ansicpg.
    int codePage = s.codePage > 0 ? s.codePage : m_header.tables().codePage;
    if (m_header.codePage(s) > 0)
        codePage = m_header.codePage(s);
    appendText(m_codePages.decode(codePage, bytes));
}

void TRtfInterpreter::appendText(const QString &text)
{
    TRtfState &s = state();
    if (TRtfHeaderReader::isHeaderDestination(s.destination)) {
        m_header.text(s, text);
        return;
    }
    switch (s.destination) {
    case TRtfDestination::Body:
        appendBodyText(text);
        return;
    case TRtfDestination::FieldInstruction:
    case TRtfDestination::OldListText:
    case TRtfDestination::OldNumberBefore:
    case TRtfDestination::OldNumberAfter:
    case TRtfDestination::PrivateText:
    case TRtfDestination::ShapeName:
    case TRtfDestination::ShapeValue: {
        // The original of a picture may grow to twice the picture limit plus 64 characters; any
        // other text destination is limited to MaxDestinationText.
        const qsizetype room = (s.privateText == TRtfPrivateText::PictureOriginal ? 2 * m_limits.maxPictureBytes + 64
                                                                                  : MaxDestinationText)
            - m_text.size();
        // Text past the room is cut off; for a picture original the read also fails.
        if (text.size() > room) {
            if (s.privateText == TRtfPrivateText::PictureOriginal)
                fail(QStringLiteral("a picture is larger than allowed"), m_position);
            m_text += text.left(std::max<qsizetype>(0, room));
        } else {
            m_text += text;
        }
        return;
    }
    default:
        return;
    }
}

QTextCharFormat TRtfInterpreter::runFormat() const
{
    // Starts from the plain format so that properties the state did not set fall back to \plain,
    // then adds the link and the page field.
    const TRtfState &s = m_stack.last();
    QTextCharFormat format = m_header.plainFormat();
    format.merge(s.charFormat);
    if (!s.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(s.href);
    }
    if (s.pageField != 0)
        format.setProperty(RichText::PageField, s.pageField);
    return format;
}

bool TRtfInterpreter::countOutput(qint64 characters)
{
    m_output += characters;
    // Stops the read once the running total passes maxCharacters; pictures, paragraphs and text
    // all count here.
    if (m_output > m_limits.maxCharacters) {
        fail(QStringLiteral("the document is larger than allowed"), m_position);
        return false;
    }
    return true;
}

void TRtfInterpreter::appendBodyText(QString text, const QTextCharFormat *format)
{
    // Hidden text (state().hidden) is dropped before it is cleaned or counted.
    if (state().hidden)
        return;
    text = CleanText(std::move(text));
    if (text.isEmpty())
        return;
    // A \page that came after earlier text ends that paragraph before new text starts another one.
    if (m_flow.breakAfter) {
        // Text after \page: the page ends after what came before.
        endParagraph(RtfTableDepth(state().paragraph));
    }
    if (!countOutput(text.size()))
        return;
    m_flow.paragraph.append(text, format ? *format : runFormat());
    m_flow.lastParagraph = state().paragraph;
    // Marks that the field has shown text since its instruction was read.
    if (state().pageField != 0)
        m_pageFieldText = true;
}

// ---------------------------------------------------------------- destinations

void TRtfInterpreter::finishDestination(const TRtfState &ended)
{
    // ended has already been popped, so state() is the parent that receives the result.
    TRtfState &parent = state();
    switch (ended.destination) {
    case TRtfDestination::FieldInstruction:
        // The \fldrslt group is a child of the field group, so its text inherits this link and
        // page field through the copied state.
        parent.href = RtfField::hyperlinkTarget(m_text);
        parent.pageField = RtfField::pageField(m_text);
        m_pageFieldText = false;
        break;
    case TRtfDestination::Picture:
        finishPicture(ended);
        break;
    case TRtfDestination::OldListText:
        m_flow.oldListText = m_text;
        break;
    case TRtfDestination::OldNumbering:
        parent.paragraph.oldNumbering = ended.paragraph.oldNumbering;
        break;
    case TRtfDestination::OldNumberBefore:
        parent.paragraph.oldNumbering.before = m_text;
        break;
    case TRtfDestination::OldNumberAfter:
        parent.paragraph.oldNumbering.after = m_text;
        break;
    case TRtfDestination::ShapeName:
        m_shapeName = m_text.trimmed();
        break;
    case TRtfDestination::ShapeValue:
        // The value is read as blue, green, red from the high byte down: 255 is red and 16711680
        // is blue. An earlier background colour is kept.
        if (m_shapeName == QLatin1String("fillColor")) {
            bool ok = false;
            const uint bgr = m_text.trimmed().toUInt(&ok);
            if (ok && !m_background.isValid())
                m_background = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
        }
        break;
    case TRtfDestination::PrivateText:
        finishPrivateText(ended);
        break;
    case TRtfDestination::PrivateRule:
        parent.paragraph.rule = true;
        parent.paragraph.ruleWidth = m_rule.ruleWidth;
        parent.paragraph.ruleColor = m_rule.ruleColor;
        parent.paragraph.ruleName = m_rule.ruleName;
        parent.paragraph.ruleTag = m_rule.ruleTag;
        break;
    default:
        break;
    }
    m_text.clear();
}

void TRtfInterpreter::finishPrivateText(const TRtfState &ended)
{
    TRtfState &parent = state();
    const QString text = m_text;
    switch (ended.privateText) {
    case TRtfPrivateText::Name:
    case TRtfPrivateText::Tag: {
        const bool name = ended.privateText == TRtfPrivateText::Name;
        // Name and tag go to the picture or rule around the group when there is one, else to the
        // character format of the text that follows.
        if (parent.destination == TRtfDestination::Picture && m_picture) {
            name ? m_picture->setName(text) : m_picture->setTag(text);
        } else if (parent.destination == TRtfDestination::PrivateRule) {
            (name ? m_rule.ruleName : m_rule.ruleTag) = text;
        } else {
            const int id = name ? RichText::ItemName : RichText::ItemTag;
            // An empty name or tag removes the one inherited from an outer group.
            if (text.isEmpty())
                parent.charFormat.clearProperty(id);
            else
                parent.charFormat.setProperty(id, text);
        }
        break;
    }
    case TRtfPrivateText::TableName:
        // Kept for the next table to be created, and also set on the table being read.
        m_flow.tableName = text;
        if (m_flow.table)
            m_flow.table->name = text;
        break;
    case TRtfPrivateText::TableTag:
        m_flow.tableTag = text;
        if (m_flow.table)
            m_flow.table->tag = text;
        break;
    case TRtfPrivateText::PictureOriginal:
        if (m_picture && !m_picture->setOriginal(text))
            fail(QStringLiteral("a picture is larger than allowed"), m_position);
        break;
    case TRtfPrivateText::None:
        break;
    }
}

void TRtfInterpreter::finishPicture(const TRtfState &ended)
{
    // m_picture is released here so that the next \pict can start; after a failure the picture is
    // dropped.
    const std::unique_ptr<TRtfPicture> picture = std::move(m_picture);
    if (!picture || failed())
        return;
    const TRtfDestination where = state().destination;
    if (where == TRtfDestination::PrivateBackground) {
        m_backgroundPicture = picture->keptBytes();
        return;
    }
    // Inside a shape only the value of the "pib" property is shown, and only when the shape is not
    // the background.
    const bool shapePicture = where == TRtfDestination::ShapeValue && !m_shapeIsBackground
        && m_shapeName == QLatin1String("pib");
    if ((where != TRtfDestination::Body && !shapePicture) || ended.hidden)
        return;
    // A picture counts as 1 plus 1 per 64 bytes: 6400 bytes counts as 101.
    if (!countOutput(1 + picture->data().size() / 64))
        return;
    QTextCharFormat around = m_header.plainFormat();
    around.merge(ended.charFormat);
    // A picture inside a band is made for the band's document.
    std::optional<QTextImageFormat> format = picture->makeFormat(m_flow.band ? m_flow.band.get() : m_document, around);
    if (!format) {
        // A kind we cannot show stays visible as a placeholder.
        m_flow.paragraph.append(PicturePlaceholder, runFormat());
        return;
    }
    // A picture inside a link carries the link as a character would.
    if (!ended.href.isEmpty()) {
        format->setAnchor(true);
        format->setAnchorHref(ended.href);
    }
    m_flow.paragraph.append(QString(QChar::ObjectReplacementCharacter), *format);
}

// ---------------------------------------------------------------- paragraphs and tables

void TRtfInterpreter::endParagraph(int depth, const TRtfParagraphState *properties)
{
    flushBytes();
    const TRtfParagraphState &para = properties ? *properties : state().paragraph;
    // The paragraph is moved out and reset at once, so the text that follows builds a new one.
    TRtfParagraph paragraph = std::move(m_flow.paragraph);
    m_flow.paragraph = TRtfParagraph();
    for (TRtfRun &run : paragraph.runs)
        RepairSurrogates(run.text);
    paragraph.block = RtfFormatWords::blockFormat(para);
    // The mark format drops the link, so a link does not reach past the paragraph's last
    // character.
    paragraph.mark = runFormat();
    paragraph.mark.clearProperty(QTextFormat::IsAnchor);
    paragraph.mark.clearProperty(QTextFormat::AnchorHref);

    // The list: \ls from the list table, else the old \pn numbering, else the
    // number as the file wrote it in \pntext.
    const bool oldList = para.oldNumbering.active && !(para.listOverride > 0 && m_header.lists().contains(para.listOverride));
    // oldListRun counts runs of consecutive \pn paragraphs, so each run gets a key of its own and
    // numbers again from its start.
    if (oldList && !m_flow.lastWasOldList)
        ++m_flow.oldListRun;
    m_flow.lastWasOldList = oldList;
    if (para.listOverride > 0 && m_header.lists().contains(para.listOverride)) {
        paragraph.list.format = m_header.lists().format(para.listOverride, para.listLevel);
        paragraph.list.level = para.listLevel;
        paragraph.list.key = m_header.lists().key(para.listOverride);
    } else if (oldList) {
        paragraph.list.format = TRtfListTable::format(para.oldNumbering);
        paragraph.list.level = para.oldNumbering.level;
        // A change between bullets and a kind of number starts another list.
        paragraph.list.key = QStringLiteral("pn%1s%2").arg(m_flow.oldListRun).arg(int(paragraph.list.format.style()));
    }
    // A format with no style that is not one of the own bullets is no list at all.
    if (paragraph.list.format.style() == QTextListFormat::ListStyleUndefined
        && !RichListBullet::IsOwnBullet(paragraph.list.format))
        paragraph.list = TRtfListRef();
    // The \pntext number is kept as text only when no list key was found, so a real list is not
    // numbered twice.
    if (paragraph.list.key.isEmpty() && !m_flow.oldListText.isEmpty()) {
        const QString number = CleanText(m_flow.oldListText);
        if (!number.isEmpty())
            paragraph.runs.prepend({number, paragraph.mark});
    }
    m_flow.oldListText.clear();

    // Only a paragraph of the main text takes up a pending section start.
    if (m_sectionStarts && m_flow.isBody()) {
        // The first paragraph of a new section.
        m_sectionStarts = false;
        if (m_sectionBreak)
            m_flow.breakBefore = true;
    }
    // The break flags are used by this one paragraph only and then cleared.
    if (m_flow.breakBefore)
        paragraph.block.setPageBreakPolicy(paragraph.block.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    if (m_flow.breakAfter)
        paragraph.block.setPageBreakPolicy(paragraph.block.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysAfter);
    m_flow.breakBefore = false;
    m_flow.breakAfter = false;

    if (!countOutput(1))
        return;
    // Without a depth from the caller, the paragraph's own table depth decides.
    if (depth <= 0)
        depth = RtfTableDepth(para);
    if (depth > 0) {
        table(depth).addParagraph(std::move(paragraph));
        return;
    }
    // A paragraph outside any table first closes the open tables, so the table lands in the flow
    // before this paragraph.
    if (m_flow.table || !m_flow.nested.empty())
        finishTable();
    placeParagraph(std::move(paragraph));
}

// A paragraph outside tables, or a table held by one, goes to its flow's place.
void TRtfInterpreter::placeParagraph(TRtfParagraph paragraph)
{
    // Notes are collected in m_notes, each tagged with its number, instead of going to the
    // builder.
    if (m_flow.note > 0) {
        paragraph.block.setProperty(RichText::FootnoteText, m_flow.note);
        m_notes.append(std::move(paragraph));
    } else if (paragraph.table) {
        m_flow.builder->addTable(*paragraph.table);
    } else {
        m_flow.builder->addParagraph(paragraph);
    }
}

void TRtfInterpreter::readOwnTableWord(TRtfWord word, TRtfParameter p)
{
    TRtfOwnTableFormat &f = m_flow.tableFormat;
    switch (word) {
    case TRtfWord::Kavrotblbrdr: f.border = std::clamp(p.or_(0), 0, 2000); break;
    case TRtfWord::Kavrotblbrdrc: f.borderColor = m_header.tables().color(p.or_(0)); break;
    case TRtfWord::Kavrotblbrdrs:
        // The border style is clamped to -1..BorderStyle_Outset.
        f.borderStyle = std::clamp(p.or_(-1), -1, int(QTextFrameFormat::BorderStyle_Outset));
        break;
    case TRtfWord::Kavrotblspc: f.spacing = std::clamp(p.or_(0), 0, 2000); break;
    case TRtfWord::Kavrotblcoll: f.collapse = p.on(); break;
    case TRtfWord::Kavrotblbg: f.background = m_header.tables().color(p.or_(0)); break;
    case TRtfWord::Kavrotblwp:
        // Hundredths of a percent: 5000 gives 50%.
        f.width = QTextLength(QTextLength::PercentageLength, std::clamp(p.or_(0), 0, 10000) / 100.0);
        break;
    case TRtfWord::Kavrotblwf:
        f.width = QTextLength(QTextLength::FixedLength, RtfUnits::QtUnitsFromTwips(std::max(0, p.or_(0))));
        break;
    case TRtfWord::Kavrotblcolv:
    case TRtfWord::Kavrotblcolp:
    case TRtfWord::Kavrotblcolf:
        // Columns past maxTableColumns are ignored.
        if (f.columns.size() >= m_limits.maxTableColumns)
            break;
        if (word == TRtfWord::Kavrotblcolv)
            f.columns.append(QTextLength());
        else if (word == TRtfWord::Kavrotblcolp)
            f.columns.append(QTextLength(QTextLength::PercentageLength, std::clamp(p.or_(0), 0, 10000) / 100.0));
        else
            f.columns.append(QTextLength(QTextLength::FixedLength, RtfUnits::QtUnitsFromTwips(std::max(0, p.or_(0)))));
        break;
    default:
        break;
    }
}

TRtfRowDef &TRtfInterpreter::rowDef(int depth)
{
    // Depth 1 is the top-level row; depth N uses nestedRows[N-2], which grows as needed, so depth
    // 3 uses index 1.
    depth = std::clamp(depth, 1, RtfMaxTableNesting);
    if (depth == 1)
        return m_flow.row;
    if (int(m_flow.nestedRows.size()) < depth - 1)
        m_flow.nestedRows.resize(depth - 1);
    return m_flow.nestedRows[depth - 2];
}

// The table read at a depth; tables deeper than it are complete and go into
// the cell of the table around them.
TRtfTable &TRtfInterpreter::table(int depth)
{
    depth = std::clamp(depth, 1, RtfMaxTableNesting);
    // A paragraph at this depth means the tables deeper than it are complete, so they are closed
    // first.
    closeNestedTables(depth);
    if (depth > 1) {
        if (int(m_flow.nested.size()) < depth - 1)
            m_flow.nested.resize(depth - 1);
        std::unique_ptr<TRtfTable> &nested = m_flow.nested[depth - 2];
        if (!nested)
            nested = std::make_unique<TRtfTable>(m_limits.maxTableColumns, m_limits.maxTableCells);
        return *nested;
    }
    // The top-level table is created at its first paragraph and takes the pending name, tag and
    // own format, which are then cleared.
    if (!m_flow.table) {
        m_flow.table = std::make_unique<TRtfTable>(m_limits.maxTableColumns, m_limits.maxTableCells);
        m_flow.table->name = m_flow.tableName;
        m_flow.table->tag = m_flow.tableTag;
        m_flow.table->own = m_flow.tableFormat;
        m_flow.tableName.clear();
        m_flow.tableTag.clear();
        m_flow.tableFormat = TRtfOwnTableFormat();
    }
    return *m_flow.table;
}

void TRtfInterpreter::closeNestedTables(int depth)
{
    // Tables close from the deepest up: with two nested tables and depth 1, depth 3 goes into
    // depth 2, then depth 2 into the top table. Each non-empty table goes as a holder paragraph
    // into the current cell of the table around it.
    while (int(m_flow.nested.size()) > depth - 1) {
        const int nestedDepth = int(m_flow.nested.size()) + 1;
        std::unique_ptr<TRtfTable> nested = std::move(m_flow.nested.back());
        m_flow.nested.pop_back();
        if (!nested)
            continue;
        nested->finish(rowDef(nestedDepth));
        if (nested->isEmpty())
            continue;
        TRtfParagraph holder;
        holder.table = std::move(nested);
        table(nestedDepth - 1).addParagraph(std::move(holder));
    }
}

void TRtfInterpreter::endCell(int depth)
{
    // The cell's last paragraph is ended first, at this depth; a failure there stops the cell.
    endParagraph(depth);
    if (failed())
        return;
    if (!table(depth).endCell())
        fail(QStringLiteral("a table is larger than allowed"), m_position);
}

void TRtfInterpreter::endRow(int depth)
{
    flushBytes();
    // A \row usually follows a \cell with no text in between; an empty paragraph is not added as
    // another cell.
    if (!m_flow.paragraph.isEmpty())
        endParagraph(depth);
    if (failed())
        return;
    TRtfTable &rowTable = table(depth);
    if (!rowTable.endRow(rowDef(depth)))
        fail(QStringLiteral("a table is larger than allowed"), m_position);
}

void TRtfInterpreter::finishTable()
{
    // Nested tables go into the top table before it is finished with the top-level row definition.
    closeNestedTables(1);
    if (!m_flow.table)
        return;
    std::unique_ptr<TRtfTable> table = std::move(m_flow.table);
    table->finish(m_flow.row);
    if (table->isEmpty())
        return;
    TRtfParagraph holder;
    holder.table = std::move(table);
    placeParagraph(std::move(holder));
}

void TRtfInterpreter::finishDocument()
{
    // After a normal end the stack is empty; a root state lets the code below call state().
    if (m_stack.isEmpty())
        m_stack.append(TRtfState());
    flushBytes();
    // A file that ends inside a band or note keeps what was read of it.
    if (m_body)
        closeFlow();
    finishFlowText();
    m_flow.tableName.clear();
    m_flow.tableFormat = TRtfOwnTableFormat();
    placeNotes();

    // Text inserted into an existing document leaves its page layout, tab stops and background
    // alone.
    if (!m_wholeDocument)
        return;
    QTextDocument *document = m_document;
    QTextFrameFormat root = document->rootFrame()->frameFormat();
    const int ids[6] = {RichText::PageWidthMm, RichText::PageHeightMm, RichText::PageMarginLeftMm,
                        RichText::PageMarginTopMm, RichText::PageMarginRightMm, RichText::PageMarginBottomMm};
    for (int i = 0; i < 6; ++i) {
        // Sizes from 1 to 126720 twips are kept; 0 counts only for the margins.
        if (m_page[i] > 0 && m_page[i] <= 31680 * 4)
            root.setProperty(ids[i], Millimetres(m_page[i]));
        else if (m_page[i] == 0 && i >= 2)
            root.setProperty(ids[i], 0.0);
    }
    if (m_landscape)
        root.setProperty(RichText::PageLandscape, true);
    if (m_defaultTab > 0) {
        QTextOption option = document->defaultTextOption();
        option.setTabStopDistance(RtfUnits::QtUnitsFromTwips(m_defaultTab));
        document->setDefaultTextOption(option);
    }
    if (m_background.isValid())
        root.setProperty(RichText::DocumentBackgroundColor, m_background);
    if (!m_backgroundPicture.isEmpty())
        root.setProperty(RichText::DocumentBackgroundPicture, m_backgroundPicture);
    if (m_backgroundPosition > int(RichText::TBackgroundPosition::Tiled)
        && m_backgroundPosition <= int(RichText::TBackgroundPosition::TopLeft))
        root.setProperty(RichText::DocumentBackgroundPosition, m_backgroundPosition);
    document->rootFrame()->setFrameFormat(root);
    m_bands.apply(*document);
}
