#pragma once

#include "nativekeys.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

class QIODevice;
class QTextBlock;
class QTextDocument;
class QTextFrame;
class QTextImageFormat;
class QTextList;
class QTextTable;
class TNativeOutput;

// Writes a document in the native format (layout in nativelayout.h). The
// same document always gives the same bytes.
class TNativeWriter
{
public:
    bool Write(const QTextDocument &document, QIODevice *device);
    QString ErrorString() const { return m_error; }

    // The whole file in memory.
    QByteArray Serialize(const QTextDocument &document);

private:
    void Reset();
    void WriteItems(TNativeOutput &out, const QTextFrame *frame);
    void WriteCellItems(TNativeOutput &out, const QTextTable *table, int row, int column);
    void WriteParagraph(TNativeOutput &out, const QTextBlock &block, bool firstInCell);
    void WriteTable(TNativeOutput &out, const QTextTable *table);
    void WriteFrame(TNativeOutput &out, const QTextFrame *frame);
    quint32 FormatIndex(TNativeKind kind, TNativeProperties properties);
    quint32 CharacterFormatIndex(const QTextFormat &format);
    qint32 ListIndex(const QTextList *list);
    int PictureIndex(const QTextImageFormat &format);
    int AddPicture(const QString &kind, const QByteArray &bytes);

    const QTextDocument *m_document = nullptr;
    QList<QByteArray> m_formats;              // encoded kind and properties, by index
    QHash<QByteArray, quint32> m_formatIndex;
    QList<quint32> m_lists;                   // list format index, by list index
    QHash<const QTextList *, qint32> m_listIndex;
    QList<QPair<QString, QByteArray>> m_pictures;   // kind and bytes, by index
    QHash<QByteArray, int> m_pictureIndex;          // keyed by kind and bytes
    QHash<QString, int> m_resourcePictures;         // pictures made from resources, by name
    QString m_error;
};
