/*
 * Walks the record chain of an enhanced or Windows metafile and checks that every record and every
 * embedded bitmap lies inside the bytes. Each bitmap's header is read for a plausible size, and
 * uncompressed pixel data must fit. Problem chooses the walker by kind;
 * EmfWithoutCompressedBitmaps walks the same chain and rewrites records in a copy; NaturalInches
 * reads only the headers. The little-endian readers do no bounds checks of their own, so every
 * caller checks the length before reading.
 */
#include "metafilecheck.h"

#include <QtEndian>

#include <cstdlib>

namespace MetafileCheck {

namespace {

// The first four bytes of a Windows metafile that starts with the 22-byte placeable header.
constexpr quint32 PlaceableKey = 0x9AC6CDD7;
// Read at byte 40 of the first record of an enhanced metafile.
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
// Record type of the enhanced metafile header and of the end record.
constexpr quint32 EmrHeader = 1;
constexpr quint32 EmrEof = 14;

// Reads 4 bytes at `at`; the caller must make sure that at + 4 does not pass the end.
quint32 U32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

qint32 I32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<qint32>(bytes.constData() + at);
}

quint16 U16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

qint16 I16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<qint16>(bytes.constData() + at);
}

// A device-independent bitmap of `length` bytes at `at` (header, colours
// and pixels together, or the header alone when `bitsLength` is given).
QString DibProblem(const QByteArray &bytes, qsizetype at, qsizetype length, qint64 bitsLength = -1)
{
    // Both header forms need at least 12 bytes for the fields read below.
    if (length < 12)
        return QStringLiteral("a bitmap header is cut off");
    const quint32 headerSize = U32(bytes, at);
    qint64 width = 0, height = 0, bitCount = 0, compression = 0;
    // A 12-byte header has 16-bit width and height; a header of 40 bytes or more has 32-bit ones
    // and a compression field at byte 16. A header size larger than `length` is refused, so every
    // field read lies inside the block.
    if (headerSize == 12) {
        width = U16(bytes, at + 4);
        height = I16(bytes, at + 6);
        bitCount = U16(bytes, at + 10);
    } else if (headerSize >= 40 && headerSize <= quint32(length)) {
        width = I32(bytes, at + 4);
        height = I32(bytes, at + 8);
        bitCount = U16(bytes, at + 14);
        compression = U32(bytes, at + 16);
    } else {
        return QStringLiteral("a bitmap header is damaged");
    }
    // Height is negative for top-down bitmaps, and both are made positive for the size test. With
    // each side at most 100000, the product is at most 10^10, which fits in qint64.
    width = std::abs(width);
    height = std::abs(height);
    if (width > 100'000 || height > 100'000 || width * height > MaxBitmapPixels)
        return QStringLiteral("a bitmap is larger than allowed");
    // Only uncompressed bitmaps have a pixel size that follows from width and bit count;
    // compressed ones are checked for dimensions alone.
    const bool packed = compression == 0 || compression == 3; // BI_RGB, BI_BITFIELDS
    if (packed && bitCount > 0) {
        // Each row is padded to a multiple of 4 bytes. For example, width 3 at 24 bits gives (72 +
        // 31) / 32 * 4 = 12 bytes, so a height of 2 needs 24 bytes.
        const qint64 stride = (width * bitCount + 31) / 32 * 4;
        // Enhanced metafiles give the pixels' length apart; Windows metafile bitmaps hold their
        // pixels after the header in the same block.
        const qint64 available = bitsLength >= 0 ? bitsLength : length - headerSize;
        if (stride * height > available)
            return QStringLiteral("a bitmap's pixels are cut off");
    }
    return {};
}

// Bitmap records of enhanced metafiles and where their offBmiSrc field is.
qsizetype EmfBitmapField(quint32 type)
{
    // Each offset is from the start of the record. The four 32-bit fields found there are, in
    // order, the bitmap header offset, its length, the pixels' offset and their length. 0 means
    // the record carries no bitmap.
    switch (type) {
    case 76: case 77: case 78: case 114: case 116: return 84; // BITBLT, STRETCHBLT, MASKBLT, ALPHABLEND, TRANSPARENTBLT
    case 79: return 96;                                        // PLGBLT
    case 80: case 81: return 48;                               // SETDIBITSTODEVICE, STRETCHDIBITS
    default: return 0;
    }
}

QString EmfProblem(const QByteArray &bytes)
{
    // 88 bytes is the shortest header read here. The first record must be the header, and byte 40
    // must hold the signature.
    if (bytes.size() < 88 || U32(bytes, 0) != EmrHeader || U32(bytes, 40) != EmfSignature)
        return QStringLiteral("not an enhanced metafile");
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const quint32 type = U32(bytes, at);
        const quint32 size = U32(bytes, at + 4);
        // A record size below 8 could not hold its type and size and would stall the walk. Sizes
        // must also be multiples of 4 and fit in what remains; the size test is done in 64 bits,
        // so a huge size cannot wrap.
        if (size < 8 || size % 4 != 0 || size > quint64(bytes.size() - at))
            return QStringLiteral("a record runs past the end");
        // Success at the end record; any bytes after it are not looked at.
        if (type == EmrEof)
            return {};
        // The record must be long enough to hold all four 16-byte bitmap fields before they are
        // read.
        if (const qsizetype field = EmfBitmapField(type); field > 0 && size >= quint32(field + 16)) {
            const quint32 offBmi = U32(bytes, at + field);
            const quint32 cbBmi = U32(bytes, at + field + 4);
            const quint32 offBits = U32(bytes, at + field + 8);
            const quint32 cbBits = U32(bytes, at + field + 12);
            // A zero header length means the record draws without a source bitmap.
            if (cbBmi > 0) {
                // The sums are taken in 64 bits so that two large 32-bit values cannot wrap to a
                // small one.
                if (quint64(offBmi) + cbBmi > size || quint64(offBits) + cbBits > size)
                    return QStringLiteral("a bitmap runs past its record");
                // The pixels' own length is passed, so the pixel test uses it rather than what
                // follows the header.
                if (const QString problem = DibProblem(bytes, at + offBmi, cbBmi, cbBits); !problem.isEmpty())
                    return problem;
            }
        }
        // The size is at least 8, so the walk always moves forward.
        at += size;
    }
    // The bytes ran out before an end record appeared.
    return QStringLiteral("the end record is missing");
}

// Where the bitmap starts in a Windows metafile record (after its size and
// function), for the records that carry one.
qsizetype WmfBitmapField(quint16 function, quint32 words)
{
    // The offset is into the parameters, after the 6 bytes of record size and function. For the
    // two blit records, only one whose word count exceeds the given number carries a bitmap; a
    // shorter one has none.
    switch (function) {
    case 0x0F43: return 22;                        // STRETCHDIB
    case 0x0D33: return 18;                        // SETDIBTODEV
    case 0x0142: return 4;                         // DIBCREATEPATTERNBRUSH
    case 0x0B41: return words > 14 ? 20 : 0;       // DIBSTRETCHBLT, with a bitmap
    case 0x0940: return words > 12 ? 16 : 0;       // DIBBITBLT, with a bitmap
    default: return 0;
    }
}

QString WmfProblem(const QByteArray &bytes)
{
    qsizetype at = 0;
    // The placeable header is optional; when the key is there, the standard header follows its 22
    // bytes.
    if (bytes.size() >= 22 && U32(bytes, 0) == PlaceableKey)
        at = 22;
    // The standard header is 18 bytes: its type must be 1 or 2 and its own size 9 words.
    if (bytes.size() < at + 18)
        return QStringLiteral("not a Windows metafile");
    const quint16 type = U16(bytes, at);
    const quint16 headerWords = U16(bytes, at + 2);
    if ((type != 1 && type != 2) || headerWords != 9)
        return QStringLiteral("not a Windows metafile");
    at += 18;
    while (at + 6 <= bytes.size()) {
        // Record sizes count 16-bit words and include the 6 bytes of size and function, so fewer
        // than 3 words is impossible.
        const quint32 words = U32(bytes, at);
        const quint16 function = U16(bytes, at + 4);
        // The word count is compared with half of the remaining bytes, so multiplying it by 2
        // cannot overflow or pass the end.
        if (words < 3 || words > quint64(bytes.size() - at) / 2)
            return QStringLiteral("a record runs past the end");
        // Function 0 is the end record.
        if (function == 0)
            return {};
        if (const qsizetype field = WmfBitmapField(function, words); field > 0) {
            // The bitmap runs from its offset to the record's end. For example, a STRETCHDIB
            // record of 40 words leaves 80 - 6 - 22 = 52 bytes for it.
            const qsizetype length = qsizetype(words) * 2 - 6 - field;
            if (length <= 0)
                return QStringLiteral("a bitmap record is cut off");
            if (const QString problem = DibProblem(bytes, at + 6 + field, length); !problem.isEmpty())
                return problem;
        }
        // At least 6 bytes forward, since words is at least 3.
        at += qsizetype(words) * 2;
    }
    return QStringLiteral("the end record is missing");
}

} // namespace

QString Problem(const QByteArray &bytes, TMetafileKind kind)
{
    // Any kind other than Emf is treated as a Windows metafile.
    return kind == TMetafileKind::Emf ? EmfProblem(bytes) : WmfProblem(bytes);
}

// Works on its own copy of the bytes. Each record keeps its size, so the chain is walked the same
// way afterwards; only the type and the comment's length change. A damaged record, or the end
// record, stops the walk and leaves the rest as it was.
QByteArray EmfWithoutCompressedBitmaps(QByteArray bytes)
{
    // EMR_COMMENT, whose data length sits at byte 8 of the record.
    constexpr quint32 EmrComment = 70;
    constexpr quint32 BiRle8 = 1, BiRle4 = 2;
    qsizetype at = 0;
    while (at + 8 <= bytes.size()) {
        const quint32 type = U32(bytes, at);
        const quint32 size = U32(bytes, at + 4);
        if (size < 8 || size > quint64(bytes.size() - at) || type == EmrEof)
            break;
        const qsizetype field = EmfBitmapField(type);
        if (field > 0 && size >= quint32(field + 16)) {
            const quint32 offBmi = U32(bytes, at + field);
            const quint32 cbBmi = U32(bytes, at + field + 4);
            // Only headers of 40 bytes or more are looked at, since the compression field is at
            // byte 16; the bounds test keeps that read inside the record.
            if (cbBmi >= 40 && quint64(offBmi) + cbBmi <= size && U32(bytes, at + offBmi) >= 40) {
                const quint32 compression = U32(bytes, at + offBmi + 16);
                if (compression == BiRle8 || compression == BiRle4) {
                    qToLittleEndian<quint32>(EmrComment, bytes.data() + at);
                    // The type, size and length fields take the first 12 bytes, so the comment's
                    // data is the rest. For example, a 200-byte record becomes a comment of 188
                    // bytes.
                    qToLittleEndian<quint32>(size - 12, bytes.data() + at + 8); // the comment's data size
                }
            }
        }
        at += size;
    }
    return bytes;
}

// For enhanced metafiles, rclFrame sits at bytes 24 to 39 as left, top, right, bottom, in
// hundredths of a millimetre; 2540 of them make an inch. For example, a frame 21000 wide is about
// 8.27 inches.
QSizeF NaturalInches(const QByteArray &bytes, TMetafileKind kind)
{
    if (kind == TMetafileKind::Emf) {
        if (bytes.size() < 88 || U32(bytes, 40) != EmfSignature)
            return {};
        // rclFrame, in hundredths of a millimetre.
        const qint64 width = qint64(I32(bytes, 32)) - I32(bytes, 24);
        const qint64 height = qint64(I32(bytes, 36)) - I32(bytes, 28);
        return width > 0 && height > 0 ? QSizeF(width / 2540.0, height / 2540.0) : QSizeF();
    }
    // A Windows metafile has a size only in its placeable header.
    if (bytes.size() < 22 || U32(bytes, 0) != PlaceableKey)
        return {};
    // The placeable header's box is at bytes 6 to 13, and its units per inch at byte 14. For
    // example, a box 2880 by 1440 at 1440 units per inch gives 2 by 1 inches.
    const int width = I16(bytes, 10) - I16(bytes, 6);
    const int height = I16(bytes, 12) - I16(bytes, 8);
    const int unitsPerInch = U16(bytes, 14);
    // Zero units per inch would divide by zero.
    if (unitsPerInch == 0)
        return {};
    // An empty or inverted box yields an empty size.
    return width > 0 && height > 0 ? QSizeF(double(width) / unitsPerInch, double(height) / unitsPerInch) : QSizeF();
}

} // namespace MetafileCheck
