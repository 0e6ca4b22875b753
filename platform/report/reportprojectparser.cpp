/*
 * Turns the bytes of a report project file into a list of report definitions, one statement per
 * line. Parse creates a fresh parser for each call. ParseLines decodes each line, Tokenize splits
 * it into words and quoted texts, and ParseStatement hands the tokens to ParseSetting or
 * ParseItem, which fill m_current between "report" and "end". The current line number, the open
 * report, the settings already given and the running font are shared across lines. Every error
 * throws through Fail, so parsing stops at the first one.
 */
#include "reportprojectparser.h"

#include "errors.h"

#include <QStringDecoder>
#include <cmath>

namespace {

// Bounds that keep a layout on a sheet of paper; the page itself is A4.
constexpr double MaxWidth = 8.27;
// Caps the top and bottom margins, y positions and space heights.
constexpr double MaxHeight = 11.69;
constexpr double MaxFontSize = 200;

// A token as a message quotes it: short, and without control characters.
QString Shown(const QString &text)
{
    QString shown;
    // Keeps at most 40 characters and replaces unprintable ones with "?"; a 45-character token is
    // shown as its first 40 characters followed by "...".
    for (QChar c : text.left(40))
        shown += c.isPrint() ? c : QChar(u'?');
    if (text.size() > 40)
        shown += QStringLiteral("...");
    return shown;
}

} // namespace

QList<TReportDefinition> TReportProjectParser::Parse(const QByteArray &content, const QString &fileName)
{
    // A new parser per call means m_reports, m_current and m_font never carry over from an earlier
    // file.
    TReportProjectParser parser(fileName);
    return parser.ParseLines(content);
}

QList<TReportDefinition> TReportProjectParser::ParseLines(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    // m_line stays set while its line is parsed, so a Fail from any helper reports the right line.
    // A final newline leaves an empty last element, which yields no tokens and is skipped.
    for (m_line = 1; m_line <= lines.size(); ++m_line) {
        QByteArray bytes = lines[m_line - 1];
        // Dropping the CR makes CR LF files parse the same as LF files.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // A UTF-8 byte order mark is only stripped from the start of the first line.
        if (m_line == 1 && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // A stateless decoder per line means an invalid byte sequence is reported on the line that
        // holds it.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = decoder(bytes);
        if (decoder.hasError())
            Fail(QStringLiteral("the line is not UTF-8 text"));
        const QList<TToken> tokens = Tokenize(line);
        if (!tokens.isEmpty())
            ParseStatement(tokens);
    }
    // The error names the line of the unclosed "report", not the last line of the file.
    if (m_current)
        Fail(m_current->Line, QStringLiteral("the report \"%1\" has no \"end\"").arg(Shown(m_current->Name)));
    return m_reports;
}

// Words are separated by blanks; a text in double quotes may hold blanks, and
// two double quotes stand for one inside it. "#" outside a text starts a comment.
QList<TReportProjectParser::TToken> TReportProjectParser::Tokenize(const QString &line) const
{
    QList<TToken> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // "#" only starts a comment at the start of a token; inside a word or a quoted text it is
        // an ordinary character.
        if (line[i] == u'#')
            break;
        TToken token;
        if (line[i] == u'"') {
            token.Quoted = true;
            ++i;
            for (;;) {
                if (i >= line.size())
                    Fail(QStringLiteral("a text in double quotes is not closed"));
                if (line[i] == u'"') {
                    // A doubled quote inside a text stands for one quote: "say ""hi""" yields say
                    // "hi".
                    if (i + 1 < line.size() && line[i + 1] == u'"') {
                        token.Text += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                token.Text += line[i++];
            }
            // After the closing quote only the end of the line, a blank or a comment may follow,
            // so "a"b fails.
            if (i < line.size() && !line[i].isSpace() && line[i] != u'#')
                Fail(QStringLiteral("a blank must follow the closing double quote"));
        } else {
            while (i < line.size() && !line[i].isSpace()) {
                if (line[i] == u'"')
                    Fail(QStringLiteral("a double quote in the middle of a word; a text stands in double quotes as a whole"));
                token.Text += line[i++];
            }
        }
        tokens.append(token);
    }
    return tokens;
}

void TReportProjectParser::ParseStatement(const QList<TToken> &tokens)
{
    // A quoted first token is never taken as a keyword, even "report".
    if (tokens[0].Quoted)
        Fail(QStringLiteral("a line must start with a statement, not with a text in double quotes"));
    // Keywords are matched regardless of case; names and texts keep their case.
    const QString keyword = tokens[0].Text.toLower();

    if (keyword == u"report") {
        if (m_current)
            Fail(QStringLiteral("\"report\" inside the report \"%1\", which has no \"end\" yet").arg(Shown(m_current->Name)));
        Expect(tokens, 2, QStringLiteral("report <name>"));
        const QString name = Name(tokens[1], QStringLiteral("report name"));
        // Report names must be unique regardless of case; the message cites the earlier report's
        // line.
        for (const TReportDefinition &report : std::as_const(m_reports))
            if (report.Name.compare(name, Qt::CaseInsensitive) == 0)
                Fail(QStringLiteral("the project already holds a report \"%1\" (line %2)").arg(Shown(name), QString::number(report.Line)));
        // The title defaults to the name. The once-only settings and the font are reset so that
        // nothing leaks from the previous report.
        m_current = TReportDefinition();
        m_current->Name = name;
        m_current->Title = name;
        m_current->Line = m_line;
        m_settingsSeen.clear();
        m_font = TReportFont();
        return;
    }
    if (!m_current) {
        static const QStringList known {QStringLiteral("end"), QStringLiteral("title"), QStringLiteral("margins"),
                                        QStringLiteral("font"), QStringLiteral("text"), QStringLiteral("field"),
                                        QStringLiteral("space"), QStringLiteral("newpage")};
        if (known.contains(keyword))
            Fail(QStringLiteral("\"%1\" outside a report; a report starts with \"report <name>\"").arg(keyword));
        Fail(QStringLiteral("unknown statement \"%1\"").arg(Shown(tokens[0].Text)));
    }
    if (keyword == u"end") {
        Expect(tokens, 1, QStringLiteral("end"));
        // A report only joins the result at its "end", so the reports come back in file order.
        m_reports.append(*m_current);
        m_current.reset();
        return;
    }
    if (keyword == u"title" || keyword == u"margins" || keyword == u"font") {
        ParseSetting(keyword, tokens);
        return;
    }
    if (keyword == u"text" || keyword == u"field" || keyword == u"space" || keyword == u"newpage") {
        ParseItem(keyword, tokens);
        return;
    }
    Fail(QStringLiteral("unknown statement \"%1\"").arg(Shown(tokens[0].Text)));
}

void TReportProjectParser::ParseSetting(const QString &keyword, const QList<TToken> &tokens)
{
    if (keyword == u"font") {
        // Holds for the items that follow, as long as no other "font" comes.
        const bool bold = tokens.size() == 4 && !tokens[3].Quoted
                          && tokens[3].Text.compare(u"bold", Qt::CaseInsensitive) == 0;
        Expect(tokens, bold ? 4 : 3, QStringLiteral("font <name> <size> [bold]"));
        m_font.Name = Name(tokens[1], QStringLiteral("font name"));
        m_font.Size = Number(tokens[2], QStringLiteral("font size"), MaxFontSize);
        // Number accepts 0, so a zero size is rejected here.
        if (m_font.Size <= 0)
            Fail(QStringLiteral("the font size must be greater than 0"));
        m_font.Bold = bold;
        return;
    }

    // "title" and "margins" may each appear at most once per report.
    if (m_settingsSeen.contains(keyword))
        Fail(QStringLiteral("\"%1\" is given twice in this report").arg(keyword));
    m_settingsSeen.append(keyword);
    if (keyword == u"title") {
        Expect(tokens, 2, QStringLiteral("title \"<text>\""));
        if (!tokens[1].Quoted)
            Fail(QStringLiteral("the title must stand in double quotes"));
        m_current->Title = tokens[1].Text;
    } else {
        Expect(tokens, 3, QStringLiteral("margins <top> <bottom>"));
        m_current->MarginTop = Number(tokens[1], QStringLiteral("top margin"), MaxHeight);
        m_current->MarginBottom = Number(tokens[2], QStringLiteral("bottom margin"), MaxHeight);
        // The page height is 11.69, so top 5 plus bottom 5.7 = 10.7 exceeds 10.69 and fails, while
        // 5 plus 5.69 passes.
        if (m_current->MarginTop + m_current->MarginBottom > MaxHeight - 1)
            Fail(QStringLiteral("the margins leave less than an inch of the page"));
    }
}

void TReportProjectParser::ParseItem(const QString &keyword, const QList<TToken> &tokens)
{
    TReportItem item;
    item.Line = m_line;
    // Each item takes a copy of the running font, so its own "bold" option changes only that item.
    item.Font = m_font;

    if (keyword == u"newpage") {
        Expect(tokens, 1, QStringLiteral("newpage"));
        item.Kind = TReportItem::TKind::NewPage;
        m_current->Items.append(item);
        return;
    }
    if (keyword == u"space") {
        Expect(tokens, 2, QStringLiteral("space <inches>"));
        item.Kind = TReportItem::TKind::Space;
        // A space item has no coordinates and stores its height in Y.
        item.Y = Number(tokens[1], QStringLiteral("space"), MaxHeight);
        m_current->Items.append(item);
        return;
    }

    const bool isText = keyword == u"text";
    const QString form = isText ? QStringLiteral("text <x> <y> \"<text>\" [bold] [wrap <x2>]")
                                : QStringLiteral("field <x> <y> <name> [bold] [wrap <x2>]");
    // This is checked here rather than with Expect because a variable number of options may follow
    // the fourth token.
    if (tokens.size() < 4)
        Fail(QStringLiteral("too few words; the form is: %1").arg(form));
    item.Kind = isText ? TReportItem::TKind::Text : TReportItem::TKind::Field;

    const QString x = tokens[1].Quoted ? QString() : tokens[1].Text.toLower();
    // A quoted x never matches "center"; for a centred item X is left unset.
    if (x == u"center" || x == u"centre")
        item.Centred = true;
    else
        item.X = Number(tokens[1], QStringLiteral("x"), MaxWidth);

    const QString y = tokens[2].Quoted ? QString() : tokens[2].Text.toLower();
    if (y == u"next") {
        item.Placement = TReportPlacement::Next;
    } else if (y == u"same") {
        item.Placement = TReportPlacement::Same;
    } else {
        item.Placement = TReportPlacement::At;
        item.Y = Number(tokens[2], QStringLiteral("y (a number, \"next\" or \"same\")"), MaxHeight);
    }

    if (isText) {
        if (!tokens[3].Quoted)
            Fail(QStringLiteral("the text must stand in double quotes"));
        item.Text = tokens[3].Text;
    } else {
        // Field names are unquoted or quoted words, checked only for being non-blank.
        item.Text = Name(tokens[3], QStringLiteral("field name"));
    }
    ParseItemOptions(item, tokens, 4);
    m_current->Items.append(item);
}

void TReportProjectParser::ParseItemOptions(TReportItem &item, const QList<TToken> &tokens, int first)
{
    bool bold = false;
    for (int i = first; i < tokens.size(); ++i) {
        const QString option = tokens[i].Quoted ? QString() : tokens[i].Text.toLower();
        // Each option is allowed once; a repeated "bold" or "wrap" falls through to the error.
        if (option == u"bold" && !bold) {
            bold = true;
            item.Font.Bold = true;
        } else if (option == u"wrap" && !item.Wrap) {
            if (i + 1 >= tokens.size())
                Fail(QStringLiteral("\"wrap\" needs the right edge of the column: wrap <x2>"));
            item.Wrap = true;
            // The pre-increment consumes the x2 token, so the loop skips it.
            item.WrapRight = Number(tokens[++i], QStringLiteral("right edge of the column"), MaxWidth);
        } else {
            Fail(QStringLiteral("unexpected \"%1\"; after the %2 may come \"bold\" and \"wrap <x2>\"")
                     .arg(Shown(tokens[i].Text), item.Kind == TReportItem::TKind::Text ? QStringLiteral("text") : QStringLiteral("field name")));
        }
    }
    if (item.Wrap && item.Centred)
        Fail(QStringLiteral("a centred item cannot be wrapped; give its x instead"));
    // Example: text 1 next "..." wrap 1 fails because the right edge 1 is not right of x = 1.
    if (item.Wrap && item.WrapRight <= item.X)
        Fail(QStringLiteral("the column must end to the right of where it starts (%1)").arg(item.X));
}

double TReportProjectParser::Number(const TToken &token, const QString &what, double maximum) const
{
    bool ok = false;
    // A quoted token leaves ok false, so "0.5" in quotes is rejected. The finite check rejects inf
    // and nan.
    const double value = token.Quoted ? 0 : token.Text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        Fail(QStringLiteral("the %1 must be a number of inches such as 0.5, not \"%2\"").arg(what, Shown(token.Text)));
    // The range is inclusive: 0 and the maximum itself are accepted.
    if (value < 0 || value > maximum)
        Fail(QStringLiteral("the %1 must lie between 0 and %2, not %3").arg(what, QString::number(maximum), QString::number(value)));
    return value;
}

QString TReportProjectParser::Name(const TToken &token, const QString &what) const
{
    // A blank-only name is rejected, but an accepted name is returned untrimmed, so a quoted name
    // keeps its blanks.
    if (token.Text.trimmed().isEmpty())
        Fail(QStringLiteral("the %1 is empty").arg(what));
    return token.Text;
}

void TReportProjectParser::Expect(const QList<TToken> &tokens, int count, const QString &form) const
{
    if (tokens.size() < count)
        Fail(QStringLiteral("too few words; the form is: %1").arg(form));
    // The count must be exact; the message quotes the first surplus token.
    if (tokens.size() > count)
        Fail(QStringLiteral("unexpected \"%1\"; the form is: %2").arg(Shown(tokens[count].Text), form));
}

void TReportProjectParser::Fail(const QString &message) const
{
    // Reports the line currently being parsed.
    Fail(m_line, message);
}

void TReportProjectParser::Fail(int line, const QString &message) const
{
    throw EKavroError(QStringLiteral("The report project file \"%1\" has an error in line %2: %3.")
                          .arg(m_fileName, QString::number(line), message));
}
