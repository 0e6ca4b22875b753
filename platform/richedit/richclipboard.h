#pragma once

#include "pasteformat.h"

#include <memory>

class QMimeData;
class QTextCursor;
class QTextDocument;

// Copying and pasting like a word processor: a copy offers the selection as
// plain text, RTF, HTML and our own format (and a lone picture as a
// picture); a paste takes one of those formats at the cursor.
namespace RichClipboard {

// The selection as a document of its own, with the source's default font and
// its pictures' images.
std::unique_ptr<QTextDocument> SelectionDocument(const QTextCursor &cursor);

// What a copy of the selection puts on the clipboard; the caller owns it.
QMimeData *MimeData(const QTextCursor &cursor);

// Inserts the data in that one format in place of the cursor's selection,
// as one undo step; false when the data does not offer the format.
bool Paste(QTextCursor &cursor, const QMimeData *data, TPasteFormat format);

} // namespace RichClipboard
