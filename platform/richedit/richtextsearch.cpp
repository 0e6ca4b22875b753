#include "richtextsearch.h"

#include <QTextBlock>
#include <QTextDocument>

#include <limits>

namespace {
bool IsWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

// A non-breaking space is found by a typed space.
QString Searchable(QString text)
{
    return text.replace(QChar::Nbsp, QLatin1Char(' '));
}

bool IsWholeWord(const QString &haystack, qsizetype start, qsizetype length)
{
    const qsizetype end = start + length;
    return (start == 0 || !IsWordCharacter(haystack.at(start - 1)))
           && (end == haystack.size() || !IsWordCharacter(haystack.at(end)));
}

// The offset of a match within `haystack` that starts at or after `from`
// (forward) or ends at or before `from` (backward); -1 when there is none.
qsizetype FindInText(const QString &haystack, const QString &needle, qsizetype from,
                     const TSearchOptions &options)
{
    const Qt::CaseSensitivity sensitivity = options.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (!options.Backward) {
        for (qsizetype at = haystack.indexOf(needle, from, sensitivity); at >= 0;
             at = haystack.indexOf(needle, at + 1, sensitivity)) {
            if (!options.WholeWords || IsWholeWord(haystack, at, needle.size()))
                return at;
        }
        return -1;
    }
    qsizetype start = from - needle.size();
    while (start >= 0) {
        const qsizetype at = haystack.lastIndexOf(needle, start, sensitivity);
        if (at < 0)
            return -1;
        if (!options.WholeWords || IsWholeWord(haystack, at, needle.size()))
            return at;
        start = at - 1;
    }
    return -1;
}
}

QTextCursor FindInDocument(const QTextDocument &doc, const QString &text, const QTextCursor &from,
                           const TSearchOptions &options)
{
    if (text.isEmpty())
        return {};
    const QString needle = Searchable(text);
    int position = 0;
    if (!from.isNull())
        position = options.Backward ? from.selectionStart() : from.selectionEnd();
    else if (options.Backward)
        position = doc.characterCount() - 1;

    QTextBlock block = doc.findBlock(position);
    qsizetype offset = position - block.position();
    while (block.isValid()) {
        const QString haystack = Searchable(block.text());
        const qsizetype at = FindInText(haystack, needle, qMin(offset, haystack.size()), options);
        if (at >= 0) {
            QTextCursor found(block);
            found.setPosition(block.position() + int(at));
            found.setPosition(block.position() + int(at + needle.size()), QTextCursor::KeepAnchor);
            return found;
        }
        // Only the first block is searched from part-way; the others whole.
        block = options.Backward ? block.previous() : block.next();
        offset = options.Backward ? std::numeric_limits<qsizetype>::max() : 0;
    }
    return {};
}

void ReplaceSelection(QTextCursor &cursor, const QString &replacement)
{
    const int start = cursor.selectionStart();
    // The format left of the position after the first character is that character's own.
    QTextCursor first(cursor);
    first.setPosition(start);
    if (cursor.hasSelection())
        first.movePosition(QTextCursor::NextCharacter);
    const QTextCharFormat format = first.charFormat();
    cursor.insertText(replacement, format);
    cursor.setPosition(start);
    cursor.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
}

int ReplaceAll(QTextDocument &doc, const QString &text, const QString &replacement,
               const TSearchOptions &options)
{
    TSearchOptions forward = options;
    forward.Backward = false;
    int count = 0;
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    QTextCursor from(&doc);
    for (QTextCursor match = FindInDocument(doc, text, from, forward); !match.isNull();
         match = FindInDocument(doc, text, from, forward)) {
        ReplaceSelection(match, replacement);
        // Go on after the inserted text, so that a replacement holding the text is not found again.
        from = match;
        ++count;
    }
    edit.endEditBlock();
    return count;
}
