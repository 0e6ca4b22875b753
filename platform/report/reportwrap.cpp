#include "reportwrap.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

constexpr QChar Blank = u' ';

// Where a line ends, and its width.
struct TLineEnd
{
    qsizetype End = 0;
    double Width = 0;
};

// The longest run of whole characters (graphemes) from `from` before `to`
// that fits; at least one character, so that wrapping always advances.
TLineEnd FitCharacters(const QString &text, qsizetype from, qsizetype to, double width,
                       const TReportFontMetrics &metrics)
{
    const QString run = text.mid(from, to - from);
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run);
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary())
        ends.append(end);
    if (ends.isEmpty())
        return {to, metrics.Width(run)};

    // Widths grow with the length: the last end that fits, by bisection.
    TLineEnd fit {from + ends.first(), metrics.Width(run.left(ends.first()))};
    if (fit.Width > width)
        return fit;
    qsizetype low = 0, high = ends.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        const double middleWidth = metrics.Width(run.left(ends[middle]));
        if (middleWidth <= width) {
            low = middle;
            fit = {from + ends[middle], middleWidth};
        } else {
            high = middle - 1;
        }
    }
    return fit;
}

// The next line of a paragraph that starts at `from`.
TLineEnd FitLine(const QString &paragraph, qsizetype from, double width,
                 const TReportFontMetrics &metrics)
{
    // Whole words, estimated from the widths of their pieces.
    QList<qsizetype> wordEnds;
    double estimate = 0;
    qsizetype position = from;
    qsizetype firstWordEnd = -1;
    while (position < paragraph.size()) {
        qsizetype wordStart = position;
        while (wordStart < paragraph.size() && paragraph[wordStart] == Blank)
            ++wordStart;
        if (wordStart == paragraph.size())
            break;
        qsizetype wordEnd = wordStart;
        while (wordEnd < paragraph.size() && paragraph[wordEnd] != Blank)
            ++wordEnd;
        if (firstWordEnd < 0)
            firstWordEnd = wordEnd;
        estimate += metrics.Width(paragraph.mid(position, wordStart - position))
                    + metrics.Width(paragraph.mid(wordStart, wordEnd - wordStart));
        if (estimate > width)
            break;
        wordEnds.append(wordEnd);
        position = wordEnd;
    }
    if (firstWordEnd < 0)   // blanks only
        return {paragraph.size(), metrics.Width(paragraph.mid(from))};

    // Kerning makes a line a little wider or narrower than its pieces: check it whole.
    while (!wordEnds.isEmpty()) {
        const double lineWidth = metrics.Width(paragraph.mid(from, wordEnds.last() - from));
        if (lineWidth <= width)
            return {wordEnds.last(), lineWidth};
        wordEnds.removeLast();
    }
    return FitCharacters(paragraph, from, firstWordEnd, width, metrics);
}

void WrapParagraph(const QString &paragraph, double width, const TReportFontMetrics &metrics,
                   QList<TWrappedLine> &lines)
{
    if (paragraph.isEmpty()) {
        lines.append(TWrappedLine {});
        return;
    }
    qsizetype position = 0;
    while (position < paragraph.size()) {
        // Blanks at a break are dropped; those that indent a paragraph are kept.
        if (position > 0) {
            while (position < paragraph.size() && paragraph[position] == Blank)
                ++position;
            if (position == paragraph.size())
                break;
        }
        const TLineEnd line = FitLine(paragraph, position, width, metrics);
        lines.append(TWrappedLine {paragraph.mid(position, line.End - position), line.Width});
        position = line.End;
    }
}

}

QList<TWrappedLine> WrapReportText(const QString &text, double width, const TReportFontMetrics &metrics)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    QString plain = text;
    plain.replace(u'\t', QStringLiteral("    "));
    QStringList paragraphs = plain.split(lineBreak);
    if (!paragraphs.isEmpty() && paragraphs.last().isEmpty())
        paragraphs.removeLast();

    QList<TWrappedLine> lines;
    for (const QString &paragraph : std::as_const(paragraphs))
        WrapParagraph(paragraph, width, metrics, lines);
    return lines;
}

QString ClipReportText(const QString &text, double width, const TReportFontMetrics &metrics)
{
    if (text.isEmpty() || metrics.Width(text) <= width)
        return text;
    const TLineEnd fit = FitCharacters(text, 0, text.size(), width, metrics);
    // FitCharacters keeps one character even when it does not fit; a cell does not.
    return fit.Width <= width ? text.left(fit.End) : QString();
}
