/*
 * Checks the recovered-work list dialog and the recovery writer against a throw-away database.
 * Each list test builds a fixture that writes entries through TRecoveryStore, opens
 * TfrmRecoveredWork on that same store, drives its buttons and keys, and then compares the shown
 * rows, what EntriesToOpen returns and how many entries the store still lists. Message boxes and
 * modal dialogs go through TScriptedDialogs, whose queued answers and handlers act as the user, so
 * each answer must be queued before the click that asks for it. The last test runs TStartup twice
 * to see where the list falls in the start sequence and that the global recovery writer exists
 * only while a started start-up object lives.
 */
#include "dbContainer.h"
#include "main.h"
#include "recovered_work.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "reportlist.h"
#include "scripteddialogs.h"
#include "startup.h"
#include "statusmessage.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_recovered_work.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Each call takes a fresh id from TRecoveryStore::NewId, so two calls with the same arguments
// still give distinct entries. The single memText field is the caption plus " typed", which lets a
// test compare fields after the entry has gone through the store.
TRecoveryEntry Entry(const QString &kind, qint64 clientId, const QString &caption, double savedAt)
{
    TRecoveryEntry entry;
    entry.id = TRecoveryStore::NewId();
    entry.kind = kind;
    entry.clientId = clientId;
    entry.caption = caption;
    entry.fields = {{QStringLiteral("memText"), caption + QStringLiteral(" typed")}};
    entry.savedAt = savedAt;
    return entry;
}

// The list's rows as the user reads them: kind, client, title, each row's texts joined by " | ".
QStringList Rows(const TReportList &list)
{
    // Column 0 is skipped and the time in column 4 is checked on its own, so an entry without a
    // client reads with an empty middle, for example "Organiser note |  | Order theraputty".
    QStringList rows;
    for (int row = 0; row < list.RowCount(); ++row)
        rows << QStringList{list.Text(row, 1), list.Text(row, 2), list.Text(row, 3)}.join(QStringLiteral(" | "));
    return rows;
}

}

// Every test makes its own fixture and dialog script, so no test depends on what another one left
// in the store.
class TestRecoveredWork : public QObject
{
    Q_OBJECT

    // A data file with four entries: a client's session note, a document of a
    // client deleted since, an organiser note, and one a newer program wrote.
    struct TFixture
    {
        // Declared before store on purpose: members are built in declaration order, and store is
        // built from db.conn.
        TTestDatabase db;
        TRecoveryStore store{db.conn};
        QList<TRecoveryEntry> entries;
        TFixture()
        {
            // A real client row is inserted so that the session entry can show a name; the
            // document entry's id is placed beyond this client, where no row answers it.
            db.conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName) VALUES (?, ?)"),
                            {QStringLiteral("Mia"), QStringLiteral("Østergård")});
            const qint64 client = db.conn.LastInsertId();
            // The savedAt values fall from the first entry to the last, in the same order as the
            // list's expected rows, so these tests do not tell insertion order apart from time
            // order. A clientId of 0 gives an empty client column.
            entries = {Entry(RecoveryKind::Session, client, QStringLiteral("Fine motor"), 46004),
                       Entry(RecoveryKind::Document, client + 50, QStringLiteral("Discharge report"), 46003),
                       Entry(RecoveryKind::Note, 0, QStringLiteral("Order theraputty"), 46002),
                       Entry(RecoveryKind::Task, 0, QStringLiteral("From the future"), 46001)};
            for (const TRecoveryEntry &entry : entries)
                store.Write(entry);
            // Runs after Write so the row already exists; raising its format past
            // TRecoveryStore::Format is what makes the list report the last entry as written by a
            // newer version.
            db.conn.Execute(QStringLiteral("UPDATE recovery SET format = ? WHERE id = ?"),
                            {TRecoveryStore::Format + 1, entries.last().id});
        }
    };

private Q_SLOTS:
    void listShowsWhatWasTyped()
    {
        TFixture fixture;
        TScriptedDialogs dialogs;
        TfrmRecoveredWork list(fixture.store);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.windowTitle(), QStringLiteral("Recovered work"));
        QCOMPARE(Rows(*list.ui()->lvRecovered),
                 (QStringList{QStringLiteral("Session note | Mia Østergård | Fine motor"),
                              QStringLiteral("Document | (deleted client) | Discharge report"),
                              QStringLiteral("Organiser note |  | Order theraputty"),
                              QStringLiteral("Task |  | Cannot be read: Written by a newer version of KAVRO")}));
        QVERIFY(!list.ui()->lvRecovered->Text(0, 4).isEmpty());   // the time of the last keystroke
        // Focus on the list is what lets the Return key below act on the selected row without a
        // click first.
        QVERIFY(list.ui()->lvRecovered->hasFocus());
        QVERIFY(list.ui()->btnOpen->isEnabled());

        // The unreadable entry can only be discarded.
        list.ui()->lvRecovered->SelectRow(3);
        QVERIFY(!list.ui()->btnOpen->isEnabled());
        QVERIFY(list.ui()->btnDiscard->isEnabled());
        // Return on an unreadable row does not open it: it shows one message, and nothing is added
        // to EntriesToOpen.
        QTest::keyClick(list.ui()->lvRecovered, Qt::Key_Return);
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY(dialogs.Messages().first().text.contains(QStringLiteral("can only be discarded")));
        QVERIFY(list.EntriesToOpen().isEmpty());
    }

    // Discard asks first and removes the entry from the file; Open takes the
    // whole entry out of the list and leaves it in the file until its window
    // saves or discards it; the list closes once nothing is left.
    void openAndDiscard()
    {
        TFixture fixture;
        TScriptedDialogs dialogs;
        TfrmRecoveredWork list(fixture.store);
        list.show();

        list.ui()->lvRecovered->SelectRow(3);
        // No is queued before the click that asks, so the first Discard leaves all four entries in
        // the store.
        dialogs.MessageAnswers << TMsgAnswer::No;
        list.ui()->btnDiscard->click();
        QCOMPARE(fixture.store.List().size(), 4);
        QVERIFY(dialogs.Messages().last().text.contains(QStringLiteral("Discard the recovered work of Task")));
        dialogs.MessageAnswers << TMsgAnswer::Yes;
        list.ui()->btnDiscard->click();
        QCOMPARE(fixture.store.List().size(), 3);
        QCOMPARE(list.ui()->lvRecovered->RowCount(), 3);

        // After the discard the rows are session, document and note, so row 1 is the fixture's
        // second entry.
        list.ui()->lvRecovered->SelectRow(1);
        list.ui()->btnOpen->click();
        QCOMPARE(list.EntriesToOpen().size(), 1);
        const TRecoveryEntry opened = list.EntriesToOpen().first();
        QCOMPARE(opened.id, fixture.entries.at(1).id);
        QCOMPARE(opened.fields, fixture.entries.at(1).fields);
        // Open removes the row from the list but not the entry from the store, which still holds
        // 3.
        QCOMPARE(fixture.store.List().size(), 3);
        QVERIFY(list.isVisible());

        // Row 0 is now the session entry; after it is opened, Discard with Yes removes the note,
        // the last row, and the empty list closes itself as accepted with two entries to open and
        // two left in the store.
        list.ui()->lvRecovered->SelectRow(0);
        list.ui()->btnOpen->click();
        dialogs.MessageAnswers << TMsgAnswer::Yes;
        list.ui()->btnDiscard->click();
        QVERIFY(!list.isVisible());
        QCOMPARE(list.result(), int(QDialog::Accepted));
        QCOMPARE(list.EntriesToOpen().size(), 2);
        QCOMPARE(fixture.store.List().size(), 2);
    }

    void laterKeepsEverything()
    {
        TFixture fixture;
        TScriptedDialogs dialogs;
        TfrmRecoveredWork list(fixture.store);
        list.show();
        // Later closes the list without opening or discarding anything, so all four entries stay
        // in the store.
        list.ui()->btnLater->click();
        QVERIFY(!list.isVisible());
        QVERIFY(list.EntriesToOpen().isEmpty());
        QCOMPARE(fixture.store.List().size(), 4);
    }

    // A writer that cannot reach the file tells the status line once, whatever
    // is typed after.
    void failedSnapshotsAreToldOnce()
    {
        QStringList shown;
        // The sink is replaced for the test and the previous one kept, so it can be put back at
        // the end.
        TStatusSink previous = InstallStatusSink([&](const QString &text) { shown << text; });
        QTemporaryDir dir;
        {
            // The data file sits in a "gone" subfolder that QTemporaryDir never creates, so every
            // write the writer tries fails.
            TRecoveryWriter writer(dir.filePath(QStringLiteral("gone/KAVRO.kdb")), TdmAccess::DatabasePassword);
            for (int i = 1; i <= 3; ++i) {
                writer.Write(Entry(RecoveryKind::Note, 0, QStringLiteral("note"), 46000));
                writer.Flush();
            }
        }
        // QTRY_COMPARE waits for the first message, and the short wait after it gives any later
        // message time to arrive before the exact comparison, which would then fail.
        QTRY_COMPARE(shown.size(), 1);
        QTest::qWait(50);
        QCOMPARE(shown, QStringList{QStringLiteral("Recovery of unsaved work is not available: unable to open database file")});
        InstallStatusSink(std::move(previous));
    }

    // At start the list comes after the login, before the main window shows,
    // and only when the file holds entries; the program then snapshots.
    void startShowsTheListBeforeTheMainWindow()
    {
        QTemporaryDir folder;
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), folder.filePath(QStringLiteral("blank.kdb"))));
        TScriptedDialogs dialogs;
        {
            // The first start copies the blank template into KAVRO.kdb; with no recovery entries
            // it asks nothing, yet still sets up a writer, which its end clears again.
            TStartup clean(folder.path() + u'/');
            QVERIFY(clean.Start());
            QVERIFY(dialogs.Requests.isEmpty());
            QVERIFY(RecoveryWriter() != nullptr);
        }
        QVERIFY(RecoveryWriter() == nullptr);
        {
            TConnection conn;
            // The entry is written with the program's own key into the file the first start made,
            // so the second start finds one entry to list.
            conn.SetDatabase(folder.filePath(QStringLiteral("KAVRO.kdb")), TdmAccess::DatabasePassword);
            TRecoveryStore(conn).Write(Entry(RecoveryKind::Session, 3, QStringLiteral("Fine motor"), 46004));
        }
        bool mainShownDuringList = true;
        TStartup startup(folder.path() + u'/');
        // The handler records whether the main window was already visible when the list ran, then
        // chooses Later so the entry stays in the file, as the final count checks.
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            mainShownDuringList = startup.MainWindow()->isVisible();
            auto &list = dynamic_cast<TfrmRecoveredWork &>(dialog);
            list.ui()->btnLater->click();
            return list.result();
        };
        QVERIFY(startup.Start());
        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Requests.first().title, QStringLiteral("Recovered work"));
        QVERIFY(!mainShownDuringList);
        QVERIFY(startup.MainWindow()->isVisible());
        QCOMPARE(TRecoveryStore(startup.Database()->conn).List().size(), 1);
    }
};

KAVRO_TEST_MAIN(TestRecoveredWork)
#include "tst_recoveredwork.moc"
