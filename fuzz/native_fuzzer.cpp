// libFuzzer target for the native document reader; built by
// `scripts/fuzz.sh native`, not by the normal build.

#include "nativeformat.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.gui.imageio*=false");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QTextDocument document;
    TNativeReader reader;
    const bool read = reader.Read(bytes, &document);
    if (read == reader.HasError())
        __builtin_trap();

    // Whatever was read is a usable document: it can be edited, and what
    // is written from it reads back to the same bytes.
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("end"));
    const QByteArray written = NativeBytes(document);
    QTextDocument again;
    if (!reader.Read(written, &again) || NativeBytes(again) != written)
        __builtin_trap();
    return 0;
}
