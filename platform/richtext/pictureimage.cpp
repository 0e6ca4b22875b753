/*
 * Decodes a picture's bytes into an image, drawing metafiles at the size they are shown at and any
 * other kind through Qt's image decoding.
 */
#include "pictureimage.h"

#include "metafilerender.h"

namespace {

constexpr double QtUnitsPerInch = 96.0;

}

QImage PictureImage(const QByteArray &bytes, const QString &kind, QSizeF shown)
{
    if (const std::optional<TMetafileKind> metafile = MetafileKindOf(kind)) {
        // The shown size in inches: 192 by 96 units is 2 by 1 inch.
        const QSize pixels = shown.isEmpty() ? QSize() : MetafilePixels(shown / QtUnitsPerInch);
        return RenderMetafile(bytes, *metafile, pixels);
    }
    return QImage::fromData(bytes);
}

QSizeF MetafileImageShownSize(const QImage &image)
{
    return QSizeF(image.size()) * (QtUnitsPerInch / MetafileDotsPerInch);
}
