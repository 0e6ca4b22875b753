/*
 * Tests the page model that TReportCanvas records, with no output involved. Each test moves the
 * cursor, prints text, memos, tabs or table rows in inches on an A4 canvas, then reads the
 * recorded TTextItems from Document().Pages to check positions, fonts and page breaks. Sizes come
 * from TReportFontMetrics; the mono font's fixed width of about 0.1 in lets wrapping tests state
 * column widths in characters. The last two tests go through TPrintJob: Record fills a document
 * from OnPrint, and Execute without a chosen output never runs OnPrint.
 */
#include "printjob.h"
#include "reportcanvas.h"
#include "reportfonts.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QFontInfo>
#include <QTest>

#include <cmath>

// The page model the canvas records: cursor movement, fonts, tabs, memos,
// page breaks and tables, independent of any output.
class TestReportCanvas : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fontNamesResolveToMetricCompatibleFonts_data();
    void fontNamesResolveToMetricCompatibleFonts();
    void measuresAtFixedResolution();
    void printAdvancesAndNewLineReturns();
    void newLineStartsPageWhenNextLineDoesNotFit();
    void setFontResetsBold();
    void tabStops_data();
    void tabStops();
    void printCenter();
    void memoWrapping_data();
    void memoWrapping();
    void memoContinuesOnNewPages_data();
    void memoContinuesOnNewPages();
    void memoEndingAtPageBottomAddsNoBlankPage();
    void emptyMemoPrintsNothing();
    void memoBlocksContinueOnNewPage();
    void trailingNewPageAddsNoPage();
    void tableColumns();
    void tableCellsClippedToColumn();
    void printJobRecordsTitleAndPageSize();
    void cancelledOutputRunsNothing();
};

namespace {

// A4 as width by height in inches; every canvas position in these tests is in inches.
const QSizeF A4 {8.27, 11.69};
// Tolerance for doubles that reach the same value by different arithmetic.
constexpr double Exact = 1e-9;

// Liberation Mono: every character 0.6 em wide, about a tenth of an inch at 12 pt.
const TReportFont Mono {QStringLiteral("Courier New"), 12, false};

// Switches the canvas to Mono. SetFont also clears bold, as setFontResetsBold shows.
void SetMonoFont(TReportCanvas &canvas)
{
    canvas.SetFont(Mono.Name, Mono.Size);
}

// The width of one Mono character in inches, so a column n characters wide is n times this value.
double MonoCharWidth()
{
    return TReportFontMetrics(Mono).Width(QStringLiteral("x"));
}

// The page's texts in the order the canvas recorded them, not sorted by position.
QStringList Texts(const TReportPage &page)
{
    QStringList texts;
    for (const TTextItem &item : page.Items)
        texts << item.Text;
    return texts;
}

// Splits on runs of whitespace and drops empty pieces, so word lists compare equal however a memo
// split them across lines.
QStringList Words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Zero-pads each number to five digits (word00001 to word03000), so all words are equally wide and
// each one is unique, which lets order checks catch lost or repeated words.
QString NumberedWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("word%1").arg(i, 5, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

}

// Each requested name must resolve to the Liberation family with the same metrics. Lower case
// ("arial") matches too, and a name that is already installed stays as it is.
void TestReportCanvas::fontNamesResolveToMetricCompatibleFonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans";
    QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
    QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
    QTest::newRow("letter case") << "arial" << "Liberation Sans";
    QTest::newRow("installed name kept") << "Liberation Serif" << "Liberation Serif";
}

void TestReportCanvas::fontNamesResolveToMetricCompatibleFonts()
{
    QFETCH(QString, name);
    QFETCH(QString, family);
    QCOMPARE(ReportFontFamily(name), family);
    // QFontInfo reports the family that was actually matched, not the one requested, so this
    // checks real font resolution rather than a renamed string.
    QCOMPARE(QFontInfo(ReportQFont(TReportFont {name, 10, false})).family(), family);
    // The substitution also serves fonts made elsewhere (rich text, outputs).
    QCOMPARE(QFontInfo(QFont(name)).family(), family);
}

void TestReportCanvas::measuresAtFixedResolution()
{
    // Arial's advance widths for "Hello world" add up to 4.945 em.
    const TReportFontMetrics arial(TReportFont {QStringLiteral("Arial"), 10, false});
    // 4.945 em at 10 pt is 4.945 * 10 / 72, about 0.687 in; the result must be within 0.003 in of
    // that.
    QVERIFY(std::abs(arial.Width(QStringLiteral("Hello world")) - 4.945 * 10 / 72) < 0.003);
    // A line of 1.149 em at 10 pt is about 0.160 in.
    QVERIFY(std::abs(arial.LineHeight() - 1.149 * 10 / 72) < 0.002);

    const TReportFontMetrics bold(TReportFont {QStringLiteral("Arial"), 10, true});
    QVERIFY(bold.Width(QStringLiteral("Hello world")) > arial.Width(QStringLiteral("Hello world")));

    const TReportFontMetrics mono(Mono);
    QVERIFY(std::abs(MonoCharWidth() - 0.1) < 0.001);
    // Mono advances add up exactly: ten characters are ten times one character, to within 1e-6.
    QVERIFY(std::abs(mono.Width(QStringLiteral("0123456789")) - 10 * MonoCharWidth()) < 1e-6);
}

// Prints a bold caption and a regular value on one line. The value must start where the bold text
// ended, and NewLine must go back to the left margin and one line height down.
void TestReportCanvas::printAdvancesAndNewLineReturns()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5, 0.3);
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.SetBold(true);
    canvas.Print(QStringLiteral("Client: "));
    const double afterCaption = canvas.XPos();
    canvas.SetBold(false);
    canvas.Print(QStringLiteral("Anna Smith"));
    canvas.NewLine();

    const TReportFontMetrics bold(TReportFont {QStringLiteral("Arial"), 10, true});
    // Compared exactly: XPos grows by the bold metric width, so the same metrics give the same
    // double.
    QCOMPARE(afterCaption, 0.5 + bold.Width(QStringLiteral("Client: ")));
    QCOMPARE(canvas.XPos(), 0.5);
    QCOMPARE(canvas.YPos(), 0.3 + canvas.LineHeight());

    const QList<TTextItem> items = canvas.Document().Pages.at(0).Items;
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].Font, (TReportFont {QStringLiteral("Arial"), 10, true}));
    QCOMPARE(items[1].Font, (TReportFont {QStringLiteral("Arial"), 10, false}));
    QCOMPARE(items[1].X, afterCaption);
    QCOMPARE(items[1].Top, 0.3);
    // The baseline is measured from the item's top and lies inside its height.
    QVERIFY(items[1].Baseline > 0 && items[1].Baseline < items[1].Height);
}

// 200 lines at about 0.16 in each need some 32 in, far more than the 11.29 in between margins of
// 0.2 in, so the canvas must break onto further pages.
void TestReportCanvas::newLineStartsPageWhenNextLineDoesNotFit()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.GotoXY(0, 0.3);
    for (int line = 0; line < 200; ++line) {
        canvas.Print(QString::number(line));
        canvas.NewLine();
    }
    const TReportDocument &document = canvas.Document();
    QVERIFY(document.Pages.size() >= 2);
    for (const TReportPage &page : document.Pages) {
        for (const TTextItem &item : page.Items)
            QVERIFY(item.Top + item.Height <= canvas.PrintableBottom() + Exact);
    }
    // The second page goes on at the top of the printable area, nothing skipped.
    QCOMPARE(document.Pages[1].Items.first().Top, canvas.PrintableTop());
    const int onFirstPage = document.Pages[0].Items.size();
    QCOMPARE(document.Pages[1].Items.first().Text, QString::number(onFirstPage));
    const double lastTop = document.Pages[0].Items.last().Top;
    // The break must come only when needed: one more line after the last on page 0 would have
    // ended below the printable bottom.
    QVERIFY(lastTop + 2 * canvas.LineHeight() > canvas.PrintableBottom());
}

// Bold set before SetFont is lost, so callers must set bold after choosing the font.
void TestReportCanvas::setFontResetsBold()
{
    TReportCanvas canvas(A4, 0, 0);
    canvas.SetBold(true);
    canvas.SetFont(QStringLiteral("Arial"), 14);
    QCOMPARE(canvas.Font(), (TReportFont {QStringLiteral("Arial"), 14, false}));
    canvas.SetBold(true);
    QVERIFY(canvas.Font().Bold);
}

// Stops are every half inch from the left margin. A cursor standing on a stop moves to the next
// one, 0.999 moves to 1.0, 6.1 moves to 6.5, and a cursor left of the margin moves to the margin
// itself.
void TestReportCanvas::tabStops_data()
{
    QTest::addColumn<double>("from");   // relative to the left margin
    QTest::addColumn<double>("to");
    QTest::newRow("at the margin") << 0.0 << 0.5;
    QTest::newRow("inside the first stop") << 0.2 << 0.5;
    QTest::newRow("on a stop goes to the next") << 0.5 << 1.0;
    QTest::newRow("just before a stop") << 0.999 << 1.0;
    QTest::newRow("far right") << 6.1 << 6.5;
    QTest::newRow("left of the margin") << -0.3 << 0.0;
}

void TestReportCanvas::tabStops()
{
    QFETCH(double, from);
    QFETCH(double, to);
    TReportCanvas canvas(A4, 0, 0);
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5 + from, 1);
    canvas.Tab();
    QVERIFY(std::abs(canvas.XPos() - (0.5 + to)) < Exact);

    // A tab character in printed text does the same.
    canvas.GotoXY(0.5 + from, 1);
    // The tab is used up rather than printed: the item holds only "B", placed at the stop.
    canvas.Print(QStringLiteral("\tB"));
    const TTextItem item = canvas.Document().Pages.at(0).Items.last();
    QCOMPARE(item.Text, QStringLiteral("B"));
    QVERIFY(std::abs(item.X - (0.5 + to)) < Exact);
}

// PrintCenter centres the text on the given x, here the middle of the page at 4.135 in. It keeps
// the line's top and leaves XPos where it was (0.5).
void TestReportCanvas::printCenter()
{
    TReportCanvas canvas(A4, 0, 0);
    canvas.SetFont(QStringLiteral("Arial"), 14);
    canvas.SetBold(true);
    canvas.GotoXY(0.5, 0.3);
    canvas.PrintCenter(QStringLiteral("05 March 2024"), A4.width() / 2);
    const TTextItem item = canvas.Document().Pages.at(0).Items.first();
    QVERIFY(std::abs(item.X + item.Width / 2 - A4.width() / 2) < Exact);
    QCOMPARE(item.Top, 0.3);
    QCOMPARE(canvas.XPos(), 0.5);
}

// Widths are in Mono characters. Words are broken only when they are longer than the column. A
// combining accent stays in the same column as its letter. Every kind of line break and every
// empty line is kept, except a final break. A leading indent survives while blanks at a break are
// dropped, and a tab prints as four blanks.
void TestReportCanvas::memoWrapping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columnChars");
    QTest::addColumn<QStringList>("lines");   // an empty text: an empty line

    QTest::newRow("fits") << "aaa bbb ccc" << 20 << QStringList {"aaa bbb ccc"};
    QTest::newRow("exactly fits") << "abcd efgh" << 9 << QStringList {"abcd efgh"};
    QTest::newRow("breaks at blanks") << "aaa bbb ccc" << 7 << QStringList {"aaa bbb", "ccc"};
    QTest::newRow("one word a line") << "aaa bbb ccc" << 6 << QStringList {"aaa", "bbb", "ccc"};
    QTest::newRow("long word broken") << "abcdefghij" << 4 << QStringList {"abcd", "efgh", "ij"};
    // The long word starts on its own line and is cut every four characters, so "ab" stands alone
    // and the remainder "ij" shares the last line with "x".
    QTest::newRow("long word after short") << "ab abcdefghij x" << 4
                                           << QStringList {"ab", "abcd", "efgh", "ij x"};
    QTest::newRow("accents stay on their letter") << QString::fromUtf8("ae\u0301e\u0301") << 1
                                                  << QStringList {"a", QString::fromUtf8("e\u0301"),
                                                                  QString::fromUtf8("e\u0301")};
    QTest::newRow("CR LF, LF and CR") << "one\r\ntwo\nthree\rfour" << 20
                                      << QStringList {"one", "two", "three", "four"};
    QTest::newRow("empty lines kept") << "one\r\n\r\n\ntwo" << 20 << QStringList {"one", "", "", "two"};
    QTest::newRow("leading empty line") << "\nx" << 20 << QStringList {"", "x"};
    QTest::newRow("final line break adds no line") << "one\r\n" << 20 << QStringList {"one"};
    QTest::newRow("indent kept, blanks at break dropped") << "  ab cd   ef" << 5
                                                          << QStringList {"  ab", "cd", "ef"};
    QTest::newRow("inner blanks kept") << "a  b" << 10 << QStringList {"a  b"};
    QTest::newRow("tab as four blanks") << "a\tb" << 10 << QStringList {"a    b"};
}

void TestReportCanvas::memoWrapping()
{
    QFETCH(QString, text);
    QFETCH(int, columnChars);
    QFETCH(QStringList, lines);

    // The cursor starts at x 3, but the memo prints from x1 = 1.0 at the current y of 1. PrintMemo
    // takes its column from its arguments and its top from the cursor.
    TReportCanvas canvas(A4, 0.2, 0.2);
    SetMonoFont(canvas);
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(3, 1);
    const double x1 = 1.0;
    // A hair of room so that the column holds exactly columnChars characters.
    canvas.PrintMemo(text, x1, x1 + columnChars * MonoCharWidth() + 1e-4);

    const double lineHeight = canvas.LineHeight();
    // Lines are counted from how far YPos moved. Empty lines move the cursor without making an
    // item, so they count here even though they print nothing.
    const int lineCount = qRound((canvas.YPos() - 1) / lineHeight);
    QCOMPARE(lineCount, lines.size());
    // Slots for empty lines keep the empty string, which matches the "" entries in the data rows.
    QStringList printed(lineCount);
    for (const TTextItem &item : canvas.Document().Pages.at(0).Items) {
        QCOMPARE(item.X, x1);
        const int line = qRound((item.Top - 1) / lineHeight);
        QVERIFY(std::abs(item.Top - (1 + line * lineHeight)) < Exact);
        printed[line] = item.Text;
    }
    QCOMPARE(printed, lines);
    // After the memo the cursor returns to the left margin (0.5), neither to x1 nor to its
    // starting x of 3.
    QCOMPARE(canvas.XPos(), 0.5);
}

// Covers no margins and 0.2 in margins, plus a start at 11.4. There the printable bottom is 11.49,
// so an Arial 10 line of about 0.16 in cannot fit and the memo must begin on page 1.
void TestReportCanvas::memoContinuesOnNewPages_data()
{
    QTest::addColumn<double>("marginTop");
    QTest::addColumn<double>("marginBottom");
    QTest::addColumn<double>("startY");
    QTest::addColumn<int>("firstPage");   // the page the memo starts on

    QTest::newRow("after a header, no margins") << 0.0 << 0.0 << 1.2 << 0;
    QTest::newRow("after a header, 0.2 in margins") << 0.2 << 0.2 << 1.2 << 0;
    QTest::newRow("first line does not fit") << 0.2 << 0.2 << 11.4 << 1;
}

void TestReportCanvas::memoContinuesOnNewPages()
{
    QFETCH(double, marginTop);
    QFETCH(double, marginBottom);
    QFETCH(double, startY);
    QFETCH(int, firstPage);

    TReportCanvas canvas(A4, marginTop, marginBottom);
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5, 0.3);
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.Print(QStringLiteral("Header"));
    canvas.GotoXY(0.5, startY);
    // 3000 words of nine characters in a column 6.5 in wide fill at least three pages.
    const QString body = NumberedWords(3000);
    canvas.PrintMemo(body, 0.5, 7.0);

    const TReportDocument &document = canvas.Document();
    QVERIFY(document.Pages.size() >= 3);
    QStringList memoWords;
    for (int page = 0; page < document.Pages.size(); ++page) {
        const QList<TTextItem> &items = document.Pages[page].Items;
        for (const TTextItem &item : items) {
            if (item.Text == QStringLiteral("Header")) {
                QCOMPARE(page, 0);
                continue;
            }
            QVERIFY(page >= firstPage);
            QVERIFY(item.Top >= canvas.PrintableTop() - Exact);
            QVERIFY(item.Top + item.Height <= canvas.PrintableBottom() + Exact);
            // No line may reach past the column's right edge at 7.0.
            QVERIFY(item.X + item.Width <= 7.0 + Exact);
            memoWords << Words(item.Text);
        }
        // Each continued page starts at the top of the printable area.
        if (page > firstPage)
            QCOMPARE(items.first().Top, canvas.PrintableTop());
    }
    // Every word appears once and in order, so nothing is dropped or repeated at page breaks.
    QCOMPARE(memoWords, Words(body));
    QCOMPARE(canvas.XPos(), 0.5);
    // The cursor ends one line below the last printed line, on the last page.
    QVERIFY(std::abs(canvas.YPos() - (document.Pages.last().Items.last().Top + canvas.LineHeight())) < Exact);
}

void TestReportCanvas::memoEndingAtPageBottomAddsNoBlankPage()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    SetMonoFont(canvas);
    const double lineHeight = canvas.LineHeight();
    // Exactly three lines fit below this position.
    const double start = canvas.PrintableBottom() - 3 * lineHeight;
    canvas.GotoXY(0, start);
    canvas.PrintMemo(QStringLiteral("one\ntwo\nthree"), 0.5, 7.0);

    // The three lines fill the page to the printable bottom, and no page is added just to hold the
    // cursor.
    QCOMPARE(canvas.Document().Pages.size(), 1);
    QCOMPARE(Texts(canvas.Document().Pages[0]), (QStringList {"one", "two", "three"}));
    // The cursor waits at the top of the next page, which exists once printed on.
    QCOMPARE(canvas.YPos(), canvas.PrintableTop());
    canvas.Print(QStringLiteral("after"));
    // The waiting page is created only once something is printed on it.
    QCOMPARE(canvas.Document().Pages.size(), 2);
}

// An empty memo records no item and leaves the cursor at (2, 1), both through PrintMemo and
// through PrintMemoBlocks.
void TestReportCanvas::emptyMemoPrintsNothing()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    SetMonoFont(canvas);
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(2, 1);
    canvas.PrintMemo(QString(), 0.5, 7.0);
    QVERIFY(canvas.Document().IsEmpty());
    QCOMPARE(canvas.XPos(), 2.0);
    QCOMPARE(canvas.YPos(), 1.0);
    canvas.PrintMemoBlocks(QString(), 0.5, 7.0, 0.5);
    QVERIFY(canvas.Document().IsEmpty());
    QCOMPARE(canvas.YPos(), 1.0);
}

// A caption at 10.5 in leaves room for only a few lines of 40 before the printable bottom at
// 11.49. The first memo line must share the caption's line, and the rest must continue at the top
// of page 2.
void TestReportCanvas::memoBlocksContinueOnNewPage()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    canvas.SetLeftMargin(0.5);
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.GotoXY(0.5, 10.5);
    canvas.Print(QStringLiteral("Physician: "));
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("line %1").arg(i);
    canvas.PrintMemoBlocks(lines.join(QLatin1Char('\n')), 1.2, 7.0, 0.5);

    // Every line printed once, in order, and none below the printable area.
    const TReportDocument &document = canvas.Document();
    QCOMPARE(document.Pages.size(), 2);
    QStringList printed;
    for (const TReportPage &page : document.Pages) {
        for (const TTextItem &item : page.Items) {
            QVERIFY(item.Top + item.Height <= canvas.PrintableBottom() + Exact);
            printed << item.Text;
        }
    }
    QCOMPARE(printed, QStringList{QStringLiteral("Physician: ")} + lines);
    // The first line stands on the caption's line, the continuation at the top of page 2.
    QVERIFY(std::abs(document.Pages[0].Items[1].Top - 10.5) < Exact);
    QVERIFY(std::abs(document.Pages[1].Items[0].Top - canvas.PrintableTop()) < Exact);
    QCOMPARE(canvas.XPos(), 0.5);
}

// A NewPage with nothing printed after it adds no page. A NewPage followed by another NewPage and
// then printing leaves a blank page in between.
void TestReportCanvas::trailingNewPageAddsNoPage()
{
    TReportCanvas canvas(A4, 0, 0);
    canvas.Print(QStringLiteral("one"));
    canvas.NewPage();
    QCOMPARE(canvas.Document().Pages.size(), 1);
    canvas.NewPage();
    canvas.Print(QStringLiteral("three"));
    // A blank page between printed pages is the printout's own and stays.
    QCOMPARE(canvas.Document().Pages.size(), 3);
    QVERIFY(canvas.Document().Pages[1].Items.isEmpty());
    QCOMPARE(Texts(canvas.Document().Pages[2]), QStringList {"three"});
}

// Columns take 0.5, 0.25 and 0.25 of the width between the margins. Cells beyond the last column
// are dropped, missing cells leave their columns empty, and an empty cell makes no item.
void TestReportCanvas::tableColumns()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5, 2);
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.SetTableColumns({0.5, 0.25, 0.25});
    canvas.SetBold(true);
    canvas.PrintRow({"Todo", "Priority", "Due date"});
    canvas.SetBold(false);
    canvas.PrintRow({"Call the school", "High", "05/03/2024", "dropped"});
    canvas.PrintRow({"", "Low"});

    // The right margin mirrors the left: 8.27 - 0.5 - 0.5 = 7.27 in. That puts the columns at 0.5,
    // 4.135 and 5.9525 in.
    const double width = canvas.RightMargin() - canvas.LeftMargin();
    QCOMPARE(width, A4.width() - 1.0);
    const QList<TTextItem> &items = canvas.Document().Pages.at(0).Items;
    QCOMPARE(Texts(canvas.Document().Pages[0]),
             (QStringList {"Todo", "Priority", "Due date", "Call the school", "High", "05/03/2024", "Low"}));
    const QList<double> lefts {0.5, 0.5 + width / 2, 0.5 + width * 3 / 4};
    for (int i = 0; i < 6; ++i)
        QVERIFY(std::abs(items[i].X - lefts[i % 3]) < Exact);
    QVERIFY(items[0].Font.Bold && !items[3].Font.Bold);
    // "Low" is item 6 and sits in the second column, because the empty first cell made no item.
    QVERIFY(std::abs(items[6].X - lefts[1]) < Exact);
    // One line a row.
    QCOMPARE(items[3].Top, 2 + canvas.LineHeight());
    QCOMPARE(items[6].Top, items[3].Top + canvas.LineHeight());
    QCOMPARE(canvas.YPos(), items[6].Top + canvas.LineHeight());
}

// Each column is 3.635 in; at 0.1 in a character that holds 36 whole characters, so 50 are clipped
// to 36 and the first cell ends before the second begins.
void TestReportCanvas::tableCellsClippedToColumn()
{
    TReportCanvas canvas(A4, 0.2, 0.2);
    SetMonoFont(canvas);
    canvas.SetLeftMargin(0.5);   // 7.27 in wide: columns of 3.635 in, 36 characters
    canvas.SetTableColumns({0.5, 0.5});
    const QString longText = QString(50, QLatin1Char('x'));
    canvas.PrintRow({longText, longText});
    const QList<TTextItem> &items = canvas.Document().Pages.at(0).Items;
    QCOMPARE(items[0].Text, QString(36, QLatin1Char('x')));
    QVERIFY(items[0].X + items[0].Width <= items[1].X + Exact);
}

// Record runs OnPrint on a canvas built from the job's page size and margins without asking for an
// output. The printable bottom is 11 - 0.2 = 10.8.
void TestReportCanvas::printJobRecordsTitleAndPageSize()
{
    TPrintJob job;
    job.Title = QStringLiteral("Session notes");
    job.PageSize = QSizeF(8.5, 11);
    job.MarginTop = 0.2;
    job.MarginBottom = 0.2;
    double bottom = 0;
    job.OnPrint = [&](TReportCanvas &canvas) {
        bottom = canvas.PrintableBottom();
        canvas.Print(QStringLiteral("x"));
    };
    const TReportDocument document = job.Record();
    QCOMPARE(document.Title, job.Title);
    QCOMPARE(document.PageSize, QSizeF(8.5, 11));
    QCOMPARE(document.Pages.size(), 1);
    QCOMPARE(bottom, 10.8);
}

// With no scripted output answer, Execute returns false and OnPrint never runs. The only request
// is the output choice, and it carries the job's title.
void TestReportCanvas::cancelledOutputRunsNothing()
{
    TScriptedDialogs dialogs;   // no answer: the output choice is cancelled
    int runs = 0;
    TPrintJob job;
    job.Title = QStringLiteral("Task");
    job.OnPrint = [&](TReportCanvas &) { ++runs; };
    QVERIFY(!job.Execute());
    QCOMPARE(runs, 0);
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests[0].kind, QStringLiteral("print"));
    QCOMPARE(dialogs.Requests[0].title, QStringLiteral("Task"));
}

KAVRO_TEST_MAIN(TestReportCanvas)
#include "tst_reportcanvas.moc"
