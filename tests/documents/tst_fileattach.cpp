/*
 * Drives the external-file dialog through its widgets and slots against a scratch database. File
 * choices and message answers are queued on scripted dialogs, and the shown messages and requests
 * are read back afterwards. Helpers write and read temporary files, read a letters row's stored
 * name and bytes directly by SQL, and run a whole new import through Dialogs().Exec with a handler
 * that clicks Browse, types the description and clicks Import/Save. The tests cover the dialog's
 * initial state, the order of import checks, export round trips, resaving a loaded row, replacing
 * its file, and refusals at browse and at save. Each test creates its own TTestDatabase,
 * QTemporaryDir and TScriptedDialogs.
 */
#include "FileAttach.h"
#include "ui_FileAttach.h"

#include "datetime.h"
#include "letter.h"
#include "scripteddialogs.h"
#include "statement.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Bytes that differ at every offset, so a piece in the wrong place shows.
QByteArray Pattern(qint64 size)
{
    // Qt::Uninitialized skips zero-filling because the loop writes every byte; a size of 0 gives
    // an empty array and the loop does not run.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + i / 509) & 0xff);
    return bytes;
}

QString MakeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    // The file sits in the temporary folder, so it goes away with it; the returned full path is
    // what a test queues as the file dialog's answer.
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray StoredBytes(TConnection &conn, int id)
{
    // Reads the blob column straight from the letters table, bypassing TLetter, so a test sees
    // what was stored; a missing row gives an empty QByteArray.
    TStatement row(conn.Handle(), QStringLiteral("SELECT file FROM letters WHERE id = ?"), {id});
    return row.Step() ? row.Column(0).toByteArray() : QByteArray();
}

QString StoredName(TConnection &conn, int id)
{
    // The letter column holds the imported file's bare name, as the tests compare it with names
    // that have no folder; a missing row gives a null QString.
    TStatement row(conn.Handle(), QStringLiteral("SELECT letter FROM letters WHERE id = ?"), {id});
    return row.Step() ? row.Column(0).toString() : QString();
}

// Runs a new import for the owner: Browse answers `path`, the description is typed, Import/Save is clicked.
int Import(TConnection &conn, TScriptedDialogs &dialogs, int owner, const QString &path, const QString &desc)
{
    // The dialog is put into new-import mode for this owner before Exec, so the handler below acts
    // on a dialog already set up for a new row.
    TfrmFileAttach dialog(conn, nullptr);
    dialog.NewImport(owner);
    // Queued before Exec: the Browse click inside the handler consumes this path as the file
    // dialog's answer.
    dialogs.FileAnswers << path;
    // The handler acts on the shown dialog and returns its result, which Dialogs().Exec hands back
    // and Import compares with Accepted.
    dialogs.ExecHandlers << [desc](QDialog &shown) {
        // The static_cast holds because the only dialog passed to Exec below is this
        // TfrmFileAttach.
        auto &form = static_cast<TfrmFileAttach &>(shown);
        QTest::mouseClick(form.ui()->btnBrowse, Qt::LeftButton);
        form.ui()->edtDescription->setText(desc);
        QTest::mouseClick(form.ui()->btnImport, Qt::LeftButton);
        return form.result();
    };
    // 0 marks an import that was not accepted, such as one stopped by a check message; callers
    // test id > 0.
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return 0;
    // StoredId is read only after Exec returned Accepted, when the row has been written.
    return dialog.StoredId();
}

} // namespace

class TestFileAttach : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A dialog built without NewImport or LoadFile is checked for its fixed texts, limits and
    // defaults before any type is chosen.
    void newDialogShowsTheGeneralType()
    {
        TTestDatabase db;
        TfrmFileAttach dialog(db.conn, nullptr);
        // show() is needed because isVisible is only true for widgets whose window is shown, so
        // the hidden-button checks would pass for the wrong reason otherwise.
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("External file"));
        QCOMPARE(dialog.ui()->lblDescription->text(), QStringLiteral("Descriptiion"));
        QCOMPARE(dialog.ui()->edtDescription->maxLength(), 255);
        QCOMPARE(dialog.ui()->cmbDocType->count(), 6);
        QCOMPARE(dialog.ui()->cmbDocType->currentText(), QStringLiteral("General"));
        QVERIFY(dialog.ui()->edtExternalFile->isReadOnly());
        QCOMPARE(dialog.ui()->btnBrowse->toolTip(), QStringLiteral("Browse for file"));
        QVERIFY(!dialog.ui()->btnExportExternal->isVisible());
        QVERIFY(!dialog.ui()->lblRecordID->isVisible());
        QCOMPARE(dialog.ui()->dtDate->date(), QDate::currentDate());
        // "General" has no categories in the blank file; "Letters" has four.
        QCOMPARE(dialog.ui()->cmbCat->count(), 0);
        // Index 1 is Letters; the slot is called directly after the index change so the category
        // list is refilled for the new type.
        dialog.ui()->cmbDocType->setCurrentIndex(1);
        dialog.cmbDocTypeChange();
        QCOMPARE(dialog.ui()->cmbCat->count(), 4);
        // Referral is the first of the four names the blank database stores for Letters, matching
        // getCategories in the letter tests.
        QCOMPARE(dialog.ui()->cmbCat->currentText(), QStringLiteral("Referral"));
    }

    // A missing description is reported first even when a file was chosen; a missing file is
    // reported only once a description is present, and as information rather than an error.
    void importChecksComeInOrder_data()
    {
        QTest::addColumn<QString>("desc");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("no description, no file") << QString() << false
            << QStringLiteral("Description is required") << int(TMsgIcon::Error);
        QTest::newRow("no description, a file") << QString() << true
            << QStringLiteral("Description is required") << int(TMsgIcon::Error);
        QTest::newRow("description, no file") << QStringLiteral("Scan") << false
            << QStringLiteral("No external file has been attahed?, click cancel to exit") << int(TMsgIcon::Information);
    }
    void importChecksComeInOrder()
    {
        QFETCH(QString, desc);
        QFETCH(bool, withFile);
        QFETCH(QString, message);
        QFETCH(int, icon);
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.NewImport(7);
        dialog.show();
        if (withFile) {
            dialogs.FileAnswers << MakeFile(dir, QStringLiteral("a.txt"), "abc");
            // The slot is called directly and its file dialog consumes the queued a.txt path.
            dialog.btnBrowseClick();
        }
        dialog.ui()->edtDescription->setText(desc);
        // Clicking Import/Save runs the checks; in every row the dialog must stay open and write
        // no row.
        QTest::mouseClick(dialog.ui()->btnImport, Qt::LeftButton);
        // Exactly one message, so the checks stop at the first that fails.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, message);
        QCOMPARE(int(dialogs.Messages().first().icon), icon);
        QVERIFY(dialog.isVisible());
        QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 0);
    }

    // Imported, then exported again through a dialog that is never shown.
    void exportedFileIsByteIdentical_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("filter");
        // The save dialog's filter follows the stored name's extension, and is *.* when the name
        // has none.
        QTest::newRow("zero bytes") << QStringLiteral("empty.txt") << qint64(0) << QStringLiteral("*.txt");
        QTest::newRow("no extension") << QStringLiteral("abc") << qint64(3) << QStringLiteral("*.*");
        // 20 MiB plus 5 bytes, 20,971,525 in all, so the size is not a round multiple.
        QTest::newRow("large") << QStringLiteral("scan.pdf") << qint64(20 * 1024 * 1024 + 5) << QStringLiteral("*.pdf");
    }
    void exportedFileIsByteIdentical()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QString, filter);
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        const QByteArray bytes = Pattern(size);
        // Imported for owner 7 with description Scan; the checks that follow read the row both
        // directly and through TLetter.
        const int id = Import(db.conn, dialogs, 7, MakeFile(dir, name, bytes), QStringLiteral("Scan"));
        QVERIFY(id > 0);
        QCOMPARE(StoredName(db.conn, id), name);

        TLetter letter(db.conn, 7);
        letter.Load(id);
        // Source 1 marks an imported external file, the only value IsExternalFile accepts.
        QCOMPARE(letter.source, 1);
        QCOMPARE(letter.clientid, 7);
        QCOMPARE(letter.desc, QStringLiteral("Scan"));
        QVERIFY(StoredBytes(db.conn, id) == bytes);

        // A second dialog is loaded from the record and never shown; its export slot is called
        // directly.
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.LoadFile(&letter);
        const QString target = dir.filePath(QStringLiteral("out/") + name);
        // The out folder is created first so the save target can be written; a missing folder is
        // covered by exportCancelledOrUnwritable.
        QDir().mkpath(dir.filePath(QStringLiteral("out")));
        // Requests left by the import are cleared so first() below is the export's save dialog.
        dialogs.ClearRequests();
        dialogs.FileAnswers << target;
        // No answers the question about opening the exported file, so no shell request may follow.
        dialogs.MessageAnswers << TMsgAnswer::No;
        dialog.btnExportExternalClick();

        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("save"));
        QCOMPARE(dialogs.Requests.first().title, QStringLiteral("Where would you like to export to?"));
        QCOMPARE(dialogs.Requests.first().filter, filter);
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Would you like to open the exported file?"));
        QCOMPARE(dialogs.Messages().first().buttons, TMsgButtons::YesNo);
        QVERIFY(QFile::exists(target));
        QCOMPARE(QFileInfo(target).size(), size);
        QVERIFY(FileBytes(target) == bytes);
        // No: nothing is opened.
        for (const auto &request : dialogs.Requests)
            QVERIFY(request.kind != QStringLiteral("shell"));
    }

    void exportYesOpensTheWrittenFile()
    {
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        // Owner 0 stores a general document not tied to a client.
        const int id = Import(db.conn, dialogs, 0, MakeFile(dir, QStringLiteral("a.doc"), "new"), QStringLiteral("x"));
        TLetter letter(db.conn, 0);
        letter.Load(id);
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.LoadFile(&letter);
        // An existing file is replaced (the save dialog asked first).
        const QString target = MakeFile(dir, QStringLiteral("old.doc"), "an older and longer content");
        dialogs.ClearRequests();
        dialogs.FileAnswers << target;
        // Yes answers the open question; the last request must then be a shell open of exactly the
        // written path.
        dialogs.MessageAnswers << TMsgAnswer::Yes;
        dialog.btnExportExternalClick();
        QCOMPARE(FileBytes(target), QByteArray("new"));
        QCOMPARE(dialogs.Requests.last().kind, QStringLiteral("shell"));
        QCOMPARE(dialogs.Requests.last().text, target);
    }

    void exportCancelledOrUnwritable_data()
    {
        QTest::addColumn<bool>("cancel");
        // An empty file answer stands for a cancelled save dialog; the other row gives a path
        // inside a folder that does not exist.
        QTest::newRow("cancelled") << true;
        QTest::newRow("folder missing") << false;
    }
    void exportCancelledOrUnwritable()
    {
        QFETCH(bool, cancel);
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        const int id = Import(db.conn, dialogs, 0, MakeFile(dir, QStringLiteral("a.doc"), "abc"), QStringLiteral("x"));
        TLetter letter(db.conn, 0);
        letter.Load(id);
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.LoadFile(&letter);
        dialog.show();
        dialogs.ClearRequests();
        dialogs.FileAnswers << (cancel ? QString() : dir.filePath(QStringLiteral("no such folder/a.doc")));
        // Clicked through the widget rather than the slot, so the button's connection is exercised
        // too.
        QTest::mouseClick(dialog.ui()->btnExportExternal, Qt::LeftButton);
        const auto messages = dialogs.Messages();
        if (cancel) {
            // A cancelled save shows no message at all.
            QCOMPARE(messages.size(), 0);
        } else {
            // The error box, and no question about opening.
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages.first().icon, TMsgIcon::Error);
        }
        // In both rows the folder's top level still holds only the imported a.doc.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.doc")});
    }

    void loadFileShowsTheStoredRow()
    {
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        const int id = Import(db.conn, dialogs, 3, MakeFile(dir, QStringLiteral("r.pdf"), "pdf"), QStringLiteral("Report"));
        // Type, category and date are set by SQL so the dialog is checked against values the
        // import did not choose.
        const TDateTime date = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15, 30)));
        db.conn.Execute(QStringLiteral("UPDATE letters SET type = 2, category = ?, date = ? WHERE id = ?"),
                        {QStringLiteral("Progress"), date, id});
        TLetter letter(db.conn, 3);
        letter.Load(id);
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.LoadFile(&letter);
        dialog.show();
        // The record label is ID: followed directly by the row id, with no space.
        QCOMPARE(dialog.ui()->lblRecordID->text(), QStringLiteral("ID:%1").arg(id));
        QVERIFY(dialog.ui()->lblRecordID->isVisible());
        QVERIFY(dialog.ui()->btnExportExternal->isVisible());
        QVERIFY(dialog.ui()->btnExportExternal->isEnabled());
        // Type 2 is shown by its name, Reports, the third entry of the type list.
        QCOMPARE(dialog.ui()->cmbDocType->currentText(), QStringLiteral("Reports"));
        QCOMPARE(dialog.ui()->cmbCat->currentText(), QStringLiteral("Progress"));
        QCOMPARE(dialog.ui()->edtDescription->text(), QStringLiteral("Report"));
        // The field shows only the stored bare name, not a folder path.
        QCOMPARE(dialog.ui()->edtExternalFile->text(), QStringLiteral("r.pdf"));
        // The date comes back as the same serial value, time of day included.
        QCOMPARE(dialog.FileDate(), date);

        // Saved without a new file: the summary changes, the bytes stay.
        dialog.ui()->edtDescription->setText(QStringLiteral("Report, March"));
        // Import/Save on a loaded row updates that row: the count stays 1 and the blob, date and
        // owner are kept.
        QTest::mouseClick(dialog.ui()->btnImport, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);
        letter.Load(id);
        QCOMPARE(letter.desc, QStringLiteral("Report, March"));
        QCOMPARE(StoredBytes(db.conn, id), QByteArray("pdf"));
        QCOMPARE(letter.date, date);
        QCOMPARE(letter.clientid, 3);
    }

    void browseOnAStoredFileReplacesItOnSave_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("Import/Save") << true;
        QTest::newRow("Cancel") << false;
    }
    void browseOnAStoredFileReplacesItOnSave()
    {
        QFETCH(bool, save);
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        const int id = Import(db.conn, dialogs, 3, MakeFile(dir, QStringLiteral("old.pdf"), "old"), QStringLiteral("d"));
        TLetter letter(db.conn, 3);
        letter.Load(id);
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.LoadFile(&letter);
        dialog.show();
        // Browse on a loaded row takes the new file but stores nothing until Import/Save.
        dialogs.FileAnswers << MakeFile(dir, QStringLiteral("new.png"), "newer");
        QTest::mouseClick(dialog.ui()->btnBrowse, Qt::LeftButton);
        QCOMPARE(dialogs.Requests.last().title, QStringLiteral("Select file to import"));
        QCOMPARE(dialog.ui()->edtExternalFile->text(), QStringLiteral("new.png"));
        QVERIFY(dialog.ui()->btnExportExternal->isVisible());
        // The export button stays visible but is disabled while a new, unsaved file is chosen.
        QVERIFY(!dialog.ui()->btnExportExternal->isEnabled());
        QTest::mouseClick(save ? dialog.ui()->btnImport : dialog.ui()->btnCancel, Qt::LeftButton);
        QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);
        // Save replaces both the bytes and the name in the same row; Cancel leaves both as
        // imported.
        QCOMPARE(StoredBytes(db.conn, id), save ? QByteArray("newer") : QByteArray("old"));
        QCOMPARE(StoredName(db.conn, id), save ? QStringLiteral("new.png") : QStringLiteral("old.pdf"));
    }

    // A file that cannot be read is reported, and the dialog keeps what it showed.
    void browseOfAnUnreadableFileChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("gone.pdf");
        // The folder entry exists but is a directory, so neither row names a path readable as a
        // file.
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void browseOfAnUnreadableFileChangesNothing()
    {
        QFETCH(QString, name);
        TTestDatabase db;
        QTemporaryDir dir;
        // Made for the folder row; in the missing row gone.pdf is never created.
        QDir(dir.path()).mkdir(QStringLiteral("folder"));
        TScriptedDialogs dialogs;
        const int id = Import(db.conn, dialogs, 3, MakeFile(dir, QStringLiteral("old.pdf"), "old"), QStringLiteral("d"));
        TLetter letter(db.conn, 3);
        letter.Load(id);
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.LoadFile(&letter);
        dialog.show();
        dialogs.ClearRequests();
        dialogs.FileAnswers << dir.filePath(name);
        QTest::mouseClick(dialog.ui()->btnBrowse, Qt::LeftButton);
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        // The message must name the chosen file; its text is printed if the check fails.
        QVERIFY2(dialogs.Messages().first().text.contains(name), qPrintable(dialogs.Messages().first().text));
        // The shown name and the enabled export still refer to the stored old.pdf.
        QCOMPARE(dialog.ui()->edtExternalFile->text(), QStringLiteral("old.pdf"));
        QVERIFY(dialog.ui()->btnExportExternal->isEnabled());
    }

    void aFileThatVanishedBeforeImportStoresNothing()
    {
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.NewImport(3);
        dialog.show();
        // 100000 pattern bytes, so the file is non-empty and readable when Browse accepts it.
        const QString path = MakeFile(dir, QStringLiteral("scan.pdf"), Pattern(100000));
        dialogs.FileAnswers << path;
        dialog.btnBrowseClick();
        // Removed after Browse accepted it and before Import/Save, so the failure can only be
        // found when the file is read at save time.
        QFile::remove(path);
        dialog.ui()->edtDescription->setText(QStringLiteral("Scan"));
        QTest::mouseClick(dialog.ui()->btnImport, Qt::LeftButton);
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY(dialog.isVisible());
        // The chosen name stays shown while no row is written.
        QCOMPARE(dialog.ui()->edtExternalFile->text(), QStringLiteral("scan.pdf"));
        QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 0);
    }

    void aFileTooBigToStoreIsRefusedAtBrowse()
    {
        TTestDatabase db;
        QTemporaryDir dir;
        TScriptedDialogs dialogs;
        // A sparse file: its size is real, its bytes take no disk.
        const QString path = dir.filePath(QStringLiteral("huge.iso"));
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Extends the file to 1,000,000,001 bytes, one more than the limit the message must quote.
        QVERIFY(huge.resize(1000000001));
        huge.close();
        TfrmFileAttach dialog(db.conn, nullptr);
        dialog.NewImport(0);
        dialog.show();
        dialogs.FileAnswers << path;
        QTest::mouseClick(dialog.ui()->btnBrowse, Qt::LeftButton);
        QCOMPARE(dialogs.Messages().size(), 1);
        const QString text = dialogs.Messages().first().text;
        // Both the file's size and the limit appear with thousands separators.
        QVERIFY2(text.contains(QStringLiteral("1,000,000,001")) && text.contains(QStringLiteral("1,000,000,000")),
                 qPrintable(text));
        // The field stays empty, so the new import holds no file.
        QCOMPARE(dialog.ui()->edtExternalFile->text(), QString());
    }
};

KAVRO_TEST_MAIN(TestFileAttach)
#include "tst_fileattach.moc"
