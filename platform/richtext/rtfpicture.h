#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCharFormat>
#include <QTextImageFormat>

#include <optional>

class QTextDocument;

// A {\pict ...} group as it is read: its kind, sizes and data (hex text or
// \bin bytes), and our own name, tag, alignment and original bytes.
class TRtfPicture
{
public:
    enum Kind { Unknown, Png, Jpeg, Emf, Wmf, Other };

    explicit TRtfPicture(qint64 maxBytes = 0) : m_maxBytes(maxBytes) {}

    void setKind(Kind kind) { m_kind = kind; }
    void setGoalWidth(int twips) { m_goalWidth = twips; }
    void setGoalHeight(int twips) { m_goalHeight = twips; }
    void setScaleX(int percent) { m_scaleX = percent; }
    void setScaleY(int percent) { m_scaleY = percent; }
    void setVerticalAlignment(int value) { m_middle = value == 1; }
    void setName(const QString &name) { m_name = name; }
    void setTag(const QString &tag) { m_tag = tag; }
    // "kind hexbytes" from our private group.
    bool setOriginal(const QString &text);

    // False when the picture grows beyond the size allowed.
    bool appendHex(const QByteArray &text);
    bool appendBinary(const QByteArray &data);

    const QByteArray &data() const { return m_data; }

    // The image format of the picture on top of the character format of the
    // text around it, its image registered with the document; nothing when
    // the picture is of a kind or state that cannot be shown.
    std::optional<QTextImageFormat> makeFormat(QTextDocument *document, const QTextCharFormat &around) const;

    // The kind and bytes to keep (the original ones when given).
    QString keptKind() const;
    QByteArray keptBytes() const;

private:
    qint64 m_maxBytes;
    Kind m_kind = Unknown;
    int m_goalWidth = 0;
    int m_goalHeight = 0;
    int m_scaleX = 100;
    int m_scaleY = 100;
    bool m_middle = false;
    QString m_name;
    QString m_tag;
    QByteArray m_data;
    int m_nibble = -1; // a hex digit waiting for its partner
    QString m_originalKind;
    QByteArray m_originalBytes;
};
