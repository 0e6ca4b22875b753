#pragma once

#include "metafilecheck.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <optional>

// Draws Windows metafiles (WMF, through libwmf) and enhanced metafiles (EMF,
// through libemf2svg and Qt SVG) into images, which is how a document shows
// a picture kept as a metafile.

// The metafile kind a picture kind ("emf", "wmf") names, if it names one.
std::optional<TMetafileKind> MetafileKindOf(const QString &pictureKind);

// The resolution a metafile is drawn at, and the largest side and area of
// the image it is drawn into, so that a picture asking for a huge size
// cannot allocate without bound.
constexpr double MetafileDotsPerInch = 150.0;
constexpr int MaxMetafileSide = 4000;
constexpr qint64 MaxMetafilePixels = 8'000'000;

// The pixels for a picture shown `inches` large, capped, in proportion.
QSize MetafilePixels(QSizeF inches);

// The metafile as an image of `goalPixels` (empty: its own size at the
// resolution above). A null image, and `error` set, when the bytes are
// damaged or the library cannot draw them.
QImage RenderMetafile(const QByteArray &bytes, TMetafileKind kind, QSize goalPixels, QString *error = nullptr);
