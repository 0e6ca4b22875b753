#pragma once

#include "nativekeys.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

class QIODevice;
class QTextCursor;
class QTextDocument;
class QTextList;
class TNativeInput;

// Reads a document in the native format (layout in nativelayout.h) into a
// QTextDocument, replacing its content. A damaged or truncated file stops the
// reader at the first fault: Read returns false, ErrorString() says what and
// where, and the document keeps what was read before it.
class TNativeReader
{
public:
    bool Read(QIODevice *device, QTextDocument *document);
    bool Read(const QByteArray &bytes, QTextDocument *document);
    bool HasError() const { return !m_error.isEmpty(); }
    QString ErrorString() const { return m_error; }
    // The format version the file was written in (0 before a header was read).
    int Version() const { return m_version; }

private:
    struct TSection {
        QByteArray Tag;
        qsizetype Begin = 0;
        qsizetype End = 0;
    };
    struct TPicture {
        QString Kind;
        QByteArray Bytes;
    };

    void ReadHeader(TNativeInput &in);
    void ReadSections(TNativeInput &in, QList<TSection> &sections);
    void ReadContent(const QList<TSection> &sections, bool cut);
    const TSection *OnlySection(const QList<TSection> &sections, QByteArrayView tag) const;
    void ReadDocumentSection(TNativeInput in);
    void ReadPictureSection(TNativeInput in);
    void ReadFormatSection(TNativeInput in);
    void ReadListSection(TNativeInput in);
    void ReadItems(TNativeInput in, QTextCursor &cursor, bool cellContent, int depth);
    void ReadParagraph(TNativeInput &in, QTextCursor &cursor, bool &fresh, bool firstInCell);
    void ReadTable(TNativeInput &in, QTextCursor &cursor, int depth);
    void ReadFrame(TNativeInput &in, QTextCursor &cursor, int depth);
    const QTextFormat &Format(TNativeInput &in, quint32 index, TNativeKind kind, TNativeKind alternative) const;
    const QTextFormat &Format(TNativeInput &in, quint32 index, TNativeKind kind) const
    {
        return Format(in, index, kind, kind);
    }
    void ApplyPicture(TNativeInput &in, const TNativeProperties &properties, QTextFormat &format);

    QByteArrayView m_data;
    QTextDocument *m_document = nullptr;
    QList<TPicture> m_pictures;
    QList<QTextFormat> m_formats;
    QList<quint8> m_kinds;            // kind of each format; 0 for kinds of a later version
    QList<quint32> m_listFormats;
    QList<QTextList *> m_lists;       // made when their first paragraph is read
    QSet<QString> m_resourceNames;    // pictures given to the document, by name
    int m_version = 0;
    QString m_error;
};
