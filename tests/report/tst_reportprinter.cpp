#include "pdftext.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "reportoutputs.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

// Printing a printout: its title and paper in the print dialog, its pages on
// the printer, a print job that prints nothing, and a real job through a CUPS
// queue that prints to PDF. Page ranges and copies are the printer path's
// own (tests/platform/tst_pageprinter.cpp).
class TestReportPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void printDialogIsSetUpForTheDocument();
    void printsEveryPageFromThePapersCorner();
    void printerOutputThatPrintsNothing_data();
    void printerOutputThatPrintsNothing();
    void printsThroughCupsQueue();

private:
    QString SetUpCupsQueue();
    void TearDownCupsQueue();

    QString m_cupsSkipReason;           // empty when the queue is ready
    QProcess m_cupsd;                   // the scheduler, when this test started it
    bool m_createdQueue = false;
    QString m_arrivedPdf;               // removed after each test
};

namespace {

const QString QueueName = QStringLiteral("KAVRO_PDF");
const QString CupsPdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString CupsPdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString CupsPdfConfig = QStringLiteral("/etc/cups/cups-pdf.conf");
constexpr int CommandTimeout = 10000;   // ms, for each administration command
constexpr int SchedulerTimeout = 20000;
constexpr int JobTimeout = 60000;       // queue, filters, cups-pdf and Ghostscript

TTextItem Item(double x, double top, const QString &text, bool bold = false)
{
    TTextItem item;
    item.X = x;
    item.Top = top;
    item.Text = text;
    item.Font = TReportFont{QStringLiteral("Arial"), 12, bold};
    item.Width = 0.1 * text.size();
    item.Height = 0.19;
    item.Baseline = 0.15;
    return item;
}

// One line of text per page: "Page one", "Page two", ...
TReportDocument NumberedPages(const QStringList &names, const QString &title = QString())
{
    TReportDocument doc;
    doc.Title = title;
    for (const QString &name : names) {
        TReportPage page;
        page.Items << Item(1.0, 1.0, QStringLiteral("Page ") + name);
        doc.Pages << page;
    }
    return doc;
}

struct TCommandResult
{
    bool Finished = false;
    int ExitCode = -1;
    QString Output;
    bool Ok() const { return Finished && ExitCode == 0; }
};

// Runs an administration command to its end, never longer than the timeout.
TCommandResult RunCommand(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    TCommandResult result;
    result.Finished = process.waitForFinished(CommandTimeout);
    if (!result.Finished) {
        process.kill();
        process.waitForFinished(CommandTimeout);
    }
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Output = QString::fromLocal8Bit(process.readAll()).trimmed();
    return result;
}

QString FindAdminTool(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                 QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

bool SchedulerRunning()
{
    return RunCommand(QStringLiteral("lpstat"), {QStringLiteral("-r")}).Output
        == QLatin1String("scheduler is running");
}

// Where cups-pdf puts a job of the current user: the Out line of its
// configuration, with the user's home and name filled in.
QString CupsPdfOutFolder()
{
    QString folder = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QFile config(CupsPdfConfig);
    if (config.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!config.atEnd()) {
            const QString line = QString::fromLocal8Bit(config.readLine()).trimmed();
            if (line.startsWith(QLatin1String("Out ")) || line.startsWith(QLatin1String("Out\t")))
                folder = line.mid(4).trimmed();
        }
    }
    const passwd *user = getpwuid(geteuid());
    if (user) {
        folder.replace(QLatin1String("${HOME}"), QString::fromLocal8Bit(user->pw_dir));
        folder.replace(QLatin1String("${USER}"), QString::fromLocal8Bit(user->pw_name));
    }
    return folder;
}

// The PDF cups-pdf made of the job whose title holds the token.
QString ArrivedPdf(const QString &folder, const QString &token)
{
    QDirIterator files(folder, {QStringLiteral("*.pdf")}, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        if (files.fileName().contains(token))
            return path;
    }
    return {};
}

}

void TestReportPrinter::initTestCase()
{
    m_cupsSkipReason = SetUpCupsQueue();
    if (!m_cupsSkipReason.isEmpty())
        qInfo("The CUPS test will be skipped: %s", qPrintable(m_cupsSkipReason));
}

void TestReportPrinter::cleanupTestCase()
{
    TearDownCupsQueue();
}

void TestReportPrinter::cleanup()
{
    if (!m_arrivedPdf.isEmpty())
        QFile::remove(m_arrivedPdf);
    m_arrivedPdf.clear();
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Starts the scheduler when none runs and adds the PDF queue; answers why
// not where that cannot be done here.
QString TestReportPrinter::SetUpCupsQueue()
{
    if (geteuid() != 0)
        return QStringLiteral("setting up a CUPS queue needs root");
    const QString cupsd = FindAdminTool(QStringLiteral("cupsd"));
    const QString lpadmin = FindAdminTool(QStringLiteral("lpadmin"));
    if (cupsd.isEmpty() || lpadmin.isEmpty() || FindAdminTool(QStringLiteral("lpstat")).isEmpty())
        return QStringLiteral("CUPS (cupsd, lpadmin, lpstat) is not installed");
    if (!QFile::exists(CupsPdfPpd) || !QFile::exists(CupsPdfBackend))
        return QStringLiteral("the cups-pdf printer driver is not installed");
    if (QStandardPaths::findExecutable(QStringLiteral("pdftocairo")).isEmpty())
        return QStringLiteral("pdftocairo (poppler-utils) is not installed");

    if (!SchedulerRunning()) {
        // In the foreground, as this test's child: it ends with the test.
        m_cupsd.setStandardOutputFile(QProcess::nullDevice());
        m_cupsd.setStandardErrorFile(QProcess::nullDevice());
        m_cupsd.start(cupsd, {QStringLiteral("-f")});
        if (!m_cupsd.waitForStarted(CommandTimeout))
            return QStringLiteral("cupsd could not be started: %1").arg(m_cupsd.errorString());
        if (!QTest::qWaitFor([this] { return SchedulerRunning() || m_cupsd.state() == QProcess::NotRunning; },
                             SchedulerTimeout)
            || !SchedulerRunning())
            return QStringLiteral("cupsd did not start to accept jobs (see /var/log/cups/error_log)");
    }

    m_createdQueue = !RunCommand(QStringLiteral("lpstat"), {QStringLiteral("-p"), QueueName}).Ok();
    // The queue turns the job's PDF into PostScript for cups-pdf; only the
    // pdftocairo renderer keeps the text readable in the PDF that comes out.
    const TCommandResult added = RunCommand(
        lpadmin, {QStringLiteral("-p"), QueueName, QStringLiteral("-v"), QStringLiteral("cups-pdf:/"),
                  QStringLiteral("-P"), CupsPdfPpd, QStringLiteral("-o"),
                  QStringLiteral("pdftops-renderer-default=pdftocairo"), QStringLiteral("-E")});
    if (!added.Ok())
        return QStringLiteral("lpadmin could not add the queue: %1").arg(added.Output);
    if (!QPrinterInfo::availablePrinterNames().contains(QueueName))
        return QStringLiteral("Qt does not list the queue %1 (no CUPS print support?)").arg(QueueName);
    return {};
}

// Leaves CUPS as it was found: no jobs of ours, no queue we added, no scheduler we started.
void TestReportPrinter::TearDownCupsQueue()
{
    if (m_cupsSkipReason.isEmpty() || m_createdQueue) {
        RunCommand(QStringLiteral("cancel"), {QStringLiteral("-a"), QueueName});
        if (m_createdQueue)
            RunCommand(FindAdminTool(QStringLiteral("lpadmin")), {QStringLiteral("-x"), QueueName});
    }
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(CommandTimeout)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(CommandTimeout);
        }
    }
}

void TestReportPrinter::printDialogIsSetUpForTheDocument()
{
    TScriptedDialogs dialogs;
    TReportDocument doc = NumberedPages({QStringLiteral("one"), QStringLiteral("two")}, QStringLiteral("Task"));
    doc.PageSize = QSizeF(11.0, 8.5);   // landscape Letter
    bool asked = false;
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
        asked = true;
        if (!printDialog)
            return int(QDialog::Rejected);
        const QPrinter *printer = printDialog->printer();
        // The checks run in a lambda of their own, where QVERIFY may return.
        [&] {
            QVERIFY(printDialog->testOption(QAbstractPrintDialog::PrintPageRange));
            QVERIFY(!printDialog->testOption(QAbstractPrintDialog::PrintCollateCopies));
            QCOMPARE(printDialog->minPage(), 1);
            QCOMPARE(printDialog->maxPage(), 2);
            QCOMPARE(printer->docName(), QStringLiteral("Task"));
            QVERIFY(printer->fullPage());
            QVERIFY(!printer->collateCopies());
            QCOMPARE(printer->pageLayout().orientation(), QPageLayout::Landscape);
            const QSizeF paper = printer->pageLayout().fullRect(QPageLayout::Inch).size();
            QVERIFY2(qAbs(paper.width() - 11.0) < 0.01 && qAbs(paper.height() - 8.5) < 0.01,
                     qPrintable(QStringLiteral("%1 x %2").arg(paper.width()).arg(paper.height())));
        }();
        return int(QDialog::Rejected);
    };
    PrintReport(doc);
    QVERIFY(asked);
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests.first().text, QStringLiteral("dlgPrint"));
}

// The recorded pages reach the printer (here printing to a PDF file) as they were
// recorded, one inch from the paper's corner.
void TestReportPrinter::printsEveryPageFromThePapersCorner()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    TScriptedDialogs dialogs;
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        return int(QDialog::Accepted);
    };

    QVERIFY(PrintReport(NumberedPages({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")})));
    QCOMPARE(PageTexts(path), (QStringList{"Page one", "Page two", "Page three"}));

    // Full-page mode: the text stands one inch from the paper's corner, on A4.
    QPdfDocument pdf;
    QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
    const QSizeF paper = pdf.pagePointSize(0);
    QVERIFY2(qAbs(paper.width() - 595.3) < 1 && qAbs(paper.height() - 841.7) < 1,
             qPrintable(QStringLiteral("%1 x %2 pt").arg(paper.width()).arg(paper.height())));
    const QRectF text = pdf.getAllText(0).boundingRectangle();
    QVERIFY2(qAbs(text.left() - 72) < 3 && text.top() > 72 && text.top() < 72 + 12,
             qPrintable(QStringLiteral("text at %1, %2 pt").arg(text.left()).arg(text.top())));
}

void TestReportPrinter::printerOutputThatPrintsNothing_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<QStringList>("asked");   // the kinds of request, in order
    QTest::newRow("empty printout: told, no print dialog")
        << true << QStringList{QStringLiteral("print"), QStringLiteral("message")};
    QTest::newRow("cancelled print dialog")
        << false << QStringList{QStringLiteral("print"), QStringLiteral("exec")};
}

// A print job sent to the printer that prints nothing answers false.
void TestReportPrinter::printerOutputThatPrintsNothing()
{
    QFETCH(bool, empty);
    QFETCH(QStringList, asked);
    TScriptedDialogs dialogs;
    dialogs.PrintOutputs << TPrintOutput{TPrintOutput::Printer, {}};
    dialogs.ExecHandlers << [](QDialog &) { return int(QDialog::Rejected); };
    TPrintJob job;
    if (!empty)
        job.OnPrint = [](TReportCanvas &canvas) { canvas.Print(QStringLiteral("text")); };
    QVERIFY(!job.Execute());
    QStringList kinds;
    for (const TScriptedDialogs::TRequest &request : dialogs.Requests)
        kinds << request.kind;
    QCOMPARE(kinds, asked);
    if (empty)
        QCOMPARE(dialogs.Requests.last().text, QStringLiteral("Nothing to print!"));
    else
        QCOMPARE(dialogs.Requests.last().text, QStringLiteral("dlgPrint"));
}

// A real job through CUPS: the print dialog chooses the queue, cups-pdf
// turns the job into a PDF file, and its text is what was printed.
void TestReportPrinter::printsThroughCupsQueue()
{
    if (!m_cupsSkipReason.isEmpty())
        QSKIP(qPrintable(m_cupsSkipReason));

    // cups-pdf names the file after the job title: a token of this run finds it.
    const QString token = QStringLiteral("KavroPrinterTest%1x%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(QDateTime::currentMSecsSinceEpoch());
    TReportDocument doc = NumberedPages({QStringLiteral("one"), QStringLiteral("two")}, token);
    doc.Pages[1].Items << Item(1.0, 1.5, QStringLiteral("Ünïcödé & <more>"), true);

    TScriptedDialogs dialogs;
    dialogs.ExecHandlers << [&](QDialog &dialog) {
        auto &printDialog = static_cast<QPrintDialog &>(dialog);
        printDialog.printer()->setPrinterName(QueueName);
        return int(QDialog::Accepted);
    };
    QVERIFY(PrintReport(doc));
    QCOMPARE(dialogs.Requests.size(), 1);

    const QString folder = CupsPdfOutFolder();
    const auto arrived = [&] {
        m_arrivedPdf = ArrivedPdf(folder, token);
        // The file grows while cups-pdf writes it: wait until it reads whole.
        return !m_arrivedPdf.isEmpty() && PageTexts(m_arrivedPdf).size() == 2;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(arrived(), qPrintable(QStringLiteral("no PDF of the job in %1").arg(folder)),
                              JobTimeout);
    QCOMPARE(PageTexts(m_arrivedPdf),
             (QStringList{QStringLiteral("Page one"), QStringLiteral("Page two Ünïcödé & <more>")}));
}

KAVRO_TEST_MAIN(TestReportPrinter)
#include "tst_reportprinter.moc"
