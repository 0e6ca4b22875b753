/*
 * Tests the report projects: the shipped project's two reports and the fields they show, printing
 * them to PDF, how items and long notes are laid out over pages, how field values are looked up,
 * and how the parser treats hand-written, malformed, truncated and random input. Layout checks
 * parse a project given as text, record its pages and flatten them into placed texts, so positions
 * can be compared in inches without any output. PDF checks go through scripted dialogs that choose
 * a file as the output, then read the text back page by page. Expected tops are built from a
 * measured line height, so they follow the font rather than fixed numbers.
 */
#include "errors.h"
#include "printjob.h"
#include "query.h"
#include "reportcanvas.h"
#include "reportproject.h"
#include "reportprojectlayout.h"
#include "reportprojectparser.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

// Lets TReportData be a column type of the data-driven tests and travel through QFETCH.
Q_DECLARE_METATYPE(TReportData)

namespace {

// The project in the source tree, found through the build-time source folder, not an installed
// copy.
QString ShippedProject()
{
    return QStringLiteral(KAVRO_SOURCE_DIR "/resources/reports.rav");
}

// Empty bytes when the file cannot be opened; callers that need content check for that.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; a short write counts as failure.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The text of every page of a PDF, as a reader extracts it.
QStringList PdfPages(const QString &path)
{
    // A PDF that fails to load gives an empty list, so page-count checks fail instead of reading
    // missing pages.
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int i = 0; i < pdf.pageCount(); ++i)
        pages << pdf.getAllText(i).text();
    return pages;
}

// The first of the parts that does not follow the ones before it in the text;
// empty when all of them appear in this order.
QString FirstMissingInOrder(const QString &text, const QStringList &parts)
{
    // Each part is searched from just past the end of the previous match. For example, with text
    // "a b c" and parts "b", "a": "b" is found at 2, the search goes on from 3, "a" is not found,
    // and "a" is returned.
    qsizetype from = 0;
    for (const QString &part : parts) {
        const qsizetype at = text.indexOf(part, from);
        if (at < 0)
            return part;
        from = at + part.size();
    }
    return {};
}

// A recorded text item with the zero-based index of the page it landed on.
struct TPlaced
{
    int Page = 0;
    TTextItem Item;
};

QList<TPlaced> PlacedTexts(const TReportDocument &doc)
{
    // Flattened in page order, then item order, so Find returns the first match in reading order.
    QList<TPlaced> placed;
    for (int page = 0; page < doc.Pages.size(); ++page)
        for (const TTextItem &item : doc.Pages[page].Items)
            placed << TPlaced{page, item};
    return placed;
}

TPlaced Find(const QList<TPlaced> &placed, const QString &text)
{
    for (const TPlaced &p : placed)
        if (p.Item.Text == text)
            return p;
    // Page -1 marks a text that was not found, so any check on its page or place fails.
    return TPlaced{-1, {}};
}

// Lays out the only report of a project given as text.
TReportDocument Record(const QByteArray &project, const TReportData &data = {})
{
    // An empty document comes back unless the text holds exactly one report, so layout checks on a
    // mistyped project fail.
    const QList<TReportDefinition> reports = TReportProjectParser::Parse(project, QStringLiteral("test.rav"));
    if (reports.size() != 1)
        return {};
    return TReportProjectLayout::PrintJob(reports.first(), data).Record();
}

double LineHeight(const QString &font, double size)
{
    // The canvas takes the same page size as the reports, so the measured height matches what
    // layout uses for this font.
    TReportCanvas canvas(QSizeF(8.27, 11.69), 0.5, 0.5);
    canvas.SetFont(font, size);
    return canvas.LineHeight();
}

// A stored client, read back the way the client screen hands it to "rptClient":
// every column of the row, then the two computed columns.
TReportData StoredClient(TTestDatabase &db, const QString &notes)
{
    // Every text column gets a distinct value, so a report showing the wrong column prints text
    // that does not match its label.
    db.conn.Execute(QStringLiteral(
                        "INSERT INTO client (ledtFirstName, ledtLastName, memAddress, dtDOB, ledtMother, "
                        "ledtFather, ledtWork, ledtHome, ledtMobile, ledtFax, ledtEmail, ledtSchool, "
                        "ledtTeacher, ledtGrade, memNotes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {QStringLiteral("Zoë Anne"), QStringLiteral("Marlowe"),
                     QStringLiteral("12 High Street\r\nOld Town\r\nNorthby NB1 2CD"), 42443.5,
                     QStringLiteral("Mary Marlowe"), QStringLiteral("Tom Marlowe"), QStringLiteral("01632 960001"),
                     QStringLiteral("01632 960002"), QStringLiteral("07700 900003"), QStringLiteral("01632 960004"),
                     QStringLiteral("mary@example.org"), QStringLiteral("Hillside Primary"),
                     QStringLiteral("Mrs Patel"), QStringLiteral("Year 3"), notes});
    TQuery query(db.conn);
    // SELECT * hands over every column, in the table's order, under the names the report's fields
    // use.
    query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {db.conn.LastInsertId()});
    query.Open();
    TReportData data;
    for (const QString &column : query.FieldNames())
        data.Columns.append({column, query.FieldByName(column).Value()});
    // The two computed columns are fixed strings here; the report must print them as given.
    data.Columns.append({QStringLiteral("cfAge"), QStringLiteral("8 years, 2 months")});
    data.Columns.append({QStringLiteral("cfDOB"), QStringLiteral("14/03/2016")});
    return data;
}

TReportData ContactParams()
{
    TReportData data;
    // The address holds a CR LF, so the contact report must print it as two lines.
    data.Params = {{QStringLiteral("Firstname"), QStringLiteral("Ruth")},
                   {QStringLiteral("Lastname"), QStringLiteral("Okafor")},
                   {QStringLiteral("Address"), QStringLiteral("3 Mill Lane\r\nEastwick")},
                   {QStringLiteral("DOB"), QStringLiteral("02/11/1979")},
                   {QStringLiteral("Work"), QStringLiteral("01632 960101")},
                   {QStringLiteral("Home"), QStringLiteral("01632 960102")},
                   {QStringLiteral("Mobile"), QStringLiteral("07700 900103")},
                   {QStringLiteral("Fax"), QStringLiteral("01632 960104")},
                   {QStringLiteral("Email"), QStringLiteral("ruth@example.org")},
                   {QStringLiteral("Notes"), QStringLiteral("Speech therapist, refers clients.")}};
    return data;
}

// Numbered words in paragraphs, long enough for several pages of notes.
QStringList NumberedWords(int count)
{
    QStringList words;
    // Zero-padded to four digits, so the numbers from 1 to 9999 all have one length and the
    // regular expression in the notes test matches each exactly once.
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("w%1").arg(i, 4, 10, QChar(u'0'));
    return words;
}

QString Paragraphs(const QStringList &words)
{
    QStringList paragraphs;
    // Forty words to a paragraph, joined by CR LF: 1800 words give 45 paragraphs, and 40 words
    // give one paragraph with no line break.
    for (qsizetype i = 0; i < words.size(); i += 40)
        paragraphs << words.mid(i, 40).join(u' ');
    return paragraphs.join(QStringLiteral("\r\n"));
}

} // namespace

class TestReportProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A report run can open dialogs; any widget still shown after a test names its class in the
    // failure.
    void cleanup();
    void shippedProjectHoldsBothReports();
    void reportShowsItsData_data();
    void reportShowsItsData();
    void printsToPdf_data();
    void printsToPdf();
    void longNotesContinueOnFollowingPages();
    void itemsFlowBelowOneAnother();
    void itemAfterAMemoThatFillsPages_data();
    void itemAfterAMemoThatFillsPages();
    void fieldValues_data();
    void fieldValues();
    void missingProjectFileIsAnErrorNamingItsPath();
    void unknownReportPrintsNothingAndSaysNothing();
    void cancelledOutputPrintsNothing();
    void acceptsHandWrittenVariants();
    void malformedProject_data();
    void malformedProject();
    void truncatedAndGarbledProjectsNeverCrash();
};

void TestReportProject::cleanup()
{
    // The output choice is scripted: no run leaves a window open.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->metaObject()->className()));
}

void TestReportProject::shippedProjectHoldsBothReports()
{
    const TReportProject project(ShippedProject());
    QCOMPARE(project.ReportNames(), QStringList({QStringLiteral("rptClient"), QStringLiteral("rptContact")}));
    // The name is looked up ignoring letter case, but must match whole: a longer name is not a
    // report.
    QVERIFY(project.HasReport(QStringLiteral("RPTCLIENT")));
    QVERIFY(!project.HasReport(QStringLiteral("rptClients")));

    // PrintJob gives no value for an unknown report; here it must build the job with the title and
    // top margin of the project's client report.
    const std::optional<TPrintJob> job = project.PrintJob(QStringLiteral("rptClient"), {});
    QVERIFY(job);
    QCOMPARE(job->Title, QStringLiteral("Client details"));
    QCOMPARE(job->MarginTop, 0.5);
}

// Each shipped report prints exactly the values its caller hands it.
void TestReportProject::reportShowsItsData_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("names");

    // The database lives only while the rows are made; only the column names taken from it are
    // kept.
    TTestDatabase db;
    QStringList clientNames;
    // The stored client's columns are the names the client report must show, one field each.
    for (const auto &[column, value] : StoredClient(db, QString()).Columns)
        if (column != u"dtDOB")   // shown as the computed cfDOB
            clientNames << column;
    // The contact report's names are its parameters instead.
    QTest::newRow("client") << QStringLiteral("rptClient") << clientNames;

    QStringList contactNames;
    for (const auto &[param, value] : ContactParams().Params)
        contactNames << param;
    QTest::newRow("contact") << QStringLiteral("rptContact") << contactNames;
}

void TestReportProject::reportShowsItsData()
{
    QFETCH(QString, report);
    QFETCH(QStringList, names);

    const TReportProject project(ShippedProject());
    QStringList fields;
    // Fields are compared by name only, without letter case, since lookup ignores case too.
    for (const TReportItem &item : project.Report(report)->Items)
        if (item.Kind == TReportItem::TKind::Field)
            fields << item.Text.toLower();
    for (QString &name : names)
        name = name.toLower();
    // Sorted lists compare as multisets: a field shown twice or a name never shown both make them
    // differ.
    fields.sort();
    names.sort();
    QCOMPARE(fields, names);
}

void TestReportProject::printsToPdf_data()
{
    QTest::addColumn<QString>("report");
    QTest::addColumn<TReportData>("data");
    QTest::addColumn<QStringList>("expected");

    TTestDatabase db;
    // Labels and values are listed in the order they must appear in the extracted text, so a value
    // printed under the wrong label shows as out of order.
    QTest::newRow("client")
        << QStringLiteral("rptClient") << StoredClient(db, QStringLiteral("Enjoys puzzles.\r\nTires after 30 minutes."))
        << QStringList{QStringLiteral("Client details"), QStringLiteral("First name(s)"), QStringLiteral("Zoë Anne"),
                       QStringLiteral("Last name"), QStringLiteral("Marlowe"), QStringLiteral("Address"),
                       QStringLiteral("12 High Street"), QStringLiteral("Old Town"), QStringLiteral("Northby NB1 2CD"),
                       QStringLiteral("Date of birth"), QStringLiteral("14/03/2016"), QStringLiteral("Age"),
                       QStringLiteral("8 years, 2 months"), QStringLiteral("Client ID"), QStringLiteral("1"),
                       QStringLiteral("Parents"), QStringLiteral("Mother"), QStringLiteral("Mary Marlowe"),
                       QStringLiteral("Father"), QStringLiteral("Tom Marlowe"), QStringLiteral("Contact information"),
                       QStringLiteral("Home"), QStringLiteral("01632 960002"), QStringLiteral("Work"),
                       QStringLiteral("01632 960001"), QStringLiteral("Mobile"), QStringLiteral("07700 900003"),
                       QStringLiteral("Fax"), QStringLiteral("01632 960004"), QStringLiteral("Email"),
                       QStringLiteral("mary@example.org"), QStringLiteral("School/Organisation"),
                       QStringLiteral("Name"), QStringLiteral("Hillside Primary"), QStringLiteral("Teacher/Contact"),
                       QStringLiteral("Mrs Patel"), QStringLiteral("Grade/Year/Other"), QStringLiteral("Year 3"),
                       QStringLiteral("Notes"), QStringLiteral("Enjoys puzzles."),
                       QStringLiteral("Tires after 30 minutes.")};
    QTest::newRow("contact")
        << QStringLiteral("rptContact") << ContactParams()
        << QStringList{QStringLiteral("Contact details"), QStringLiteral("First name(s)"), QStringLiteral("Ruth"),
                       QStringLiteral("Last name"), QStringLiteral("Okafor"), QStringLiteral("Address"),
                       QStringLiteral("3 Mill Lane"), QStringLiteral("Eastwick"), QStringLiteral("Date of birth"),
                       QStringLiteral("02/11/1979"), QStringLiteral("Home"), QStringLiteral("01632 960102"),
                       QStringLiteral("Work"), QStringLiteral("01632 960101"), QStringLiteral("Mobile"),
                       QStringLiteral("07700 900103"), QStringLiteral("Fax"), QStringLiteral("01632 960104"),
                       QStringLiteral("Email"), QStringLiteral("ruth@example.org"), QStringLiteral("Notes"),
                       QStringLiteral("Speech therapist, refers clients.")};
}

void TestReportProject::printsToPdf()
{
    QFETCH(QString, report);
    QFETCH(TReportData, data);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    TScriptedDialogs dialogs;
    // The scripted output answers the report's output choice with a PDF file at this path.
    dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, pdf};

    QVERIFY(TReportProject(ShippedProject()).Run(report, data));
    // The output choice must be the run's only dialog: no message or print dialog follows a PDF
    // output.
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("print"));

    const QStringList pages = PdfPages(pdf);
    QCOMPARE(pages.size(), 1);
    const QString missing = FirstMissingInOrder(pages.first(), expected);
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\"%1\" is missing or out of order in:\n%2").arg(missing, pages.first())));

    // Labels bold, values regular.
    const QList<TPlaced> placed = PlacedTexts(TReportProject(ShippedProject()).PrintJob(report, data)->Record());
    const TPlaced label = Find(placed, QStringLiteral("Last name"));
    // The value is the expected entry right after its label.
    const TPlaced value = Find(placed, expected[expected.indexOf(QStringLiteral("Last name")) + 1]);
    QVERIFY(label.Page == 0 && value.Page == 0);
    QVERIFY(label.Item.Font.Bold);
    QVERIFY(!value.Item.Font.Bold);
    // Label and value share a line: the value is placed with "same" beside its label.
    QCOMPARE(value.Item.Top, label.Item.Top);
}

// Notes of several pages go on where the last page ended, each word once, in order.
void TestReportProject::longNotesContinueOnFollowingPages()
{
    // 1800 words in 45 paragraphs are enough to need at least three pages of notes.
    const QStringList words = NumberedWords(1800);
    TTestDatabase db;
    const TReportData data = StoredClient(db, Paragraphs(words));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
    TScriptedDialogs dialogs;
    dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, pdf};
    QVERIFY(TReportProject(ShippedProject()).Run(QStringLiteral("rptClient"), data));

    const QStringList pages = PdfPages(pdf);
    QVERIFY2(pages.size() >= 3, qPrintable(QString::number(pages.size())));
    QVERIFY(pages[0].contains(QStringLiteral("Client details")));
    QVERIFY(pages[0].contains(QStringLiteral("w0001")));
    // The title goes on the first page only; later pages hold just the rest of the notes.
    QVERIFY(!pages[1].contains(QStringLiteral("Client details")));
    QStringList printed;
    static const QRegularExpression word(QStringLiteral("w\\d{4}"));
    // Pages are joined in order before matching, so the list shows any word that is lost, repeated
    // or moved across a page break.
    for (const QRegularExpressionMatch &match : word.globalMatch(pages.join(u'\n')))
        printed << match.captured();
    QCOMPARE(printed, words);

    // Every line stays within the printable area; later pages start at the top margin.
    const TReportDocument doc = TReportProject(ShippedProject()).PrintJob(QStringLiteral("rptClient"), data)->Record();
    // The record and the PDF must have the same pages, so checks on the record describe what was
    // printed.
    QCOMPARE(doc.Pages.size(), pages.size());
    for (const TReportPage &page : doc.Pages)
        for (const TTextItem &item : page.Items)
            QVERIFY2(item.Top + item.Height <= 11.69 - 0.6 + 1e-9, qPrintable(item.Text));
    // The first line on the second page sits at the top margin of 0.5 inches.
    QVERIFY(qAbs(doc.Pages[1].Items.first().Top - 0.5) < 1e-9);
}

void TestReportProject::itemsFlowBelowOneAnother()
{
    // Each line tests one layout rule: "next" goes one line below the lowest line so far, "same"
    // keeps that line's top, "wrap" sets the right edge of a wrapped field, "center" centres on
    // the page, "space" adds inches, a fixed top of 11.1 still fits on the first page while the
    // "next" after it does not, and "newpage" starts a page whose "same" line is at the top
    // margin.
    const QByteArray project = R"(report flow
  margins 0.5 0.5
  font Arial 10
  text 1 2 "At"
  text 0.5 next "Label" bold
  field 2 same value wrap 4
  text 0.5 next "After"
  text 5 same "Beside"
  font "Times New Roman" 14
  text center next "Middle"
  space 1
  text 0.5 next "Spaced"
  text 0.5 11.1 "Low"
  text 0.5 next "Pushed"
  newpage
  text 0.5 same "Fresh"
end
)";
    TReportData data;
    // Forty words are too wide for the column from 2 to 4 inches, so the value must wrap onto
    // three lines or more.
    data.Params = {{QStringLiteral("Value"), NumberedWords(40).join(u' ')}};
    const QList<TPlaced> placed = PlacedTexts(Record(project, data));
    // Expected tops come from the measured line height of the font in force at each step.
    const double line = LineHeight(QStringLiteral("Arial"), 10);
    const double bigLine = LineHeight(QStringLiteral("Times New Roman"), 14);

    const TPlaced at = Find(placed, QStringLiteral("At"));
    QCOMPARE(at.Item.X, 1.0);
    QCOMPARE(at.Item.Top, 2.0);
    QVERIFY(!at.Item.Font.Bold);

    const TPlaced label = Find(placed, QStringLiteral("Label"));
    // A "next" item sits one Arial line below the fixed "At", at 2 plus one line.
    QVERIFY(qAbs(label.Item.Top - (2.0 + line)) < 1e-9);
    QVERIFY(label.Item.Font.Bold);

    // The wrapped value starts beside its label and pushes what follows down.
    QList<TTextItem> valueLines;
    for (const TPlaced &p : placed)
        if (p.Item.Text.startsWith(u'w'))
            valueLines << p.Item;
    QVERIFY(valueLines.size() >= 3);
    QCOMPARE(valueLines.first().Top, label.Item.Top);
    for (const TTextItem &item : valueLines) {
        QCOMPARE(item.X, 2.0);
        // Each wrapped line starts at the field's x and ends at or before its right edge of 4
        // inches.
        QVERIFY(item.X + item.Width <= 4.0 + 1e-9);
        QVERIFY(!item.Font.Bold);
    }
    const TPlaced after = Find(placed, QStringLiteral("After"));
    // "After" goes below the last wrapped line, not below the label, so the wrapped value pushes
    // it down.
    QVERIFY(qAbs(after.Item.Top - (valueLines.last().Top + line)) < 1e-9);
    const TPlaced beside = Find(placed, QStringLiteral("Beside"));
    QCOMPARE(beside.Item.Top, after.Item.Top);
    QCOMPARE(beside.Item.X, 5.0);

    const TPlaced middle = Find(placed, QStringLiteral("Middle"));
    QVERIFY(qAbs(middle.Item.Top - (after.Item.Top + line)) < 1e-9);
    // Centred means the item's middle lies within 0.01 inches of the page's middle.
    QVERIFY(qAbs(middle.Item.X + middle.Item.Width / 2 - 8.27 / 2) < 0.01);
    QCOMPARE(middle.Item.Font.Name, QStringLiteral("Times New Roman"));
    // After the font change, "next" advances by the Times New Roman line, then "space 1" adds a
    // further inch.
    QVERIFY(qAbs(Find(placed, QStringLiteral("Spaced")).Item.Top - (middle.Item.Top + bigLine + 1)) < 1e-9);

    // What does not fit above the bottom margin starts the next page.
    QCOMPARE(Find(placed, QStringLiteral("Low")).Page, 0);
    const TPlaced pushed = Find(placed, QStringLiteral("Pushed"));
    QCOMPARE(pushed.Page, 1);
    // The line pushed off the first page starts the next at the top margin.
    QCOMPARE(pushed.Item.Top, 0.5);
    const TPlaced fresh = Find(placed, QStringLiteral("Fresh"));
    QCOMPARE(fresh.Page, 2);
    QCOMPARE(fresh.Item.Top, 0.5);
}

void TestReportProject::itemAfterAMemoThatFillsPages_data()
{
    QTest::addColumn<bool>("besideLabel");
    QTest::addColumn<int>("extraLines");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("linesAbove");

    // Each row gives where the memo ends and where "After" must land: extraLines adds that many
    // lines past a full first page, and -1 fills the first page and the second; the last two
    // columns give the page of "After" and how many lines sit above it there.
    QTest::newRow("fills the first page exactly") << false << 0 << 1 << 0;
    QTest::newRow("runs three lines onto the second page") << false << 3 << 1 << 3;
    QTest::newRow("fills two pages exactly") << false << -1 << 2 << 0;
    QTest::newRow("beside a label, fills the first page") << true << 0 << 1 << 0;
    QTest::newRow("beside a label, runs onto the second page") << true << 3 << 1 << 3;
}

// Whatever follows a memo goes below its last line, on the page where it
// ended, or at the top of the next page when it filled its page; no page is left blank.
void TestReportProject::itemAfterAMemoThatFillsPages()
{
    QFETCH(bool, besideLabel);
    QFETCH(int, extraLines);
    QFETCH(int, page);
    QFETCH(int, linesAbove);

    const double line = LineHeight(QStringLiteral("Arial"), 10);
    // The memo starts 3 inches down the first page.
    const int onFirstPage = int((11.69 - 0.5 - 3.5) / line + 1e-9);
    const int perPage = int((11.69 - 0.5 - 0.5) / line + 1e-9);
    const int lines = extraLines < 0 ? onFirstPage + perPage : onFirstPage + extraLines;
    QStringList memo;
    for (int i = 1; i <= lines; ++i)
        memo << QStringLiteral("line %1").arg(i);
    TReportData data;
    // One memo line per line of text, joined by LF, so the line count alone decides where the memo
    // ends.
    data.Params = {{QStringLiteral("memo"), memo.join(u'\n')}};

    // With the label, the memo starts beside a one-line text, so the label's line must not be
    // counted twice when the memo runs on.
    const QByteArray memoItem = besideLabel ? " text 0.5 next \"Label\"\n field 2 same memo wrap 7.5\n"
                                            : " field 0.5 next memo wrap 7.5\n";
    const TReportDocument doc = Record("report r\n margins 0.5 0.5\n font Arial 10\n space 3\n" + memoItem
                                       + " text 0.5 next \"After\"\nend\n", data);
    const TPlaced after = Find(PlacedTexts(doc), QStringLiteral("After"));
    QCOMPARE(after.Page, page);
    // "After" sits below the memo's last line on its page, or at the top margin when the memo
    // filled its page exactly.
    QVERIFY(qAbs(after.Item.Top - (0.5 + linesAbove * line)) < 1e-9);
    QCOMPARE(doc.Pages.size(), page + 1);
    // One page beyond where "After" stands would be a blank page left by a memo that ended at the
    // bottom edge.
    for (const TReportPage &each : doc.Pages)
        QVERIFY(!each.Items.isEmpty());
}

void TestReportProject::fieldValues_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<TReportData>("data");
    QTest::addColumn<QString>("printed");

    TReportData row;
    row.Columns = {{QStringLiteral("id"), 42}, {QStringLiteral("ledtFirstName"), QStringLiteral("Jane")},
                   {QStringLiteral("memAddress"), QStringLiteral("1 Road\r\nTown\nShire")},
                   {QStringLiteral("ledtFax"), QVariant()}, {QStringLiteral("Name"), QStringLiteral("column")}};
    // "Name" is both a column and, in another letter case, a parameter, to show which wins.
    row.Params = {{QStringLiteral("NAME"), QStringLiteral("parameter")}, {QStringLiteral("DOB"), QStringLiteral("01/02/2003")}};

    QTest::newRow("column") << QByteArray("ledtFirstName") << row << QStringLiteral("Jane");
    QTest::newRow("letter case") << QByteArray("LEDTFIRSTNAME") << row << QStringLiteral("Jane");
    // A quoted name is read as the same name, and still matches without letter case.
    QTest::newRow("quoted name") << QByteArray("\"ledtfirstname\"") << row << QStringLiteral("Jane");
    QTest::newRow("number") << QByteArray("ID") << row << QStringLiteral("42");
    QTest::newRow("parameter") << QByteArray("dob") << row << QStringLiteral("01/02/2003");
    QTest::newRow("column before parameter") << QByteArray("name") << row << QStringLiteral("column");
    // A null value and a name found nowhere both print nothing rather than failing.
    QTest::newRow("null") << QByteArray("ledtFax") << row << QString();
    QTest::newRow("missing") << QByteArray("cfAge") << row << QString();
    QTest::newRow("no data at all") << QByteArray("ledtFirstName") << TReportData() << QString();
    // CR LF and LF alike become single spaces when the field does not wrap.
    QTest::newRow("line breaks on one line") << QByteArray("memAddress") << row << QStringLiteral("1 Road Town Shire");
}

void TestReportProject::fieldValues()
{
    QFETCH(QByteArray, name);
    QFETCH(TReportData, data);
    QFETCH(QString, printed);

    const QList<TPlaced> placed =
        PlacedTexts(Record("report r\n font Arial 10\n field 1 1 " + name + "\n text 1 next \"after\"\nend\n", data));
    QStringList texts;
    for (const TPlaced &p : placed)
        if (p.Item.Text != u"after")
            texts << p.Item.Text;
    QCOMPARE(texts.join(QString()), printed);
    // An empty value still takes its line.
    QVERIFY(qAbs(Find(placed, QStringLiteral("after")).Item.Top - (1 + LineHeight(QStringLiteral("Arial"), 10))) < 1e-9);
}

void TestReportProject::missingProjectFileIsAnErrorNamingItsPath()
{
    TScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reports.rav"));
    try {
        TReportProject project(path);
        QFAIL("a missing project was read");
    } catch (const EFileError &error) {
        // The path in the message is the absolute one from the temporary folder.
        QCOMPARE(error.text(), QStringLiteral("The report project file \"%1\" does not exist.").arg(path));
    }

    // A relative name is reported with its full path.
    const QString previous = QDir::currentPath();
    // A relative name resolves against the current folder, which is moved into the temporary one
    // and restored on both paths before any failure can leave the test.
    QDir::setCurrent(dir.path());
    try {
        TReportProject project(QStringLiteral("reports.rav"));
        QDir::setCurrent(previous);
        QFAIL("a missing project was read");
    } catch (const EFileError &error) {
        QDir::setCurrent(previous);
        QVERIFY2(error.text().contains(u'"' + path + u'"'), qPrintable(error.text()));
    }

    try {
        // A folder path must fail as a file error too, naming the folder.
        TReportProject project(dir.path());
        QFAIL("a folder was read as a project");
    } catch (const EFileError &error) {
        QVERIFY2(error.text().contains(dir.path()), qPrintable(error.text()));
    }
    // Errors reach the caller as exceptions: no message box is raised.
    QVERIFY(dialogs.Requests.isEmpty());
}

void TestReportProject::unknownReportPrintsNothingAndSaysNothing()
{
    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, dir.filePath(QStringLiteral("out.pdf"))};

    const TReportProject project(ShippedProject());
    // An unknown report returns false before any output choice, so nothing is asked and no file is
    // written.
    QVERIFY(!project.Run(QStringLiteral("rptNothing"), ContactParams()));
    QVERIFY(!project.PrintJob(QStringLiteral("rptNothing"), {}));
    QVERIFY(dialogs.Requests.isEmpty());
    QVERIFY(QDir(dir.path()).isEmpty());
}

void TestReportProject::cancelledOutputPrintsNothing()
{
    // With no scripted output, the output request is answered as cancelled, and the run returns
    // false.
    TScriptedDialogs dialogs;   // no output scripted: the user cancels the choice
    QVERIFY(!TReportProject(ShippedProject()).Run(QStringLiteral("rptContact"), ContactParams()));
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("print"));
    // The output request carries the report's title.
    QCOMPARE(dialogs.Requests.first().title, QStringLiteral("Contact details"));
}

// What a hand-edited file may look like: a byte order mark, CR LF, comments,
// keywords in any letter case, quotes inside texts.
void TestReportProject::acceptsHandWrittenVariants()
{
    // The report statement is on the third line, after a comment line and a blank one. Doubled
    // quotes stand for one quote, a # inside quotes is text, keywords take any letter case, and a
    // name in quotes may hold a blank.
    const QByteArray text = "\xEF\xBB\xBF# comment before any report\r\n"
                            "\r\n"
                            "REPORT First   # trailing comment\r\n"
                            "\tFont \"Times New Roman\" 12 BOLD\r\n"
                            "  Text 0.5 1 \"He said \"\"hi\"\" # not a comment\"\r\n"
                            "  FIELD 0.5 NEXT x Wrap 3 bold\r\n"
                            "End\r\n"
                            "report \"Second report\"\n"
                            "end\n";
    const QList<TReportDefinition> reports = TReportProjectParser::Parse(text, QStringLiteral("hand.rav"));
    QCOMPARE(reports.size(), 2);
    QCOMPARE(reports[0].Name, QStringLiteral("First"));
    // With no title statement, the title is the report's name.
    QCOMPARE(reports[0].Title, QStringLiteral("First"));
    // The recorded line counts from 1 and is not shifted by the leading bytes.
    QCOMPARE(reports[0].Line, 3);
    QCOMPARE(reports[0].Items.size(), 2);
    const TReportItem fixed = reports[0].Items[0];
    QCOMPARE(fixed.Text, QStringLiteral("He said \"hi\" # not a comment"));
    // The font statement with BOLD applies to the items after it.
    QCOMPARE(fixed.Font, (TReportFont{QStringLiteral("Times New Roman"), 12, true}));
    const TReportItem field = reports[0].Items[1];
    QCOMPARE(field.Kind, TReportItem::TKind::Field);
    QCOMPARE(field.Placement, TReportPlacement::Next);
    QVERIFY(field.Wrap);
    QCOMPARE(field.WrapRight, 3.0);
    QCOMPARE(reports[1].Name, QStringLiteral("Second report"));
    QVERIFY(reports[1].Items.isEmpty());

    // Empty input is no reports, not an error.
    QVERIFY(TReportProjectParser::Parse(QByteArray(), QStringLiteral("empty.rav")).isEmpty());
}

void TestReportProject::malformedProject_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");

    auto row = [](const char *name, const QByteArray &body, int line, const char *reason) {
        QTest::newRow(name) << "report r\n" + body + "\nend\n" << line << QString::fromUtf8(reason);
    };
    QTest::newRow("item outside a report") << QByteArray("text 1 1 \"x\"\n") << 1 << "outside a report";
    QTest::newRow("end outside a report") << QByteArray("# c\nend\n") << 2 << "outside a report";
    QTest::newRow("garbage word") << QByteArray("\x01\x02 zz\n") << 1 << "unknown statement";
    // A report with no end is reported at the line of its report statement, after the leading
    // blank line.
    QTest::newRow("no end") << QByteArray("\nreport r\n text 1 1 \"x\"\n") << 2 << "has no \"end\"";
    QTest::newRow("report inside report") << QByteArray("report a\nreport b\nend\n") << 2 << "inside the report";
    // Names clash ignoring letter case, and the message points back to the line of the first
    // report.
    QTest::newRow("same name twice")
        << QByteArray("report a\nend\nreport A\nend\n") << 3 << "already holds a report \"A\" (line 1)";
    QTest::newRow("invalid UTF-8") << QByteArray("report r\n text 1 1 \"\xC3\x28\"\nend\n") << 2 << "not UTF-8";
    QTest::newRow("CR LF line count") << QByteArray("report r\r\n\r\n bogus\r\nend\r\n") << 3 << "unknown statement \"bogus\"";
    row("unknown statement", "  txt 1 1 \"x\"", 2, "unknown statement \"txt\"");
    row("quote not closed", "  text 1 1 \"x", 2, "not closed");
    row("quote inside a word", "  field 1 1 a\"b", 2, "double quote in the middle");
    row("word glued to a text", "  text 1 1 \"x\"bold", 2, "blank must follow");
    row("text without quotes", "  text 1 1 hello", 2, "double quotes");
    row("statement in quotes", "  \"text\" 1 1 \"x\"", 2, "must start with a statement");
    row("too few words", "  field 1 1", 2, "too few words");
    row("comma as decimal point", "  text 1,5 1 \"x\"", 2, "must be a number");
    row("negative position", "  text -1 1 \"x\"", 2, "between 0 and");
    row("off the page", "  text 1 40 \"x\"", 2, "between 0 and");
    row("infinite", "  text inf 1 \"x\"", 2, "must be a number");
    row("not a number", "  text nan 1 \"x\"", 2, "must be a number");
    row("unknown y", "  text 1 below \"x\"", 2, "must be a number");
    row("wrap without edge", "  field 1 1 a wrap", 2, "wrap <x2>");
    row("column ends left of start", "  field 3 1 a wrap 2", 2, "end to the right");
    row("centred and wrapped", "  field centre 1 a wrap 5", 2, "cannot be wrapped");
    row("unknown option", "  field 1 1 a italic", 2, "unexpected \"italic\"");
    row("option twice", "  field 1 1 a bold bold", 2, "unexpected \"bold\"");
    row("font size zero", "  font Arial 0", 2, "greater than 0");
    row("font with unknown option", "  font Arial 10 italic", 2, "unexpected \"italic\"");
    // The second margins statement is the third line, and that is the line reported.
    row("margins twice", "  margins 0.5 0.5\n  margins 0.2 0.2", 3, "given twice");
    row("margins fill the page", "  margins 6 6", 2, "less than an inch");
    row("title without quotes", "  title Client", 2, "double quotes");
    row("empty field name", "  field 1 1 \"\"", 2, "is empty");
    row("words after end", "  newpage extra", 2, "unexpected \"extra\"");
    QTest::newRow("empty report name") << QByteArray("report \"  \"\nend\n") << 1 << "report name is empty";
}

void TestReportProject::malformedProject()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, reason);

    // Through a real file, as the program reads it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reports.rav"));
    QVERIFY(WriteFile(path, text));
    // The project is read through a real file, the way the program reads it.
    try {
        TReportProject project(path);
        QFAIL("a malformed project was accepted");
    } catch (const EFileError &error) {
        // A file error means the file could not be read at all; only an error about its content
        // passes.
        QFAIL(qPrintable(error.text()));
    } catch (const EKavroError &error) {
        // Every message starts with the file's path and the line, then gives its reason.
        const QString expectedStart = QStringLiteral("The report project file \"%1\" has an error in line %2: ").arg(path).arg(line);
        QVERIFY2(error.text().startsWith(expectedStart), qPrintable(error.text()));
        QVERIFY2(error.text().contains(reason), qPrintable(error.text()));
    }
}

// Cut off anywhere, bytes changed at random, or no project at all: the parser
// either reads it or names the file and a line of it, and what it reads can be laid out.
void TestReportProject::truncatedAndGarbledProjectsNeverCrash()
{
    const QByteArray shipped = ReadFile(ShippedProject());
    QVERIFY(!shipped.isEmpty());
    QList<QByteArray> inputs;
    // Every prefix from no bytes up to one byte short of the whole file.
    for (qsizetype length = 0; length < shipped.size(); ++length)
        inputs << shipped.left(length);
    // A fixed seed, so a failing input comes back on every run.
    QRandomGenerator random(20240611);
    for (int i = 0; i < 300; ++i) {
        QByteArray garbled = shipped;
        // One to four bytes of a full copy are replaced with random values.
        for (int flips = 1 + random.bounded(4); flips > 0; --flips)
            garbled[random.bounded(int(garbled.size()))] = char(random.bounded(256));
        inputs << garbled;
        // Noise of 1 to 399 random bytes; together with the garbled copies this adds 600 inputs to
        // the prefixes.
        QByteArray noise(random.bounded(1, 400), Qt::Uninitialized);
        for (char &c : noise)
            c = char(random.bounded(256));
        inputs << noise;
    }

    int accepted = 0;
    for (const QByteArray &input : inputs) {
        // A reported line may be anywhere from 1 to the number of newlines plus one.
        const int lines = int(input.count('\n')) + 1;
        try {
            for (const TReportDefinition &report : TReportProjectParser::Parse(input, QStringLiteral("fuzz.rav"))) {
                // Whatever the parser accepts must also lay out without throwing.
                TReportProjectLayout::PrintJob(report, ContactParams()).Record();
                ++accepted;
            }
        } catch (const EKavroError &error) {
            // The message must follow the form of every project error and end with a full stop.
            static const QRegularExpression form(
                QStringLiteral("^The report project file \"fuzz\\.rav\" has an error in line (\\d+): .+\\.$"),
                QRegularExpression::DotMatchesEverythingOption);
            const QRegularExpressionMatch match = form.match(error.text());
            QVERIFY2(match.hasMatch(), qPrintable(error.text()));
            const int line = match.captured(1).toInt();
            QVERIFY2(line >= 1 && line <= lines, qPrintable(error.text()));
        }
    }
    // At least one input must yield a report that lays out, so the loop does not pass just by
    // rejecting everything.
    QVERIFY(accepted > 0);
}

KAVRO_TEST_MAIN(TestReportProject)

#include "tst_reportproject.moc"
