#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

// The font and colour tables of an RTF file being written: the body asks for
// an index as it goes, the tables are written into the header at the end.
class TRtfWriterTables
{
public:
    // Font 0 is the document's default font.
    explicit TRtfWriterTables(const QString &defaultFont);

    int Font(const QString &family);
    // 0 is "automatic", for an invalid colour.
    int Color(const QColor &color);

    QByteArray FontTable() const;
    QByteArray ColorTable() const;

private:
    QStringList m_fonts;
    QList<QRgb> m_colors;
};
