/*
 * Checks PDF printouts from start to finish. Each test builds a TPrintJob whose OnPrint handler
 * draws on a TReportCanvas, runs it with a scripted PDF output, then reads the file back with
 * QPdfDocument. Helpers in the anonymous namespace take page text, word lists, text boxes in
 * inches and embedded font names from the result, so tests compare what was drawn with what landed
 * on paper. Data-driven tests pass the page handler itself as a column. init gives every test a
 * fresh temporary folder, which WritePdf and the file-error tests write into.
 */
#include "errors.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "reportoutputs.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Printouts written as PDF and read back: the texts, their order and
// positions on each page, bold, and memos continued over several pages.
class TestReportPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void textsInOrderOnEachPage_data();
    void textsInOrderOnEachPage();
    void boldFontOnlyWhereAsked_data();
    void boldFontOnlyWhereAsked();
    void memoOverThreePagesLosesAndRepeatsNothing();
    void positions_data();
    void positions();
    void pageSizeAndTitle();
    void fileErrors_data();
    void fileErrors();
    void failedWriteKeepsExistingFile();

private:
    // Returns the path of the written PDF, or an empty string when the job reports failure; Load
    // turns that empty path into a test failure.
    QString WritePdf(const TPrintJob::TPageHandler &handler, const QString &title = QString());
    void Load(QPdfDocument &pdf, const QString &path);

    // Recreated by init before each test, so files from one test never meet the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// PDF coordinates are in points; dividing by 72 gives inches, the unit the canvas and the job use.
constexpr double PointsPerInch = 72.0;

QString PageText(QPdfDocument &pdf, int page)
{
    // simplified() trims the ends and collapses every run of whitespace to one space, so "Note #:
    // 12    Date" on paper is matched as "Note #: 12 Date".
    return pdf.getAllText(page).text().simplified();
}

QStringList Words(const QString &text)
{
    // Splitting on any whitespace with empty parts skipped makes line breaks irrelevant to word
    // comparisons.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// The box of the first occurrence of `text` on the page, in inches.
QRectF BoxOf(QPdfDocument &pdf, int page, const QString &text)
{
    const QString all = pdf.getAllText(page).text();
    // Only the first match counts, so callers pass text that occurs once on the page.
    const qsizetype index = all.indexOf(text);
    // A null rectangle for text not found, which positions reports through isValid().
    if (index < 0)
        return QRectF();
    // The selection's bounding rectangle is in points from the page's top-left corner; each
    // coordinate is divided by 72 to match the inches GotoXY uses.
    const QRectF box = pdf.getSelectionAtIndex(page, int(index), int(text.size())).boundingRectangle();
    return QRectF(box.x() / PointsPerInch, box.y() / PointsPerInch, box.width() / PointsPerInch,
                  box.height() / PointsPerInch);
}

// The note printout, as the note editor draws it.
void PrintNote(TReportCanvas &canvas, const QString &body)
{
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5, 0.3);
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.Print(QStringLiteral("Note #: 12    Date: 05/03/2024 10:15"));
    canvas.NewLine();
    // Bold covers the title and the Details: caption and is switched off before the memo, so body
    // text stays regular.
    canvas.SetBold(true);
    canvas.Print(QStringLiteral("Title: Progress at school"));
    canvas.NewLine();
    canvas.NewLine();
    canvas.Print(QStringLiteral("Details:"));
    canvas.SetBold(false);
    canvas.NewLine();
    // The memo test relies on this call alone carrying a long body onto further pages, with the
    // header left on the first.
    canvas.PrintMemo(body, 0.5, 7.0);
}

// The distinct base font names a PDF file embeds, sorted.
QStringList FontNames(const QByteArray &pdf)
{
    // Captures each /BaseFont name in the raw file; the character class stops at whitespace and
    // the PDF delimiters / < > [ ] ( ).
    static const QRegularExpression baseFont(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]()]+)"));
    QStringList names;
    // Latin-1 maps every byte to one character, so binary streams cannot break the conversion and
    // the ASCII font names survive unchanged.
    for (const QRegularExpressionMatch &match : baseFont.globalMatch(QString::fromLatin1(pdf)))
        names << match.captured(1);
    // Duplicates are dropped and the list sorted, so the comparison ignores how often and in which
    // order the file names each font.
    names.removeDuplicates();
    names.sort();
    return names;
}

QString NumberedWords(int count)
{
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << QStringLiteral("w%1").arg(i, 5, 10, QLatin1Char('0'));
    return words.join(QLatin1Char(' '));
}

}

void TestReportPdf::init()
{
    // Replacing the unique_ptr deletes the previous test's folder and its files.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TestReportPdf::WritePdf(const TPrintJob::TPageHandler &handler, const QString &title)
{
    // The counter spans the whole run, so each call writes a file name never used before, even
    // within one test.
    static int count = 0;
    const QString path = m_dir->filePath(QStringLiteral("printout%1.pdf").arg(++count));
    TScriptedDialogs dialogs;
    // Queues the output the job receives when it asks where to print: a PDF file at path.
    dialogs.PrintOutputs << TPrintOutput {TPrintOutput::PdfFile, path};
    TPrintJob job;
    job.Title = title;
    // 0.2 in top and bottom margins; the memo test expects continued pages to start at that top
    // edge.
    job.MarginTop = 0.2;
    job.MarginBottom = 0.2;
    job.OnPrint = handler;
    if (!job.Execute())
        return QString();
    return path;
}

void TestReportPdf::Load(QPdfDocument &pdf, const QString &path)
{
    // An empty path means the job failed; checking it first gives a clearer failure than a load
    // error.
    QVERIFY(!path.isEmpty());
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
}

void TestReportPdf::textsInOrderOnEachPage_data()
{
    QTest::addColumn<TPrintJob::TPageHandler>("handler");
    QTest::addColumn<QList<QStringList>>("pages");

    // The body's empty middle line adds no text, so the expected list holds only its two non-empty
    // lines.
    QTest::newRow("note") << TPrintJob::TPageHandler([](TReportCanvas &canvas) {
        PrintNote(canvas, QStringLiteral("First line of the body\n\nThird line"));
    }) << QList<QStringList> {{"Note #: 12 Date: 05/03/2024 10:15", "Title: Progress at school",
                               "Details:", "First line of the body", "Third line"}};

    // The Client line has an empty value, so only its caption appears; switching bold within a
    // line must not split or reorder the text.
    QTest::newRow("captions and values on one line") << TPrintJob::TPageHandler([](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 14);
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Appointment details"));
        canvas.NewLine();
        canvas.SetFont(QStringLiteral("Arial"), 10);
        const QList<QPair<QString, QString>> lines {{"Subject: ", "Review"}, {"Client: ", ""},
                                                    {"Start time: ", "05/03/2024 10:00"}};
        for (const auto &[caption, value] : lines) {
            canvas.SetBold(true);
            canvas.Print(caption);
            canvas.SetBold(false);
            canvas.Print(value);
            canvas.NewLine();
        }
    }) << QList<QStringList> {{"Appointment details", "Subject: Review", "Client:", "Start time: 05/03/2024 10:00"}};

    // Fonts change between pages, which must not affect page breaks or text.
    QTest::newRow("new pages") << TPrintJob::TPageHandler([](TReportCanvas &canvas) {
        canvas.SetFont(QStringLiteral("Times New Roman"), 12);
        canvas.Print(QStringLiteral("page one"));
        canvas.NewPage();
        canvas.Print(QStringLiteral("page two, "));
        canvas.Print(QStringLiteral("continued"));
        canvas.NewPage();
        canvas.SetFont(QStringLiteral("MS Sans Serif"), 8);
        canvas.Print(QStringLiteral("page three"));
        canvas.NewPage();   // left blank: no fourth page
    }) << QList<QStringList> {{"page one"}, {"page two, continued"}, {"page three"}};
}

void TestReportPdf::textsInOrderOnEachPage()
{
    QFETCH(TPrintJob::TPageHandler, handler);
    QFETCH(QList<QStringList>, pages);

    QPdfDocument pdf;
    Load(pdf, WritePdf(handler));
    // The page count is checked first, so a stray or missing page fails before the loop indexes
    // pages.
    QCOMPARE(pdf.pageCount(), pages.size());
    for (int page = 0; page < pages.size(); ++page) {
        const QString text = PageText(pdf, page);
        qsizetype from = 0;
        for (const QString &expected : pages[page]) {
            // Searching from the end of the previous match enforces order while allowing other
            // text between fragments: "Title: ..." must come before "Details:", not merely both be
            // present.
            const qsizetype at = text.indexOf(expected, from);
            if (at < 0)
                QFAIL(qPrintable(QStringLiteral("\"%1\" not found in order on page %2 in: %3")
                                     .arg(expected).arg(page + 1).arg(text)));
            from = at + expected.size();
        }
    }
}

void TestReportPdf::boldFontOnlyWhereAsked_data()
{
    QTest::addColumn<bool>("bold");
    QTest::newRow("bold caption") << true;
    QTest::newRow("regular only") << false;
}

void TestReportPdf::boldFontOnlyWhereAsked()
{
    QFETCH(bool, bold);
    // Bold is set once and then reset by SetFont, so only the caption can be bold and " value" is
    // always regular.
    const QString path = WritePdf([bold](TReportCanvas &canvas) {
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.SetBold(bold);
        canvas.Print(QStringLiteral("Medical history:"));
        canvas.SetFont(QStringLiteral("Arial"), 10);   // resets bold
        canvas.Print(QStringLiteral(" value"));
    });
    QPdfDocument pdf;
    Load(pdf, path);
    QCOMPARE(PageText(pdf, 0), QStringLiteral("Medical history: value"));

    // Qt Pdf does not tell fonts apart; the file names the fonts it embeds.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The regular face is expected in both rows; only the bold row adds a bold face.
    const QStringList expectedFonts = bold ? QStringList {"LiberationSans", "LiberationSans-Bold"}
                                           : QStringList {"LiberationSans"};
    QCOMPARE(FontNames(file.readAll()), expectedFonts);

    // And the bold run is wider than the same text in regular weight would be.
    const QRectF caption = BoxOf(pdf, 0, QStringLiteral("Medical history:"));
    const double regularWidth = 1.0;   // "Medical history:" in Arial 10 advances 0.97 in, in bold 1.06 in
    QCOMPARE(caption.width() > regularWidth, bold);
}

void TestReportPdf::memoOverThreePagesLosesAndRepeatsNothing()
{
    // 1800 unique words fill the memo over exactly three pages, which the next check asserts.
    const QString body = NumberedWords(1800);
    QPdfDocument pdf;
    Load(pdf, WritePdf([&](TReportCanvas &canvas) { PrintNote(canvas, body); }));
    QCOMPARE(pdf.pageCount(), 3);

    QStringList memoWords;
    for (int page = 0; page < pdf.pageCount(); ++page) {
        const QString text = PageText(pdf, page);
        // The header belongs to the first page only.
        QCOMPARE(text.contains(QStringLiteral("Details:")), page == 0);
        QCOMPARE(text.contains(QStringLiteral("Note #")), page == 0);
        QStringList words = Words(text);
        if (page == 0)
            words = words.mid(words.indexOf(QStringLiteral("Details:")) + 1);
        memoWords << words;
        // Continued pages start at the top of the printable area (0.2 in).
        if (page > 0)
            QVERIFY(std::abs(BoxOf(pdf, page, words.first()).top() - 0.2) < 0.06);
    }
    // Joined across pages, the words must equal the body exactly, so any word lost at a page break
    // or printed twice makes the lists differ.
    QCOMPARE(memoWords, Words(body));
}

void TestReportPdf::positions_data()
{
    QTest::addColumn<TPrintJob::TPageHandler>("handler");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");      // inches; NaN: not checked
    QTest::addColumn<double>("centre");
    QTest::addColumn<double>("baseline");

    const double nan = std::nan("");
    // Baseline is the line's top plus the ascent, 0.905 of the point size over 72 for inches. At
    // 10 pt that is about 0.126 in, so text placed at 0.3 in has its baseline near 0.426 in.
    const double arial10Ascent = 0.905 * 10 / 72;
    const double arial14Ascent = 0.905 * 14 / 72;

    QTest::newRow("content 0.3 in from the top") << TPrintJob::TPageHandler([](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.Print(QStringLiteral("Hello"));
    }) << "Hello" << 0.5 << nan << 0.3 + arial10Ascent;

    QTest::newRow("centred heading") << TPrintJob::TPageHandler([](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 14);
        canvas.SetBold(true);
        // PageWidth()/2 centres the heading on the paper; the expected centre is 8.27 / 2 = 4.135
        // in.
        canvas.PrintCenter(QStringLiteral("05 March 2024"), canvas.PageWidth() / 2);
    }) << "05 March 2024" << nan << 8.27 / 2 << 0.3 + arial14Ascent;

    QTest::newRow("tab stop") << TPrintJob::TPageHandler([](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 2);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        // The tab must move HX to 1.5 in wherever "  Asthma" ends.
        canvas.Print(QStringLiteral("  Asthma"));
        canvas.Print(QStringLiteral("\tHX"));
    }) << "HX" << 1.5 << nan << 2 + arial10Ascent;

    const auto table = [](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 1);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        // Columns take these fractions of the 7.27 in width: they start at 0.5, 0.5 + 3.635 =
        // 4.135 and 0.5 + 5.4525 ≈ 5.953 in.
        canvas.SetTableColumns({0.5, 0.25, 0.25});
        canvas.PrintRow({"Todo", "Status", "Due date"});
        canvas.PrintRow({"Bake", "Normal", "Mon"});
    };
    // 8.27 - 1.0 = 7.27 in, the width the column fractions are taken of.
    const double width = 8.27 - 1.0;
    // Bake is on the second row, so its baseline is one row lower: 1 + 1.149 × 10 / 72 ≈ 1.160,
    // plus the 0.126 in ascent ≈ 1.285 in.
    QTest::newRow("table first column") << TPrintJob::TPageHandler(table) << "Bake" << 0.5 << nan
                                        << 1 + 1.149 * 10 / 72 + arial10Ascent;
    QTest::newRow("table second column") << TPrintJob::TPageHandler(table) << "Status"
                                         << 0.5 + width / 2 << nan << 1 + arial10Ascent;
    QTest::newRow("table third column") << TPrintJob::TPageHandler(table) << "Due date"
                                        << 0.5 + width * 3 / 4 << nan << 1 + arial10Ascent;
}

void TestReportPdf::positions()
{
    QFETCH(TPrintJob::TPageHandler, handler);
    QFETCH(QString, text);
    QFETCH(double, left);
    QFETCH(double, centre);
    QFETCH(double, baseline);

    QPdfDocument pdf;
    Load(pdf, WritePdf(handler));
    const QRectF box = BoxOf(pdf, 0, text);
    QVERIFY2(box.isValid(), qPrintable(PageText(pdf, 0)));
    // Glyph boxes: a letter's side bearing is a fraction of a point.
    const double tolerance = 1.5 / PointsPerInch;
    if (!std::isnan(left))
        QVERIFY2(std::abs(box.left() - left) < tolerance, qPrintable(QString::number(box.left())));
    if (!std::isnan(centre))
        QVERIFY2(std::abs(box.center().x() - centre) < tolerance, qPrintable(QString::number(box.center().x())));
    // No text here reaches below the baseline.
    QVERIFY2(std::abs(box.bottom() - baseline) < tolerance, qPrintable(QString::number(box.bottom())));
}

void TestReportPdf::pageSizeAndTitle()
{
    // Written directly rather than through WritePdf so the job can set PageSize; the fixed name
    // lets the folder listing below name exactly one file.
    const QString path = m_dir->filePath(QStringLiteral("letter.pdf"));
    TScriptedDialogs dialogs;
    dialogs.PrintOutputs << TPrintOutput {TPrintOutput::PdfFile, path};
    TPrintJob job;
    job.Title = QStringLiteral("Client medical details");
    job.PageSize = QSizeF(8.5, 11);
    job.OnPrint = [](TReportCanvas &canvas) { canvas.Print(QStringLiteral("x")); };
    QVERIFY(job.Execute());

    QPdfDocument pdf;
    Load(pdf, path);
    // 8.5 × 11 in is 612 × 792 points.
    QCOMPARE(pdf.pagePointSize(0), QSizeF(8.5 * 72, 11 * 72));
    QCOMPARE(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), job.Title);
    // Nothing is left beside the file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList {"letter.pdf"});
}

void TestReportPdf::fileErrors_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    // Each row names text the error must contain; rows with a path also need the full path in the
    // message.
    QTest::newRow("missing folder") << "missing/folder/out.pdf" << "out.pdf";
    QTest::newRow("a folder") << "." << "Cannot create file";
    QTest::newRow("no name") << "" << "No file name";
}

void TestReportPdf::fileErrors()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    // An empty path stays empty instead of becoming the folder's own path, so the no-name case
    // really has no name; "." resolves to the temporary folder itself.
    const QString fullPath = path.isEmpty() ? path : m_dir->filePath(path);
    TReportDocument document;
    document.Pages << TReportPage {{TTextItem {0, 0, 1, 0.2, 0.15, QStringLiteral("x"), {}}}};
    try {
        // Called without a print job, on a one-item page, so only file handling can fail.
        WriteReportPdf(document, fullPath);
        // Reached only if no exception was thrown; an exception of another type escapes the catch
        // and fails the test.
        QFAIL("no error");
    } catch (const EFileError &error) {
        QVERIFY2(error.text().contains(message), qPrintable(error.text()));
        if (!path.isEmpty())
            QVERIFY2(error.text().contains(fullPath), qPrintable(error.text()));
    }
}

void TestReportPdf::failedWriteKeepsExistingFile()
{
    // A page handler that fails halfway leaves the earlier file as it was.
    const QString path = m_dir->filePath(QStringLiteral("kept.pdf"));
    // Seeds the target with known bytes so any truncation or partial write would show.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("earlier");
    file.close();

    TScriptedDialogs dialogs;
    dialogs.PrintOutputs << TPrintOutput {TPrintOutput::PdfFile, path};
    TPrintJob job;
    job.OnPrint = [](TReportCanvas &canvas) {
        canvas.Print(QStringLiteral("half"));
        // Thrown after some text is printed, so the job fails with output already drawn.
        throw EKavroError(QStringLiteral("no such row"));
    };
    // The handler's exception must reach the caller of Execute.
    QVERIFY_THROWS_EXCEPTION(EKavroError, job.Execute());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("earlier"));
}

KAVRO_TEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
