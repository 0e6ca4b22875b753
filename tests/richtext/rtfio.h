/*
 * Reads RTF into a QTextDocument and writes one back, entirely through in-memory QBuffers. ReadRtf
 * returns the document with the reader's success flag and error text, and warns when read() and
 * hasError() disagree. WriteRtf returns the bytes written.
 */
#pragma once

#include "rtfreader.h"
#include "rtfwriter.h"

#include <QBuffer>
#include <QTextDocument>

#include <memory>

// RTF read from and written to memory, for the rich-text tests.

struct TRtfRead {
    // Held by unique_ptr because QTextDocument is a QObject and cannot be copied; this lets the
    // result be returned by move.
    std::unique_ptr<QTextDocument> document = std::make_unique<QTextDocument>();
    bool ok = false;
    QString error;
};

inline TRtfRead ReadRtf(const QByteArray &rtf, const TRtfReaderLimits &limits = {})
{
    TRtfRead result;
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader(limits);
    result.ok = reader.read(&buffer, result.document.get());
    result.error = reader.errorString();
    if (result.ok != !reader.hasError())
        qWarning("read() and hasError() disagree");
    return result;
}

inline QByteArray WriteRtf(const QTextDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter writer;
    if (!writer.write(&buffer, &document))
        qWarning("writer: %s", qPrintable(writer.errorString()));
    return bytes;
}
