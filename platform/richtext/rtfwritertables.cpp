/*
 * Hands out font and colour indexes while the body is written, then writes both tables in index
 * order, so an index given out earlier names the same entry in the header; asking twice for a
 * family or colour returns its first index.
 */
#include "rtfwritertables.h"

#include "rtfwriter.h"

#include <QFontDatabase>

TRtfWriterTables::TRtfWriterTables(const QString &defaultFont)
{
    m_fonts.append(defaultFont);
}

int TRtfWriterTables::Font(const QString &family)
{
    // An empty family means font 0, the default font the constructor put first.
    if (family.isEmpty())
        return 0;
    qsizetype index = m_fonts.indexOf(family);
    if (index < 0) {
        m_fonts.append(family);
        index = m_fonts.size() - 1;
    }
    return int(index);
}

int TRtfWriterTables::Color(const QColor &color)
{
    if (!color.isValid())
        return 0;
    // rgb() drops alpha, so colours differing only in alpha share one entry.
    const QRgb rgb = color.rgb();
    qsizetype index = m_colors.indexOf(rgb);
    if (index < 0) {
        m_colors.append(rgb);
        index = m_colors.size() - 1;
    }
    // Entry 0 of \colortbl is the empty automatic entry ColorTable writes first, so the first
    // colour added gets 1.
    return int(index) + 1;
}

QByteArray TRtfWriterTables::FontTable() const
{
    QByteArray rtf = "{\\fonttbl";
    for (qsizetype index = 0; index < m_fonts.size(); ++index) {
        const QString &name = m_fonts.at(index);
        // The family word helps a reader that lacks the font pick a similar one.
        const QByteArray family = QFontDatabase::isFixedPitch(name) ? "\\fmodern" : "\\fnil";
        rtf += "{\\f" + QByteArray::number(index) + family + "\\fcharset0 " + RtfEscapeText(name) + ";}";
    }
    return rtf + "}\n";
}

QByteArray TRtfWriterTables::ColorTable() const
{
    QByteArray rtf = "{\\colortbl;";
    for (QRgb rgb : m_colors) {
        rtf += "\\red" + QByteArray::number(qRed(rgb)) + "\\green" + QByteArray::number(qGreen(rgb)) + "\\blue"
               + QByteArray::number(qBlue(rgb)) + ';';
    }
    return rtf + "}\n";
}
