/*
 * Entry points that run one TNativeWriter or TNativeReader and copy its error text out when the
 * caller asks for it; the text is copied on success too.
 */
#include "nativeformat.h"

bool WriteNative(const QTextDocument &document, QIODevice *out, QString *error)
{
    TNativeWriter writer;
    const bool written = writer.Write(document, out);
    if (error)
        *error = writer.ErrorString();
    return written;
}

QByteArray NativeBytes(const QTextDocument &document)
{
    return TNativeWriter().Serialize(document);
}

bool ReadNative(QIODevice *in, QTextDocument *document, QString *error)
{
    TNativeReader reader;
    const bool read = reader.Read(in, document);
    if (error)
        *error = reader.ErrorString();
    return read;
}
