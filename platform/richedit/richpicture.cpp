/*
 * Inserts pictures keeping their original bytes and kind in the character format, and finds the
 * image to draw for one. Insert decodes the bytes, registers the image under a name made from them
 * and inserts an image format carrying the bytes. ImageOf decodes a picture again from those
 * bytes, or takes a document's resource under its name. Register uses ImageOf to fill another
 * document's resources for the pictures a listing holds.
 */
#include "richpicture.h"

#include "pictureimage.h"
#include "richeditstep.h"
#include "richtextproperties.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

namespace RichPicture {

bool Insert(QTextCursor &cursor, const QByteArray &bytes, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Kind is read from the content, not a file name, and lower-cased, e.g. "png".
    const QString kind = QString::fromLatin1(reader.format()).toLower();
    const QImage image = reader.read();
    // Undecodable bytes end here, before any step is opened, so the document is untouched.
    if (image.isNull()) {
        if (error)
            *error = QStringLiteral("The picture could not be read: %1").arg(reader.errorString());
        return false;
    }
    const QString name = ResourceName(bytes, kind);
    // The same bytes always give the same name, so inserting one picture twice sets one resource
    // again with an equal image.
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);

    // The picture takes on the font around it, as one read from a file does.
    QTextImageFormat format;
    // The caret's character format comes first; the picture properties set below override it.
    format.merge(cursor.charFormat());
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    format.setProperty(RichText::PictureBytes, bytes);
    format.setProperty(RichText::PictureKind, kind);
    // Name and tag of the surrounding text are dropped, so the new picture starts with none.
    format.clearProperty(RichText::ItemName);
    format.clearProperty(RichText::ItemTag);
    // Opened before the selection is removed, so removal and insertion both come after it.
    TRichEditStep step(cursor);
    cursor.removeSelectedText();
    cursor.insertImage(format);
    if (error)
        error->clear();
    return true;
}

QString ResourceName(const QByteArray &bytes, const QString &kind)
{
    // "picture-", then the 32 hex digits of the MD5, then ".png" or the like; an empty kind gives
    // ".bin".
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    return QStringLiteral("picture-%1.%2").arg(hash, kind.isEmpty() ? QStringLiteral("bin") : kind);
}

QImage ImageOf(const QTextImageFormat &format, const QTextDocument &holder)
{
    const QByteArray bytes = format.property(RichText::PictureBytes).toByteArray();
    if (!bytes.isEmpty()) {
        // The format's width and height go along as the size to decode for.
        const QImage image = PictureImage(bytes, format.stringProperty(RichText::PictureKind),
                                          QSizeF(format.width(), format.height()));
        if (!image.isNull())
            return image;
    }
    // Used for a picture without bytes, or whose bytes fail: the holder's resource under the
    // picture's name, as an image, a pixmap or raw data.
    const QVariant resource = holder.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.metaType().id() == QMetaType::QImage)
        return resource.value<QImage>();
    if (resource.metaType().id() == QMetaType::QPixmap)
        return resource.value<QPixmap>().toImage();
    if (resource.metaType().id() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    // Nothing found: a null image, which Register skips.
    return {};
}

void Register(QTextDocument &doc, const QTextDocument &listing, const QTextDocument &holder)
{
    // Every fragment of every block, so each occurrence of a picture is looked at; a repeated
    // picture only adds its resource again.
    for (QTextBlock block = listing.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat picture = format.toImageFormat();
            const QImage image = ImageOf(picture, holder);
            if (!image.isNull())
                doc.addResource(QTextDocument::ImageResource, QUrl(picture.name()), image);
        }
    }
}

} // namespace RichPicture
