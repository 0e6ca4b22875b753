/*
 * Collects a picture group's bytes as they are read, hex pairs or binary, and checks them against
 * an optional size limit. It prefers the original kind and bytes over the blip data when the
 * private group gave them. makeFormat decodes the kept bytes, works out the shown size, and
 * registers the image with the document under a name made from its bytes. It then builds an image
 * format on top of the surrounding character format.
 */
#include "rtfpicture.h"

#include "pictureimage.h"
#include "richtextproperties.h"
#include "rtftokenizer.h"
#include "rtfunits.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

// Characters that are not hex digits, such as line breaks, are skipped. A lone digit waits in
// m_nibble across calls, so "4" then "1" still make one byte 0x41.
bool TRtfPicture::appendHex(const QByteArray &text)
{
    for (char c : text) {
        const int value = RtfHexValue(c);
        if (value < 0)
            continue;
        if (m_nibble < 0) {
            m_nibble = value;
        } else {
            m_data.append(char(m_nibble * 16 + value));
            m_nibble = -1;
        }
    }
    // A limit of zero or less means there is no limit.
    return m_maxBytes <= 0 || m_data.size() <= m_maxBytes;
}

bool TRtfPicture::appendBinary(const QByteArray &data)
{
    m_data.append(data);
    return m_maxBytes <= 0 || m_data.size() <= m_maxBytes;
}

// "gif 4749" gives the kind "gif" and the bytes 0x47 0x49. A missing space, or one at the very
// start, is refused.
bool TRtfPicture::setOriginal(const QString &text)
{
    const QString trimmed = text.trimmed();
    const qsizetype space = trimmed.indexOf(u' ');
    if (space <= 0)
        return false;
    m_originalKind = trimmed.left(space).toLower();
    m_originalBytes = QByteArray::fromHex(trimmed.mid(space + 1).toLatin1());
    return m_maxBytes <= 0 || m_originalBytes.size() <= m_maxBytes;
}

QString TRtfPicture::keptKind() const
{
    if (!m_originalKind.isEmpty())
        return m_originalKind;
    switch (m_kind) {
    case Png: return QStringLiteral("png");
    case Jpeg: return QStringLiteral("jpeg");
    case Emf: return QStringLiteral("emf");
    case Wmf: return QStringLiteral("wmf");
    default: return {};
    }
}

QByteArray TRtfPicture::keptBytes() const
{
    return m_originalBytes.isEmpty() ? m_data : m_originalBytes;
}

std::optional<QTextImageFormat> TRtfPicture::makeFormat(QTextDocument *document, const QTextCharFormat &around) const
{
    const QString kind = keptKind();
    const QByteArray bytes = keptBytes();
    if (kind.isEmpty() || bytes.isEmpty())
        return std::nullopt;
    // The size the picture is shown at in layout units: the goal size, scaled.
    const qreal scaleX = (m_scaleX > 0 ? m_scaleX : 100) / 100.0;
    const qreal scaleY = (m_scaleY > 0 ? m_scaleY : 100) / 100.0;
    const QSizeF goal(RtfUnits::QtUnitsFromTwips(m_goalWidth) * scaleX,
                      RtfUnits::QtUnitsFromTwips(m_goalHeight) * scaleY);

    QImage image = PictureImage(bytes, kind, goal);
    // This falls back to the blip only when it is PNG or JPEG, which QImage can read.
    if (image.isNull() && !m_originalBytes.isEmpty() && (m_kind == Png || m_kind == Jpeg))
        image = QImage::fromData(m_data); // the stand-in the writer made for other readers
    if (image.isNull())
        return std::nullopt;

    // Without a goal size: the picture's pixels, or the size a metafile gives itself.
    const QSizeF own = kind == u"emf" || kind == u"wmf" ? MetafileImageShownSize(image) : QSizeF(image.size());
    // A side without a goal size takes the image's own length times its scale.
    const qreal width = m_goalWidth > 0 ? goal.width() : own.width() * scaleX;
    const qreal height = m_goalHeight > 0 ? goal.height() : own.height() * scaleY;

    // Identical bytes give the same resource name, so they share one image.
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    const QString name = QStringLiteral("rtf-picture-%1.%2").arg(hash, kind);
    document->addResource(QTextDocument::ImageResource, QUrl(name), image);

    QTextImageFormat format;
    format.merge(around);
    format.setObjectType(QTextFormat::ImageObject);
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    format.setVerticalAlignment(m_middle ? QTextCharFormat::AlignMiddle : QTextCharFormat::AlignBaseline);
    format.setProperty(RichText::PictureBytes, bytes);
    format.setProperty(RichText::PictureKind, kind);
    // Clearing these stops a name or tag of the surrounding text run from passing to the picture.
    format.clearProperty(RichText::ItemName);
    format.clearProperty(RichText::ItemTag);
    if (!m_name.isEmpty())
        format.setProperty(RichText::ItemName, m_name);
    if (!m_tag.isEmpty())
        format.setProperty(RichText::ItemTag, m_tag);
    format.clearProperty(QTextFormat::IsAnchor); // set again by the caller inside a link
    return format;
}
