/*
 * Drives the general documents screen through a fixture that stores four documents in a test data
 * file, opens the screen and reads its list back. Three documents have client 0 and one has client
 * 7, and the tests expect three rows, so the client's letter never shows. Dialogs are scripted:
 * tests queue answers in MessageAnswers and inspect the recorded Messages and Requests instead of
 * real windows. The tests cover the type filter across Reload and NewDocument, commands with no
 * selected row, the delete confirmation, and which window or save request each kind of document
 * leads to.
 */
#include "letter.h"
#include "reportlist.h"
#include "reports.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_reports.h"

#include <QtTest>

namespace {

// The general documents screen over a data file with three general
// documents (a letter, a report and an imported file) and a client's letter.
struct TReportsFixture
{
    // Members are built in declaration order, so settings can read db.Folder(). The screen,
    // declared last, is destroyed first, while the connection and the scripted dialogs still
    // exist.
    TTestDatabase db;
    TScriptedDialogs dialogs;
    TAppSettings settings{db.Folder()};
    std::unique_ptr<TfmeReports> screen;
    int letterId = 0, reportId = 0, fileId = 0;

    TReportsFixture()
    {
        // Each id is read with LastId right after its insert, so each field names the row just
        // stored. The client's letter keeps no id because only its absence from the list is
        // checked.
        letterId = Add(0, QStringLiteral("To the school board"), 1, 0);
        reportId = Add(0, QStringLiteral("Annual report"), 2, 0);
        fileId = Add(0, QStringLiteral("Scanned form"), 4, 1);
        Add(7, QStringLiteral("A client's letter"), 1, 0);
        screen = std::make_unique<TfmeReports>(db.conn, settings);
        screen->show();
    }

    // Stores one document with a fixed file name and contents and returns its new id. The tests
    // expect only the rows added with clientid 0 on this screen.
    int Add(int clientid, const QString &desc, int type, int source)
    {
        TLetter letter(db.conn, clientid);
        // Every document gets the same date value; its half-day fraction is what the date column
        // is expected to show as 12:00.
        letter.Insert(desc, QString(), QStringLiteral("form.pdf"), type, source, 45000.5, QByteArray("%PDF"));
        return LastId(db.conn, QStringLiteral("letters"));
    }

    Ui::TfmeReports &ui() { return *screen->ui(); }
    TReportList &list() { return *ui().lvReports; }

    // Column 1 holds the description. The texts are sorted so comparisons do not depend on the
    // order the list shows its rows in.
    QStringList Descriptions()
    {
        QStringList texts;
        for (int row = 0; row < list().RowCount(); ++row)
            texts << list().Text(row, 1);
        texts.sort();
        return texts;
    }

    // setCurrentIndex does not emit activated, which a user's pick would, so the signal is emitted
    // by hand after it.
    void Choose(int index)
    {
        ui().cmbDocType->setCurrentIndex(index);
        Q_EMIT ui().cmbDocType->activated(index);
    }
};

}

class TestReports : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithEveryGeneralDocumentAndNoFilter()
    {
        TReportsFixture f;
        // -1 means no type is chosen at start, yet the list already shows all three general
        // documents.
        QCOMPARE(f.ui().cmbDocType->currentIndex(), -1);
        QCOMPARE(f.ui().cmbDocType->count(), 7);
        QCOMPARE(f.ui().cmbDocType->itemText(0), QStringLiteral("All"));
        QCOMPARE(f.Descriptions(), (QStringList{"Annual report", "Scanned form", "To the school board"}));
        // Only the letter's row is checked: column 2 holds its type name and column 4 its date.
        for (int row = 0; row < f.list().RowCount(); ++row) {
            if (f.list().Text(row, 0) != QString::number(f.letterId))
                continue;
            QCOMPARE(f.list().Text(row, 2), QStringLiteral("Letters"));
            // Noon is shown with the date; midnight would not be.
            QVERIFY(f.list().Text(row, 4).contains(QStringLiteral("12:00")));
        }
    }

    void theFilterAndReload()
    {
        TReportsFixture f;
        f.Choose(2);   // Letters
        QCOMPARE(f.Descriptions(), QStringList{"To the school board"});
        // The filter must stay in force when the list is read again.
        f.screen->Reload();
        QCOMPARE(f.Descriptions(), QStringList{"To the school board"});
        f.Choose(0);
        QCOMPARE(f.Descriptions().size(), 3);
        // After a new document the list shows every type, while the box keeps its choice.
        f.Choose(2);
        f.screen->NewDocument();
        QCOMPARE(f.ui().cmbDocType->currentText(), QStringLiteral("Letters"));
        QCOMPARE(f.Descriptions().size(), 3);
        // The editor is opened through the scripted dialogs, which record its class name as the
        // request text.
        QCOMPARE(f.dialogs.Requests.last().text, QStringLiteral("TfrmDocumentEditor"));
    }

    void commandsNeedASelectedRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << "btnEditReport";
        QTest::newRow("print") << "btnPrintReport";
        QTest::newRow("delete") << "btnDeleteReport";
    }

    void commandsNeedASelectedRow()
    {
        QFETCH(QString, button);
        TReportsFixture f;
        // Nothing is selected when the fixture opens, so each button must only inform and leave
        // the list as it was.
        f.screen->findChild<QPushButton *>(button)->click();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages()[0].text, QStringLiteral("You have not selected an item from the list"));
        QCOMPARE(f.dialogs.Messages()[0].icon, TMsgIcon::Information);
        QCOMPARE(f.Descriptions().size(), 3);
    }

    void deleteAsksFirst()
    {
        TReportsFixture f;
        f.list().SelectId(f.reportId);
        // Answers are used in order: No for the first click, which keeps the row, then Yes for the
        // second.
        f.dialogs.MessageAnswers << TMsgAnswer::No << TMsgAnswer::Yes;
        f.ui().btnDeleteReport->click();
        QCOMPARE(f.Descriptions().size(), 3);
        f.ui().btnDeleteReport->click();
        // Messages[1] is the second confirmation, the one answered Yes.
        QCOMPARE(f.dialogs.Messages()[1].text, QStringLiteral("Are you sure you want to delete this report?"));
        QCOMPARE(f.Descriptions(), (QStringList{"Scanned form", "To the school board"}));
        // The table still holds the other general documents and the client's letter, so the row
        // itself was removed, not only hidden.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 3);
    }

    void anImportedFileIsExportedInsteadOfPrinted()
    {
        TReportsFixture f;
        f.list().SelectId(f.fileId);
        // RowClicked is emitted as a user's click would, since the button label is checked after
        // it.
        Q_EMIT f.list().RowClicked();
        QCOMPARE(f.ui().btnPrintReport->text(), QStringLiteral("Export"));
        f.ui().btnPrintReport->click();
        // The imported file leads to a save request instead of printing.
        QCOMPARE(f.dialogs.Requests.last().kind, QStringLiteral("save"));
        f.list().SelectId(f.letterId);
        Q_EMIT f.list().RowClicked();
        QCOMPARE(f.ui().btnPrintReport->text(), QStringLiteral("Print"));
    }

    void editOpensTheDocumentInItsWindow_data()
    {
        QTest::addColumn<bool>("file");
        QTest::addColumn<QString>("window");
        QTest::newRow("written in the editor") << false << "TfrmDocumentEditor";
        QTest::newRow("imported file") << true << "TfrmFileAttach";
    }

    void editOpensTheDocumentInItsWindow()
    {
        QFETCH(bool, file);
        QFETCH(QString, window);
        TReportsFixture f;
        f.list().SelectId(file ? f.fileId : f.letterId);
        // The last request's kind and text show how and in which window the document was opened.
        Q_EMIT f.list().RowActivated();
        QCOMPARE(f.dialogs.Requests.last().kind, QStringLiteral("exec"));
        QCOMPARE(f.dialogs.Requests.last().text, window);
    }
};

KAVRO_TEST_MAIN(TestReports)
#include "tst_reports.moc"
