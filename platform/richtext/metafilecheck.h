#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

enum class TMetafileKind { Emf, Wmf };

// Checks a metafile's structure before a library plays it: every record lies
// inside the bytes, the records end with the end record, and each bitmap in
// a record fits in its record and is of a size that can be held. The
// libraries that draw metafiles trust these; a damaged or crafted file must
// not make them read past the bytes or allocate without bound.
namespace MetafileCheck {

// Bitmaps inside a metafile larger than this many pixels are refused.
constexpr qint64 MaxBitmapPixels = 40'000'000;

// Empty when the metafile can be played, else why not.
QString Problem(const QByteArray &bytes, TMetafileKind kind);

// The size the metafile gives itself, in inches; empty when its header has none
// (a Windows metafile without the placeable header).
QSizeF NaturalInches(const QByteArray &bytes, TMetafileKind kind);

// A checked enhanced metafile with each run-length compressed bitmap turned
// into a comment: libemf2svg cannot decode those and gives up on the whole
// picture, while such a bitmap is mostly the mask of one drawn after it.
QByteArray EmfWithoutCompressedBitmaps(QByteArray bytes);

} // namespace MetafileCheck
