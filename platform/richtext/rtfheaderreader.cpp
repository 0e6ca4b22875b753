/*
 * Collects the font, colour, style and list tables that an RTF file declares before its text, as
 * the interpreter hands it the words, text and group ends of those destinations. open moves a
 * state into one of the tables, and word and text build up the entry being read in the member
 * fields (m_text, m_fontIndex, m_red and the rest). The commit methods store that entry when a
 * ';', a new \f or the end of its group closes it. groupStarted gives each group of the style
 * sheet an empty format, which the interpreter's formatting words fill and commitStyle reads back
 * at groupEnded.
 */
#include "rtfheaderreader.h"

#include <algorithm>

namespace {

// Names and list texts longer than this are cut.
constexpr qsizetype MaxText = 64 * 1024;
// More entries than this in one table are not kept.
constexpr qsizetype MaxEntries = 0x10000;

} // namespace

// m_plain follows the tables from the start, so plainFormat can be used before any \deff or font
// table is read.
TRtfHeaderReader::TRtfHeaderReader()
{
    m_plain = m_tables.plainFormat();
}

// The cached m_plain is rebuilt from the tables after the change; it is rebuilt again when the
// font table ends.
void TRtfHeaderReader::setDefaultFont(int font)
{
    m_tables.defaultFont = font;
    m_plain = m_tables.plainFormat();
}

// The interpreter routes text and group ends by this test, so a new table destination has to be
// listed here to reach text and groupEnded.
bool TRtfHeaderReader::isHeaderDestination(TRtfDestination destination)
{
    switch (destination) {
    case TRtfDestination::FontTable: case TRtfDestination::ColorTable: case TRtfDestination::StyleSheet:
    case TRtfDestination::StyleEntry: case TRtfDestination::ListTable: case TRtfDestination::List:
    case TRtfDestination::ListLevel: case TRtfDestination::LevelText: case TRtfDestination::ListOverrideTable:
    case TRtfDestination::ListOverride:
        return true;
    default:
        return false;
    }
}

// The group that enters a table owns it, so groupEnded commits only at the end of that group;
// m_text starts empty for the new entry.
void TRtfHeaderReader::enter(TRtfState &state, TRtfDestination destination)
{
    state.destination = destination;
    state.ownsDestination = true;
    m_text.clear();
}

// An index of -1 and colour parts of -1 mean that no entry has been started yet.
bool TRtfHeaderReader::open(TRtfState &state, TRtfWord word)
{
    switch (word) {
    case TRtfWord::Fonttbl:
        enter(state, TRtfDestination::FontTable);
        m_fontIndex = -1;
        return true;
    case TRtfWord::Colortbl:
        enter(state, TRtfDestination::ColorTable);
        m_red = m_green = m_blue = -1;
        return true;
    case TRtfWord::Stylesheet: enter(state, TRtfDestination::StyleSheet); return true;
    case TRtfWord::Listtable: enter(state, TRtfDestination::ListTable); return true;
    case TRtfWord::Listoverridetable: enter(state, TRtfDestination::ListOverrideTable); return true;
    default: return false;
    }
}

// The child arrives as a copy of its parent. Only a group directly inside the style sheet becomes
// an entry; groups deeper inside an entry keep StyleEntry without owning it.
void TRtfHeaderReader::groupStarted(TRtfState &child)
{
    if (child.destination != TRtfDestination::StyleSheet)
        return;
    // A style starts from nothing; a style without \s is style 0.
    child.destination = TRtfDestination::StyleEntry;
    child.ownsDestination = true;
    child.charFormat = QTextCharFormat();
    child.paragraph = TRtfParagraphState();
    m_text.clear();
    m_styleIndex = 0;
    m_styleBasedOn = -1;
}

// Returning false inside a style entry lets the interpreter apply the word to the entry's own
// state, which commitStyle reads at the group's end.
bool TRtfHeaderReader::word(TRtfState &state, TRtfWord word, TRtfParameter p)
{
    switch (state.destination) {
    case TRtfDestination::FontTable:
        // A new \f closes the font still open, so tables that leave out the ';' between fonts
        // still keep each font.
        if (word == TRtfWord::F) {
            commitFont();
            m_fontIndex = p.or_(0);
        } else if (word == TRtfWord::Fcharset) {
            m_font.codePage = TRtfCodePage::forCharset(p.or_(0));
        } else if (word == TRtfWord::Cpg) {
            m_font.codePage = p.or_(0);
        }
        // Words that stand for characters go back to the interpreter, which passes their text to
        // text(); \f is used up here even though it is such a word.
        return !RtfWordCarriesText(word) || word == TRtfWord::F;
    case TRtfDestination::ColorTable:
        // Each part is clamped to 0..255, so \red300 gives 255 and \red without a parameter gives
        // 0.
        if (word == TRtfWord::Red)
            m_red = std::clamp(p.or_(0), 0, 255);
        else if (word == TRtfWord::Green)
            m_green = std::clamp(p.or_(0), 0, 255);
        else if (word == TRtfWord::Blue)
            m_blue = std::clamp(p.or_(0), 0, 255);
        return true;
    case TRtfDestination::StyleSheet:
        return true;
    case TRtfDestination::StyleEntry:
        switch (word) {
        // \s and \cs share one index, so a character style replaces a paragraph style that has the
        // same number.
        case TRtfWord::S: case TRtfWord::Cs: m_styleIndex = p.or_(0); return true;
        case TRtfWord::Ds: m_styleIndex = -1; return true; // section styles are not kept
        case TRtfWord::Sbasedon: m_styleBasedOn = p.or_(-1); return true;
        default: return false; // formatting words describe the style
        }
    case TRtfDestination::ListTable:
        // Each \list opens a list in m_lists; its id and levels are read in the List destination.
        if (word == TRtfWord::List) {
            enter(state, TRtfDestination::List);
            m_lists.beginList();
        }
        return true;
    case TRtfDestination::List:
        if (word == TRtfWord::Listid) {
            m_lists.setListId(p.or_(0));
        } else if (word == TRtfWord::Listlevel) {
            enter(state, TRtfDestination::ListLevel);
            m_level = TRtfListLevel();
        }
        return true;
    case TRtfDestination::ListLevel:
        if (word == TRtfWord::Levelnfc || word == TRtfWord::Levelnfcn)
            m_level.numberFormat = p.or_(0);
        else if (word == TRtfWord::Levelstartat)
            m_level.start = p.or_(1);
        else if (word == TRtfWord::F)
            m_level.font = m_tables.fonts.value(p.or_(0)).name;
        else if (word == TRtfWord::Leveltext)
            enter(state, TRtfDestination::LevelText);
        return true;
    case TRtfDestination::LevelText:
        return !RtfWordCarriesText(word);
    case TRtfDestination::ListOverrideTable:
        if (word == TRtfWord::Listoverride) {
            enter(state, TRtfDestination::ListOverride);
            m_override = TRtfListOverride();
            m_overrideLs = 0;
            m_overrideLevel = -1;
            m_overrideRestart = false;
        }
        return true;
    case TRtfDestination::ListOverride:
        switch (word) {
        case TRtfWord::Listid: m_override.listId = p.or_(0); break;
        case TRtfWord::Ls: m_overrideLs = p.or_(0); break;
        // Each \lfolevel stores the restart of the level before it and moves on one level, capped
        // at 8: the first gives level 0, and the ninth and any later one all write level 8.
        case TRtfWord::Lfolevel:
            commitOverrideLevel();
            m_overrideLevel = std::min(m_overrideLevel + 1, 8);
            m_overrideRestart = false;
            m_overrideStart = 1;
            break;
        // Only a level with \listoverridestartat records its start; \levelstartat on its own sets
        // the value, but commitOverrideLevel then ignores it.
        case TRtfWord::Listoverridestartat: m_overrideRestart = true; break;
        case TRtfWord::Levelstartat: m_overrideStart = p.or_(1); break;
        default: break;
        }
        return true;
    default:
        return false;
    }
}

void TRtfHeaderReader::text(const TRtfState &state, const QString &text)
{
    switch (state.destination) {
    case TRtfDestination::FontTable:
        // A ';' ends a font; name characters past MaxText are dropped.
        for (QChar c : text) {
            if (c == u';')
                commitFont();
            else if (m_text.size() < MaxText)
                m_text += c;
        }
        return;
    case TRtfDestination::ColorTable:
        // Only the ';' counts here: {\colortbl;\red255\green0\blue0;} gives index 0 automatic and
        // index 1 red.
        for (QChar c : text) {
            if (c == u';')
                commitColor();
        }
        return;
    case TRtfDestination::StyleEntry:
    case TRtfDestination::LevelText:
        // Appends only as much as still fits under MaxText.
        m_text += text.left(MaxText - m_text.size());
        return;
    default:
        return;
    }
}

void TRtfHeaderReader::groupEnded(const TRtfState &ended)
{
    // A group that did not enter the destination only closes a font; every other entry waits for
    // its owning group.
    if (!ended.ownsDestination) {
        // A group around one font, as {\f1 Arial;} is, ends that font.
        if (ended.destination == TRtfDestination::FontTable)
            commitFont();
        return;
    }
    switch (ended.destination) {
    case TRtfDestination::FontTable:
        commitFont();
        // The default font can now be resolved against the fonts just read.
        m_plain = m_tables.plainFormat();
        break;
    case TRtfDestination::StyleEntry: commitStyle(ended); break;
    case TRtfDestination::List: m_lists.endList(); break;
    case TRtfDestination::ListLevel: m_lists.addLevel(m_level); break;
    // \leveltext is a group inside the level, so its text reaches m_level before the level's own
    // group end adds it.
    case TRtfDestination::LevelText: m_level.levelText = m_text; break;
    case TRtfDestination::ListOverride:
        commitOverrideLevel();
        m_lists.addOverride(m_overrideLs, m_override);
        break;
    default: break;
    }
    m_text.clear();
}

// A level without a restart leaves no entry, so only restarted levels appear in the override.
void TRtfHeaderReader::commitOverrideLevel()
{
    if (m_overrideLevel >= 0 && m_overrideRestart)
        m_override.restarts.insert(m_overrideLevel, m_overrideStart);
    m_overrideRestart = false;
}

// Font names are decoded with the \fcharset or \cpg of the font being read; 0 elsewhere leaves the
// choice to the interpreter.
int TRtfHeaderReader::codePage(const TRtfState &state) const
{
    return state.destination == TRtfDestination::FontTable ? m_font.codePage : 0;
}

void TRtfHeaderReader::commitFont()
{
    // An entry without \f, a number already defined (the first definition wins) or a full table
    // drops the entry, but the reset below runs either way.
    if (m_fontIndex >= 0 && !m_tables.fonts.contains(m_fontIndex) && m_tables.fonts.size() < MaxEntries) {
        m_font.name = m_text.trimmed();
        m_tables.fonts.insert(m_fontIndex, m_font);
    }
    m_fontIndex = -1;
    m_font = TRtfFont();
    m_text.clear();
}

void TRtfHeaderReader::commitColor()
{
    if (m_tables.colors.size() < MaxEntries) {
        // All three at -1 means no colour word since the last ';'. Parts that were not given
        // become 0, so \red255; gives (255, 0, 0).
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_tables.colors.append(QColor()); // "automatic"
        else
            m_tables.colors.append(QColor(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0)));
    }
    m_red = m_green = m_blue = -1;
}

void TRtfHeaderReader::commitStyle(const TRtfState &ended)
{
    // A \ds entry (-1) or a full table stores nothing.
    if (m_styleIndex < 0 || m_tables.styles.size() >= MaxEntries)
        return;
    TRtfStyle style;
    style.name = m_text.trimmed();
    if (style.name.endsWith(u';'))
        style.name.chop(1);
    const auto base = m_tables.styles.constFind(m_styleBasedOn);
    // The base is copied only when it was defined earlier in the sheet and is not the style
    // itself.
    if (base != m_tables.styles.constEnd() && m_styleBasedOn != m_styleIndex) {
        style.charFormat = base->charFormat;
        style.blockFormat = base->blockFormat;
    }
    // The entry's own properties override those taken from the base.
    style.charFormat.merge(ended.charFormat);
    style.blockFormat.merge(RtfFormatWords::blockFormat(ended.paragraph));
    m_tables.styles.insert(m_styleIndex, style);
    m_styleIndex = -1;
}
