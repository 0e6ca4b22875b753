/*
 * Inserts the content of another document file at a cursor. InsertDocumentFile reads the whole
 * file, and ReadContent parses it into a separate QTextDocument, as the native format when the
 * bytes begin with NativeLayout::Magic or as RTF when the trimmed bytes begin with "{\rtf". Only
 * after that succeeds does the target change, inside one undo step. RunInsertFileDialog adds the
 * file prompt and the error box and hands the cursor back to the editor.
 */
#include "richinsertfile.h"

#include "dialogs.h"
#include "nativeformat.h"
#include "nativelayout.h"
#include "pathformessage.h"
#include "richeditstep.h"
#include "richpicture.h"
#include "rtfreader.h"

#include <QBuffer>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

bool Fail(QString *error, const QString &text)
{
    // The null check lets callers pass no error string; answering false lets them return the call
    // directly.
    if (error)
        *error = text;
    return false;
}

// The file's content read into a document of its own, so that a file damaged
// half way inserts nothing.
bool ReadContent(const QByteArray &bytes, QTextDocument &content, QString *reason)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The native mark is checked on the untrimmed bytes, while RTF may be preceded by whitespace.
    if (bytes.startsWith(NativeLayout::Magic))
        return ReadNative(&buffer, &content, reason);
    if (!bytes.trimmed().startsWith("{\\rtf")) {
        *reason = QStringLiteral("it is neither a KAVRO document nor Rich Text Format");
        return false;
    }
    // Read as at a caret: formats the file gives stay on its text rather than
    // becoming the defaults of a document that is thrown away.
    QTextCursor cursor(&content);
    TRtfReader reader;
    if (reader.read(&buffer, cursor))
        return true;
    *reason = reader.errorString();
    return false;
}

}

bool InsertDocumentFile(QTextCursor &cursor, const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, QStringLiteral("The file \"%1\" could not be opened: %2")
                               .arg(PathForMessage(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    QTextDocument content;
    QString reason;
    if (!ReadContent(bytes, content, &reason))
        return Fail(error, QStringLiteral("The file \"%1\" could not be read: %2").arg(PathForMessage(path), reason));

    // The step opens only after reading succeeded, so a failed file leaves no empty undo step.
    TRichEditStep step(cursor);
    cursor.removeSelectedText();
    cursor.insertFragment(QTextDocumentFragment(&content));
    RichPicture::Register(*cursor.document(), content, content);
    return true;
}

bool RunInsertFileDialog(QTextEdit *editor)
{
    const QString path = Dialogs().OpenFileName(QStringLiteral("Insert File"), QString(),
                                                QStringLiteral("Rich Text Format (*.rtf);;KAVRO documents(*.kvd)"));
    // A cancelled prompt gives an empty path and changes nothing.
    if (path.isEmpty())
        return false;
    QTextCursor cursor = editor->textCursor();
    QString error;
    if (!InsertDocumentFile(cursor, path, &error)) {
        ShowError(error);
        return false;
    }
    // Done only on success, so the editor's caret moves to the end of the inserted content.
    editor->setTextCursor(cursor);
    return true;
}
