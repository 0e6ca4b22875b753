#include "rtfpagebands.h"

#include "richpagebands.h"
#include "richtextproperties.h"

#include <QTextFrame>

namespace {

// Distances beyond a large paper's height are damage, not layout.
constexpr int MaxDistanceTwips = 31680;

double Millimetres(int twips)
{
    return twips / 1440.0 * 25.4;
}

} // namespace

void TRtfPageBands::add(TRtfWord word, std::unique_ptr<QTextDocument> band)
{
    int kind = 0;
    TPlace place = Default;
    switch (word) {
    case TRtfWord::Header: case TRtfWord::Headerr: break;
    case TRtfWord::Headerl: place = Left; break;
    case TRtfWord::Headerf: place = First; break;
    case TRtfWord::Footer: case TRtfWord::Footerr: kind = 1; break;
    case TRtfWord::Footerl: kind = 1; place = Left; break;
    case TRtfWord::Footerf: kind = 1; place = First; break;
    default: return;
    }
    if (!m_bands[kind][place])
        m_bands[kind][place] = std::move(band);
}

void TRtfPageBands::apply(QTextDocument &document) const
{
    const TPageBandKind kinds[2] = {TPageBandKind::Header, TPageBandKind::Footer};
    for (int kind = 0; kind < 2; ++kind) {
        const auto &bands = m_bands[kind];
        // Left pages have bands of their own only in a layout of facing
        // pages; otherwise every page shows the right page's band, or the
        // left one's where the file has no other.
        const QTextDocument *all = bands[Default].get();
        const QTextDocument *even = nullptr;
        if (m_facingPages)
            even = bands[Left].get();
        else if (!all)
            all = bands[Left].get();
        if (all)
            SetRichPageBand(document, kinds[kind], TPageBandPages::All, all);
        if (even)
            SetRichPageBand(document, kinds[kind], TPageBandPages::Even, even);
        // Writers that must give left pages a band write the default one
        // twice; the same band is no band of the even pages' own.
        const int allId = kind == 0 ? RichText::HeaderBand : RichText::FooterBand;
        const int evenId = kind == 0 ? RichText::HeaderEvenBand : RichText::FooterEvenBand;
        const QTextFrameFormat page = document.rootFrame()->frameFormat();
        if (all && even && page.property(allId).toByteArray() == page.property(evenId).toByteArray())
            SetRichPageBand(document, kinds[kind], TPageBandPages::Even, nullptr);
        if (bands[First])
            SetRichPageBand(document, kinds[kind], TPageBandPages::First, bands[First].get());
    }
    if (m_titlePage)
        SetRichTitlePage(document, true);

    QTextFrameFormat root = document.rootFrame()->frameFormat();
    if (m_headerDistance >= 0 && m_headerDistance <= MaxDistanceTwips)
        root.setProperty(RichText::HeaderDistanceMm, Millimetres(m_headerDistance));
    if (m_footerDistance >= 0 && m_footerDistance <= MaxDistanceTwips)
        root.setProperty(RichText::FooterDistanceMm, Millimetres(m_footerDistance));
    document.rootFrame()->setFrameFormat(root);
}
