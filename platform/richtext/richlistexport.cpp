#include "richlistexport.h"

#include "richlistnumber.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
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
    const auto copy = WithQtNumbers(doc, starts);
    // Qt writes every list's numbers from 1: each numbered item is tagged, to
    // be found in what Qt writes and given its own number. Tags are of
    // characters no text has.
    const auto tag = [](qsizetype index) { return QStringLiteral("\uE000%1\uE001").arg(index); };
    QList<int> numbers;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        const QTextList *list = block.textList();
        if (!list || !RichListNumber::IsNumberStyle(list->format().style()))
            continue;
        QTextCursor(block).insertText(tag(numbers.size()));
        numbers.append(RichListNumber::Start(list->format()) + list->itemNumber(block));
    }
    const QString markdown = copy->toMarkdown();
    static const QRegularExpression tagged(QStringLiteral("(?:(\\d+)([.)] +))?\uE000(\\d+)\uE001"));
    QString result;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : tagged.globalMatch(markdown)) {
        result += QStringView(markdown).mid(done, match.capturedStart() - done);
        if (match.hasCaptured(1))
            result += QString::number(numbers.value(match.captured(3).toInt(), 1)) + match.captured(2);
        done = match.capturedEnd();
    }
    result += QStringView(markdown).mid(done);
    return result;
}

} // namespace RichListExport
