/*
 * Builds small TReportDocuments by hand, writes them with WriteReportRtf and WriteReportHtml, and
 * reads the files back with two local readers: a minimal RTF tokenizer and an XML pass over the
 * HTML. Both readers reduce a file to pages of lines of runs, and Outline turns those into one
 * text. That lets AddTextCases feed the same expected strings to both formats. Further tests check
 * font tables, sizes, twip and inch positions, and CSS page size. They also check that writing
 * into a missing folder, or onto a folder, throws EFileError naming the path.
 */
#include "errors.h"
#include "reportoutputs.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>

// The RTF and HTML files: they parse, and carry the printout's texts in
// reading order with their bold, fonts, sizes and every character intact.
class TestReportOutputs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rtfCarriesTextsInReadingOrder_data();
    void rtfCarriesTextsInReadingOrder();
    void htmlCarriesTextsInReadingOrder_data();
    void htmlCarriesTextsInReadingOrder();
    void rtfFontsSizesAndPositions();
    void htmlFontsSizesAndPositions();
    void writeFailureNamesTheFile_data();
    void writeFailureNamesTheFile();
};

// Registers TReportDocument so a QTest data column can carry whole documents.
Q_DECLARE_METATYPE(TReportDocument)

namespace {

// Invents metrics, since these tests have no canvas. Width is 0.1 in per character at 12 pt,
// scaled by size, so "left" at 12 pt is 0.4 in wide. Height is 1.15 em and the baseline 0.9 em.
TTextItem Item(double x, double top, const QString &text, bool bold = false, double size = 12,
               const QString &font = QStringLiteral("Arial"))
{
    TTextItem item;
    item.X = x;
    item.Top = top;
    item.Text = text;
    item.Font = TReportFont{font, size, bold};
    item.Width = 0.1 * text.size() * size / 12;
    item.Height = size * 1.15 / 72;
    item.Baseline = size * 0.9 / 72;
    return item;
}

// The title "Test printout" is what the RTF test later finds in the info group.
TReportDocument OnePage(const QList<TTextItem> &items)
{
    TReportDocument doc;
    doc.Title = QStringLiteral("Test printout");
    doc.Pages << TReportPage{items};
    return doc;
}

// A missing or unreadable file gives empty bytes, which then fails the header and parse checks
// instead of throwing.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What a reader sees, written out for comparison: runs of a line joined by
// "|", bold runs as **text**, lines by line breaks, pages by "=====".
struct TRun
{
    QString Text;
    bool Bold = false;
    int Font = -1;        // RTF: font table index
    int HalfPoints = 0;   // RTF: \fs
};
using TLine = QList<TRun>;
using TPage = QList<TLine>;

// Title in bold above "left" and "right" gives "**Title**\nleft|right". A page with no lines adds
// an empty string between the separators.
QString Outline(const QList<TPage> &pages)
{
    QStringList pageTexts;
    for (const TPage &page : pages) {
        QStringList lines;
        for (const TLine &line : page) {
            QStringList runs;
            for (const TRun &run : line)
                runs << (run.Bold ? QStringLiteral("**%1**").arg(run.Text) : run.Text);
            lines << runs.join(u'|');
        }
        pageTexts << lines.join(u'\n');
    }
    return pageTexts.join(QStringLiteral("\n=====\n"));
}

// A small RTF reader, enough to check what the writer makes: balanced
// groups, the font table, and the body as pages of paragraphs of runs (a
// run ends at every group boundary and at a tab between groups).
struct TRtfContent
{
    // Set when reading stopped early; the other fields then hold whatever had been read before the
    // failure.
    QString Error;
    // Names from the font table, keyed by their \f index, without the ';' that ends each entry.
    QMap<int, QString> FontNames;
    // The family control word (fswiss, froman, fmodern or fnil), stored under the index set by the
    // latest \f.
    QMap<int, QString> FontFamilies;
    QList<TPage> Pages;
};

class TRtfReader
{
public:
    // Reads byte by byte. '{' pushes a copy of the enclosing state and '}' pops it, and both flush
    // the current run first, so any group boundary ends a run. Backslashes go to ControlWord, CR
    // and LF are only source line breaks, and other bytes become Latin-1 characters. The header,
    // brace balance and absence of text outside the outer group are all checked.
    TRtfContent Read(const QByteArray &rtf)
    {
        if (!rtf.startsWith("{\\rtf1"))
            return Fail(QStringLiteral("no {\\rtf1 header"));
        for (m_pos = 0; m_pos < rtf.size(); ++m_pos) {
            const char c = rtf.at(m_pos);
            if (c == '{') {
                FlushRun();
                // The outermost group starts from the defaults in TState: font 0, 24 half-points
                // and not bold.
                m_stack.push_back(m_stack.isEmpty() ? TState() : m_stack.last());
            } else if (c == '}') {
                if (m_stack.isEmpty())
                    return Fail(QStringLiteral("unbalanced } at %1").arg(m_pos));
                FlushRun();
                m_stack.removeLast();
                if (m_stack.isEmpty()) {
                    // Only whitespace may follow the brace that closes the document.
                    if (!rtf.mid(m_pos + 1).trimmed().isEmpty())
                        return Fail(QStringLiteral("text after the closing brace"));
                    break;
                }
            } else if (m_stack.isEmpty()) {
                return Fail(QStringLiteral("text outside the document group"));
            } else if (c == '\\') {
                ControlWord(rtf);
            } else if (c != '\r' && c != '\n') {
                AddChar(QChar::fromLatin1(c));
            }
        }
        if (!m_stack.isEmpty())
            return Fail(QStringLiteral("%1 groups left open").arg(m_stack.size()));
        // Adds the last paragraph and page, which no \page closes; \page adds each earlier page as
        // it is met.
        EndParagraph();
        m_content.Pages << m_page;
        return m_content;
    }

private:
    struct TState
    {
        QString Destination;   // fonttbl, info, ... (their text is not body text)
        bool Bold = false;
        int Font = 0;
        // 24 half-points is 12 pt, the RTF default for \fs.
        int HalfPoints = 24;
    };

    // Records the error and returns whatever content was gathered so far.
    TRtfContent Fail(const QString &error)
    {
        m_content.Error = error;
        return m_content;
    }

    // On entry m_pos is at the backslash; on return it is at the last byte used, so the loop's
    // ++m_pos moves past. An escaped \, { or } is literal text, \* marks the group as a
    // destination, and any other non-letter symbol is skipped on its own.
    void ControlWord(const QByteArray &rtf)
    {
        const char symbol = rtf.at(++m_pos);
        if (symbol == '\\' || symbol == '{' || symbol == '}') {
            AddChar(QChar::fromLatin1(symbol));
            return;
        }
        if (symbol == '*') {
            m_stack.last().Destination = QStringLiteral("*");
            return;
        }
        if (!std::isalpha(static_cast<unsigned char>(symbol)))
            return;
        QByteArray word;
        while (m_pos < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf.at(m_pos))))
            word += rtf.at(m_pos++);
        QByteArray digits;
        if (m_pos < rtf.size() && rtf.at(m_pos) == '-')
            digits += rtf.at(m_pos++);
        while (m_pos < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf.at(m_pos))))
            digits += rtf.at(m_pos++);
        const bool hasParameter = !digits.isEmpty();
        const int parameter = digits.toInt();
        // A single space ends the control word and is used up; any other byte is stepped back so
        // the main loop reads it. So "\fs28 Heading" yields fs with 28, and the text starts at
        // "H".
        if (m_pos >= rtf.size() || rtf.at(m_pos) != ' ')
            --m_pos;   // the delimiter belongs to the text
        Apply(word, hasParameter, parameter, rtf);
    }

    // Changes go to the innermost group's state, so they end when that group closes.
    void Apply(const QByteArray &word, bool hasParameter, int parameter, const QByteArray &rtf)
    {
        TState &state = m_stack.last();
        if (word == "fonttbl" || word == "info" || word == "stylesheet" || word == "colortbl") {
            state.Destination = QString::fromLatin1(word);
        } else if (word == "f") {
            state.Font = parameter;
        } else if (word == "fswiss" || word == "froman" || word == "fmodern" || word == "fnil") {
            m_content.FontFamilies[state.Font] = QString::fromLatin1(word);
        } else if (word == "fs") {
            FlushRun();
            state.HalfPoints = parameter;
        } else if (word == "b") {
            FlushRun();
            // \b and \b1 turn bold on, and \b0 turns it off.
            state.Bold = !hasParameter || parameter != 0;
        } else if (word == "par") {
            EndParagraph();
        } else if (word == "page") {
            EndParagraph();
            m_content.Pages << m_page;
            m_page.clear();
        } else if (word == "tab") {
            // Inside a nested group a \tab is a literal tab in the text.
            if (m_stack.size() <= 1)
                FlushRun();   // between runs: the writer's positioning
            else
                AddChar(u'\t');
        } else if (word == "line") {
            AddChar(u'\n');
        } else if (word == "u") {
            AddChar(QChar(char16_t(parameter < 0 ? parameter + 0x10000 : parameter)));
            ++m_pos;   // \uc1: skip the fallback character
            // A fallback written as a control symbol would be skipped by its backslash alone, so
            // it is reported instead of being misread.
            if (m_pos < rtf.size() && rtf.at(m_pos) == '\\')
                m_content.Error = QStringLiteral("unexpected fallback after \\u");
        }
    }

    // Text inside the font table builds font names, text in any other destination is discarded,
    // and body text joins the current run. The run takes its formatting from the state at its
    // first character.
    void AddChar(QChar c)
    {
        const TState &state = m_stack.last();
        if (state.Destination == u"fonttbl") {
            if (c != u';')
                m_content.FontNames[state.Font] += c;
        } else if (state.Destination.isEmpty()) {
            if (m_run.Text.isEmpty()) {
                m_run.Bold = state.Bold;
                m_run.Font = state.Font;
                m_run.HalfPoints = state.HalfPoints;
            }
            m_run.Text += c;
        }
    }

    // Empty runs are discarded, so adjacent boundaries with no text between them add nothing.
    void FlushRun()
    {
        if (!m_run.Text.isEmpty())
            m_line << m_run;
        m_run = TRun();
    }

    // A paragraph with no runs is not added to the page.
    void EndParagraph()
    {
        FlushRun();
        if (!m_line.isEmpty())
            m_page << m_line;
        m_line.clear();
    }

    // The byte being read. Read, ControlWord and Apply all share and advance it.
    qsizetype m_pos = 0;
    // One state per open group; the stack is empty before the first '{' and after the last '}'.
    QList<TState> m_stack;
    TRun m_run;
    TLine m_line;
    TPage m_page;
    TRtfContent m_content;
};

// Uses a fresh reader for each file, because the members keep state during a read.
TRtfContent ReadRtf(const QString &path)
{
    return TRtfReader().Read(ReadAll(path));
}

// The HTML as XML: each div of class "page" a page, each span a run with its
// style; spans with the same top form a line, in the order the file holds them.
struct THtmlSpan
{
    QString Text;
    // Property names mapped to values, taken from the span's style attribute.
    QMap<QString, QString> Style;
};

struct THtmlContent
{
    QString Error;
    QString Title;
    QString Css;
    QList<QList<THtmlSpan>> Pages;
};

// Turns "left: 0.5in; top: 1in" into left → "0.5in" and top → "1in". Blanks around names and
// values are trimmed, and empty declarations are skipped.
QMap<QString, QString> ParseStyle(const QString &style)
{
    QMap<QString, QString> properties;
    for (const QString &declaration : style.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(u':');
        properties.insert(declaration.left(colon).trimmed(), declaration.mid(colon + 1).trimmed());
    }
    return properties;
}

// Demands valid UTF-8, then walks the text as XML and stops at the first error. The title and
// style texts are kept, each div of class "page" opens a page, and each span goes to the latest
// page with its text and parsed style.
THtmlContent ReadHtml(const QString &path)
{
    THtmlContent content;
    const QByteArray bytes = ReadAll(path);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        content.Error = QStringLiteral("not UTF-8");
    QXmlStreamReader xml(text);
    while (!xml.atEnd() && content.Error.isEmpty()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"title") {
            content.Title = xml.readElementText();
        } else if (xml.name() == u"style") {
            content.Css = xml.readElementText();
        } else if (xml.name() == u"div" && xml.attributes().value(QLatin1String("class")) == u"page") {
            content.Pages << QList<THtmlSpan>();
        } else if (xml.name() == u"span") {
            if (content.Pages.isEmpty()) {
                content.Error = QStringLiteral("span outside a page");
            } else {
                const QString style = xml.attributes().value(QLatin1String("style")).toString();
                content.Pages.last() << THtmlSpan{xml.readElementText(), ParseStyle(style)};
            }
        }
    }
    // An XML parse error replaces any earlier message.
    if (xml.hasError())
        content.Error = xml.errorString();
    return content;
}

// Consecutive spans with the same "top" share a line, and a new top starts a line, so lines follow
// file order. Tops of 1.000in, 1.000in and 1.200in give two lines. Only font-weight bold is
// carried into the run.
QList<TPage> HtmlLines(const THtmlContent &content)
{
    QList<TPage> pages;
    for (const QList<THtmlSpan> &spans : content.Pages) {
        TPage page;
        QString top;
        for (const THtmlSpan &span : spans) {
            if (page.isEmpty() || span.Style.value(QStringLiteral("top")) != top)
                page << TLine();
            top = span.Style.value(QStringLiteral("top"));
            page.last() << TRun{span.Text, span.Style.value(QStringLiteral("font-weight")) == u"bold"};
        }
        pages << page;
    }
    return pages;
}

// The cases both file formats must carry unchanged.
void AddTextCases()
{
    QTest::addColumn<TReportDocument>("doc");
    QTest::addColumn<QString>("expected");

    // Items are recorded right before left, with the title last. The expected outline puts the
    // title first and "left" before "right", so both writers must order text by position, not by
    // recording order.
    QTest::newRow("printed out of reading order")
        << OnePage({Item(4.0, 1.0, QStringLiteral("right")), Item(0.5, 1.0, QStringLiteral("left")),
                    Item(0.5, 0.5, QStringLiteral("Title"), true)})
        << QStringLiteral("**Title**\nleft|right");
    QTest::newRow("bold captions with values beside and after them")
        << OnePage({Item(0.5, 1.0, QStringLiteral("Name:"), true), Item(1.0, 1.0, QStringLiteral("Ann Lee")),
                    Item(0.5, 1.2, QStringLiteral("School:"), true), Item(2.0, 1.2, QStringLiteral("Oak Street"))})
        << QStringLiteral("**Name:**|Ann Lee\n**School:**|Oak Street");
    // Characters special to HTML or RTF, including a literal backslash sequence, must come back
    // exactly as given.
    QTest::newRow("quotes, markup and RTF characters")
        << OnePage({Item(0.5, 1.0, QStringLiteral(R"(He said "yes" & <b>no</b> {x} \par \'41 'z' ;)"))})
        << QStringLiteral(R"(He said "yes" & <b>no</b> {x} \par \'41 'z' ;)");
    // Letters beyond ASCII, one of them beyond 16 bits, must survive even though the RTF file
    // itself may hold only ASCII bytes.
    QTest::newRow("letters of other scripts")
        << OnePage({Item(0.5, 1.0, QStringLiteral("Grüße, Ελληνικά, Кириллица, 日本語, עברית, 😀"))})
        << QStringLiteral("Grüße, Ελληνικά, Кириллица, 日本語, עברית, 😀");
    // Leading, doubled and trailing spaces must all survive.
    QTest::newRow("spaces kept")
        << OnePage({Item(0.5, 1.0, QStringLiteral("  two  spaces "))}) << QStringLiteral("  two  spaces ");

    // The middle page has no items and must still count as a page: an empty text between two
    // separators.
    TReportDocument pages;
    pages.Pages << TReportPage{{Item(0.5, 0.5, QStringLiteral("first"))}} << TReportPage()
                << TReportPage{{Item(0.5, 0.5, QStringLiteral("third")), Item(0.5, 0.7, QStringLiteral("end"))}};
    QTest::newRow("pages, an empty one kept") << pages << QStringLiteral("first\n=====\n\n=====\nthird\nend");
}

}

void TestReportOutputs::rtfCarriesTextsInReadingOrder_data()
{
    AddTextCases();
}

void TestReportOutputs::rtfCarriesTextsInReadingOrder()
{
    QFETCH(TReportDocument, doc);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printout.rtf"));

    WriteReportRtf(doc, path);

    const QByteArray bytes = ReadAll(path);
    // Every byte must be below 0x80, so the RTF writer can carry anything else only through
    // escapes.
    QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }));
    const TRtfContent rtf = ReadRtf(path);
    QVERIFY2(rtf.Error.isEmpty(), qPrintable(rtf.Error));
    QCOMPARE(Outline(rtf.Pages), expected);
}

void TestReportOutputs::htmlCarriesTextsInReadingOrder_data()
{
    AddTextCases();
}

void TestReportOutputs::htmlCarriesTextsInReadingOrder()
{
    QFETCH(TReportDocument, doc);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printout.html"));

    WriteReportHtml(doc, path);

    // ReadHtml parses the file as XML, so after the doctype the writer's output must also be
    // well-formed XML.
    QVERIFY(ReadAll(path).startsWith("<!DOCTYPE html>"));
    const THtmlContent html = ReadHtml(path);
    QVERIFY2(html.Error.isEmpty(), qPrintable(html.Error));
    QCOMPARE(Outline(HtmlLines(html)), expected);
}

void TestReportOutputs::rtfFontsSizesAndPositions()
{
    // The leftmost text is at 0.5 in, which becomes the margin: 0.5 × 1440 = 720 twips. The
    // heading is indented 1.5 in (2160), and "Value" sits 2.5 in from the margin (3600). The
    // default page size gives 8.27 × 1440 ≈ 11909 and 11.69 × 1440 ≈ 16834.
    TReportDocument doc = OnePage({Item(2.0, 0.5, QStringLiteral("Heading"), true, 14, QStringLiteral("Times New Roman")),
                                   Item(0.5, 1.0, QStringLiteral("Label"), false, 10),
                                   Item(3.0, 1.0, QStringLiteral("Value"), false, 10),
                                   Item(0.5, 2.0, QStringLiteral("Small"), false, 8, QStringLiteral("MS Sans Serif")),
                                   Item(0.5, 3.0, QStringLiteral("Code"), false, 9, QStringLiteral("Courier New"))});
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fonts.rtf"));
    WriteReportRtf(doc, path);

    const TRtfContent rtf = ReadRtf(path);
    QVERIFY2(rtf.Error.isEmpty(), qPrintable(rtf.Error));
    QCOMPARE(rtf.Pages.size(), 1);
    const TPage &page = rtf.Pages.first();
    struct TExpected { const char *text; const char *font; const char *family; int halfPoints; bool bold; };
    // Half-points are twice the point size (14 pt → 28). Arial and MS Sans Serif map to fswiss,
    // Times New Roman to froman, and Courier New to fmodern. Runs are listed in reading order.
    const TExpected expected[] = {{"Heading", "Times New Roman", "froman", 28, true},
                                  {"Label", "Arial", "fswiss", 20, false},
                                  {"Value", "Arial", "fswiss", 20, false},
                                  {"Small", "MS Sans Serif", "fswiss", 16, false},
                                  {"Code", "Courier New", "fmodern", 18, false}};
    // Flattens the lines into runs, because only run order and attributes matter here.
    QList<TRun> runs;
    for (const TLine &line : page)
        runs << line;
    QCOMPARE(runs.size(), std::size(expected));
    for (qsizetype i = 0; i < runs.size(); ++i) {
        QCOMPARE(runs[i].Text, QLatin1String(expected[i].text));
        QCOMPARE(rtf.FontNames.value(runs[i].Font), QLatin1String(expected[i].font));
        QCOMPARE(rtf.FontFamilies.value(runs[i].Font), QLatin1String(expected[i].family));
        QCOMPARE(runs[i].HalfPoints, expected[i].halfPoints);
        QCOMPARE(runs[i].Bold, expected[i].bold);
    }

    // A4 in twips; the left margin at the leftmost text, indents and tab stops from there.
    const QByteArray bytes = ReadAll(path);
    QVERIFY(bytes.contains("\\paperw11909\\paperh16834\\margl720"));
    QVERIFY(bytes.contains("\\li2160"));   // the heading, 1.5 in right of the margin
    QVERIFY(bytes.contains("\\tx3600"));   // "Value", 2.5 in right of the margin
    QVERIFY(bytes.contains("{\\info{\\title Test printout}}"));
}

void TestReportOutputs::htmlFontsSizesAndPositions()
{
    // The title holds & and <, which must be escaped in the file and read back intact. The page
    // size is written with three decimals.
    TReportDocument doc = OnePage({Item(0.5, 1.25, QStringLiteral("Heading"), true, 14, QStringLiteral("Times New Roman")),
                                   Item(1.75, 2.0, QStringLiteral("Body"), false, 10),
                                   Item(0.5, 3.0, QStringLiteral("Code"), false, 9, QStringLiteral("Courier New"))});
    doc.Title = QStringLiteral("Notes & <more>");
    doc.PageSize = QSizeF(8.5, 11.0);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fonts.html"));
    WriteReportHtml(doc, path);

    const THtmlContent html = ReadHtml(path);
    QVERIFY2(html.Error.isEmpty(), qPrintable(html.Error));
    QCOMPARE(html.Title, QStringLiteral("Notes & <more>"));
    QVERIFY(html.Css.contains(QLatin1String("width: 8.500in; height: 11.000in;")));
    QVERIFY(html.Css.contains(QLatin1String("@page { size: 8.500in 11.000in; margin: 0; }")));
    QCOMPARE(html.Pages.size(), 1);
    const QList<THtmlSpan> &spans = html.Pages.first();
    QCOMPARE(spans.size(), 3);

    // Positions are inches with three decimals, and each font name is followed by a generic
    // family: serif, sans-serif or monospace.
    QCOMPARE(spans[0].Style.value(QStringLiteral("left")), QStringLiteral("0.500in"));
    QCOMPARE(spans[0].Style.value(QStringLiteral("top")), QStringLiteral("1.250in"));
    QCOMPARE(spans[0].Style.value(QStringLiteral("font-family")), QStringLiteral("'Times New Roman',serif"));
    QCOMPARE(spans[0].Style.value(QStringLiteral("font-size")), QStringLiteral("14pt"));
    QCOMPARE(spans[0].Style.value(QStringLiteral("font-weight")), QStringLiteral("bold"));
    QCOMPARE(spans[1].Style.value(QStringLiteral("left")), QStringLiteral("1.750in"));
    QCOMPARE(spans[1].Style.value(QStringLiteral("font-family")), QStringLiteral("'Arial',sans-serif"));
    QCOMPARE(spans[1].Style.value(QStringLiteral("font-size")), QStringLiteral("10pt"));
    // Regular weight leaves font-weight out altogether.
    QVERIFY(!spans[1].Style.contains(QStringLiteral("font-weight")));
    QCOMPARE(spans[2].Style.value(QStringLiteral("font-family")), QStringLiteral("'Courier New',monospace"));
}

// Each format is tried with a missing parent folder and with a path that names an existing folder.
void TestReportOutputs::writeFailureNamesTheFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("relativePath");
    QTest::newRow("RTF, missing folder") << "rtf" << "missing/printout.rtf";
    QTest::newRow("HTML, missing folder") << "html" << "missing/printout.html";
    QTest::newRow("RTF, path is a folder") << "rtf" << "folder.rtf";
    QTest::newRow("HTML, path is a folder") << "html" << "folder.html";
}

void TestReportOutputs::writeFailureNamesTheFile()
{
    QFETCH(QString, format);
    QFETCH(QString, relativePath);
    QTemporaryDir folder;
    // These folders are what make the "path is a folder" rows fail when the file is opened.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.rtf")));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.html")));
    const QString path = folder.filePath(relativePath);
    const TReportDocument doc = OnePage({Item(0.5, 0.5, QStringLiteral("text"))});

    try {
        if (format == u"rtf")
            WriteReportRtf(doc, path);
        else
            WriteReportHtml(doc, path);
        // Reaching this line means the writer returned without an error.
        QFAIL("no error");
    } catch (const EFileError &error) {
        // The message must contain the path with native separators, as the user would see it.
        QVERIFY2(error.text().contains(QDir::toNativeSeparators(path)), qPrintable(error.text()));
    }
}

KAVRO_TEST_MAIN(TestReportOutputs)
#include "tst_reportoutputs.moc"
