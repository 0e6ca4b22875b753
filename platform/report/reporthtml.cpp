#include "reportoutputs.h"

#include "reportgenericfamily.h"
#include "reportreadingorder.h"
#include "savefile.h"

// An HTML5 page per printout: each page a box of the paper's size holding
// absolutely positioned runs, so a browser shows and prints the pages as the
// printer does. The markup is also well-formed XML.

namespace {

QString Inches(double value)
{
    return QString::number(value, 'f', 3) + QLatin1String("in");
}

// Text for element content and double-quoted attributes. Control
// characters other than tab are dropped: they are not allowed in HTML text.
QString HtmlText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == u'\t')
            clean += c;
    }
    return clean.toHtmlEscaped();
}

QString CssFontFamily(const QString &fontName)
{
    QString quoted = fontName;
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    quoted.replace(u'\'', QStringLiteral("\\'"));
    QString generic;
    switch (GenericFamily(fontName)) {
    case TGenericFamily::SansSerif: generic = QStringLiteral("sans-serif"); break;
    case TGenericFamily::Serif: generic = QStringLiteral("serif"); break;
    case TGenericFamily::Monospace: generic = QStringLiteral("monospace"); break;
    }
    return u'\'' + quoted + QLatin1String("',") + generic;
}

QString RunStyle(const TTextItem &item)
{
    QString style = QLatin1String("left:") + Inches(item.X) + QLatin1String(";top:") + Inches(item.Top)
                    + QLatin1String(";font-family:") + CssFontFamily(item.Font.Name)
                    + QLatin1String(";font-size:") + QString::number(item.Font.Size, 'g', 4) + QLatin1String("pt");
    // The line box of the printout's own layout, so the baseline lands where it prints.
    if (item.Height > 0)
        style += QLatin1String(";line-height:") + Inches(item.Height);
    if (item.Font.Bold)
        style += QStringLiteral(";font-weight:bold");
    return style;
}

QString StyleSheet(QSizeF paper)
{
    const QString width = Inches(paper.width());
    const QString height = Inches(paper.height());
    return QStringLiteral(
               "@page { size: %1 %2; margin: 0; }\n"
               "body { margin: 0; background: #808080; }\n"
               ".page { position: relative; overflow: hidden; width: %1; height: %2;"
               " margin: 0.25in auto; background: #ffffff; color: #000000;"
               " break-after: page; page-break-after: always; }\n"
               ".page:last-child { break-after: auto; page-break-after: auto; }\n"
               ".page span { position: absolute; white-space: pre; }\n"
               "@media print { body { background: none; } .page { margin: 0; } }\n")
        .arg(width, height);
}

QString HtmlDocument(const TReportDocument &doc)
{
    const QString title = doc.Title.isEmpty() ? QStringLiteral("Printout") : doc.Title;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
                                  "<meta charset=\"utf-8\"/>\n")
                   + QLatin1String("<title>") + HtmlText(title) + QLatin1String("</title>\n")
                   + QLatin1String("<style>\n") + StyleSheet(doc.PageSize) + QLatin1String("</style>\n</head>\n<body>\n");
    for (const TReportPage &page : doc.Pages) {
        html += QStringLiteral("<div class=\"page\">\n");
        // Reading order, so that copying, searching and screen readers follow the text.
        for (const TReportLine &line : ReadingOrderLines(page)) {
            for (const TTextItem &item : line.Items)
                html += QLatin1String("<span style=\"") + HtmlText(RunStyle(item)) + QLatin1String("\">")
                        + HtmlText(item.Text) + QLatin1String("</span>\n");
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html;
}

}

void WriteReportHtml(const TReportDocument &doc, const QString &path)
{
    SaveWholeFile(path, HtmlDocument(doc).toUtf8());
}
