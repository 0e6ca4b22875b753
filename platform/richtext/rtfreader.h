#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;
class QTextCursor;
class QTextDocument;

// Bounds that keep a damaged or hostile file from exhausting memory or time.
struct TRtfReaderLimits {
    int maxGroupDepth = 256;  // deeper groups share the state of the group around them
    qint64 maxCharacters = 32 * 1024 * 1024; // text, paragraphs and pictures placed
    qint64 maxPictureBytes = 32 * 1024 * 1024;
    int maxTableColumns = 256;
    int maxTableCells = 100000;
};

// Reads Rich Text Format as word processors write it into a QTextDocument.
// A file that is damaged, truncated or beyond the limits stops the reading
// with an error; what was read up to there stays in the document.
class TRtfReader
{
public:
    TRtfReader() = default;
    explicit TRtfReader(const TRtfReaderLimits &limits) : m_limits(limits) {}

    // Replaces the document's content and page layout with the file's.
    bool read(QIODevice *device, QTextDocument *document);
    // Inserts the file's content at the cursor; the page layout is left alone.
    bool read(QIODevice *device, QTextCursor &cursor);

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    bool read(QIODevice *device, QTextCursor &cursor, bool wholeDocument);

    TRtfReaderLimits m_limits;
    QString m_error;
};
