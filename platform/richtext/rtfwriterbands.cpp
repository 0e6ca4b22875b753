#include "rtfwriterbands.h"

#include "richpagebands.h"
#include "richtextproperties.h"
#include "rtfwriterbody.h"
#include "rtfwriterwords.h"

#include <QTextDocument>
#include <QTextFrame>

namespace {

struct TKindWords {
    TPageBandKind kind;
    const char *all;     // every page
    const char *first;   // the title page
    const char *left;    // even pages, with facing pages
    const char *right;   // odd pages, with facing pages
};

constexpr TKindWords Kinds[] = {
    {TPageBandKind::Header, "header", "headerf", "headerl", "headerr"},
    {TPageBandKind::Footer, "footer", "footerf", "footerl", "footerr"},
};

// A band stands between the page's margins like the body: its tables take
// their widths from the document's page.
void TakePageLayout(QTextDocument &band, const QTextDocument &doc)
{
    const QTextFrameFormat page = doc.rootFrame()->frameFormat();
    QTextFrameFormat format = band.rootFrame()->frameFormat();
    for (int property : {RichText::PageWidthMm, RichText::PageHeightMm, RichText::PageMarginLeftMm,
                         RichText::PageMarginTopMm, RichText::PageMarginRightMm, RichText::PageMarginBottomMm,
                         RichText::PageLandscape}) {
        if (page.hasProperty(property))
            format.setProperty(property, page.property(property));
    }
    band.rootFrame()->setFrameFormat(format);
}

bool HasEvenBands(const QTextDocument &doc)
{
    for (const TKindWords &words : Kinds) {
        if (RichPageBand(doc, words.kind, TPageBandPages::Even))
            return true;
    }
    return false;
}

}

TRtfBandsWriter::TRtfBandsWriter(const QTextDocument &doc, TRtfWriterTables &tables, TRtfWriterLists &lists)
    : m_doc(doc)
    , m_tables(tables)
    , m_lists(lists)
{
}

QByteArray TRtfBandsWriter::Write()
{
    const bool titlePage = IsRichTitlePage(m_doc);
    if (!HasRichPageBands(m_doc) && !titlePage) {
        const QByteArray distances = Distances();
        return distances.isEmpty() ? distances : distances + '\n';
    }

    // Facing pages apply to headers and footers alike: a kind without an
    // even band shows its default band on both sides.
    const bool facing = HasEvenBands(m_doc);
    QByteArray rtf;
    if (facing)
        rtf += "\\facingp";
    if (titlePage)
        rtf += "\\titlepg";
    rtf += Distances() + '\n';
    for (const TKindWords &words : Kinds) {
        const auto all = RichPageBand(m_doc, words.kind, TPageBandPages::All);
        if (facing) {
            const auto even = RichPageBand(m_doc, words.kind, TPageBandPages::Even);
            rtf += BandGroup(words.left, even ? even.get() : all.get(), false);
            rtf += BandGroup(words.right, all.get(), false);
        } else {
            rtf += BandGroup(words.all, all.get(), false);
        }
        // A title page without a band of its own still has none: an empty
        // one keeps the default band off it. A first-page band of a
        // document without a title page is kept all the same.
        const auto first = RichPageBand(m_doc, words.kind, TPageBandPages::First);
        rtf += BandGroup(words.first, first.get(), titlePage);
    }
    return rtf;
}

QByteArray TRtfBandsWriter::Distances() const
{
    const QTextFrameFormat format = m_doc.rootFrame()->frameFormat();
    const bool bands = HasRichPageBands(m_doc);
    QByteArray rtf;
    if (bands || format.hasProperty(RichText::HeaderDistanceMm))
        rtf += "\\headery" + QByteArray::number(RtfWriterWords::TwipsFromMm(RichHeaderDistanceMm(m_doc)));
    if (bands || format.hasProperty(RichText::FooterDistanceMm))
        rtf += "\\footery" + QByteArray::number(RtfWriterWords::TwipsFromMm(RichFooterDistanceMm(m_doc)));
    return rtf;
}

QByteArray TRtfBandsWriter::BandGroup(const char *word, QTextDocument *band, bool emptyWhenMissing)
{
    if (!band)
        return emptyWhenMissing ? "{\\" + QByteArray(word) + "\\pard\\par}\n" : QByteArray();
    TakePageLayout(*band, m_doc);
    return "{\\" + QByteArray(word) + '\n' + TRtfBodyWriter(*band, m_tables, m_lists).Write() + "}\n";
}
