#include "casefolding.h"

#include <QChar>
#include <memory>
#include <sqlite3.h>

namespace {

// Tokens of a pattern besides folded characters; no character decodes to these.
constexpr char32_t AnyRun = 0xFFFFFFFE;   // "%"
constexpr char32_t AnyOne = 0xFFFFFFFD;   // "_"

inline char32_t FoldAscii(unsigned char c)
{
    return unsigned(c - 'A') < 26u ? c + ('a' - 'A') : c;
}

inline char32_t Fold(char32_t c)
{
    return c < 0x80 ? FoldAscii(static_cast<unsigned char>(c)) : QChar::toCaseFolded(c);
}

// The next character of a UTF-8 text. Broken sequences give a value of their
// own rather than failing, so every text still compares and matches.
char32_t Decode(const unsigned char *&p, const unsigned char *end)
{
    char32_t c = *p++;
    if (c < 0xC0)
        return c;
    int following = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    c &= 0x3Fu >> following;
    while (following-- > 0 && p < end && (*p & 0xC0) == 0x80)
        c = (c << 6) | (*p++ & 0x3F);
    return c;
}

const unsigned char *Bytes(std::string_view text)
{
    return reinterpret_cast<const unsigned char *>(text.data());
}

}

std::string FoldedText(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    const unsigned char *p = Bytes(text), *end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            folded += char(FoldAscii(*p++));
            continue;
        }
        const char32_t c = Fold(Decode(p, end));
        // Written back as UTF-8, also where the text held a broken sequence,
        // so that every character of the result starts where a byte search expects.
        if (c < 0x80) {
            folded += char(c);
            continue;
        }
        if (c < 0x800) {
            folded += char(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            folded += char(0xE0 | (c >> 12));
            folded += char(0x80 | ((c >> 6) & 0x3F));
        } else {
            folded += char(0xF0 | ((c >> 18) & 0x07));
            folded += char(0x80 | ((c >> 12) & 0x3F));
            folded += char(0x80 | ((c >> 6) & 0x3F));
        }
        folded += char(0x80 | (c & 0x3F));
    }
    return folded;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    const unsigned char *pa = Bytes(a), *endA = pa + a.size();
    const unsigned char *pb = Bytes(b), *endB = pb + b.size();
    while (pa < endA && pb < endB) {
        char32_t fa, fb;
        if ((*pa | *pb) < 0x80) {
            fa = FoldAscii(*pa++);
            fb = FoldAscii(*pb++);
        } else {
            // Some letters beyond ASCII fold into it (the Kelvin sign into k), so
            // both sides are decoded as soon as either is not ASCII.
            fa = Fold(Decode(pa, endA));
            fb = Fold(Decode(pb, endB));
        }
        if (fa != fb)
            return fa < fb ? -1 : 1;
    }
    return int(pa < endA) - int(pb < endB);
}

TLikePattern::TLikePattern(std::string_view pattern, char32_t escape)
    : m_escape(escape)
{
    const unsigned char *p = Bytes(pattern), *end = p + pattern.size();
    while (p < end) {
        const char32_t c = Decode(p, end);
        // "%" stays a wildcard even where it is the escape character, as in SQLite's own LIKE.
        if (c == u'%') {
            if (m_tokens.empty() || m_tokens.back() != AnyRun)
                m_tokens.push_back(AnyRun);
        } else if (c == m_escape) {
            if (p == end) {
                m_matchesNothing = true;
                return;
            }
            m_tokens.push_back(Fold(Decode(p, end)));
        } else if (c == u'_') {
            m_tokens.push_back(AnyOne);
        } else {
            m_tokens.push_back(Fold(c));
        }
    }
}

// Where the token after a "%" can first match: for an ASCII letter, the run
// of other ASCII characters before it is skipped without folding each one.
inline const unsigned char *TLikePattern::SkipToCandidate(size_t token, const unsigned char *text,
                                                          const unsigned char *end) const
{
    const char32_t c = m_tokens[token];
    if (c >= 0x80)
        return text;
    const char32_t upper = c - 'a' < 26u ? c - ('a' - 'A') : c;
    while (text < end && *text != c && *text != upper && *text < 0x80)
        ++text;
    return text;
}

// Matching with backtracking to the last "%" only: whatever the earlier
// ones took, the last can take the rest as well, so no other choice needs retrying.
bool TLikePattern::Matches(std::string_view text) const
{
    if (m_matchesNothing)
        return false;
    const unsigned char *t = Bytes(text), *end = t + text.size();
    const char32_t *tokens = m_tokens.data();
    const size_t count = m_tokens.size();
    size_t p = 0;
    size_t afterRun = count;                 // the token after the last "%" passed, count when none
    const unsigned char *runEnd = nullptr;   // where the text after that "%" starts
    for (;;) {
        if (p < count) {
            const char32_t token = tokens[p];
            if (token == AnyRun) {
                if (++p == count)
                    return true;
                afterRun = p;
                runEnd = t = SkipToCandidate(p, t, end);
                continue;
            }
            if (t == end)
                break;
            const unsigned char *next = t;
            const char32_t c = *t < 0x80 ? FoldAscii(*next++) : Fold(Decode(next, end));
            if (token == c || token == AnyOne) {
                ++p;
                t = next;
                continue;
            }
        } else if (t == end) {
            return true;
        }
        if (afterRun == count)
            return false;
        // The last "%" takes one more character, and matching goes on from there.
        if (*runEnd < 0x80)
            ++runEnd;
        else
            Decode(runEnd, end);
        runEnd = t = SkipToCandidate(afterRun, runEnd, end);
        p = afterRun;
    }
    // The text is used up; only "%" may be left of the pattern.
    while (p < count && tokens[p] == AnyRun)
        ++p;
    return p == count;
}

char32_t SingleCharacter(std::string_view text)
{
    const unsigned char *p = Bytes(text), *end = p + text.size();
    if (p == end)
        return TLikePattern::NoEscape;
    const char32_t c = Decode(p, end);
    return p == end ? c : TLikePattern::NoEscape;
}

namespace {

int CollateNoCase(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    return CompareNoCase({static_cast<const char *>(a), size_t(lengthA)},
                         {static_cast<const char *>(b), size_t(lengthB)});
}

void DeletePattern(void *pattern)
{
    delete static_cast<TLikePattern *>(pattern);
}

// like(pattern, text [, escape]): what "text LIKE pattern [ESCAPE escape]" calls.
// Null in any argument gives null, as with SQLite's own LIKE.
void Like(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *pattern = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    char32_t escape = TLikePattern::NoEscape;
    if (argc == 3) {
        const auto *escapeText = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
        if (!escapeText)
            return;
        escape = SingleCharacter({escapeText, size_t(sqlite3_value_bytes(argv[2]))});
        if (escape == TLikePattern::NoEscape) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    if (!pattern || !text)
        return;
    try {
        // A bound pattern is the same for every row: it is made ready once per statement.
        const auto *kept = static_cast<const TLikePattern *>(sqlite3_get_auxdata(context, 0));
        std::unique_ptr<TLikePattern> made;
        if (!kept || kept->Escape() != escape) {
            const int patternBytes = sqlite3_value_bytes(argv[0]);
            if (patternBytes > sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
                sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
                return;
            }
            made = std::make_unique<TLikePattern>(std::string_view(pattern, size_t(patternBytes)), escape);
            kept = made.get();
        }
        sqlite3_result_int(context, kept->Matches({text, size_t(sqlite3_value_bytes(argv[1]))}) ? 1 : 0);
        // The engine may free a kept pattern at once, so it is handed over last.
        if (made)
            sqlite3_set_auxdata(context, 0, made.release(), DeletePattern);
    } catch (const std::bad_alloc &) {
        sqlite3_result_error_nomem(context);
    }
}

}

int RegisterCaseFolding(sqlite3 *db)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_function_v2(db, "like", 2, flags, nullptr, Like, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db, "like", 3, flags, nullptr, Like, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    return rc;
}
