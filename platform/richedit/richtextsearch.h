#pragma once

#include <QString>
#include <QTextCursor>

class QTextDocument;

// How the editor's Find and Replace look for a text.
struct TSearchOptions
{
    bool MatchCase = false;
    // A match must not have a letter or digit right before or after it: "cat" is not found in "concat".
    bool WholeWords = false;
    bool Backward = false;
};

// The next occurrence of `text`: forward from the end of `from`'s selection,
// or backward from its start (a backward match ends at or before that point).
// The search does not wrap around; a null cursor means not found. Each block
// is searched by itself, table cells included, so a match never spans a
// paragraph break. Letters are compared case-folded unless MatchCase is set,
// and a non-breaking space matches a space.
QTextCursor FindInDocument(const QTextDocument &doc, const QString &text, const QTextCursor &from,
                           const TSearchOptions &options);

// Replaces the selection with `replacement` in the character format of the
// selection's first character, and selects the inserted text.
void ReplaceSelection(QTextCursor &cursor, const QString &replacement);

// Replaces every occurrence in the whole document (Backward is ignored) as one
// undo step, keeping each match's character format; answers the count.
int ReplaceAll(QTextDocument &doc, const QString &text, const QString &replacement,
               const TSearchOptions &options);
