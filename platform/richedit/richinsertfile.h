#pragma once

#include <QString>

class QTextCursor;
class QTextEdit;

// Insert > File...: the content of another document file at the caret.

// Reads the file as the program's own document format when it begins with
// that format's mark, else as Rich Text Format, and inserts its content at
// the caret (in place of a selection) as one undo step, with its pictures.
// The page layout and background of the target document stay as they were.
// A file that cannot be read inserts nothing and answers false with the
// reason in *error.
bool InsertDocumentFile(QTextCursor &cursor, const QString &path, QString *error = nullptr);

// Asks for the file ("Insert File") and inserts it at the editor's caret;
// a file that cannot be read is reported in an error box. Answers whether
// something was inserted.
bool RunInsertFileDialog(QTextEdit *editor);
