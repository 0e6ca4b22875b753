#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <stdexcept>

// The number and text encodings of the native document format: little-endian
// integers, IEEE doubles, texts as a byte count and UTF-8. The output builds
// bytes in memory; the input reads a bounded slice and throws
// ENativeFormatError at the first value that does not fit.

class ENativeFormatError : public std::runtime_error
{
public:
    ENativeFormatError(const QString &text, qsizetype offset)
        : std::runtime_error(text.toStdString()), Text(text), Offset(offset) {}
    QString Text;
    qsizetype Offset;   // byte offset in the file where the fault was found; -1: the file as a whole
};

class TNativeOutput
{
public:
    void U8(quint8 value) { m_bytes.append(char(value)); }
    void U16(quint16 value);
    void U32(quint32 value);
    void I32(qint32 value) { U32(quint32(value)); }
    void F64(double value);
    void Raw(QByteArrayView bytes) { m_bytes.append(bytes); }
    // A byte count followed by the bytes.
    void Bytes(QByteArrayView bytes);
    void Text(const QString &text) { Bytes(text.toUtf8()); }

    // A u32 length that is filled in later, once what it measures is written.
    qsizetype BeginLength();
    void EndLength(qsizetype mark);

    const QByteArray &Data() const { return m_bytes; }
    QByteArray Take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

class TNativeInput
{
public:
    // Reads data[begin, end); offsets in errors count from the start of data.
    TNativeInput(QByteArrayView data, qsizetype begin, qsizetype end);
    explicit TNativeInput(QByteArrayView data) : TNativeInput(data, 0, data.size()) {}

    quint8 U8();
    quint16 U16();
    quint32 U32();
    qint32 I32() { return qint32(U32()); }
    double F64();
    QByteArrayView Raw(qsizetype count);
    QByteArrayView Bytes();
    QString Text();
    // A count of items that each take at least minimumSize bytes: refuses
    // counts the rest of the slice cannot hold, so that no huge count makes
    // the reader reserve memory.
    quint32 Count(qsizetype minimumSize, const char *what);

    // The next length bytes as an input of their own; this one moves past them.
    TNativeInput Slice(qsizetype length, const char *what);

    bool AtEnd() const { return m_pos >= m_end; }
    qsizetype Remaining() const { return m_end - m_pos; }
    qsizetype Offset() const { return m_pos; }

    [[noreturn]] void Fail(const QString &text) const { throw ENativeFormatError(text, m_pos); }

private:
    void Need(qsizetype count) const;

    QByteArrayView m_data;
    qsizetype m_pos;
    qsizetype m_end;
};
