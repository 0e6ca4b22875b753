#include "reportoutputs.h"

#include "reportgenericfamily.h"
#include "reportreadingorder.h"
#include "rtfwriter.h"
#include "savefile.h"

#include <QStringList>

#include <algorithm>
#include <limits>

// RTF for printouts: one paragraph per printed line, the runs of a line
// placed with an indent and tab stops, exact line heights and the gaps
// between lines as space before, so that a word processor shows the page
// close to how it prints. Text is escaped by the rich-text layer's RTF writer.

namespace {

constexpr double TwipsPerInch = 1440.0;
// A run that starts where the previous one ends continues it (a bold caption
// and its value); a run further right is reached with a tab.
constexpr double AdjacentTolerance = 0.02;   // inches
// Room left beside and below the text so that small differences in font
// metrics neither wrap a line nor push a page's last line onto a page of its own.
constexpr double Slack = 0.1;   // inches

int Twips(double inches)
{
    return qRound(inches * TwipsPerInch);
}

QByteArray Number(int value)
{
    return QByteArray::number(value);
}

QByteArray FontFamilyWord(const QString &fontName)
{
    switch (GenericFamily(fontName)) {
    case TGenericFamily::Serif: return "\\froman";
    case TGenericFamily::Monospace: return "\\fmodern";
    case TGenericFamily::SansSerif: break;
    }
    return "\\fswiss";
}

// The extent of all text in the document, which sets the page margins.
struct TTextBounds
{
    double Left = std::numeric_limits<double>::max();
    double Top = std::numeric_limits<double>::max();
    double Right = 0;
    double Bottom = 0;
    bool IsEmpty = true;
};

TTextBounds TextBounds(const TReportDocument &doc)
{
    TTextBounds bounds;
    for (const TReportPage &page : doc.Pages) {
        for (const TTextItem &item : page.Items) {
            bounds.IsEmpty = false;
            bounds.Left = std::min(bounds.Left, item.X);
            bounds.Top = std::min(bounds.Top, item.Top);
            bounds.Right = std::max(bounds.Right, item.X + item.Width);
            bounds.Bottom = std::max(bounds.Bottom, item.Top + item.Height);
        }
    }
    return bounds;
}

class TReportRtfWriter
{
public:
    explicit TReportRtfWriter(const TReportDocument &doc) : m_doc(doc) {}

    QByteArray Write()
    {
        CollectFonts();
        m_rtf += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
        WriteFontTable();
        if (!m_doc.Title.isEmpty())
            m_rtf += "{\\info{\\title " + RtfEscapeText(m_doc.Title) + "}}\n";
        WritePageSetup();
        for (qsizetype index = 0; index < m_doc.Pages.size(); ++index)
            WritePage(m_doc.Pages.at(index), index > 0);
        m_rtf += "}\n";
        return m_rtf;
    }

private:
    void CollectFonts()
    {
        for (const TReportPage &page : m_doc.Pages) {
            for (const TTextItem &item : page.Items) {
                if (!m_fonts.contains(item.Font.Name))
                    m_fonts.append(item.Font.Name);
            }
        }
        if (m_fonts.isEmpty())
            m_fonts.append(TReportFont().Name);   // \deff0 needs a font 0
    }

    void WriteFontTable()
    {
        m_rtf += "{\\fonttbl";
        for (qsizetype index = 0; index < m_fonts.size(); ++index) {
            const QString &name = m_fonts.at(index);
            m_rtf += "{\\f" + Number(int(index)) + FontFamilyWord(name) + "\\fcharset0 "
                     + RtfEscapeText(name) + ";}";
        }
        m_rtf += "}\n";
    }

    // Margins just outside the text, so that indents and tab stops measure
    // from a known edge and the text does not wrap.
    void WritePageSetup()
    {
        const QSizeF paper = m_doc.PageSize;
        const TTextBounds bounds = TextBounds(m_doc);
        m_left = m_top = 0.5;
        double right = 0.5;
        double bottom = 0.5;
        if (!bounds.IsEmpty) {
            m_left = std::clamp(bounds.Left, 0.0, paper.width());
            m_top = std::clamp(bounds.Top, 0.0, paper.height());
            // No wider than the margin opposite, so a word processor has room to spare.
            right = std::clamp(paper.width() - bounds.Right - Slack, 0.0, m_left);
            bottom = std::clamp(paper.height() - bounds.Bottom - Slack, 0.0, m_top);
        }
        m_rtf += "\\paperw" + Number(Twips(paper.width())) + "\\paperh" + Number(Twips(paper.height()))
                 + "\\margl" + Number(Twips(m_left)) + "\\margr" + Number(Twips(right))
                 + "\\margt" + Number(Twips(m_top)) + "\\margb" + Number(Twips(bottom));
        if (paper.width() > paper.height())
            m_rtf += "\\landscape";
        m_rtf += '\n';
    }

    void WritePage(const TReportPage &page, bool breakBefore)
    {
        const QList<TReportLine> lines = ReadingOrderLines(page);
        if (lines.isEmpty()) {
            // An empty page still takes its place in the page sequence.
            m_rtf += QByteArray("\\pard") + (breakBefore ? "\\page" : "") + "\\par\n";
            return;
        }
        double previousBottom = m_top;
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const TReportLine &line = lines.at(index);
            WriteLine(line, line.Top - previousBottom, breakBefore && index == 0);
            previousBottom = line.Top + LineHeight(line);
        }
    }

    static double LineHeight(const TReportLine &line)
    {
        if (line.Height > 0)
            return line.Height;
        double size = 0;
        for (const TTextItem &item : line.Items)
            size = std::max(size, item.Font.Size);
        return size * 1.15 / 72.0;
    }

    void WriteLine(const TReportLine &line, double gapAbove, bool breakBefore)
    {
        QByteArray tabStops;
        QByteArray text;
        double previousEnd = 0;
        for (qsizetype index = 0; index < line.Items.size(); ++index) {
            const TTextItem &item = line.Items.at(index);
            if (index > 0) {
                if (item.X > previousEnd + AdjacentTolerance) {
                    tabStops += "\\tx" + Number(Twips(item.X - m_left));
                    text += "\\tab";
                } else if (item.X < previousEnd - AdjacentTolerance) {
                    text += ' ';   // overprinted runs: keep their words apart
                }
            }
            text += RunGroup(item);
            previousEnd = item.X + item.Width;
        }
        const double indent = std::max(0.0, line.Items.first().X - m_left);
        m_rtf += "\\pard\\li" + Number(Twips(indent)) + "\\sb" + Number(Twips(std::max(0.0, gapAbove)))
                 + "\\sl-" + Number(Twips(LineHeight(line))) + "\\slmult0" + tabStops
                 + (breakBefore ? "\\page" : "") + text + "\\par\n";
    }

    QByteArray RunGroup(const TTextItem &item) const
    {
        QByteArray group = "{\\f" + Number(int(m_fonts.indexOf(item.Font.Name)))
                           + "\\fs" + Number(qRound(item.Font.Size * 2));
        if (item.Font.Bold)
            group += "\\b";
        return group + ' ' + RtfEscapeText(item.Text) + '}';
    }

    const TReportDocument &m_doc;
    QStringList m_fonts;
    double m_left = 0;
    double m_top = 0;
    QByteArray m_rtf;
};

}

void WriteReportRtf(const TReportDocument &doc, const QString &path)
{
    SaveWholeFile(path, TReportRtfWriter(doc).Write());
}
