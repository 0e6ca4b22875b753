/*
 * Builds the PDF by joining a generated title page and every chapter's Markdown into one text,
 * then filling the TRichViewPDF's document with embedded pictures. Formats are adjusted before
 * export: each level-1 heading gets a page break before it, and the first four paragraphs get the
 * title-page look. The break before the first chapter's heading is what ends the title page.
 */
#include "guidepdf.h"

#include "guidedocument.h"
#include "trvpdf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The title page: the program's name, what the book is and its version, as
// the paragraphs before the first chapter; the first chapter starts on the next page.
QString TitlePage(const QString &version)
{
    // The blank lines make each line a paragraph of its own, which gives the four blocks that
    // StyleTitlePage formats.
    return QStringLiteral("KAVRO\n\nUser guide\n\nClient records, documents and organiser for a therapy practice\n\n"
                          "Version %1\n\n").arg(version);
}

void StyleTitlePage(QTextDocument &doc)
{
    // The arrays are indexed by block: entry 0 is the program's name (36 pt, bold, 220 above), and
    // entry 3 is the version line.
    const double points[] = {36, 20, 11, 11};
    const double topMargins[] = {220, 12, 24, 8};
    QTextBlock block = doc.begin();
    for (int line = 0; line < 4 && block.isValid(); ++line, block = block.next()) {
        QTextCursor cursor(block);
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(Qt::AlignHCenter);
        format.setTopMargin(topMargins[line]);
        cursor.setBlockFormat(format);
        // The selection runs to the end of the block, so mergeCharFormat changes the size and
        // weight of every character while keeping their other properties.
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        QTextCharFormat chars;
        chars.setFontPointSize(points[line]);
        chars.setFontWeight(line == 0 ? QFont::Bold : QFont::Normal);
        cursor.mergeCharFormat(chars);
    }
}

}

int WriteGuidePdf(const QList<TGuideChapter> &chapters, const QString &pictureFolder, const QString &pdfPath,
                  const QString &version)
{
    TRichViewPDF pdf;
    QTextDocument &doc = pdf.RichView();
    QString markdown = TitlePage(version);
    for (const TGuideChapter &chapter : chapters)
        markdown += chapter.markdown + QStringLiteral("\n\n");
    FillGuideDocument(doc, markdown, pictureFolder, TGuidePictures::Embedded);
    // Every chapter starts a page of its own.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1)
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
    // This is done after filling, since the blocks exist only once the Markdown is laid into the
    // document.
    StyleTitlePage(doc);
    pdf.HeadingOutlines = true;
    pdf.Title = QStringLiteral("KAVRO user guide");
    pdf.Export(pdfPath);
    // The count is read after Export, from the layout that the export produced.
    return pdf.PageCount();
}
