/*
 * Tests the client documents page as it sits inside the records screen. The fixture builds a fresh
 * test database, builds the records screen, attaches the documents page to it and waits for the
 * client search list to finish loading. Each slot then drives the page through its type box, its
 * list and its buttons. Scripted dialogs record every request and answer from queued replies, so
 * the tests can check which messages and windows were asked for. The checks cover which rows each
 * client and type filter lists, the messages for a missing selection or a deletion, exporting an
 * imported file, which window an edit opens, and which client owns a new document or import.
 */
#include "client.h"
#include "client_documents.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "letter.h"
#include "nativeformat.h"
#include "records.h"
#include "reportlist.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_client_documents.h"
#include "ui_document_editor.h"
#include "ui_FileAttach.h"
#include "ui_records.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// Removes the ampersand mnemonic markers, so a caption such as "&Print" compares as "Print".
QString PlainText(const QAbstractButton *button)
{
    return button->text().remove(u'&');
}

// The client records screen with its documents page, as the main window puts
// them together, over a data file with two clients and a general document.
// The first client has a letter, a report and an imported file.
struct TDocumentsFixture
{
    // Each fixture owns its own database, so tests never see each other's rows.
    TTestDatabase db;
    TScriptedDialogs dialogs;
    // The settings are tied to this fixture's database folder.
    TAppSettings settings{db.Folder()};
    // The records screen is the Qt parent of the page, so destroying it here also destroys the
    // page.
    std::unique_ptr<TfmeRecords> records;
    // Not owned here; the records screen deletes it as its child.
    TfmeClientDocuments *page = nullptr;
    // Filled by the constructor with the ids LastId reports after each insert.
    int clientId = 0, otherClientId = 0;
    int letterId = 0, reportId = 0, fileId = 0;

    TDocumentsFixture()
    {
        // All rows are inserted before the screen is built, so its first load already sees them.
        clientId = AddClient(QStringLiteral("Lee"));
        otherClientId = AddClient(QStringLiteral("Park"));
        letterId = Add(clientId, QStringLiteral("To the school"), 1, 0);
        reportId = Add(clientId, QStringLiteral("Assessment"), 2, 0);
        // Source 1 marks an imported file, which Add stores as raw "%PDF" bytes rather than an
        // editor body.
        fileId = Add(clientId, QStringLiteral("GP letter scan"), 1, 1);
        Add(otherClientId, QStringLiteral("Another client's letter"), 1, 0);
        // Owner 0 belongs to no client; the filter tests expect it never to appear in a client's
        // list.
        Add(0, QStringLiteral("Practice leaflet"), 0, 0);
        records = std::make_unique<TfmeRecords>(db.conn, settings);
        // The page is built over the records screen's client object, then handed to the screen, as
        // the main window wires them.
        page = new TfmeClientDocuments(db.conn, settings, records->Client(), records.get());
        records->SetDocumentsPage(page);
        records->resize(800, 600);
        records->show();
        // qWaitFor polls while processing events and gives up after its default timeout; qFatal
        // then aborts the whole test run, not just this test.
        if (!QTest::qWaitFor([this] { return !records->ClientListLoading(); }))
            qFatal("the clients were not read for the search list");
    }

    // A document as the editor stores it.
    static QByteArray WrittenDocument(const QString &text)
    {
        // The constructor takes the text as plain text, giving an unformatted single-font body.
        QTextDocument document(text);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // Serialises the document in the editor's native format into the in-memory buffer, whose
        // bytes become the stored body.
        WriteNative(document, &buffer);
        return buffer.data();
    }

    int AddClient(const QString &lastName)
    {
        // Only the last name is set; LastId then reads back the id the insert produced.
        db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES (?)"), {lastName});
        return LastId(db.conn, QStringLiteral("client"));
    }

    int Add(int owner, const QString &desc, int type, int source)
    {
        // Every row gets the same file name and date value; only the type and source vary. Type 1
        // appears under "Letters" and type 2 under "Reports" in the filter tests.
        TLetter(db.conn, owner).Insert(desc, QString(), QStringLiteral("scan.pdf"), type, source, 45000.5,
                                       source == 1 ? QByteArray("%PDF") : WrittenDocument(desc));
        return LastId(db.conn, QStringLiteral("letters"));
    }

    Ui::TfmeClientDocuments &ui() { return *page->ui(); }
    TReportList &list() { return *ui().lvLetters; }

    // Column 1 holds the description. Sorting makes the comparisons independent of the order the
    // list shows.
    QStringList Descriptions()
    {
        QStringList texts;
        for (int row = 0; row < list().RowCount(); ++row)
            texts << list().Text(row, 1);
        texts.sort();
        return texts;
    }

    void Choose(int index)
    {
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices, so
        // the signal is raised by hand to make the page react.
        ui().cmbDocType->setCurrentIndex(index);
        Q_EMIT ui().cmbDocType->activated(index);
    }

    void ShowDocumentsPage()
    {
        // Waiting for exposure makes the visibility checks that follow meaningful.
        records->ShowPage(TfmeRecords::pgDocuments);
        QVERIFY(QTest::qWaitForWindowExposed(records.get()));
    }
};

}

class TestClientDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thePageSitsOnTheDocumentsTab()
    {
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.ShowDocumentsPage();
        // The page must sit inside the records screen's tsEvaluations tab set.
        QVERIFY(f.records->ui()->tsEvaluations->isAncestorOf(f.page));
        QVERIFY(f.ui().lvLetters->isVisible());
        // Index -1 means no choice is made yet, although the entries already exist.
        QCOMPARE(f.ui().cmbDocType->currentIndex(), -1);
        QCOMPARE(f.ui().cmbDocType->itemText(0), QStringLiteral("All"));
        QCOMPARE(f.ui().cmbDocType->itemText(2), QStringLiteral("Letters"));
        QCOMPARE(f.ui().btnNewLetter->toolTip(), QStringLiteral("Add new document"));
        QCOMPARE(f.ui().btnPrintLetter->toolTip(), QStringLiteral("Print internal documents / view imported files"));
    }

    void openingAClientListsOnlyItsDocuments()
    {
        TDocumentsFixture f;
        // Before any client is opened the list holds nothing.
        QCOMPARE(f.list().RowCount(), 0);
        f.records->OpenClient(f.clientId);
        QCOMPARE(f.Descriptions(), (QStringList{"Assessment", "GP letter scan", "To the school"}));
        f.list().SelectId(f.reportId);
        const int row = f.list().currentIndex().row();
        // Column 0 holds the id and column 2 the type name of the selected row.
        QCOMPARE(f.list().Text(row, 0), QString::number(f.reportId));
        QCOMPARE(f.list().Text(row, 2), QStringLiteral("Reports"));
        // The client's list shows the date alone, even for a document written at noon.
        QVERIFY(!f.list().Text(row, 4).contains(QStringLiteral("12")));
        QVERIFY(!f.list().Text(row, 4).isEmpty());

        // Opening another client replaces the rows rather than adding to them.
        f.records->OpenClient(f.otherClientId);
        QCOMPARE(f.Descriptions(), QStringList{"Another client's letter"});
    }

    void theTypeFilter_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("All") << 0 << QStringList{"Assessment", "GP letter scan", "To the school"};
        // General lists nothing here, because this client's documents are all letters or reports
        // and the general document has no owner.
        QTest::newRow("General") << 1 << QStringList{};
        // The imported file has type 1, so it lists with the letters.
        QTest::newRow("Letters") << 2 << QStringList{"GP letter scan", "To the school"};
        QTest::newRow("Reports") << 3 << QStringList{"Assessment"};
    }

    void theTypeFilter()
    {
        QFETCH(int, index);
        QFETCH(QStringList, listed);
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.Choose(index);
        QCOMPARE(f.Descriptions(), listed);
    }

    void refreshingAfterTheOptionsKeepsTheFilter()
    {
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.Choose(2);
        // Type 3 is neither a letter nor a report, so the refilled list must leave it out.
        f.Add(f.clientId, QStringLiteral("Written elsewhere"), 3, 0);
        f.records->RefreshAll();
        // The refresh must keep the box's choice and filter the new rows by it.
        QCOMPARE(f.ui().cmbDocType->currentText(), QStringLiteral("Letters"));
        QCOMPARE(f.Descriptions(), (QStringList{"GP letter scan", "To the school"}));
    }

    void aListWithoutAStoredClientStaysEmpty()
    {
        // The practice's own documents (owner 0) are never shown as a client's.
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.records->ResetClient();
        // -1 here asks for no type in particular, yet the list stays empty because no client is
        // stored.
        f.page->FillDocumentList(-1);
        QCOMPARE(f.list().RowCount(), 0);
        f.page->NewDocument();
        f.page->ImportFile();
        // New document and import both do nothing without a client: no window and no message is
        // requested.
        QVERIFY(f.dialogs.Requests.isEmpty());
    }

    void commandsNeedASelectedRow_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << "btnEditLetter";
        QTest::newRow("print") << "btnPrintLetter";
        QTest::newRow("delete") << "btnDeleteLetter";
    }

    void commandsNeedASelectedRow()
    {
        QFETCH(QString, button);
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        // The button is found by the object name given in the data row.
        f.page->findChild<QPushButton *>(button)->click();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages()[0].text, QStringLiteral("You have not selected an item from the list"));
        QCOMPARE(f.dialogs.Messages()[0].icon, TMsgIcon::Information);
        // 5 is the number of rows the fixture inserted, so nothing was deleted.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 5);
    }

    void deleteAsksAndRemovesTheRowWithoutRefilling()
    {
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.list().SelectId(f.reportId);
        // The first click is answered No and the second Yes.
        f.dialogs.MessageAnswers << TMsgAnswer::No << TMsgAnswer::Yes;
        f.ui().btnDeleteLetter->click();
        QCOMPARE(f.dialogs.Messages()[0].text, QStringLiteral("Are you sure you want to delete this letter?"));
        QCOMPARE(f.dialogs.Messages()[0].icon, TMsgIcon::Confirmation);
        // After No all five rows remain.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 5);
        // A document added meanwhile shows only once the list is refilled.
        f.Add(f.clientId, QStringLiteral("Added meanwhile"), 1, 0);
        // The answer is Yes now: 6 rows after the add, less the report, leaves 5.
        f.ui().btnDeleteLetter->click();
        QCOMPARE(f.Descriptions(), (QStringList{"GP letter scan", "To the school"}));
        // The removed row was the selected one, so nothing stays selected.
        QVERIFY(!f.list().SelectedId());
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 5);
    }

    void anImportedFileIsExportedInsteadOfPrinted()
    {
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.list().SelectId(f.fileId);
        // The click signal updates the print button's caption for the selected row.
        Q_EMIT f.list().RowClicked();
        QCOMPARE(PlainText(f.ui().btnPrintLetter), QStringLiteral("Export"));
        QTemporaryDir dir;
        f.dialogs.FileAnswers << dir.filePath(QStringLiteral("copy.pdf"));
        // The file answer gives the place to export to.
        f.dialogs.MessageAnswers << TMsgAnswer::No;   // not opened afterwards
        f.ui().btnPrintLetter->click();
        QFile copy(dir.filePath(QStringLiteral("copy.pdf")));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The exported copy holds exactly the bytes the fixture stored for the file.
        QCOMPARE(copy.readAll(), QByteArray("%PDF"));

        f.list().SelectId(f.letterId);
        Q_EMIT f.list().RowClicked();
        // Selecting a document written in the editor turns the caption back to "Print".
        QCOMPARE(PlainText(f.ui().btnPrintLetter), QStringLiteral("Print"));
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
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.Choose(2);
        // The data row decides between the imported file and the letter written in the editor.
        f.list().SelectId(file ? f.fileId : f.letterId);
        bool mergeFieldsOffered = false;
        // The handler runs in place of the dialog's exec. It records whether the editor offers
        // merge fields, then rejects the dialog so nothing is saved.
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            if (auto *editor = qobject_cast<TfrmDocumentEditor *>(&dialog))
                mergeFieldsOffered = editor->ui()->mnuMergeField->menuAction()->isEnabled();
            return int(QDialog::Rejected);
        };
        // Activating the row edits it, as a double-click would.
        Q_EMIT f.list().RowActivated();
        QCOMPARE(f.dialogs.Requests.last().kind, QStringLiteral("exec"));
        // The scripted dialogs record the class name of the executed window as the request text.
        QCOMPARE(f.dialogs.Requests.last().text, window);
        // For an imported file the handler never sees an editor, so the flag stays false.
        QCOMPARE(mergeFieldsOffered, !file);
        // Afterwards the list shows every type while the box keeps its choice.
        QCOMPARE(f.ui().cmbDocType->currentText(), QStringLiteral("Letters"));
        // 3 is every document of the client, not only the two letters.
        QCOMPARE(f.list().RowCount(), 3);
        QVERIFY(f.dialogs.Messages().isEmpty());
    }

    void newDocumentAndImportedFileBelongToTheClient()
    {
        TDocumentsFixture f;
        f.records->OpenClient(f.clientId);
        f.ShowDocumentsPage();
        f.Choose(3);
        // The handler fills in the new document the way a user would: it types, names, saves and
        // exits, then hands back the editor's result.
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = dynamic_cast<TfrmDocumentEditor &>(dialog);
            editor.Editor()->insertPlainText(QStringLiteral("Dear parents"));
            editor.ui()->edtDescription->setText(QStringLiteral("Welcome letter"));
            editor.ui()->mitSave->trigger();
            editor.ui()->mitExit->trigger();
            return editor.result();
        };
        f.ui().Document1->trigger();
        // An emptied handler queue proves the editor window really was executed.
        QVERIFY(f.dialogs.ExecHandlers.isEmpty());

        QTemporaryDir dir;
        QFile scan(dir.filePath(QStringLiteral("referral.pdf")));
        QVERIFY(scan.open(QIODevice::WriteOnly));
        scan.write("%PDF-1.4 referral");
        scan.close();
        // This answer is taken by the Browse button inside the import form.
        f.dialogs.FileAnswers << scan.fileName();
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &form = dynamic_cast<TfrmFileAttach &>(dialog);
            QTest::mouseClick(form.ui()->btnBrowse, Qt::LeftButton);
            form.ui()->edtDescription->setText(QStringLiteral("Referral"));
            QTest::mouseClick(form.ui()->btnImport, Qt::LeftButton);
            return form.result();
        };
        f.ui().Importfile1->trigger();
        QVERIFY(f.dialogs.ExecHandlers.isEmpty());

        // After both dialogs the list holds every type, not only the Reports chosen before.
        QCOMPARE(f.Descriptions(),
                 (QStringList{"Assessment", "GP letter scan", "Referral", "To the school", "Welcome letter"}));
        TQuery owners(f.db.conn);
        // A count of 2 shows that both new rows were stored under the open client.
        owners.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM letters WHERE clientid = ? AND desc IN (?, ?)"),
                      {f.clientId, QStringLiteral("Welcome letter"), QStringLiteral("Referral")});
        owners.Open();
        QCOMPARE(owners.FieldByName(QStringLiteral("n")).AsInteger(), 2);
    }
};

KAVRO_TEST_MAIN(TestClientDocuments)
#include "tst_clientdocuments.moc"
