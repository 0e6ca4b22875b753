#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

// The image a picture's bytes show. A metafile ("emf", "wmf") is drawn for
// the size it is shown at (`shown`, in the document's 1/96 inch; empty: its
// own size); bytes of any other kind are decoded as an image file. A null
// image when the bytes cannot be shown.
QImage PictureImage(const QByteArray &bytes, const QString &kind, QSizeF shown = {});

// The size, in the document's 1/96 inch, that an image drawn from a metafile
// stands for.
QSizeF MetafileImageShownSize(const QImage &image);
