/*
 * Checks what a print job does after it writes its output. For PDF, RTF and HTML files it expects
 * one status message that names the file's native path, and one yes/no question. A Yes answer
 * leads to a "shell" request for that path; No leads to none. With no status catcher and no
 * scripted answer, the file is still written and the output choice is the only request. A preview
 * posts nothing and asks nothing. Each test scripts the dialogs first and then calls PrintTo,
 * which queues the output and runs a one-line job.
 */
#include "printjob.h"
#include "reportcanvas.h"
#include "scripteddialogs.h"
#include "statusmessage.h"
#include "testmain.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// A printout written to a file tells the user where it went and offers to
// open it, through whatever window the program installed.
class TestPrintJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fileOutputSaysWhereItWent_data();
    void fileOutputSaysWhereItWent();
    void withoutAWindowTheFileIsWrittenQuietly();
    void printerAndPreviewSayNothing();
};

namespace {
// The exact prompt the tests compare the single question against, so a change to the wording must
// be made here as well.
const QString OpenQuestion = QStringLiteral("Would you like to open the exported file?");

// Catches the status messages for as long as it lives.
struct TStatusCatcher
{
    // Every text handed to the installed sink while the catcher lives, in the order it arrived.
    QStringList Messages;
    // The sink that was installed before this one. InstallStatusSink returns it and the destructor
    // puts it back, so one test's sink does not catch messages in later tests.
    TStatusSink Previous;
    // The lambda captures this, so the catcher has to stay where it was built for as long as its
    // sink is installed; a copy would still append to the original's list.
    TStatusCatcher() : Previous(InstallStatusSink([this](const QString &text) { Messages << text; })) {}
    ~TStatusCatcher() { InstallStatusSink(std::move(Previous)); }
};

// Queues output as the answer to the output choice, then runs a job titled "Letter" that prints
// one line. It returns whatever Execute returns, which these tests expect to be true once an
// output has been chosen.
bool PrintTo(TScriptedDialogs &dialogs, TPrintOutput output)
{
    dialogs.PrintOutputs << output;
    TPrintJob job;
    job.Title = QStringLiteral("Letter");
    job.OnPrint = [](TReportCanvas &canvas) { canvas.Print(QStringLiteral("Dear Sam")); };
    return job.Execute();
}
}

// Covers every file kind and both answers to the open question. The kind is stored as an int and
// cast back to TPrintOutput::TKind in the test.
void TestPrintJob::fileOutputSaysWhereItWent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<TMsgAnswer>("answer");
    QTest::newRow("pdf, open") << int(TPrintOutput::PdfFile) << "letter.pdf" << TMsgAnswer::Yes;
    QTest::newRow("pdf, keep closed") << int(TPrintOutput::PdfFile) << "letter.pdf" << TMsgAnswer::No;
    QTest::newRow("rtf, open") << int(TPrintOutput::RtfFile) << "letter.rtf" << TMsgAnswer::Yes;
    QTest::newRow("html, keep closed") << int(TPrintOutput::HtmlFile) << "letter.html" << TMsgAnswer::No;
}

void TestPrintJob::fileOutputSaysWhereItWent()
{
    QFETCH(int, kind);
    QFETCH(QString, fileName);
    QFETCH(TMsgAnswer, answer);
    // QTemporaryDir removes itself when it goes out of scope, so the written file exists only for
    // this test.
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    TStatusCatcher status;
    TScriptedDialogs dialogs;
    // One scripted answer, for the one question the job is expected to ask.
    dialogs.MessageAnswers << answer;

    QVERIFY(PrintTo(dialogs, TPrintOutput{TPrintOutput::TKind(kind), path}));

    QVERIFY(QFileInfo::exists(path));
    // The path is shown with the platform's separators, for example backslashes on Windows,
    // exactly as the user would type it.
    QCOMPARE(status.Messages, QStringList{QStringLiteral("Saved the printout to ") + QDir::toNativeSeparators(path)});
    // The file is written before the question, so the viewer finds it whole.
    QCOMPARE(dialogs.Messages().size(), 1);
    QCOMPARE(dialogs.Messages().first().text, OpenQuestion);
    QCOMPARE(dialogs.Messages().first().buttons, TMsgButtons::YesNo);
    // Only "shell" requests carry a path to open. Collecting them shows that Yes led to exactly
    // one open of the written file and No led to none.
    QStringList opened;
    for (const TScriptedDialogs::TRequest &request : dialogs.Requests) {
        if (request.kind == u"shell")
            opened << request.text;
    }
    QCOMPARE(opened, answer == TMsgAnswer::Yes ? QStringList{path} : QStringList());
}

// No status catcher and no message answer are set up. The single recorded request, the output
// choice, shows that no question was asked and nothing was opened, yet the file still exists.
void TestPrintJob::withoutAWindowTheFileIsWrittenQuietly()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("letter.pdf"));
    TScriptedDialogs dialogs;
    QVERIFY(PrintTo(dialogs, TPrintOutput{TPrintOutput::PdfFile, path}));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(dialogs.Requests.size(), 1);
    QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("print"));
}

void TestPrintJob::printerAndPreviewSayNothing()
{
    // Only a file has somewhere to be opened from; the preview is shown and closed by the test.
    TStatusCatcher status;
    TScriptedDialogs dialogs;
    // Closes the preview at once by returning 0 from its exec, so the job can finish without a
    // user.
    dialogs.ExecHandlers << [](QDialog &) { return 0; };
    QVERIFY(PrintTo(dialogs, TPrintOutput{TPrintOutput::Preview, QString()}));
    QVERIFY(status.Messages.isEmpty());
    QVERIFY(dialogs.Messages().isEmpty());
}

KAVRO_TEST_MAIN(TestPrintJob)
#include "tst_printjob.moc"
