#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
class QTextDocument;

// Text as RTF: \\, \{ and \} for the characters RTF reserves, \tab, \line
// for line breaks (CR, LF, CR LF and Qt's line separator) and \uN? for
// everything beyond ASCII (with \uc1), so that the result is pure ASCII.
// Other control characters are dropped.
QByteArray RtfEscapeText(const QString &text);

// Writes a whole document as Rich Text Format that word processors open as
// it looks in the program: page size and margins, fonts and colours,
// paragraph and character formats, paragraph borders and shading, lists,
// tables with merged cells and per-side borders, pictures, hyperlinks, page
// breaks, the document background, headers and footers, page numbers and
// notes. What RTF has no word for (names and
// tags, overline, horizontal lines, the original bytes of pictures) goes in
// private groups that other readers skip and TRtfReader restores.
class TRtfWriter
{
public:
    bool write(QIODevice *device, const QTextDocument *document);

    bool hasError() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    QString m_error;
};
