#include "rtfwriterpicture.h"

#include "pictureimage.h"
#include "richtextproperties.h"
#include "rtfprivate.h"
#include "rtfwriterwords.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

namespace RtfWriterPicture {

namespace {

// Hex digits in lines of 128, as word processors write them.
QByteArray Hex(const QByteArray &bytes)
{
    const QByteArray hex = bytes.toHex();
    QByteArray wrapped;
    wrapped.reserve(hex.size() + hex.size() / 128 + 1);
    for (qsizetype at = 0; at < hex.size(); at += 128)
        wrapped += '\n' + hex.mid(at, 128);
    return wrapped;
}

QString KindOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("jpeg");
    QBuffer buffer;
    buffer.setData(bytes);
    return QString::fromLatin1(QImageReader::imageFormat(&buffer));
}

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A picture that cannot be shown still takes its place, as one white pixel.
    QImage shown = image;
    if (shown.isNull()) {
        shown = QImage(1, 1, QImage::Format_RGB32);
        shown.fill(Qt::white);
    }
    shown.save(&buffer, "PNG");
    return bytes;
}

// The word for bytes that go in as they are; a Windows metafile in the
// anisotropic mapping mode, as word processors write theirs.
QByteArray BlipWord(const QString &kind)
{
    if (kind == u"png")
        return "\\pngblip";
    if (kind == u"jpeg")
        return "\\jpegblip";
    return kind == u"emf" ? "\\emfblip" : "\\wmetafile8";
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

// The size in pixels that the file's header gives, without decoding it.
QSize PixelSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.size();
}

}

QByteArray Group(const TPicture &picture, const QImage &image)
{
    QString kind = picture.Kind.toLower();
    if (kind == u"jpg")
        kind = QStringLiteral("jpeg");
    if (kind.isEmpty() && !picture.Bytes.isEmpty())
        kind = KindOf(picture.Bytes);
    const bool metafile = !picture.Bytes.isEmpty() && (kind == u"emf" || kind == u"wmf");
    const bool ownBlip = metafile || (!picture.Bytes.isEmpty() && (kind == u"png" || kind == u"jpeg"));

    QByteArray blip;
    QByteArray rtf = "{\\pict";
    if (ownBlip) {
        rtf += BlipWord(kind);
        blip = picture.Bytes;
    } else {
        rtf += "\\pngblip";
        blip = Png(image);
    }
    // A metafile has no pixels: it counts in the lengths it is shown at, as other writers do.
    QSize pixels = metafile ? (picture.Size.isEmpty() ? MetafileImageShownSize(image) : picture.Size).toSize()
                   : ownBlip ? PixelSize(picture.Bytes) : image.size();
    if (pixels.isEmpty())
        pixels = QSize(1, 1);
    const QSizeF shown = picture.Size.isEmpty() ? QSizeF(pixels) : picture.Size;
    rtf += "\\picw" + Number(pixels.width()) + "\\pich" + Number(pixels.height()) + "\\picwgoal"
           + Number(RtfWriterWords::Twips(shown.width())) + "\\pichgoal"
           + Number(RtfWriterWords::Twips(shown.height())) + "\\picscalex100\\picscaley100";
    rtf += RtfWriterWords::PrivateText(RtfPrivate::Name, picture.Name);
    rtf += RtfWriterWords::PrivateText(RtfPrivate::Tag, picture.Tag);
    if (picture.Middle)
        rtf += QByteArray("{\\*\\") + RtfPrivate::PictureVAlign + "1}";
    if (!ownBlip && !picture.Bytes.isEmpty()) {
        rtf += QByteArray("{\\*\\") + RtfPrivate::PictureOriginal + ' '
               + (kind.isEmpty() ? QByteArray("bin") : kind.toLatin1()) + ' ' + Hex(picture.Bytes) + '}';
    }
    return rtf + Hex(blip) + "}";
}

QByteArray Group(const QTextImageFormat &format, const QTextDocument &doc)
{
    TPicture picture;
    picture.Bytes = format.property(RichText::PictureBytes).toByteArray();
    picture.Kind = format.stringProperty(RichText::PictureKind);
    picture.Middle = format.verticalAlignment() == QTextCharFormat::AlignMiddle;
    picture.Name = format.stringProperty(RichText::ItemName);
    picture.Tag = format.stringProperty(RichText::ItemTag);

    // Decoded only where the bytes cannot go in as they are or the size is needed.
    const QString kind = picture.Kind.toLower();
    const bool metafile = kind == u"emf" || kind == u"wmf";
    const bool ownBlip = !picture.Bytes.isEmpty() && (metafile || kind == u"png" || kind == u"jpeg" || kind == u"jpg");
    const double width = format.width() > 0 ? format.width() : 0;
    const double height = format.height() > 0 ? format.height() : 0;
    QImage image;
    QSizeF natural;
    if (ownBlip && width > 0 && height > 0) {
        natural = QSizeF(width, height);
    } else {
        if (!picture.Bytes.isEmpty())
            image = PictureImage(picture.Bytes, kind);
        if (image.isNull()) {
            const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
            if (resource.canConvert<QImage>())
                image = resource.value<QImage>();
        }
        natural = image.isNull() ? QSizeF(1, 1) : metafile ? MetafileImageShownSize(image) : QSizeF(image.size());
    }
    // A missing side keeps the picture's proportions.
    if (width > 0 && height > 0)
        picture.Size = QSizeF(width, height);
    else if (width > 0)
        picture.Size = QSizeF(width, width * natural.height() / natural.width());
    else if (height > 0)
        picture.Size = QSizeF(height * natural.width() / natural.height(), height);
    return Group(picture, image);
}

} // namespace RtfWriterPicture
