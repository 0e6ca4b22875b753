/*
 * Keeps each header and footer as native-format bytes in a property of the root frame's format,
 * with one property for each kind and page set. Reading a band parses those bytes into a new
 * document. RichPageBandOnPage chooses the band for a page: the first-page band on a title page,
 * then the even band, then the default one.
 */
#include "richpagebands.h"

#include "nativeformat.h"
#include "richtextproperties.h"

#include <QBuffer>
#include <QTextDocument>
#include <QTextFrame>

namespace {

constexpr double DefaultBandDistanceMm = 12.7;

int PropertyOf(TPageBandKind kind, TPageBandPages pages)
{
    const bool header = kind == TPageBandKind::Header;
    switch (pages) {
    case TPageBandPages::All: return header ? RichText::HeaderBand : RichText::FooterBand;
    case TPageBandPages::First: return header ? RichText::HeaderFirstBand : RichText::FooterFirstBand;
    case TPageBandPages::Even: return header ? RichText::HeaderEvenBand : RichText::FooterEvenBand;
    }
    // Only a value outside the enum reaches this line.
    return RichText::HeaderBand;
}

double DistanceMm(const QTextDocument &doc, int property)
{
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    return format.hasProperty(property) ? format.doubleProperty(property) : DefaultBandDistanceMm;
}

} // namespace

std::unique_ptr<QTextDocument> RichPageBand(const QTextDocument &doc, TPageBandKind kind, TPageBandPages pages)
{
    const QByteArray bytes = doc.rootFrame()->frameFormat().property(PropertyOf(kind, pages)).toByteArray();
    // An absent property reads as an empty byte array, so a band that was never set gives null.
    if (bytes.isEmpty())
        return nullptr;
    auto band = std::make_unique<QTextDocument>();
    // The default font is set before reading, so text with no font of its own takes the document's
    // font.
    band->setDefaultFont(doc.defaultFont());
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    // A damaged band still gives what could be read of it.
    ReadNative(&in, band.get());
    return band;
}

void SetRichPageBand(QTextDocument &doc, TPageBandKind kind, TPageBandPages pages, const QTextDocument *band)
{
    QTextFrameFormat format = doc.rootFrame()->frameFormat();
    const int property = PropertyOf(kind, pages);
    // An empty band clears the property, so it no longer counts for HasRichPageBands.
    if (band == nullptr || band->isEmpty())
        format.clearProperty(property);
    else
        format.setProperty(property, NativeBytes(*band));
    doc.rootFrame()->setFrameFormat(format);
}

std::unique_ptr<QTextDocument> RichPageBandOnPage(const QTextDocument &doc, TPageBandKind kind, int page)
{
    // There is no fallback here: a title page without a first-page band gets null. Page 4 without
    // an even band gets the default band, and page 3 always does.
    if (page == 1 && IsRichTitlePage(doc))
        return RichPageBand(doc, kind, TPageBandPages::First);
    if (page % 2 == 0) {
        if (auto even = RichPageBand(doc, kind, TPageBandPages::Even))
            return even;
    }
    return RichPageBand(doc, kind, TPageBandPages::All);
}

bool IsRichTitlePage(const QTextDocument &doc)
{
    return doc.rootFrame()->frameFormat().boolProperty(RichText::TitlePage);
}

void SetRichTitlePage(QTextDocument &doc, bool titlePage)
{
    QTextFrameFormat format = doc.rootFrame()->frameFormat();
    // False is cleared rather than stored, so an absent property keeps meaning "not set".
    if (titlePage)
        format.setProperty(RichText::TitlePage, true);
    else
        format.clearProperty(RichText::TitlePage);
    doc.rootFrame()->setFrameFormat(format);
}

bool HasRichPageBands(const QTextDocument &doc)
{
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    // Any stored band counts, even one that stands on no page of the printout.
    for (int property : {RichText::HeaderBand, RichText::HeaderFirstBand, RichText::HeaderEvenBand,
                         RichText::FooterBand, RichText::FooterFirstBand, RichText::FooterEvenBand}) {
        if (format.hasProperty(property))
            return true;
    }
    return false;
}

double RichHeaderDistanceMm(const QTextDocument &doc)
{
    return DistanceMm(doc, RichText::HeaderDistanceMm);
}

double RichFooterDistanceMm(const QTextDocument &doc)
{
    return DistanceMm(doc, RichText::FooterDistanceMm);
}
