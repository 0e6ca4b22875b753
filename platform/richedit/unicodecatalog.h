#pragma once

#include <QList>
#include <QString>
#include <optional>

// What the Symbol window knows of Unicode, taken from ICU: the blocks in code
// order, the characters' names, a search by name and the reading of a typed
// code. Knows nothing of fonts or windows.
namespace UnicodeCatalog {

struct TBlock
{
    QString Name;   // as Unicode writes it: "Latin-1 Supplement", "Latin Extended-A"
    char32_t First = 0;
    char32_t Last = 0;
};

// The blocks that hold characters one can insert (no surrogates, no private use).
const QList<TBlock> &Blocks();
// The index in Blocks() of the block holding the character; -1 for none.
int BlockOf(char32_t code);

// A character that stands for itself in a text: assigned, and neither a
// control, a format character, a surrogate nor one for private use.
bool IsListable(char32_t code);

// "CHECK MARK"; an empty text for a character without a name.
QString CharacterName(char32_t code);
// "U+2713"
QString CodeText(char32_t code);

// The listable characters whose names have a word beginning with each word
// of the text, letter case aside ("check mark" finds CHECK MARK and HEAVY
// CHECK MARK, "face" no SURFACE); a name that is the text itself comes first,
// the others in code order. At most `limit`.
QList<char32_t> FindByName(const QString &text, int limit);

// A typed code: "U+2713", "u+2713" or hex digits with at least one digit
// ("2713"; "face" is a name, not a code). Nothing for other texts or codes
// beyond Unicode.
std::optional<char32_t> ParseCode(const QString &text);

} // namespace UnicodeCatalog
