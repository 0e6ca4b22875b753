#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>

class QTextDocument;

// Opens and writes documents of other programs' formats: RTF, HTML,
// Markdown, plain text and OpenDocument Text by the program's own readers and
// writers, and Word documents (and OpenDocument Text to open) through
// LibreOffice, converted headless to and from RTF, where LibreOffice is
// installed. The formats are addressed by their index in ImportFormats() or
// ExportFormats(), which is the order of the file dialogs' filter entries.
class TOfficeConverter
{
public:
    struct TFormat {
        QString Caption;
        QStringList Extensions;   // without the dot; the first is the default
    };

    // Finds LibreOffice's soffice on the PATH.
    TOfficeConverter();
    // Uses LibreOffice at the path given; an empty path means none.
    explicit TOfficeConverter(const QString &sofficePath);

    // The path of soffice on the PATH, or empty.
    static QString FindLibreOffice();
    bool HasLibreOffice() const { return !m_soffice.isEmpty(); }

    const QList<TFormat> &ImportFormats() const { return m_importFormats; }
    const QList<TFormat> &ExportFormats() const { return m_exportFormats; }

    // File dialog filters, entries joined by ";;":
    // "Rich Text Format (*.rtf);;HTML files (*.htm *.html);;..."
    QString ImportFilter() const;
    QString ExportFilter() const;

    // The index of the format a file name's extension names; -1 when none does.
    int ImportIndexOf(const QString &path) const;
    int ExportIndexOf(const QString &path) const;

    // Replaces the document's content with the file's. Throws EFileError naming
    // the file when it cannot be read, its content is malformed or LibreOffice
    // fails; a reader that stops at damaged content leaves what it read.
    void Import(int index, const QString &path, QTextDocument &document) const;
    // Writes the whole document to the file, which is replaced only once the
    // whole of it is written: a failed export leaves an existing file as it
    // was and never a new file. Throws EFileError naming the file.
    void Export(int index, const QString &path, const QTextDocument &document) const;

    // How long one conversion by LibreOffice may take before it is stopped.
    std::chrono::milliseconds Timeout{60000};

private:
    enum class TKind { Rtf, Html, Markdown, Text, Odt, Docx, Doc };

    void AddFormats();

    QString m_soffice;
    QList<TFormat> m_importFormats;
    QList<TKind> m_importKinds;
    QList<TFormat> m_exportFormats;
    QList<TKind> m_exportKinds;
};
