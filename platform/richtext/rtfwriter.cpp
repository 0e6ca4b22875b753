/*
 * Writes a QTextDocument as one RTF stream. The body, bands and background are produced first,
 * since producing them registers fonts, colours and lists in the shared tables. Only then are
 * those tables emitted, ahead of the content that uses their indexes. The parts are joined in a
 * fixed order and written to the device in a single write.
 */
#include "rtfwriter.h"

#include "richpages.h"
#include "richtextproperties.h"
#include "rtfprivate.h"
#include "rtfwriterbands.h"
#include "rtfwriterbody.h"
#include "rtfwriterlists.h"
#include "rtfwriterpicture.h"
#include "rtfwritertables.h"
#include "rtfwriterwords.h"

#include <QIODevice>
#include <QImage>
#include <QTextDocument>
#include <QTextOption>
#include <QTextFrame>

namespace {

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

// Paper and margins: the document's own, or how the program prints it.
QByteArray PageWords(const QTextDocument &doc)
{
    // Paper size and margins are read in millimetres from the page setup and written as twips.
    const TRichPageSetup setup = TRichPageSetup::OfDocument(doc);
    const QSizeF paper = setup.PaperMm;
    const QMarginsF margins = setup.MarginsMm;
    QByteArray rtf = "\\paperw" + Number(RtfWriterWords::TwipsFromMm(paper.width())) + "\\paperh"
                     + Number(RtfWriterWords::TwipsFromMm(paper.height())) + "\\margl"
                     + Number(RtfWriterWords::TwipsFromMm(margins.left())) + "\\margr"
                     + Number(RtfWriterWords::TwipsFromMm(margins.right())) + "\\margt"
                     + Number(RtfWriterWords::TwipsFromMm(margins.top())) + "\\margb"
                     + Number(RtfWriterWords::TwipsFromMm(margins.bottom()));
    if (setup.IsLandscape())
        rtf += "\\landscape";
    // The distance between the default tab stops, which Qt keeps per document.
    const qreal tabDistance = doc.defaultTextOption().tabStopDistance();
    // \deftab is only written when the document has a positive tab stop distance.
    if (tabDistance > 0)
        rtf += "\\deftab" + Number(RtfWriterWords::Twips(tabDistance));
    return rtf + "\\viewkind1\n";
}

// The document's background: the shape word processors show as the page
// colour, and our own group that also keeps a background picture.
QByteArray BackgroundGroups(const QTextDocument &doc, TRtfWriterTables &tables)
{
    // Nothing is written unless the root frame has a background colour or picture.
    const QTextFrameFormat format = doc.rootFrame()->frameFormat();
    const QColor color = format.colorProperty(RichText::DocumentBackgroundColor);
    const QByteArray picture = format.property(RichText::DocumentBackgroundPicture).toByteArray();
    if (!color.isValid() && picture.isEmpty())
        return {};
    QByteArray rtf = QByteArray("{\\*\\") + RtfPrivate::DocumentBackground;
    // The colour's index comes from the shared tables, so this must run before ColorTable() is
    // emitted.
    if (color.isValid())
        rtf += '\\' + QByteArray(RtfPrivate::DocumentBackgroundColor) + Number(tables.Color(color));
    const int position = format.intProperty(RichText::DocumentBackgroundPosition);
    // The position word is only written for a picture whose position is not Tiled.
    if (!picture.isEmpty() && position != int(RichText::TBackgroundPosition::Tiled))
        rtf += '\\' + QByteArray(RtfPrivate::DocumentBackgroundPosition) + Number(position);
    if (!picture.isEmpty()) {
        RtfWriterPicture::TPicture background;
        background.Bytes = picture;
        rtf += RtfWriterPicture::Group(background, QImage::fromData(picture));
    }
    rtf += "}\n";
    if (color.isValid()) {
        // fillColor counts red + 256 green + 65536 blue.
        const int fill = color.red() + (color.green() << 8) + (color.blue() << 16);
        rtf += "\\viewbksp1{\\*\\background{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright0\\shpbottom0"
               "\\shpfhdr0\\shpbxmargin\\shpbymargin\\shpwr0\\shpwrk0\\shpfblwtxt1\\shpz0\\shplid1025"
               "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv "
               + Number(fill) + "}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn fLine}{\\sv 0}}"
               "{\\sp{\\sn fBackground}{\\sv 1}}}}}\n";
    }
    return rtf;
}

}

QByteArray RtfEscapeText(const QString &text)
{
    QByteArray rtf;
    rtf.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit == u'\\' || unit == u'{' || unit == u'}') {
            rtf += '\\';
            rtf += char(unit);
        } else if (unit == u'\t') {
            rtf += "\\tab ";
        } else if (unit == u'\r' || unit == u'\n' || unit == QChar::LineSeparator) {
            // A line break is \r, \n, the pair \r\n or Qt's line separator.
            if (!(unit == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n'))
                rtf += "\\line ";
        } else if (unit < 0x20) {
            continue;   // other control characters have no place in text
        } else if (unit < 0x80) {
            rtf += char(unit);
        } else {
            // \uN takes the signed UTF-16 unit (surrogates one by one), '?'
            // the fallback for readers without Unicode.
            rtf += "\\u" + Number(static_cast<qint16>(unit)) + '?';
        }
    }
    return rtf;
}

bool TRtfWriter::write(QIODevice *device, const QTextDocument *document)
{
    m_error.clear();
    if (!document) {
        m_error = QStringLiteral("No document to write.");
        return false;
    }
    if (!device || !device->isWritable()) {
        m_error = QStringLiteral("The file is not open for writing.");
        return false;
    }

    const QStringList families = document->defaultFont().families();
    // The font table starts from the document's default family: its first listed family, or
    // family() when the list is empty.
    TRtfWriterTables tables(families.isEmpty() ? document->defaultFont().family() : families.first());
    TRtfWriterLists lists;
    // The body comes first because writing it fills the font, colour and list tables used below.
    const QByteArray body = TRtfBodyWriter(*document, tables, lists).Write();
    // Headers and footers stand before the body, as word processors write them.
    const QByteArray bands = TRtfBandsWriter(*document, tables, lists).Write();
    // The background also registers its colour, so it too runs before the tables are written.
    const QByteArray background = BackgroundGroups(*document, tables);

    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\\uc1\n";
    rtf += tables.FontTable();
    rtf += tables.ColorTable();
    rtf += lists.Tables();
    rtf += "{\\*\\generator KAVRO;}\n";
    const QString title = document->metaInformation(QTextDocument::DocumentTitle);
    if (!title.isEmpty())
        rtf += "{\\info{\\title " + RtfEscapeText(title) + "}}\n";
    rtf += background;
    rtf += PageWords(*document);
    rtf += bands;
    rtf += body;
    rtf += "}\n";

    // The whole stream goes out in one write; a short write counts as a failure.
    if (device->write(rtf) != rtf.size()) {
        m_error = QStringLiteral("Cannot write the file: %1").arg(device->errorString());
        return false;
    }
    return true;
}
