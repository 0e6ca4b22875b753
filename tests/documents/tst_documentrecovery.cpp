/*
 * Checks that work typed into the document editor and the external-file dialog is kept as recovery
 * snapshots in the data file, and that each entry comes back, is saved into the right row or is
 * dropped as the user's answers require. One test runs TypeADocumentUntilKilled as a child
 * process, which types into a new document with real key events until the program's own idle
 * snapshot is flushed; the parent then reads the single entry and reopens it. The other tests
 * drive the editor or dialog in this process and call SnapshotNow rather than waiting for the idle
 * delay. TScriptedDialogs stands in for modal runs: each queued ExecHandlers lambda receives the
 * shown dialog and returns its result, and message and file answers are queued likewise. For that
 * reason each test queues its handler and answers before the call that opens the dialog.
 */
#include "client.h"
#include "client_documents.h"
#include "dbContainer.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "installedwriter.h"
#include "killedchild.h"
#include "letter.h"
#include "nativeformat.h"
#include "records.h"
#include "recoverysnapshots.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "reportlist.h"
#include "reports.h"
#include "richedit.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "statement.h"
#include "testdatabase.h"
#include "ui_client_documents.h"
#include "ui_document_editor.h"
#include "ui_FileAttach.h"
#include "ui_reports.h"

#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QtTest>

namespace {

// The child's connection and recovery writer open the data file with this key, so parent and child
// read and write the same file.
const QByteArray Key(TdmAccess::DatabasePassword);

// What the child types into a new general document before it is killed.
const QString TypedDescription = QStringLiteral("Referral to the hand clinic");
// The body is typed as a plain run, a bold run and another plain run, then a second line; the
// first test rebuilds the expected text from these with a space after the bold run and a newline
// before the second line.
const QString TypedBefore = QStringLiteral("Dear Dr Shah, ");
const QString TypedBold = QStringLiteral("please see Sam urgently");
const QString TypedAfter = QStringLiteral("about the splint.");
const QString TypedSecondLine = QStringLiteral("Kind regards");

// The result is dereferenced without a check, so the window must own a snapshots object.
TRecoverySnapshots &SnapshotsOf(QObject &window)
{
    return *window.findChild<TRecoverySnapshots *>();
}

// Focus comes first so the clicked keys land in this control, as a user's typing would.
void TypeInto(QWidget *control, const QString &text)
{
    control->setFocus();
    QTest::keyClicks(control, text);
}

// Whether the text of the body at `text`'s first place is bold throughout.
bool IsBold(const QTextDocument &doc, const QString &text)
{
    // Only the first occurrence of `text` is checked; text that is absent counts as not bold.
    const int start = int(doc.toPlainText().indexOf(text));
    if (start < 0)
        return false;
    // A cursor's charFormat is the format of the character before it, so positions start+1 to
    // start+size cover each character of `text`: for "ab" found at 10, positions 11 and 12 read
    // the characters at 10 and 11.
    for (int position = start + 1; position <= start + text.size(); ++position) {
        QTextCursor cursor(const_cast<QTextDocument *>(&doc));
        cursor.setPosition(position);
        // Any weight lighter than QFont::Bold counts as not bold, and one such character makes the
        // whole run fail.
        if (cursor.charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}

// Reads the letters row `id` back through the native reader and returns its plain text, so tests
// compare what was really stored rather than what the editor showed.
QString StoredText(TConnection &conn, int id)
{
    TLetter stored(conn, 0);
    stored.Load(id);
    QTextDocument doc;
    TNativeReader reader;
    // A marker string instead of an empty result makes a failed read show up plainly in a QCOMPARE
    // message.
    if (!reader.Read(stored.file, &doc))
        return QStringLiteral("<unreadable>");
    return doc.toPlainText();
}

// A data file with a writer of recovery snapshots installed, as the program
// has while it runs.
struct TRecoveryFixture
{
    // Members start in declaration order, so the test database exists before the settings and the
    // installed writer are built from its folder and path.
    TTestDatabase db;
    TScriptedDialogs dialogs;
    TAppSettings settings{db.Folder()};
    // Installed for the fixture's lifetime so that every editor and dialog the tests open writes
    // its snapshots to this data file.
    TInstalledWriter installed{db.Path()};

    // The entries that have reached the file, the latest first.
    QList<TRecoveryEntry> Entries() { return installed.Entries(db.conn); }
    // Used wherever a test expects the file to hold exactly one entry.
    TRecoveryEntry OnlyEntry() { return installed.OnlyEntry(db.conn); }

    // Stores `text` in native format under `owner` and returns the new row's id; an owner of 0
    // gives a general document, as the clientid checks of 0 elsewhere show.
    int AddDocument(int owner, const QString &desc, const QString &text)
    {
        QTextDocument body(text);
        TLetter(db.conn, owner).Insert(desc, QString(), QString(), 1, 0, 45000.5, NativeBytes(body));
        return LastId(db.conn, QStringLiteral("letters"));
    }

    // Opens the general document `id` in the editor, types `text` at its end
    // and takes a snapshot; the window then goes as a crash would end it.
    void TypeIntoStoredDocument(int id, const QString &text)
    {
        // The handler returns Accepted without closing the editor, so no save question is asked
        // and the snapshot stays in the file, as it would after a crash.
        dialogs.ExecHandlers << [text](QDialog &shown) {
            auto &editor = static_cast<TfrmDocumentEditor &>(shown);
            editor.show();
            editor.Editor()->moveCursor(QTextCursor::End);
            TypeInto(editor.Editor(), text);
            SnapshotsOf(editor).SnapshotNow();
            return int(QDialog::Accepted);
        };
        // Selecting the row and then clicking Edit opens the stored document the way a user would,
        // which runs the queued handler.
        TfmeReports screen(db.conn, settings);
        screen.ui()->lvReports->SelectId(id);
        screen.btnEditReportClick();
    }
};

// What the child does: a new general document, typed into as a user would,
// until the snapshot has reached the file.
int TypeADocumentUntilKilled(const QStringList &arguments)
{
    // The parent passes the data file's path as the child's only argument.
    const QString path = arguments.value(0);
    TConnection conn;
    conn.SetDatabase(path, Key);
    // The writer is installed in the child so the editor's snapshots reach the same file the
    // parent reads after the kill.
    TRecoveryWriter writer(path, Key);
    InstallRecoveryWriter(&writer);
    TScriptedDialogs dialogs;
    TAppSettings settings(QFileInfo(path).path() + u'/');
    dialogs.ExecHandlers << [&writer](QDialog &shown) {
        auto &editor = static_cast<TfrmDocumentEditor &>(shown);
        editor.show();
        // Key events go to the focused widget of the active window, so typing must wait until the
        // editor is active; qFatal ends the child so the parent sees a failure instead of a
        // missing entry.
        editor.activateWindow();
        if (!QTest::qWaitForWindowActive(&editor))
            qFatal("the editor did not become active");
        TypeInto(editor.ui()->edtDescription, TypedDescription);
        QWidget *body = editor.Editor();
        TypeInto(body, TypedBefore);
        // Ctrl+B turns bold on for what is typed next, so only TypedBold comes out bold.
        QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(body, TypedBold);
        // Off after the space: at the end of a word Ctrl+B would take the word too.
        QTest::keyClick(body, Qt::Key_Space);
        QTest::keyClick(body, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClicks(body, TypedAfter);
        QTest::keyClick(body, Qt::Key_Return);
        QTest::keyClicks(body, TypedSecondLine);
        // Waits past the idle delay so the snapshot is taken by the program's own timer, as in
        // real use, rather than by SnapshotNow.
        QTest::qWait(TRecoverySnapshots::IdleDelayMs + 500);
        // Flushing before ChildReady makes sure the snapshot is in the file before the parent is
        // told it may kill the child.
        writer.Flush();
        ChildReady();
        return int(QDialog::Accepted);
    };
    TfmeReports screen(conn, settings);
    // Opens a new general document, which runs the handler above; a new document has no row, which
    // is why the entry's recordId is 0.
    screen.NewDocument();
    return 1;
}

}

class TestDocumentRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKilledEditorsTypingComesBackFormattedAndUnsaved()
    {
        TRecoveryFixture f;
        QString output;
        // The child's output is passed as the failure message so a crash or qFatal in it is
        // visible in the report.
        QVERIFY2(RunChildUntilKilled({f.db.Path()}, &output), qPrintable(output));
        const TRecoveryEntry entry = f.OnlyEntry();
        // The entry's caption is the typed description, and clientId and recordId are 0 because
        // the child's document was general and never saved.
        QCOMPARE(entry.kind, RecoveryKind::Document);
        QCOMPARE(entry.caption, TypedDescription);
        QCOMPARE(entry.clientId, qint64(0));
        QCOMPARE(entry.recordId, qint64(0));

        // The expected text joins the typed runs: the space was typed before bold was turned off,
        // and Return gave the newline.
        const QString typed = TypedBefore + TypedBold + u' ' + TypedAfter + u'\n' + TypedSecondLine;
        // Set inside the handler so the test fails if reopening the entry never shows the editor.
        bool inspected = false;
        f.dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &editor = static_cast<TfrmDocumentEditor &>(shown);
            editor.show();
            const QTextDocument &doc = *editor.Editor()->document();
            inspected = true;
            // QCOMPARE and QVERIFY return from the function they are in, so they are wrapped in an
            // inner lambda; on a failure the handler still closes the editor and returns a result,
            // and the test checks currentTestFailed afterwards.
            [&] {
                QCOMPARE(doc.toPlainText(), typed);
                QVERIFY(IsBold(doc, TypedBold));
                QVERIFY(!IsBold(doc, TypedBefore.trimmed()));
                QVERIFY(!IsBold(doc, TypedAfter));
                QCOMPARE(editor.ui()->edtDescription->text(), TypedDescription);
                QVERIFY(editor.IsModified());
                QCOMPARE(editor.findChild<QLabel *>(QStringLiteral("lblModified"))->text(), QStringLiteral("Modified"));
            }();
            // Closing asks to save, as for any unsaved document; Yes stores it.
            f.dialogs.MessageAnswers << TMsgAnswer::Yes;
            // The queued Yes answers the save question that closing an unsaved document asks.
            editor.close();
            return editor.result();
        };
        TfmeReports screen(f.db.conn, f.settings);
        screen.OpenRecovered(entry);
        QVERIFY(inspected);
        // Stops here if a check inside the handler failed, since the checks below would only
        // repeat that failure.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(f.dialogs.Messages().value(0).text, QStringLiteral("Save file now?"));
        // Saving the recovered work creates exactly one row, and the stored text matches what the
        // child typed.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 1);
        const int id = LastId(f.db.conn, QStringLiteral("letters"));
        QCOMPARE(StoredText(f.db.conn, id), typed);
        // A save removes the entry, so the file holds no recovery entries afterwards.
        QVERIFY(f.Entries().isEmpty());
        // The list shows the document saved from the recovered work.
        QCOMPARE(screen.ui()->lvReports->RowCount(), 1);
        // Column 1 of the reports list shows the document's description.
        QCOMPARE(screen.ui()->lvReports->Text(0, 1), TypedDescription);
    }

    // How the editor's own ways of ending the work treat its snapshot.
    void theSnapshotFollowsTheEditorsSaveAndDiscard_data()
    {
        // action picks how the editor ends, entryKept says whether the snapshot should stay in the
        // file, and rows is the expected count of letters rows.
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("entryKept");
        QTest::addColumn<int>("rows");
        QTest::newRow("saved") << "save" << false << 1;
        QTest::newRow("No to the close question") << "no" << false << 0;
        QTest::newRow("Cancel to the close question") << "cancel" << true << 0;
        // No branch below matches "crash", so the editor is destroyed at the end of its scope
        // without ever being closed.
        QTest::newRow("window ended without a close") << "crash" << true << 0;
    }
    void theSnapshotFollowsTheEditorsSaveAndDiscard()
    {
        QFETCH(QString, action);
        QFETCH(bool, entryKept);
        QFETCH(int, rows);
        TRecoveryFixture f;
        TLetter letter(f.db.conn, 0);
        {
            TfrmDocumentEditor editor(f.db.conn);
            editor.Letter = &letter;
            editor.show();
            TypeInto(editor.ui()->edtDescription, QStringLiteral("Notes"));
            TypeInto(editor.Editor(), QStringLiteral("Typed before the snapshot"));
            SnapshotsOf(editor).SnapshotNow();
            // A snapshot entry exists before any ending is tried, so each row of data checks what
            // its ending does to that entry.
            QCOMPARE(f.Entries().size(), 1);
            if (action == QLatin1String("save")) {
                QVERIFY(editor.mitSaveClick());
                QVERIFY(editor.close());
            } else if (action == QLatin1String("no")) {
                f.dialogs.MessageAnswers << TMsgAnswer::No;
                QVERIFY(editor.close());
            } else if (action == QLatin1String("cancel")) {
                f.dialogs.MessageAnswers << TMsgAnswer::Cancel;
                // Cancel to the save question keeps the editor open, so close returns false and
                // the entry stays.
                QVERIFY(!editor.close());
            }
        }
        QCOMPARE(f.Entries().size(), entryKept ? 1 : 0);
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), rows);
    }

    void typingAfterASnapshotReplacesItAndASaveStartsAfresh()
    {
        TRecoveryFixture f;
        TLetter letter(f.db.conn, 0);
        TfrmDocumentEditor editor(f.db.conn);
        editor.Letter = &letter;
        editor.show();
        TypeInto(editor.ui()->edtDescription, QStringLiteral("Plan"));
        TypeInto(editor.Editor(), QStringLiteral("First"));
        // The second snapshot of the same editor replaces the first instead of adding an entry, so
        // OnlyEntry holds the text from both typings.
        SnapshotsOf(editor).SnapshotNow();
        TypeInto(editor.Editor(), QStringLiteral(" and second"));
        SnapshotsOf(editor).SnapshotNow();
        TRecoveryEntry entry = f.OnlyEntry();
        QTextDocument doc;
        QVERIFY(TNativeReader().Read(entry.body, &doc));
        QCOMPARE(doc.toPlainText(), QStringLiteral("First and second"));
        // Field values are keyed by the widget's object name.
        QCOMPARE(entry.fields.value(QStringLiteral("edtDescription")).toString(), QStringLiteral("Plan"));

        // After a save the next change belongs to the row now stored.
        QVERIFY(editor.mitSaveClick());
        QVERIFY(f.Entries().isEmpty());
        TypeInto(editor.Editor(), QStringLiteral(", third"));
        SnapshotsOf(editor).SnapshotNow();
        entry = f.OnlyEntry();
        // The snapshot after the save carries the new row's id, so recovering it would save over
        // that row rather than add another.
        QCOMPARE(entry.recordId, qint64(letter.Id));
        QVERIFY(letter.Id > 0);
    }

    // A recovered document is saved over its row, or as a new row when the
    // row was deleted after the snapshot.
    void aRecoveredDocumentSavesIntoItsRowOrANewOne_data()
    {
        QTest::addColumn<bool>("rowDeleted");
        QTest::newRow("row still there") << false;
        QTest::newRow("row deleted meanwhile") << true;
    }
    void aRecoveredDocumentSavesIntoItsRowOrANewOne()
    {
        QFETCH(bool, rowDeleted);
        TRecoveryFixture f;
        // A second row that must stay untouched shows that the recovered save writes only to its
        // own row.
        const int other = f.AddDocument(0, QStringLiteral("Leaflet"), QStringLiteral("Opening hours"));
        const int id = f.AddDocument(0, QStringLiteral("Minutes"), QStringLiteral("Met on Monday."));
        f.TypeIntoStoredDocument(id, QStringLiteral(" Agreed the rota."));
        const TRecoveryEntry entry = f.OnlyEntry();
        // The entry records the row being edited and uses its description as the caption.
        QCOMPARE(entry.recordId, qint64(id));
        QCOMPARE(entry.caption, QStringLiteral("Minutes"));
        if (rowDeleted)
            TLetter(f.db.conn, 0).Delete(id);

        f.dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &editor = static_cast<TfrmDocumentEditor &>(shown);
            [&] {
                QCOMPARE(editor.Editor()->toPlainText(), QStringLiteral("Met on Monday. Agreed the rota."));
                QCOMPARE(editor.ui()->edtDescription->text(), QStringLiteral("Minutes"));
                // Recovery restores the document type combo as well as the text and description.
                QCOMPARE(editor.ui()->cmbDocType->currentIndex(), 1);
                QVERIFY(editor.IsModified());
                QVERIFY(editor.mitSaveClick());
            }();
            editor.close();
            return editor.result();
        };
        TfmeReports screen(f.db.conn, f.settings);
        screen.OpenRecovered(entry);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(f.Entries().isEmpty());
        // Two rows in both cases: the row is updated in place, or, when it was deleted, saved as a
        // new row beside the untouched one.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 2);
        // When the row was deleted the save goes to the newest row; otherwise it must have gone
        // into the original id.
        const int saved = rowDeleted ? LastId(f.db.conn, QStringLiteral("letters")) : id;
        QVERIFY(saved != other);
        QCOMPARE(StoredText(f.db.conn, saved), QStringLiteral("Met on Monday. Agreed the rota."));
        QCOMPARE(StoredText(f.db.conn, other), QStringLiteral("Opening hours"));
        screen.ui()->lvReports->SelectId(saved);
        // The saved row appears in the reports list and can be selected there.
        QCOMPARE(screen.ui()->lvReports->SelectedId(), std::optional<int>(saved));
    }

    void aClientsRecoveredDocumentOpensForThatClient()
    {
        TRecoveryFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {QStringLiteral("Lee")});
        const int clientId = LastId(f.db.conn, QStringLiteral("client"));
        TfmeRecords records(f.db.conn, f.settings);
        auto *page = new TfmeClientDocuments(f.db.conn, f.settings, records.Client(), &records);
        records.SetDocumentsPage(page);
        records.show();
        // Opening a client must wait until the records screen has finished loading its client
        // list.
        QVERIFY(QTest::qWaitFor([&] { return !records.ClientListLoading(); }));
        records.OpenClient(clientId);

        // Typed into a new letter of the client's, then lost with the program.
        f.dialogs.ExecHandlers << [](QDialog &shown) {
            auto &editor = static_cast<TfrmDocumentEditor &>(shown);
            editor.show();
            TypeInto(editor.ui()->edtDescription, QStringLiteral("Letter to school"));
            TypeInto(editor.Editor(), QStringLiteral("Sam may use a laptop."));
            SnapshotsOf(editor).SnapshotNow();
            return int(QDialog::Accepted);
        };
        // Opening a new document from the client's documents page ties the snapshot to that
        // client.
        page->NewDocument();
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.clientId, qint64(clientId));
        QCOMPARE(entry.recordId, qint64(0));
        // Nothing is stored until the recovered document is saved.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 0);

        f.dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &editor = static_cast<TfrmDocumentEditor &>(shown);
            [&] {
                QCOMPARE(editor.Editor()->toPlainText(), QStringLiteral("Sam may use a laptop."));
                // The client's merge fields are offered, as for any of the client's documents.
                QVERIFY(editor.ui()->mnuMergeField->isEnabled());
                QVERIFY(editor.mitSaveClick());
            }();
            editor.close();
            return editor.result();
        };
        page->OpenRecovered(entry);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(f.Entries().isEmpty());
        // The only row stored is owned by the client the entry was taken for.
        TStatement owner(f.db.conn.Handle(), QStringLiteral("SELECT clientid FROM letters"));
        QVERIFY(owner.Step());
        QCOMPARE(owner.Column(0).toInt(), clientId);
        QCOMPARE(page->ui()->lvLetters->RowCount(), 1);
    }

    // Should the records screen show another client (the entry's client was
    // deleted), the work still opens, and is saved as a general document:
    // never over a row of the entry's client, never under the client shown.
    void aRecoveredDocumentOfAnotherClientIsSavedAsAGeneralOne()
    {
        TRecoveryFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {QStringLiteral("Lee")});
        const int shownClient = LastId(f.db.conn, QStringLiteral("client"));
        // One above the only client inserted, so this id has no client row, like a client deleted
        // after the snapshot.
        const int lostClient = shownClient + 1;
        const int lostRow = f.AddDocument(lostClient, QStringLiteral("Lost letter"), QStringLiteral("Before"));
        TfmeRecords records(f.db.conn, f.settings);
        auto *page = new TfmeClientDocuments(f.db.conn, f.settings, records.Client(), &records);
        records.SetDocumentsPage(page);
        records.show();
        QVERIFY(QTest::qWaitFor([&] { return !records.ClientListLoading(); }));
        records.OpenClient(shownClient);

        // Built by hand, as a snapshot taken under the missing client would look, since that
        // client cannot be opened to type into.
        TRecoveryEntry entry;
        entry.id = TRecoveryStore::NewId();
        entry.kind = RecoveryKind::Document;
        entry.clientId = lostClient;
        entry.recordId = lostRow;
        entry.caption = QStringLiteral("Lost letter");
        entry.fields.insert(QStringLiteral("edtDescription"), QStringLiteral("Lost letter"));
        entry.body = NativeBytes(QTextDocument(QStringLiteral("Typed after")));
        f.dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &editor = static_cast<TfrmDocumentEditor &>(shown);
            [&] {
                QCOMPARE(editor.Editor()->toPlainText(), QStringLiteral("Typed after"));
                // Merge fields are unavailable because the entry's client is not the one shown.
                QVERIFY(!editor.ui()->mnuMergeField->isEnabled());
                QVERIFY(editor.mitSaveClick());
            }();
            editor.close();
            return editor.result();
        };
        page->OpenRecovered(entry);
        if (QTest::currentTestFailed())
            return;
        // The lost client's row keeps its old text, so the recovered work did not overwrite it.
        QCOMPARE(StoredText(f.db.conn, lostRow), QStringLiteral("Before"));
        const int saved = LastId(f.db.conn, QStringLiteral("letters"));
        QVERIFY(saved != lostRow);
        TStatement owner(f.db.conn.Handle(), QStringLiteral("SELECT clientid FROM letters WHERE id = ?"), {saved});
        QVERIFY(owner.Step());
        // The new row has clientid 0, making it a general document rather than one of the shown
        // client's.
        QCOMPARE(owner.Column(0).toInt(), 0);
        QCOMPARE(StoredText(f.db.conn, saved), QStringLiteral("Typed after"));
        // The shown client's document list stays empty.
        QCOMPARE(page->ui()->lvLetters->RowCount(), 0);
    }

    // The external-file dialog keeps what was typed and the path of the file
    // chosen, never the file's bytes; the file is read again when stored.
    void aRecoveredExternalFileComesBackWithItsDescription_data()
    {
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("chosen file still there") << true;
        QTest::newRow("chosen file gone") << false;
    }
    void aRecoveredExternalFileComesBackWithItsDescription()
    {
        QFETCH(bool, fileKept);
        TRecoveryFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.pdf"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Distinctive bytes let the test check that the file contents never appear in the
            // entry's fields.
            file.write("%PDF-1.4 scanned form");
        }
        {
            // The dialog is destroyed at the end of this scope without Import or Cancel, as a
            // crash would leave it.
            TfrmFileAttach dialog(f.db.conn);
            dialog.NewImport(0);
            dialog.show();
            // The queued file answer is what the Browse click receives as the chosen file.
            f.dialogs.FileAnswers << path;
            QTest::mouseClick(dialog.ui()->btnBrowse, Qt::LeftButton);
            TypeInto(dialog.ui()->edtDescription, QStringLiteral("Consent form"));
            SnapshotsOf(dialog).SnapshotNow();
        }
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.kind, RecoveryKind::ExternalFile);
        QCOMPARE(entry.caption, QStringLiteral("Consent form"));
        // The entry holds no body and no field with the file's contents, only what was typed and
        // the chosen path.
        QVERIFY(entry.body.isEmpty());
        for (const QVariant &value : entry.fields)
            QVERIFY(!value.toString().contains(QStringLiteral("scanned form")));
        if (!fileKept)
            QVERIFY(QFile::remove(path));

        f.dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = static_cast<TfrmFileAttach &>(shown);
            [&] {
                QCOMPARE(dialog.Description(), QStringLiteral("Consent form"));
                // FileName gives only the file's name, and is empty when the chosen file is gone.
                QCOMPARE(dialog.FileName(), fileKept ? QStringLiteral("scan.pdf") : QString());
            }();
            QTest::mouseClick(dialog.ui()->btnImport, Qt::LeftButton);
            // Still open without a file: ended as the program's end would, without a question.
            if (dialog.isVisible())
                dialog.done(QDialog::Rejected);
            return dialog.result();
        };
        TfmeReports screen(f.db.conn, f.settings);
        screen.OpenRecovered(entry);
        if (QTest::currentTestFailed())
            return;
        if (fileKept) {
            QVERIFY(f.Entries().isEmpty());
            QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 1);
            TStatement row(f.db.conn.Handle(), QStringLiteral("SELECT \"desc\", letter, file FROM letters"));
            QVERIFY(row.Step());
            QCOMPARE(row.Column(0).toString(), QStringLiteral("Consent form"));
            QCOMPARE(row.Column(1).toString(), QStringLiteral("scan.pdf"));
            // The file's bytes are read again at Import time and stored in the row's file column.
            QCOMPARE(row.Column(2).toByteArray(), QByteArray("%PDF-1.4 scanned form"));
        } else {
            // Told that the file is gone, then asked for one again; nothing stored.
            const auto messages = f.dialogs.Messages();
            // The first message says the file is gone and asks for it again; the second is the
            // dialog's answer to an Import with no file.
            QVERIFY(messages.size() >= 2);
            QVERIFY(messages[0].text.contains(QStringLiteral("choose it again")));
            QCOMPARE(messages[1].text, QStringLiteral("No external file has been attahed?, click cancel to exit"));
            QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 0);
            // Nothing was stored, so the entry stays for a later recovery.
            QCOMPARE(f.Entries().size(), 1);
        }
    }

    // A stored file's recovered summary is saved over its row; the file
    // stays the one stored.
    void aRecoveredStoredFileSavesOverItsRow()
    {
        TRecoveryFixture f;
        // A stored file row with description "Scan", file name "scan.pdf" and file bytes "%PDF".
        TLetter(f.db.conn, 0).Insert(QStringLiteral("Scan"), QString(), QStringLiteral("scan.pdf"), 0, 1, 45000.5,
                                     QByteArray("%PDF"));
        const int id = LastId(f.db.conn, QStringLiteral("letters"));
        {
            TLetter letter(f.db.conn, 0);
            letter.Load(id);
            TfrmFileAttach dialog(f.db.conn);
            dialog.LoadFile(&letter);
            dialog.show();
            // Typed at the end of the loaded description, so the recovered description is "Scan of
            // the referral".
            TypeInto(dialog.ui()->edtDescription, QStringLiteral(" of the referral"));
            SnapshotsOf(dialog).SnapshotNow();
        }
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.recordId, qint64(id));

        f.dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = static_cast<TfrmFileAttach &>(shown);
            [&] {
                QCOMPARE(dialog.Description(), QStringLiteral("Scan of the referral"));
                QCOMPARE(dialog.FileName(), QStringLiteral("scan.pdf"));
                QCOMPARE(dialog.StoredId(), id);
            }();
            // Import on a dialog for a stored row saves over that row rather than adding a new
            // one.
            QTest::mouseClick(dialog.ui()->btnImport, Qt::LeftButton);
            return dialog.result();
        };
        TfmeReports screen(f.db.conn, f.settings);
        screen.OpenRecovered(entry);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(f.Entries().isEmpty());
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 1);
        TStatement row(f.db.conn.Handle(), QStringLiteral("SELECT \"desc\", file FROM letters WHERE id = ?"), {id});
        QVERIFY(row.Step());
        QCOMPARE(row.Column(0).toString(), QStringLiteral("Scan of the referral"));
        // Only the description changes; the stored file bytes stay as they were.
        QCOMPARE(row.Column(1).toByteArray(), QByteArray("%PDF"));
    }

    // Cancel throws typed work away only when the user says so.
    void cancelAfterTypingAsksBeforeDiscarding_data()
    {
        QTest::addColumn<bool>("typed");
        // answer is the queued reply to the discard question; -1 marks the row where nothing is
        // typed, so no answer is queued.
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("entryKept");
        // With nothing typed, Cancel closes at once and there is no entry to keep.
        QTest::newRow("nothing typed: no question") << false << -1 << true << false;
        QTest::newRow("typed, Yes discards") << true << int(TMsgAnswer::Yes) << true << false;
        QTest::newRow("typed, No stays open") << true << int(TMsgAnswer::No) << false << true;
    }
    void cancelAfterTypingAsksBeforeDiscarding()
    {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, entryKept);
        TRecoveryFixture f;
        const int id = [&] {
            TLetter(f.db.conn, 0).Insert(QStringLiteral("Scan"), QString(), QStringLiteral("scan.pdf"), 0, 1,
                                         45000.5, QByteArray("%PDF"));
            return LastId(f.db.conn, QStringLiteral("letters"));
        }();
        TLetter letter(f.db.conn, 0);
        letter.Load(id);
        TfrmFileAttach dialog(f.db.conn);
        dialog.LoadFile(&letter);
        dialog.show();
        if (typed) {
            TypeInto(dialog.ui()->edtDescription, QStringLiteral(" of the referral"));
            SnapshotsOf(dialog).SnapshotNow();
            QCOMPARE(f.OnlyEntry().recordId, qint64(id));
            // The answer is queued before Cancel is clicked because the discard question is asked
            // during the click.
            f.dialogs.MessageAnswers << TMsgAnswer(answer);
        }
        QTest::mouseClick(dialog.ui()->btnCancel, Qt::LeftButton);
        const auto messages = f.dialogs.Messages();
        QCOMPARE(messages.size(), typed ? 1 : 0);
        if (typed) {
            QCOMPARE(messages[0].text, QStringLiteral("Discard the changes you typed?"));
            // The discard question offers only Yes and No.
            QCOMPARE(messages[0].buttons, TMsgButtons::YesNo);
        }
        QCOMPARE(dialog.isVisible(), !closed);
        // Yes discards both the dialog and its entry; No keeps the dialog open and the entry in
        // the file.
        QCOMPARE(f.Entries().size(), entryKept ? 1 : 0);
        letter.Load(id);
        // Reloading shows Cancel never saves: the row's description is still "Scan" whatever the
        // answer.
        QCOMPARE(letter.desc, QStringLiteral("Scan"));
    }
};

// Pairs the test class with TypeADocumentUntilKilled, the function the child process runs for
// RunChildUntilKilled.
KAVRO_TEST_MAIN_WITH_CHILD(TestDocumentRecovery, TypeADocumentUntilKilled)
#include "tst_documentrecovery.moc"
