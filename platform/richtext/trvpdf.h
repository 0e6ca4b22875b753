#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTextDocument;

// Exports a rich-text document as a PDF file: lays it out into pages of a
// fixed size and margins and draws them one after the other, optionally with
// bookmarks leading to each page.
class TRichViewPDF
{
public:
    TRichViewPDF();
    ~TRichViewPDF();

    // The document to export; the caller fills it.
    QTextDocument &RichView() { return *m_richView; }

    int PageWidth = 595;    // points; A4 portrait
    int PageHeight = 842;
    int LeftMargin = 20;    // millimetres
    int TopMargin = 20;
    int RightMargin = 20;
    int BottomMargin = 20;
    // Adds the bookmark "Pages of <file name>" with one bookmark "Page n" per page under it.
    bool CreateOutlines = false;
    // Adds a bookmark for each heading paragraph (levels 1 to 6), nested by
    // level and leading to the heading's page.
    bool HeadingOutlines = false;
    // The document's title in the PDF's information; empty for none.
    QString Title;
    // Opens the finished file with the desktop's viewer.
    bool AutoLaunch = false;

    // Writes the document to the file name with its extension replaced by
    // ".pdf". An empty document writes nothing. Throws EFileError when the
    // file cannot be written.
    void Export(const QString &fileName);
    // What the last export has to tell the user although it wrote the file,
    // each text once; empty when all went well.
    const QStringList &Warnings() const { return m_warnings; }
    // The number of pages the last export wrote.
    int PageCount() const { return m_pageCount; }

    // The warning for characters that no font on the computer can draw.
    static QString UndrawnCharactersWarning();

    // The name Export writes to: the extension replaced by ".pdf", or added.
    static QString PdfFileName(const QString &fileName);

private:
    std::unique_ptr<QTextDocument> m_richView;
    QStringList m_warnings;
    int m_pageCount = 0;
};
