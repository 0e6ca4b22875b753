#pragma once

#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

// Letter case for the database's text comparisons: LIKE and the NOCASE
// collation take every letter in either case alike (Ü and ü, Ł and ł, Σ, σ
// and ς, Д and д), not only A to Z. Each character folds to one character,
// so ß stays apart from "ss". Texts are UTF-8; ASCII characters are folded
// byte by byte without decoding, which keeps searches of mostly ASCII data fast.

// Orders two texts as the NOCASE collation does: by their folded characters.
// Negative, zero or positive as a sorts before, with or after b.
int CompareNoCase(std::string_view a, std::string_view b);

// A LIKE pattern made ready for matching many texts: "%" matches any run of
// characters, "_" any one character, and the escape character, when there is
// one, makes the character after it a plain one. A pattern that ends with the
// escape character matches nothing.
class TLikePattern
{
public:
    static constexpr char32_t NoEscape = 0xFFFFFFFF;

    explicit TLikePattern(std::string_view pattern, char32_t escape = NoEscape);

    char32_t Escape() const { return m_escape; }
    // True when the whole text matches the pattern.
    bool Matches(std::string_view text) const;

private:
    const unsigned char *SkipToCandidate(size_t token, const unsigned char *text,
                                         const unsigned char *end) const;

    char32_t m_escape;
    std::vector<char32_t> m_tokens;   // folded characters, AnyRun and AnyOne
    bool m_matchesNothing = false;
};

// The text with each character folded as LIKE and NOCASE fold it, in UTF-8.
// Each character folds to one, so a text holds another, case aside, exactly
// when its folded text holds the other's folded text byte for byte.
std::string FoldedText(std::string_view text);

// The single character of a UTF-8 text, or TLikePattern::NoEscape when the
// text holds none or more than one.
char32_t SingleCharacter(std::string_view text);

// Replaces like(pattern, text), like(pattern, text, escape) and the NOCASE
// collation on the connection with the folding ones above. Returns the
// engine's result code.
int RegisterCaseFolding(sqlite3 *db);
