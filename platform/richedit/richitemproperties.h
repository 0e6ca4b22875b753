#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

class QTextCursor;

// The item at the caret whose properties the editor's "Properties" shows:
// a picture beside the caret, a horizontal line, the table the caret is in,
// or else the run of text at the caret. Each has a name and a tag (texts;
// empty for none); a picture also its bytes and vertical alignment, a line
// its width and colour. Text has no name of its own, only a tag.
enum class TRichItemKind { Text, Table, Picture, Line };

struct TRichItem
{
    TRichItemKind Kind = TRichItemKind::Text;
    int Position = -1;   // where the item starts in the document
    int Length = 0;      // of a run of text
    QString Name;
    QString Tag;
    QString Text;        // a run of text: its characters

    QByteArray PictureBytes;   // the picture's original file, as stored
    QString PictureKind;       // "png", "jpeg", ...
    QImage Picture;
    bool PictureMiddle = false;   // vertical alignment: baseline (false) or middle

    int LineWidth = 1;   // points
    QColor LineColor;    // invalid: drawn in the colour of normal text
};

namespace RichItemProperties {

TRichItem ItemAt(const QTextCursor &cursor);

// Writes the item's values back, as one undo step. A picture whose bytes
// changed is replaced by them, keeping its name, tag and alignment as given.
void Apply(QTextCursor &cursor, const TRichItem &item);

} // namespace RichItemProperties
