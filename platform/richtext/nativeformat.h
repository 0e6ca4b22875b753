#pragma once

#include "nativereader.h"
#include "nativewriter.h"

#include <QString>

class QIODevice;
class QTextDocument;

// The program's own document format, in which the `file` column keeps an
// editor document: every property of the rich-text model with the pictures'
// original bytes, versioned so that later versions read earlier files and
// skip what they add. Writing, reading and writing again gives the same bytes.

// Writes the whole document; false when the device refuses the bytes.
bool WriteNative(const QTextDocument &document, QIODevice *out, QString *error = nullptr);
QByteArray NativeBytes(const QTextDocument &document);

// Replaces the document's content with the file's. On a damaged file returns
// false with the reason in *error; the document keeps what was read before it.
bool ReadNative(QIODevice *in, QTextDocument *document, QString *error = nullptr);
