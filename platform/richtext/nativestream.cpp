/*
 * Encodes and decodes the native format's little-endian values. TNativeOutput appends to one
 * growing array and backpatches u32 lengths through BeginLength and EndLength. TNativeInput reads
 * forward inside [begin, end) of a shared view, checks each read first and throws through Fail
 * with the read position as offset, so callers need no return checks.
 */
#include "nativestream.h"

#include <QtEndian>

#include <cstring>

void TNativeOutput::U16(quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    m_bytes.append(bytes, 2);
}

void TNativeOutput::U32(quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    m_bytes.append(bytes, 4);
}

void TNativeOutput::F64(double value)
{
    quint64 bits;
    // Copying the bit pattern through memcpy writes the double's exact IEEE bits, which F64 on the
    // input side turns back into the same value.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    m_bytes.append(bytes, 8);
}

void TNativeOutput::Bytes(QByteArrayView bytes)
{
    U32(quint32(bytes.size()));
    m_bytes.append(bytes);
}

qsizetype TNativeOutput::BeginLength()
{
    const qsizetype mark = m_bytes.size();
    U32(0);
    return mark;
}

void TNativeOutput::EndLength(qsizetype mark)
{
    // The length counts only the bytes after the four-byte placeholder: a mark of 10 with the
    // array now 30 long stores 30 - 10 - 4 = 16.
    const quint32 length = quint32(m_bytes.size() - mark - 4);
    qToLittleEndian(length, m_bytes.data() + mark);
}

TNativeInput::TNativeInput(QByteArrayView data, qsizetype begin, qsizetype end)
    : m_data(data), m_pos(begin), m_end(end)
{
}

void TNativeInput::Need(qsizetype count) const
{
    // Comparing against m_end - m_pos rather than adding count to m_pos keeps a huge count from
    // overflowing; a negative count also fails.
    if (count < 0 || count > m_end - m_pos)
        Fail(QStringLiteral("the data ends early"));
}

quint8 TNativeInput::U8()
{
    Need(1);
    return quint8(m_data[m_pos++]);
}

quint16 TNativeInput::U16()
{
    Need(2);
    const quint16 value = qFromLittleEndian<quint16>(m_data.data() + m_pos);
    m_pos += 2;
    return value;
}

quint32 TNativeInput::U32()
{
    Need(4);
    const quint32 value = qFromLittleEndian<quint32>(m_data.data() + m_pos);
    m_pos += 4;
    return value;
}

double TNativeInput::F64()
{
    Need(8);
    const quint64 bits = qFromLittleEndian<quint64>(m_data.data() + m_pos);
    m_pos += 8;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArrayView TNativeInput::Raw(qsizetype count)
{
    Need(count);
    const QByteArrayView bytes = m_data.sliced(m_pos, count);
    m_pos += count;
    return bytes;
}

QByteArrayView TNativeInput::Bytes()
{
    const qsizetype start = m_pos;
    const quint32 count = U32();
    if (count > quint64(Remaining())) {
        // Rewinding to the length field makes the error's offset point at the bad length rather
        // than past it.
        m_pos = start;
        Fail(QStringLiteral("a length of %1 bytes runs past the end of its section").arg(count));
    }
    return Raw(qsizetype(count));
}

QString TNativeInput::Text()
{
    return QString::fromUtf8(Bytes());
}

quint32 TNativeInput::Count(qsizetype minimumSize, const char *what)
{
    const qsizetype start = m_pos;
    const quint32 count = U32();
    // Multiplying in 64 bits keeps, for example, 0xFFFFFFFF items of 8 bytes from wrapping; 3
    // items of at least 4 bytes need 12 bytes left.
    if (quint64(count) * quint64(minimumSize) > quint64(Remaining())) {
        m_pos = start;
        Fail(QStringLiteral("%1 %2 cannot fit in what remains of the section").arg(count).arg(QLatin1String(what)));
    }
    return count;
}

TNativeInput TNativeInput::Slice(qsizetype length, const char *what)
{
    if (length < 0 || length > Remaining())
        Fail(QStringLiteral("the %1 runs past the end of the data").arg(QLatin1String(what)));
    // The slice shares the whole data view, so its offsets and errors still count from the start
    // of the file.
    TNativeInput slice(m_data, m_pos, m_pos + length);
    m_pos += length;
    return slice;
}
