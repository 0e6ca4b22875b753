/*
 * Reads RTF into a QTextDocument, either replacing its whole content or inserting at a cursor.
 * Both public entry points clear the error and check their target, then call the private read,
 * which builds a tokenizer and an interpreter over the device and runs them inside one edit block.
 */
#include "rtfreader.h"

#include "rtfinterpreter.h"
#include "rtftokenizer.h"

#include <QIODevice>
#include <QTextCursor>
#include <QTextDocument>

bool TRtfReader::read(QIODevice *device, QTextDocument *document)
{
    m_error.clear();
    if (!document) {
        m_error = QStringLiteral("No document to read into");
        return false;
    }
    // A whole new content is no edit to undo; recording it would only cost time.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    QTextCursor cursor(document);
    // The third argument tells the interpreter that the whole document, not just a range at a
    // cursor, is being filled.
    const bool ok = read(device, cursor, true);
    document->setUndoRedoEnabled(undo);
    return ok;
}

bool TRtfReader::read(QIODevice *device, QTextCursor &cursor)
{
    m_error.clear();
    if (cursor.isNull()) {
        m_error = QStringLiteral("No document to read into");
        return false;
    }
    // A selection is replaced: it is removed before the file's content goes in at its place.
    cursor.removeSelectedText();
    return read(device, cursor, false);
}

bool TRtfReader::read(QIODevice *device, QTextCursor &cursor, bool wholeDocument)
{
    if (!device || !device->isReadable()) {
        m_error = QStringLiteral("The file cannot be read");
        return false;
    }
    TRtfTokenizer tokenizer(device);
    tokenizer.setMaxBinarySize(m_limits.maxPictureBytes);
    TRtfInterpreter interpreter(tokenizer, cursor, wholeDocument, m_limits);
    // The edit block makes the whole insertion one undo step where undo is enabled.
    cursor.beginEditBlock();
    const bool ok = interpreter.run();
    cursor.endEditBlock();
    // The caller's cursor takes the interpreter's final cursor, so it ends where the reading
    // stopped.
    cursor = interpreter.cursor();
    if (!ok)
        m_error = interpreter.errorString();
    return ok;
}
