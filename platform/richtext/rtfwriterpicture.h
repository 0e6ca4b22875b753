#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

class QTextImageFormat;
class QTextDocument;

// A picture as an RTF {\pict ...} group. PNG and JPEG pictures and metafiles
// go in as their own bytes (\pngblip, \jpegblip, \emfblip, \wmetafile8),
// which other readers know; a picture of another kind goes in as
// a PNG for other readers, with its original bytes in our private group so
// that our reader gets them back unchanged.
namespace RtfWriterPicture {

struct TPicture
{
    QByteArray Bytes;   // the original file bytes; empty: Image is all there is
    QString Kind;       // "png", "jpeg", "emf", "wmf", "gif", ...; empty: found from the bytes
    QSizeF Size;        // as shown, in Qt's lengths; empty: the image's own size
    bool Middle = false;
    QString Name;
    QString Tag;
};

// `image` is what the picture shows, needed only when its bytes are not a
// PNG or JPEG (or there are none).
QByteArray Group(const TPicture &picture, const QImage &image = QImage());

// The picture of an image run: its bytes kept as a property, or else the
// image the document holds under its name.
QByteArray Group(const QTextImageFormat &format, const QTextDocument &doc);

} // namespace RtfWriterPicture
