/*
 * Tests the RTF tokenizer by feeding it byte strings through a read-only QBuffer and comparing
 * what it emits. Tokens turns each token into a short text form, so a whole stream compares as one
 * string list. It stops at End, at the first Error, or after 100000 tokens. The cases cover word
 * delimiters, parameters, symbols, hex escapes, binary data and its size limit, words split across
 * a read boundary, the size cap on text tokens and the byte offset each token reports.
 */
#include "rtftokenizer.h"

#include <QBuffer>
#include <QTest>

#include <limits>

// The tokens of a stream written out one per word, to compare as text:
// "{", "}", "\word" / "\word=N", "\'hh", "\sym", "text", "bin:N", "error".
static QStringList Tokens(const QByteArray &rtf, qint64 maxBinary = 1024)
{
    // QBuffer::setData is meant for a closed buffer, so the data is set before open; the tokenizer
    // then reads from the start.
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    TRtfTokenizer tokenizer(&buffer);
    // The default limit of 1024 bytes lets every \bin in tokens_data through; binaryLimits passes
    // 1000 to reach the error.
    tokenizer.setMaxBinarySize(maxBinary);
    QStringList tokens;
    // The guard ends a tokenizer that never reports End. The list then closes with "no end", which
    // no expected list contains, so the comparison fails instead of hanging.
    for (int guard = 0; guard < 100000; ++guard) {
        const TRtfToken token = tokenizer.next();
        switch (token.type) {
        case TRtfTokenType::End: return tokens;
        case TRtfTokenType::GroupStart: tokens << QStringLiteral("{"); break;
        case TRtfTokenType::GroupEnd: tokens << QStringLiteral("}"); break;
        case TRtfTokenType::ControlWord:
            tokens << QLatin1Char('\\') + QString::fromLatin1(token.word)
                    + (token.hasParameter ? QStringLiteral("=%1").arg(token.parameter) : QString());
            break;
        case TRtfTokenType::ControlSymbol:
            // An escaped line feed is written as LF so the token stays readable in a failure
            // message.
            tokens << QStringLiteral("\\sym%1").arg(token.symbol == '\n' ? QStringLiteral("LF")
                                                                         : QString(QLatin1Char(token.symbol)));
            break;
        case TRtfTokenType::Text: tokens << QString::fromLatin1(token.data); break;
        // Hex bytes print as two lowercase digits. So "\'C0" and "\'c0" compare equal, and a
        // single digit comes out padded, as "\'07".
        case TRtfTokenType::HexByte: tokens << QStringLiteral("\\'%1").arg(token.byte, 2, 16, QLatin1Char('0')); break;
        case TRtfTokenType::Binary: tokens << QStringLiteral("bin:%1").arg(QString::fromLatin1(token.data)); break;
        // Error ends the list at once, so nothing after the failing spot is compared.
        case TRtfTokenType::Error: tokens << QStringLiteral("error"); return tokens;
        }
    }
    tokens << QStringLiteral("no end");
    return tokens;
}

class TestRtfTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data();
    void tokens();
    void binaryLimits();
    void parameterAcrossReadChunks();
    void largeTextComesInBoundedChunks();
    void positions();
};

void TestRtfTokenizer::tokens_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("groups and words") << QByteArray("{\\rtf1\\ansi Hello}")
                                      << QStringList{"{", "\\rtf=1", "\\ansi", "Hello", "}"};
    // Only the first space after a word is its delimiter. Of the two spaces after \b0, the second
    // stays as text.
    QTest::newRow("space ends a word and is eaten")
        << QByteArray("\\b bold\\b0  two") << QStringList{"\\b", "bold", "\\b=0", " two"};
    QTest::newRow("negative parameter") << QByteArray("\\fi-360\\li720x")
                                        << QStringList{"\\fi=-360", "\\li=720", "x"};
    QTest::newRow("hyphen without digits is text")
        << QByteArray("\\word-x") << QStringList{"\\word", "-x"};
    // CR and LF in plain text are dropped, and the pieces around them come out as one text token.
    QTest::newRow("line breaks are not text")
        << QByteArray("ab\r\ncd\nef\r\n") << QStringList{"abcdef"};
    QTest::newRow("escaped line break is a symbol")
        << QByteArray("a\\\nb") << QStringList{"a", "\\symLF", "b"};
    QTest::newRow("symbols") << QByteArray("\\~\\-\\_\\*\\{\\}\\\\")
                             << QStringList{"\\sym~", "\\sym-", "\\sym_", "\\sym*", "\\sym{", "\\sym}", "\\sym\\"};
    QTest::newRow("hex bytes") << QByteArray("\\'e9\\'C0x") << QStringList{"\\'e9", "\\'c0", "x"};
    QTest::newRow("hex byte with one digit") << QByteArray("\\'7z") << QStringList{"\\'07", "z"};
    // With no hex digit after it, \' is a control symbol and the letters stay text.
    QTest::newRow("hex escape without digits") << QByteArray("\\'zz") << QStringList{"\\sym'", "zz"};
    QTest::newRow("binary holds braces and backslashes")
        << QByteArray("{\\bin5 {}\\\\x}") << QStringList{"{", "bin:{}\\\\x", "}"};
    QTest::newRow("bin without size is a word") << QByteArray("\\bin x") << QStringList{"\\bin", "x"};
    // Twenty digits overflow even 64-bit integers. The parameter saturates at the int limits with
    // its sign kept, instead of wrapping.
    QTest::newRow("huge parameter is clamped")
        << QByteArray("\\fs99999999999999999999 \\li-99999999999999")
        << QStringList{QStringLiteral("\\fs=%1").arg(std::numeric_limits<int>::max()),
                       QStringLiteral("\\li=%1").arg(std::numeric_limits<int>::min())};
    // The 68 letters past the 32nd are dropped, yet the digits after them are still read as the
    // parameter and the space as the delimiter.
    QTest::newRow("long word is cut to 32 letters")
        << (QByteArray("\\") + QByteArray(100, 'a') + "5 x")
        << QStringList{QStringLiteral("\\%1=5").arg(QString(32, u'a')), "x"};
    // A backslash with nothing after it yields no token at all.
    QTest::newRow("backslash at the end") << QByteArray("ab\\") << QStringList{"ab"};
    QTest::newRow("nothing") << QByteArray() << QStringList{};
}

void TestRtfTokenizer::tokens()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, expected);
    QCOMPARE(Tokens(rtf), expected);
}

void TestRtfTokenizer::binaryLimits()
{
    // Larger than allowed, and shorter than announced, are errors.
    QCOMPARE(Tokens("\\bin2000 abc", 1000), (QStringList{"error"}));
    // Ten bytes are announced and three are present: the group's "{" comes first, then the error.
    QCOMPARE(Tokens("{\\bin10 abc", 1000), (QStringList{"{", "error"}));
    // The largest int as a size is refused by the limit as well.
    QCOMPARE(Tokens("\\bin2147483647 x", 1000), (QStringList{"error"}));
    // Negative or zero sizes carry no data.
    QCOMPARE(Tokens("\\bin0 x\\bin-5 y"), (QStringList{"\\bin=0", "x", "\\bin=-5", "y"}));
}

void TestRtfTokenizer::parameterAcrossReadChunks()
{
    // The tokenizer reads 64 KiB at a time; a word, its sign and its digits
    // may be split at any byte of that boundary.
    for (int shift = 0; shift < 6; ++shift) {
        // With shift 0 the backslash sits at offset 65533, so the next chunk begins at the '-'.
        // Each larger shift moves the boundary one byte later through the digits: at shift 4 it
        // falls between the 0 and the space, at shift 5 between the space and z.
        QByteArray rtf = QByteArray(65536 - 3 - shift, 'a');
        rtf += "\\li-360 z";
        const QStringList tokens = Tokens(rtf);
        // The leading 'a's may come as one or several text tokens, so only the last two tokens are
        // checked.
        QVERIFY2(tokens.size() >= 3, qPrintable(QString::number(shift)));
        QCOMPARE(tokens.at(tokens.size() - 2), QStringLiteral("\\li=-360"));
        QCOMPARE(tokens.last(), QStringLiteral("z"));
    }
    // A lone '-' at the very end of a chunk stays text.
    QByteArray rtf = QByteArray(65536 - 3, 'a') + "\\x-y";
    // Here the '-' is the chunk's last byte, at offset 65535, and 'y' opens the next chunk.
    QCOMPARE(Tokens(rtf).mid(Tokens(rtf).size() - 2), (QStringList{"\\x", "-y"}));
}

void TestRtfTokenizer::largeTextComesInBoundedChunks()
{
    // Three full chunks plus five bytes cannot fit in three tokens. Four tokens whose joined
    // length equals the input show the text is split without losing or adding a byte.
    const QByteArray text(3 * TRtfTokenizer::MaxTextChunk + 5, 'x');
    const QStringList tokens = Tokens(text);
    QCOMPARE(tokens.size(), 4);
    QCOMPARE(tokens.join(QString()).size(), text.size());
}

void TestRtfTokenizer::positions()
{
    QBuffer buffer;
    buffer.setData("{\\b x}");
    buffer.open(QIODevice::ReadOnly);
    TRtfTokenizer tokenizer(&buffer);
    QList<qint64> positions;
    // Positions are offsets of each token's first byte: "{" at 0, \b at 1, x at 4 because the
    // space at 3 is the word's delimiter, and "}" at 5.
    for (TRtfToken token = tokenizer.next(); token.type != TRtfTokenType::End; token = tokenizer.next())
        positions << token.position;
    QCOMPARE(positions, (QList<qint64>{0, 1, 4, 5}));
}

QTEST_GUILESS_MAIN(TestRtfTokenizer)
#include "tst_rtftokenizer.moc"
