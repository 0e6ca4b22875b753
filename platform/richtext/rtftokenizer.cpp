/*
 * Splits an RTF byte stream into tokens, reading the device in chunks of ChunkSize. next() skips
 * line breaks between tokens and returns braces, control words, control symbols, \'hh bytes and
 * runs of plain text, each up to MaxTextChunk bytes. After a \binN word it returns the N raw bytes
 * in the same token. position() adds the device offset of the buffer to the read index, so each
 * fill or refill moves m_offset by the bytes it drops.
 */
#include "rtftokenizer.h"

#include <QIODevice>

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

bool IsLetter(int c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

} // namespace

TRtfTokenizer::TRtfTokenizer(QIODevice *device)
    : m_device(device)
{
}

bool TRtfTokenizer::fill()
{
    if (m_atEnd || !m_device)
        return false;
    // The consumed bytes leave the buffer, so they move into the offset to keep position()
    // absolute.
    m_offset += m_pos;
    m_buffer = m_device->read(ChunkSize);
    m_pos = 0;
    // One empty read marks the end for good, so later peeks return -1 without asking the device
    // again.
    if (m_buffer.isEmpty()) {
        m_atEnd = true;
        return false;
    }
    return true;
}

int TRtfTokenizer::peek()
{
    if (m_pos >= m_buffer.size() && !fill())
        return -1;
    // The byte is cast to unsigned so bytes from 0x80 up stay non-negative and -1 alone means end
    // of input.
    return static_cast<unsigned char>(m_buffer.at(m_pos));
}

int TRtfTokenizer::peekSecond()
{
    // Looking one byte ahead may cross the end of the chunk. The unread tail is therefore kept
    // instead of being replaced as fill() would.
    if (m_pos + 1 >= m_buffer.size() && !m_atEnd && m_device) {
        // Keep the unread tail and append the next chunk behind it.
        const QByteArray more = m_device->read(ChunkSize);
        if (more.isEmpty())
            m_atEnd = true;
        m_offset += m_pos;
        m_buffer = m_buffer.mid(m_pos) + more;
        m_pos = 0;
    }
    if (m_pos + 1 >= m_buffer.size())
        return -1;
    return static_cast<unsigned char>(m_buffer.at(m_pos + 1));
}

int TRtfTokenizer::get()
{
    const int c = peek();
    if (c >= 0)
        ++m_pos;
    return c;
}

TRtfToken TRtfTokenizer::next()
{
    TRtfToken token;
    for (;;) {
        token.position = position();
        const int c = peek();
        if (c < 0) {
            token.type = TRtfTokenType::End;
            return token;
        }
        // Raw line breaks carry no meaning between tokens in RTF.
        if (c == '\r' || c == '\n') {
            get();
            continue;
        }
        if (c == '{' || c == '}') {
            get();
            token.type = c == '{' ? TRtfTokenType::GroupStart : TRtfTokenType::GroupEnd;
            return token;
        }
        if (c == '\\') {
            get();
            readControl(token);
            return token;
        }
        // Plain text up to the next special byte, in chunks of bounded size.
        token.type = TRtfTokenType::Text;
        // Line breaks inside a run are consumed but dropped. A run of only line breaks gives no
        // token, and the loop goes on.
        while (token.data.size() < MaxTextChunk) {
            const int t = peek();
            if (t < 0 || t == '\\' || t == '{' || t == '}')
                break;
            get();
            if (t != '\r' && t != '\n')
                token.data.append(char(t));
        }
        if (token.data.isEmpty())
            continue;
        return token;
    }
}

void TRtfTokenizer::readControl(TRtfToken &token)
{
    const int c = peek();
    if (c < 0) {
        token.type = TRtfTokenType::End;
        return;
    }
    if (!IsLetter(c)) {
        get();
        if (c == '\'') {
            // \'hh: two hex digits; a broken escape yields what it has.
            int value = 0;
            int digits = 0;
            // At most two hex digits are taken. Example: \'4g gives the byte 4 and leaves g as
            // text; \'zz gives the symbol ' and leaves zz.
            while (digits < 2 && RtfHexValue(peek()) >= 0) {
                value = value * 16 + RtfHexValue(get());
                ++digits;
            }
            if (digits == 0) {
                token.type = TRtfTokenType::ControlSymbol;
                token.symbol = '\'';
                return;
            }
            token.type = TRtfTokenType::HexByte;
            token.byte = static_cast<unsigned char>(value);
            return;
        }
        token.type = TRtfTokenType::ControlSymbol;
        // A backslash before a line break is reported as '\n', whichever break byte follows.
        token.symbol = (c == '\r' || c == '\n') ? '\n' : char(c);
        return;
    }

    token.type = TRtfTokenType::ControlWord;
    while (IsLetter(peek())) {
        const int letter = get();
        // Letters beyond MaxWordLength are consumed but dropped, so an overlong word ends up cut
        // to its first 32 letters.
        if (token.word.size() < MaxWordLength)
            token.word.append(char(letter));
    }

    // Optional signed parameter; more digits than an int holds are consumed and clamped.
    // A '-' not followed by a digit is not part of the word.
    bool negative = false;
    // Example: \li-x gives the word li with no parameter and leaves -x as text.
    if (peek() == '-' && IsDigit(peekSecond())) {
        get();
        negative = true;
    }
    if (IsDigit(peek())) {
        token.hasParameter = true;
        qint64 value = 0;
        while (IsDigit(peek())) {
            const int digit = get() - '0';
            // Digits stop counting once the value passes the int maximum but are still consumed,
            // and the clamp below gives the limit. Example: 99999999999 becomes 2147483647.
            if (value <= std::numeric_limits<int>::max())
                value = value * 10 + digit;
        }
        if (negative)
            value = -value;
        value = std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        token.parameter = int(value);
    }
    // One space after a control word is its delimiter and is swallowed; a second space would be
    // text.
    if (peek() == ' ')
        get();

    // \bin0 or a negative \bin reads no raw bytes.
    if (token.word == "bin" && token.hasParameter && token.parameter > 0)
        readBinary(token, token.parameter);
}

void TRtfTokenizer::readBinary(TRtfToken &token, qint64 size)
{
    // An oversized \bin gives an Error token, and its bytes are left unread.
    if (size > m_maxBinarySize) {
        token.type = TRtfTokenType::Error;
        token.word = "binary data larger than allowed";
        return;
    }
    token.type = TRtfTokenType::Binary;
    token.data.reserve(qMin<qint64>(size, ChunkSize));
    // Bytes are copied straight from the buffer a slice at a time, refilling it until size bytes
    // are in or the input ends.
    while (token.data.size() < size) {
        if (m_pos >= m_buffer.size() && !fill())
            break;
        const qint64 take = qMin<qint64>(size - token.data.size(), m_buffer.size() - m_pos);
        token.data.append(m_buffer.constData() + m_pos, take);
        m_pos += take;
    }
    if (token.data.size() < size) {
        token.type = TRtfTokenType::Error;
        token.word = "binary data cut short";
    }
}
