#pragma once

#include <QTextCursor>

// Groups everything a command changes into one step of the document's undo.
class TRichEditStep
{
public:
    explicit TRichEditStep(QTextCursor &cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    ~TRichEditStep() { m_cursor.endEditBlock(); }
    TRichEditStep(const TRichEditStep &) = delete;
    TRichEditStep &operator=(const TRichEditStep &) = delete;

private:
    QTextCursor &m_cursor;
};
