#include "richlistexport.h"

#include "richlistnumber.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace RichListExport {

namespace {

// A copy of the document whose numbered lists all have Qt's styles, and
// the first number of each numbered list in the order their first items
// stand in the document, which is the order Qt's writers open them.
std::unique_ptr<QTextDocument> WithQtNumbers(const QTextDocument &doc, QList<int> &starts)
{
    std::unique_ptr<QTextDocument> copy(doc.clone());
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        QTextList *list = block.textList();
        if (!list || list->itemNumber(block) != 0)
            continue;
        QTextListFormat format = list->format();
        const QTextListFormat::Style style = RichListNumber::Style(format);
        if (!RichListNumber::IsNumberStyle(style))
            continue;
        starts.append(RichListNumber::Start(format));
        if (RichListNumber::IsOwnNumber(format)) {
            format.setStyle(style);
            list->setFormat(format);
        }
    }
    return copy;
}

} // namespace

QString Html(const QTextDocument &doc)
{
    QList<int> starts;
    const QString html = WithQtNumbers(doc, starts)->toHtml();
    // Text and attribute values have their "<" escaped: each "<ol" opens a list.
    static const QRegularExpression opening(QStringLiteral("<ol(?=[ >])"));
    QString result;
    qsizetype done = 0;
    qsizetype index = 0;
    for (const QRegularExpressionMatch &match : opening.globalMatch(html)) {
        const int start = starts.value(index++, 1);
        if (start == 1)
            continue;
        result += QStringView(html).mid(done, match.capturedEnd() - done);
        result += QStringLiteral(" start=\"%1\"").arg(start);
        done = match.capturedEnd();
    }
    result += QStringView(html).mid(done);
    return result;
}

QString Markdown(const QTextDocument &doc)
{
    QList<int> starts;
    return WithQtNumbers(doc, starts)->toMarkdown();
}

} // namespace RichListExport
