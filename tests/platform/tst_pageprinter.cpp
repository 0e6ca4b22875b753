/*
 * Tests PrintPages, which takes an IPagePreviewSource and prints its pages through a print dialog.
 * TScriptedDialogs intercepts each dialog: ExecHandlers answer its exec() and Requests records
 * what was asked. Handlers either check how the dialog was set up and reject it, or point the
 * printer at a PDF in a temporary folder and accept. The PDF is then read back with PageTexts and
 * QPdfDocument to see which pages and copies were printed and where. Failures are checked both as
 * a recorded error message and as a thrown EFileError.
 */
#include "errors.h"
#include "pagepreviewsource.h"
#include "pageprinter.h"
#include "pdftext.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

// The one printer path of every printout: what the print dialog offers, the
// pages and copies it sends, and what it does when there is nothing to send,
// the user cancels or the printer fails. The printer writes a PDF here.
class TestPagePrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every row and fails if any dialog or window was left open.
    void cleanup();
    void printDialogIsSetUpForThePages_data();
    void printDialogIsSetUpForThePages();
    void printsChosenPagesAndCopiesUncollated_data();
    void printsChosenPagesAndCopiesUncollated();
    void noPagesAreNotSent();
    void unwritablePrintFileIsAnError();
};

namespace {

// Pages that each carry one line, "Page one", "Page two" and so on, one inch
// from the paper's corner.
class TNamedPages : public IPagePreviewSource
{
public:
    // The default paper is A4 in inches (8.27 x 11.69); the title defaults to empty.
    TNamedPages(const QStringList &names, QSizeF paperInches = {8.27, 11.69}, const QString &title = {})
        : m_names(names), m_paper(paperInches), m_title(title) {}

    // An empty list gives zero pages, the case noPagesAreNotSent uses.
    int PageCount() const override { return int(m_names.size()); }
    QSizeF PaperInches() const override { return m_paper; }
    void DrawPage(QPainter &painter, int index, double dotsPerInch) const override
    {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(12);
        // Building the font for the painter's device makes 12 pt mean 12 pt at the printer's
        // resolution, not at the screen's.
        painter.setFont(QFont(font, painter.device()));
        // drawText takes the baseline, so adding the ascent puts the top of the text one inch
        // down. In a PDF at 72 pt per inch, that is the 72 pt checked below.
        painter.drawText(QPointF(dotsPerInch, dotsPerInch + painter.fontMetrics().ascent()),
                         QStringLiteral("Page ") + m_names.at(index));
    }
    QString JobTitle() const override { return m_title; }

private:
    QStringList m_names;
    QSizeF m_paper;
    QString m_title;
};

const QStringList ThreeNames {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};

// The scripted answer to the print dialog: print into a PDF file, with a range and copies.
std::function<int(QDialog &)> PrintInto(const QString &path, int fromPage = 0, int toPage = 0, int copies = 1,
                                        bool accept = true)
{
    // Captures by value, because the handler runs after this function has returned.
    return [=](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        // Any dialog other than the print dialog is rejected.
        if (!printDialog)
            return int(QDialog::Rejected);
        QPrinter *printer = printDialog->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        // fromPage 0 leaves the printer's print range unchanged, so all pages print.
        if (fromPage > 0) {
            printer->setPrintRange(QPrinter::PageRange);
            printer->setFromTo(fromPage, toPage);
        }
        printer->setCopyCount(copies);
        return int(accept ? QDialog::Accepted : QDialog::Rejected);
    };
}

}

void TestPagePrinter::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestPagePrinter::printDialogIsSetUpForThePages_data()
{
    QTest::addColumn<QSizeF>("paper");   // inches, as the pages stand
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("orientation");

    // 210 x 297 mm divided by 25.4 gives the paper in inches.
    QTest::newRow("A4 portrait, no title") << QSizeF(210 / 25.4, 297 / 25.4) << QString()
                                           << int(QPageLayout::Portrait);
    QTest::newRow("A4 landscape") << QSizeF(297 / 25.4, 210 / 25.4) << QString() << int(QPageLayout::Landscape);
    QTest::newRow("Letter landscape, titled") << QSizeF(11.0, 8.5) << QStringLiteral("Task")
                                              << int(QPageLayout::Landscape);
    QTest::newRow("a paper of its own") << QSizeF(5.0, 7.5) << QStringLiteral("Card") << int(QPageLayout::Portrait);
}

// Page range and nothing else; the job's title; the paper exactly, from its corner.
void TestPagePrinter::printDialogIsSetUpForThePages()
{
    QFETCH(QSizeF, paper);
    QFETCH(QString, title);
    QFETCH(int, orientation);

    TScriptedDialogs dialogs;
    bool asked = false;
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        asked = true;
        if (!printDialog)
            return int(QDialog::Rejected);
        const QPrinter *printer = printDialog->printer();
        // The checks run in a lambda of their own, where QVERIFY may return.
        [&] {
            // The options must equal PrintPageRange exactly, so any other option offered fails.
            QCOMPARE(printDialog->options(),
                     QAbstractPrintDialog::PrintDialogOptions(QAbstractPrintDialog::PrintPageRange));
            QCOMPARE(printDialog->minPage(), 1);
            // The pages run 1 to 3 because ThreeNames holds three pages.
            QCOMPARE(printDialog->maxPage(), 3);
            QCOMPARE(printer->docName(), title);
            QVERIFY(printer->fullPage());
            // Copies must be uncollated, so each page repeats before the next.
            QVERIFY(!printer->collateCopies());
            QCOMPARE(int(printer->pageLayout().orientation()), orientation);
            const QSizeF size = printer->pageLayout().fullRect(QPageLayout::Inch).size();
            // Tolerance is 0.01 inch; on failure the message shows the size found.
            QVERIFY2(qAbs(size.width() - paper.width()) < 0.01 && qAbs(size.height() - paper.height()) < 0.01,
                     qPrintable(QStringLiteral("%1 x %2 in").arg(size.width()).arg(size.height())));
        }();
        // Rejecting in every row means nothing prints, so PrintPages must return false.
        return int(QDialog::Rejected);
    };
    QVERIFY(!PrintPages(TNamedPages(ThreeNames, paper, title)));
    QVERIFY(asked);
    QCOMPARE(dialogs.Requests.size(), 1);
    // The print dialog is recorded under the text dlgPrint.
    QCOMPARE(dialogs.Requests.first().text, QStringLiteral("dlgPrint"));
}

void TestPagePrinter::printsChosenPagesAndCopiesUncollated_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("fromPage");   // 0: all pages
    QTest::addColumn<int>("toPage");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("all pages") << true << 0 << 0 << 1 << QStringList{"Page one", "Page two", "Page three"};
    // Uncollated copies: range 2 to 3 with 2 copies gives two, two, three, three.
    QTest::newRow("range, two copies, each page repeated")
        << true << 2 << 3 << 2 << QStringList{"Page two", "Page two", "Page three", "Page three"};
    QTest::newRow("one page, three copies") << true << 1 << 1 << 3
                                            << QStringList{"Page one", "Page one", "Page one"};
    // toPage 9 lies past the three pages, so only page three prints.
    QTest::newRow("range beyond the last page") << true << 3 << 9 << 1 << QStringList{"Page three"};
    QTest::newRow("cancelled") << false << 0 << 0 << 1 << QStringList();
}

// The printer gets the pages and copies the dialog asked for, each page drawn
// from the paper's corner; a cancelled dialog is no printout.
void TestPagePrinter::printsChosenPagesAndCopiesUncollated()
{
    QFETCH(bool, accept);
    QFETCH(int, fromPage);
    QFETCH(int, toPage);
    QFETCH(int, copies);
    QFETCH(QStringList, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    TScriptedDialogs dialogs;
    dialogs.ExecHandlers << PrintInto(path, fromPage, toPage, copies, accept);

    // PrintPages returns true only when the dialog was accepted.
    QCOMPARE(PrintPages(TNamedPages(ThreeNames)), accept);
    // Neither printing nor cancelling shows a message.
    QVERIFY(dialogs.Messages().isEmpty());
    if (!accept) {
        // A cancelled dialog must leave no file behind.
        QVERIFY(!QFile::exists(path));
        return;
    }
    QCOMPARE(PageTexts(path), expected);

    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    const QSizeF paper = pdf.pagePointSize(0);
    // 595.3 x 841.9 pt is A4 at 72 pt per inch, the paper the pages asked for.
    QVERIFY2(qAbs(paper.width() - 595.3) < 1 && qAbs(paper.height() - 841.9) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(paper.width()).arg(paper.height())));
    const QRectF text = pdf.getAllText(0).boundingRectangle();
    // The text's left edge is 72 pt (one inch) within 3 pt. Its top lies between 71 and 84 pt, one
    // inch plus at most a 12 pt line. That places the page from the paper's corner.
    QVERIFY2(qAbs(text.left() - 72) < 3 && text.top() > 72 - 1 && text.top() < 72 + 12,
             qPrintable(QStringLiteral("text at %1, %2 pt").arg(text.left()).arg(text.top())));
}

// A printout without pages asks for no range and sends no job.
void TestPagePrinter::noPagesAreNotSent()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    TScriptedDialogs dialogs;
    dialogs.ExecHandlers << PrintInto(path);
    QVERIFY(!PrintPages(TNamedPages({})));
    // The only request is the error message; no print dialog is requested.
    QCOMPARE(dialogs.Requests.size(), 1);
    const TScriptedDialogs::TRequest &message = dialogs.Requests.first();
    QCOMPARE(message.kind, QStringLiteral("message"));
    QCOMPARE(message.text, QStringLiteral("Nothing to print!"));
    QCOMPARE(message.icon, TMsgIcon::Error);
    QCOMPARE(message.buttons, TMsgButtons::Ok);
    // The handler queued for a print dialog never ran, so no file exists.
    QVERIFY(!QFile::exists(path));
}

void TestPagePrinter::unwritablePrintFileIsAnError()
{
    QTemporaryDir folder;
    // The subfolder "missing" does not exist, so the PDF cannot be written.
    const QString path = folder.filePath(QStringLiteral("missing/printed.pdf"));
    TScriptedDialogs dialogs;
    dialogs.ExecHandlers << PrintInto(path);
    // Expects QPainter's warning when it cannot begin on the file; QTest fails if that warning
    // never comes.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    try {
        PrintPages(TNamedPages(ThreeNames));
        QFAIL("no error");
    } catch (const EFileError &error) {
        // The error text quotes the full path that could not be created.
        QCOMPARE(error.text(), QStringLiteral("Cannot create file \"%1\".").arg(path));
    }
}

KAVRO_TEST_MAIN(TestPagePrinter)
#include "tst_pageprinter.moc"
