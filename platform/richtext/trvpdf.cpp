#include "trvpdf.h"

#include "pdfglyphs.h"
#include "pdfhdr.h"
#include "richpagebands.h"
#include "richpages.h"
#include "waitcursor.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>

TRichViewPDF::TRichViewPDF()
    : m_richView(std::make_unique<QTextDocument>())
{
}

TRichViewPDF::~TRichViewPDF() = default;

QString TRichViewPDF::PdfFileName(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the file's own name has an extension, never its folder.
    const qsizetype cut = dot > 0 ? fileName.size() - (name.size() - dot) : fileName.size();
    return fileName.left(cut) + QStringLiteral(".pdf");
}

QString TRichViewPDF::UndrawnCharactersWarning()
{
    return QStringLiteral("Some characters could not be drawn: no font on this computer has them.");
}

namespace {

// Headers and footers are laid out apart from the body, each on its own.
bool BandsHaveUndrawnCharacters(const QTextDocument &doc)
{
    for (const TPageBandKind kind : {TPageBandKind::Header, TPageBandKind::Footer}) {
        for (const TPageBandPages pages : {TPageBandPages::All, TPageBandPages::First, TPageBandPages::Even}) {
            const std::unique_ptr<QTextDocument> band = RichPageBand(doc, kind, pages);
            if (!band)
                continue;
            band->setTextWidth(500);
            band->size();   // lays the band out, so its glyphs are known
            if (HasUndrawnCharacters(*band))
                return true;
        }
    }
    return false;
}

void AddHeadingOutlines(TRolePDF &pdf, const TRichPages &pages)
{
    // The bookmark last added at each level: a heading stands under the
    // nearest one of a higher level before it.
    QList<std::pair<int, int>> open;   // level, bookmark
    for (QTextBlock block = pages.Layout().begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        const QString title = block.text().simplified();
        if (level < 1 || title.isEmpty())
            continue;
        while (!open.isEmpty() && open.last().first >= level)
            open.removeLast();
        const int parent = open.isEmpty() ? -1 : open.last().second;
        open.append({level, pdf.AddOutline(title, parent, pages.PageOfPosition(block.position()))});
    }
}

} // namespace

void TRichViewPDF::Export(const QString &fileName)
{
    m_warnings.clear();
    m_pageCount = 0;
    if (!HasRichContent(*m_richView))
        return;
    const TRichPageSetup setup = TRichPageSetup::FromPoints(
        QSizeF(PageWidth, PageHeight), QMarginsF(LeftMargin, TopMargin, RightMargin, BottomMargin));
    const QString path = PdfFileName(fileName);

    TRolePDF pdf;
    pdf.FileName = path;
    pdf.AutoLaunch = AutoLaunch;
    pdf.SetPageSize(psCustom);
    pdf.SetPageWidth(PageWidth);
    pdf.SetPageHeight(PageHeight);

    TWaitCursor wait;
    // The whole document is laid out once for the page and paginated once.
    const TRichPages pages(*m_richView, setup);
    // Where neither the paragraph's font nor any other has a character, the
    // page shows a box for it and the text layer nothing: the user hears of it.
    if (HasUndrawnCharacters(pages.Layout()) || BandsHaveUndrawnCharacters(*m_richView))
        m_warnings << UndrawnCharactersWarning();
    pdf.Title = Title;
    pdf.BeginDoc();
    if (HeadingOutlines)
        AddHeadingOutlines(pdf, pages);
    int top = -1;
    if (CreateOutlines)
        top = pdf.AddOutline(QStringLiteral("Pages of ") + QFileInfo(path).fileName(), -1, 1);
    for (int page = 1; page <= pages.PageCount(); ++page) {
        if (page > 1)
            pdf.NewPage();
        if (CreateOutlines)
            pdf.AddOutline(QStringLiteral("Page %1").arg(page), top, page);
        pages.DrawPage(pdf.Canvas(), page - 1, pdf.Resolution());
    }
    pdf.EndDoc();
    m_pageCount = pages.PageCount();
}
