#pragma once

#include <QByteArray>

class QIODevice;

// The value of a hexadecimal digit, -1 for any other character.
inline int RtfHexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One lexical unit of an RTF stream.
enum class TRtfTokenType {
    GroupStart,    // {
    GroupEnd,      // }
    ControlWord,   // \word or \word-123
    ControlSymbol, // \ followed by one non-letter (\~ \* \{ ...); a line break after \ gives '\n'
    Text,          // plain bytes, without line breaks
    HexByte,       // \'hh
    Binary,        // the bytes after \binN
    Error,         // the stream cannot be read on; text says why
    End,           // end of input
};

struct TRtfToken {
    TRtfTokenType type = TRtfTokenType::End;
    QByteArray word;        // ControlWord: the name; Error: the reason
    bool hasParameter = false;
    int parameter = 0;      // clamped to the range of int
    char symbol = 0;        // ControlSymbol
    unsigned char byte = 0; // HexByte
    QByteArray data;        // Text and Binary
    qint64 position = 0;    // offset of the token's first byte
};

// Cuts an RTF byte stream into tokens; knows nothing of what they mean, only
// that \bin is followed by raw bytes. Every token but End consumes input, so a
// loop over next() always finishes.
class TRtfTokenizer
{
public:
    explicit TRtfTokenizer(QIODevice *device);

    // \bin data longer than this gives an Error token instead of the bytes.
    void setMaxBinarySize(qint64 bytes) { m_maxBinarySize = bytes; }

    TRtfToken next();
    qint64 position() const { return m_offset + m_pos; }

    static constexpr int MaxWordLength = 32;
    static constexpr int MaxTextChunk = 4096;

private:
    int peek();
    int peekSecond();
    int get();
    bool fill();
    void readControl(TRtfToken &token);
    void readBinary(TRtfToken &token, qint64 size);

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_offset = 0; // device offset of m_buffer[0]
    bool m_atEnd = false;
    qint64 m_maxBinarySize = 64 * 1024 * 1024;
};
