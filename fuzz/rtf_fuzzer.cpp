// libFuzzer target for the RTF tokenizer and reader; built by
// `scripts/fuzz.sh rtf`, not by the normal build.

#include "rtfreader.h"
#include "rtftokenizer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));

    // The tokenizer alone must reach the end.
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        TRtfTokenizer tokenizer(&buffer);
        tokenizer.setMaxBinarySize(1024 * 1024);
        for (;;) {
            const TRtfToken token = tokenizer.next();
            if (token.type == TRtfTokenType::End || token.type == TRtfTokenType::Error)
                break;
        }
    }

    // The reader, with small limits so that each input stays quick.
    TRtfReaderLimits limits;
    limits.maxCharacters = 200000;
    limits.maxPictureBytes = 1024 * 1024;
    limits.maxTableCells = 2000;
    limits.maxTableColumns = 64;
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QTextDocument document;
        TRtfReader reader(limits);
        reader.read(&buffer, &document);
        // An error must leave a usable document.
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("end"));
        (void)document.toPlainText();
    }

    // Inserting into existing text.
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QTextDocument document;
        document.setPlainText(QStringLiteral("before after"));
        QTextCursor cursor(&document);
        cursor.setPosition(7);
        TRtfReader reader(limits);
        reader.read(&buffer, cursor);
        (void)document.toPlainText();
    }
    return 0;
}
