/*
 * Qt Test suite that checks contact storage and the contact editor. TContact's Insert, Load,
 * Update and Delete run against a fresh TTestDatabase in each test. The checks read the ocontacts
 * table directly, so they see what was actually written. TfrmContactEditor's SaveTo, LoadFrom,
 * ReportData and buttons are driven through its ui() widgets, and TScriptedDialogs records the
 * messages and requests that the tests inspect. The print test points the program folder at a
 * temporary directory and resets it with a scope guard.
 */
#include "contact.h"
#include "contact_editor.h"
#include "datetime.h"
#include "labelededit.h"
#include "programfolder.h"
#include "query.h"
#include "reportprojectdata.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_contact_editor.h"

#include <QFile>
#include <QPdfDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads one column of one row with its own SQL, bypassing TContact. A missing row gives the text
// "<no row>" rather than a null QVariant, so a test can tell an absent row from a stored null.
QVariant StoredValue(TConnection &conn, int id, const QString &column)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM ocontacts WHERE id = ?"), {id});
    query.Open();
    // Eof straight after Open means no row has this id.
    return query.Eof() ? QVariant(QStringLiteral("<no row>")) : query.FieldByName(column).Value();
}

// Joins the text of every page, with a newline after each page. If the file cannot be loaded it
// returns an empty string, so any later contains() check fails and its message shows the empty
// text.
QString PdfText(const QString &path)
{
    QPdfDocument pdf;
    if (pdf.load(path) != QPdfDocument::Error::None)
        return {};
    QString text;
    for (int page = 0; page < pdf.pageCount(); ++page)
        text += pdf.getAllText(page).text() + u'\n';
    return text;
}

// The name of the control that holds the focus: an edit inside a labelled
// edit or a date picker stands for its owner.
QString FocusedControl()
{
    const QWidget *focus = QApplication::focusWidget();
    // Stops at the first ancestor with a real name, or at the top-level window whatever its name.
    // When nothing has focus the result is an empty string.
    while (focus && focus->parentWidget()
           && (focus->objectName().isEmpty() || focus->objectName() == u"edit" || focus->objectName().startsWith(u"qt_")))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

// Object names of the single-line TLabeledEdit fields; each one becomes a data row of the
// fifty-character test.
const QStringList OneLineFields {QStringLiteral("ledtFirstName"), QStringLiteral("ledtLastName"),
                                 QStringLiteral("ledtWork"),      QStringLiteral("ledtHome"),
                                 QStringLiteral("ledtMobile"),    QStringLiteral("ledtFax"),
                                 QStringLiteral("ledtEmail")};

} // namespace

// Each slot creates its own database, editor and dialog script, so the only state shared between
// tests is the program folder, which the print test resets.
class TestContact : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Full round trip through Insert and Load, using a CRLF address and a leap-day date of birth
    // to check that neither is altered on the way.
    void insertStoresEveryFieldAndLoadReadsItBack()
    {
        TTestDatabase db;
        TContact contact(db.conn);
        contact.Firstname = QStringLiteral("Ana");
        contact.Lastname = QStringLiteral("Kowalska");
        contact.Address = QStringLiteral("4 Mill Lane\r\nLeeds");
        contact.DOB = DateToSerial(QDate(1980, 2, 29));
        contact.Work = QStringLiteral("0113 100");
        contact.Home = QStringLiteral("0113 200");
        contact.Mobile = QStringLiteral("07700 300");
        contact.Fax = QStringLiteral("0113 400");
        contact.Email = QStringLiteral("ana@example.org");
        contact.Notes = QStringLiteral("Speech therapist");
        const int id = contact.Insert();
        // Insert must return the id of the newest row and also leave that id in contact.Id.
        QCOMPARE(id, LastId(db.conn, QStringLiteral("ocontacts")));
        QCOMPARE(contact.Id, id);

        TContact loaded(db.conn);
        loaded.Load(id);
        QCOMPARE(loaded.Id, id);
        QCOMPARE(loaded.Firstname, contact.Firstname);
        QCOMPARE(loaded.Lastname, contact.Lastname);
        QCOMPARE(loaded.Address, contact.Address);
        QCOMPARE(SerialToDate(loaded.DOB), QDate(1980, 2, 29));
        QCOMPARE(loaded.Work, contact.Work);
        QCOMPARE(loaded.Home, contact.Home);
        QCOMPARE(loaded.Mobile, contact.Mobile);
        QCOMPARE(loaded.Fax, contact.Fax);
        QCOMPARE(loaded.Email, contact.Email);
        QCOMPARE(loaded.Notes, contact.Notes);
    }

    // Times at the start, middle and very end of the day.
    void theDateOfBirthIsStoredAsAWholeDay_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::newRow("midnight") << QTime(0, 0);
        QTest::newRow("afternoon") << QTime(13, 45);
        QTest::newRow("last second") << QTime(23, 59, 59);
    }
    void theDateOfBirthIsStoredAsAWholeDay()
    {
        QFETCH(QTime, time);
        TTestDatabase db;
        TContact contact(db.conn);
        contact.Lastname = QStringLiteral("Day");
        // The serial carries a time fraction, but the stored value must equal the bare date. Even
        // 23:59:59 stays on the 14th, so the time is dropped, not rounded.
        contact.DOB = DateTimeToSerial(QDateTime(QDate(2011, 7, 14), time));
        const int id = contact.Insert();
        const QVariant stored = StoredValue(db.conn, id, QStringLiteral("DOB"));
        QCOMPARE(stored.toDouble(), DateToSerial(QDate(2011, 7, 14)));
        TContact loaded(db.conn);
        loaded.Load(id);
        // Read back, the date of birth comes out at midnight of the same day.
        QCOMPARE(SerialToDateTime(loaded.DOB), QDateTime(QDate(2011, 7, 14), QTime(0, 0)));

        // The same through an update.
        loaded.DOB = DateTimeToSerial(QDateTime(QDate(2012, 1, 2), time));
        // Update must strip the time just as Insert does.
        loaded.Update();
        QCOMPARE(StoredValue(db.conn, id, QStringLiteral("DOB")).toDouble(), DateToSerial(QDate(2012, 1, 2)));
    }

    // Loading an id whose row is gone keeps the Id but empties every text and sets DOB to 0. A
    // later Update on that contact adds a new row instead of failing.
    void aMissingRowLoadsEmptyAndIsSavedAsANewRow()
    {
        TTestDatabase db;
        TContact contact(db.conn);
        contact.Firstname = QStringLiteral("Old");
        contact.Lastname = QStringLiteral("Entry");
        const int id = contact.Insert();
        // A separate temporary TContact does the delete, so `contact` still holds its old names
        // and Load must clear them.
        TContact(db.conn).Delete(id);

        contact.Load(id);
        QCOMPARE(contact.Id, id);
        QVERIFY(contact.Firstname.isEmpty());
        QVERIFY(contact.Lastname.isEmpty());
        QCOMPARE(contact.DOB, 0.0);

        contact.Lastname = QStringLiteral("Typed again");
        contact.Update();
        // A single row means Update inserted a fresh one. It is looked up by the last id because
        // the new row need not reuse the old id.
        QCOMPARE(RowCount(db.conn, QStringLiteral("ocontacts")), 1);
        QCOMPARE(StoredValue(db.conn, LastId(db.conn, QStringLiteral("ocontacts")), QStringLiteral("Lastname")).toString(),
                 QStringLiteral("Typed again"));
    }

    void deleteRemovesOnlyItsRow()
    {
        TTestDatabase db;
        TContact a(db.conn);
        a.Lastname = QStringLiteral("A");
        const int first = a.Insert();
        TContact b(db.conn);
        b.Lastname = QStringLiteral("B");
        b.Insert();
        // Deleting an id that does not exist leaves both rows in place.
        TContact(db.conn).Delete(first + 100);
        QCOMPARE(RowCount(db.conn, QStringLiteral("ocontacts")), 2);
        TContact(db.conn).Delete(first);
        QCOMPARE(RowCount(db.conn, QStringLiteral("ocontacts")), 1);
        QCOMPARE(StoredValue(db.conn, first, QStringLiteral("id")).toString(), QStringLiteral("<no row>"));
    }

    // A new editor has its title set and lblInfo hidden. SaveTo from an editor holding only a last
    // name must store empty strings, not NULLs, and today's date as DOB.
    void aContactWithOnlyALastNameStoresEmptyTextsAndToday()
    {
        TTestDatabase db;
        TfrmContactEditor editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("Contact editor"));
        QVERIFY(editor.ui()->lblInfo->isHidden());
        editor.ui()->ledtLastName->setText(QStringLiteral("Ngata"));
        TContact contact(db.conn);
        editor.SaveTo(contact);
        const int id = contact.Insert();
        for (const char *column : {"Firstname", "Address", "Work", "Home", "Mobile", "Fax", "Email", "Notes"}) {
            const QVariant value = StoredValue(db.conn, id, QString::fromLatin1(column));
            // The column name is the failure message, so a failure shows which column was null or
            // not empty.
            QVERIFY2(!value.isNull() && value.toString().isEmpty(), column);
        }
        QCOMPARE(StoredValue(db.conn, id, QStringLiteral("DOB")).toDouble(), DateToSerial(QDate::currentDate()));
    }

    // A first name alone does not satisfy the check; only the last name matters.
    void okNeedsALastName_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("both empty") << QString() << QString() << false;
        QTest::newRow("first name only") << QStringLiteral("Mere") << QString() << false;
        QTest::newRow("last name only") << QString() << QStringLiteral("Ngata") << true;
    }
    void okNeedsALastName()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(bool, accepted);
        TScriptedDialogs dialogs;
        TfrmContactEditor editor;
        editor.ui()->ledtFirstName->setText(first);
        editor.ui()->ledtLastName->setText(last);
        // btnNewClient acts as the OK button here and btnEditClient as Cancel. A refused OK shows
        // exactly one error and leaves the result not Accepted.
        editor.ui()->btnNewClient->click();
        QCOMPARE(editor.result() == QDialog::Accepted, accepted);
        // No message at all may appear when the contact is accepted.
        QCOMPARE(dialogs.Messages().size(), accepted ? 0 : 1);
        if (!accepted) {
            QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Lastname is required"));
            QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
            // The refused editor stayed open; "Cancel" closes it.
            editor.ui()->btnEditClient->click();
            QCOMPARE(editor.result(), int(QDialog::Rejected));
        }
    }

    void oneLineFieldsTakeFiftyTypedCharacters_data()
    {
        QTest::addColumn<QString>("field");
        for (const QString &field : OneLineFields)
            QTest::newRow(qPrintable(field)) << field;
    }
    // keyClicks goes through the line edit's normal keyboard input, so the 50-character cap
    // applies. The setText below skips that input path.
    void oneLineFieldsTakeFiftyTypedCharacters()
    {
        QFETCH(QString, field);
        TfrmContactEditor editor;
        auto *edit = editor.findChild<TLabeledEdit *>(field);
        QVERIFY(edit);
        QTest::keyClicks(edit->lineEdit(), QString(60, u'x'));
        QCOMPARE(edit->text().size(), 50);
        // A longer stored value shows whole.
        edit->setText(QString(70, u'y'));
        QCOMPARE(edit->text().size(), 70);
    }

    // Address and Notes are multi-line memos, so a 5000-character text with a newline must be
    // stored in full.
    void addressAndNotesHaveNoLimit()
    {
        TTestDatabase db;
        const QString longText = QString(5000, u'a') + QStringLiteral("\nend");
        TfrmContactEditor editor;
        editor.ui()->ledtLastName->setText(QStringLiteral("Long"));
        editor.ui()->memAddress->setPlainText(longText);
        editor.ui()->memNotes->setPlainText(longText);
        TContact contact(db.conn);
        editor.SaveTo(contact);
        const int id = contact.Insert();
        // The stored form turns the memo's "\n" into "\r\n".
        const QString stored = QString(5000, u'a') + QStringLiteral("\r\nend");
        QCOMPARE(StoredValue(db.conn, id, QStringLiteral("Address")).toString(), stored);
        QCOMPARE(StoredValue(db.conn, id, QStringLiteral("Notes")).toString(), stored);
    }

    // LoadFrom shows lblInfo as "Contact #id", turns the stored CRLF into the memo's LF and fills
    // every field. SaveTo then restores the stored forms.
    void loadFromShowsTheContact()
    {
        TTestDatabase db;
        TContact contact(db.conn);
        contact.Firstname = QStringLiteral("Ana");
        contact.Lastname = QStringLiteral("Kowalska");
        contact.Address = QStringLiteral("4 Mill Lane\r\nLeeds");
        contact.DOB = DateToSerial(QDate(1980, 2, 29));
        contact.Work = QStringLiteral("w");
        contact.Home = QStringLiteral("h");
        contact.Mobile = QStringLiteral("m");
        contact.Fax = QStringLiteral("f");
        contact.Email = QStringLiteral("e");
        contact.Notes = QStringLiteral("n");
        contact.Insert();
        TContact loaded(db.conn);
        loaded.Load(contact.Id);

        TfrmContactEditor editor;
        editor.LoadFrom(loaded);
        QVERIFY(!editor.ui()->lblInfo->isHidden());
        QCOMPARE(editor.ui()->lblInfo->text(), QStringLiteral("Contact #%1").arg(contact.Id));
        QCOMPARE(editor.ui()->memAddress->toPlainText(), QStringLiteral("4 Mill Lane\nLeeds"));
        QCOMPARE(editor.ui()->dtDOB->date(), QDate(1980, 2, 29));
        QCOMPARE(editor.ui()->ledtWork->text(), QStringLiteral("w"));
        QCOMPARE(editor.ui()->ledtEmail->text(), QStringLiteral("e"));

        // Saved back unchanged, every column is as it was.
        TContact again(db.conn);
        // again starts blank except for this Id, so the compared fields come from the editor
        // alone.
        again.Id = contact.Id;
        editor.SaveTo(again);
        QCOMPARE(again.Address, contact.Address);
        QCOMPARE(again.DOB, contact.DOB);
        QCOMPARE(again.Firstname, contact.Firstname);
        QCOMPARE(again.Notes, contact.Notes);
    }

    // The window must be shown and active, otherwise focus and Tab presses have no effect.
    void theTabKeyVisitsHomeBeforeWorkAndSkipsPrint()
    {
        TfrmContactEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.ui()->ledtFirstName->setFocus();
        QStringList visited;
        // Twelve presses record twelve controls. Home comes before Work even though Work is filled
        // first elsewhere, and btnPrint never receives focus.
        for (int i = 0; i < 12; ++i) {
            visited << FocusedControl();
            // The key goes to the inner widget that really holds focus, not to the named owner
            // reported by FocusedControl.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        editor.close();
        QCOMPARE(visited,
                 QStringList({QStringLiteral("ledtFirstName"), QStringLiteral("ledtLastName"), QStringLiteral("memAddress"),
                              QStringLiteral("dtDOB"), QStringLiteral("ledtHome"), QStringLiteral("ledtWork"),
                              QStringLiteral("ledtMobile"), QStringLiteral("ledtFax"), QStringLiteral("ledtEmail"),
                              QStringLiteral("memNotes"), QStringLiteral("btnNewClient"), QStringLiteral("btnEditClient")}));
    }

    // The report gets its parameters in a fixed order from the widgets as shown. DOB is formatted
    // day/month/year, and the address keeps LF rather than the stored CRLF.
    void printHandsTheReportTheFieldsAsShown()
    {
        TfrmContactEditor editor;
        editor.ui()->ledtFirstName->setText(QStringLiteral("Ana"));
        editor.ui()->ledtLastName->setText(QStringLiteral("Kowalska"));
        editor.ui()->memAddress->setPlainText(QStringLiteral("4 Mill Lane\nLeeds"));
        editor.ui()->dtDOB->setDate(QDate(1980, 2, 29));
        editor.ui()->ledtWork->setText(QStringLiteral("w"));
        editor.ui()->ledtHome->setText(QStringLiteral("h"));
        editor.ui()->ledtMobile->setText(QStringLiteral("m"));
        editor.ui()->ledtFax->setText(QStringLiteral("f"));
        editor.ui()->ledtEmail->setText(QStringLiteral("e"));
        editor.ui()->memNotes->setPlainText(QStringLiteral("n"));
        // Nothing is saved first, so ReportData needs no database.
        const TReportData data = editor.ReportData();
        QCOMPARE(data.Params,
                 (QList<QPair<QString, QString>>{{QStringLiteral("Firstname"), QStringLiteral("Ana")},
                                                 {QStringLiteral("Lastname"), QStringLiteral("Kowalska")},
                                                 {QStringLiteral("Address"), QStringLiteral("4 Mill Lane\nLeeds")},
                                                 {QStringLiteral("DOB"), QStringLiteral("29/02/1980")},
                                                 {QStringLiteral("Work"), QStringLiteral("w")},
                                                 {QStringLiteral("Home"), QStringLiteral("h")},
                                                 {QStringLiteral("Mobile"), QStringLiteral("m")},
                                                 {QStringLiteral("Fax"), QStringLiteral("f")},
                                                 {QStringLiteral("Email"), QStringLiteral("e")},
                                                 {QStringLiteral("Notes"), QStringLiteral("n")}}));
    }

    // Printing loads reports.rav from the program folder. Without that file the user sees an error
    // naming the full path. With it, the report of the editor's unsaved values is written wherever
    // the output choice directs.
    void printRunsTheReportProject()
    {
        TScriptedDialogs dialogs;
        QTemporaryDir folder;
        SetProgramFolder(folder.path() + u'/');
        // The guard resets the folder even when a failed check leaves the test early.
        const auto restoreFolder = qScopeGuard([] { SetProgramFolder(QString()); });
        TfrmContactEditor editor;
        editor.ui()->ledtFirstName->setText(QStringLiteral("Unsaved"));
        editor.ui()->ledtLastName->setText(QStringLiteral("Kowalska"));
        editor.ui()->ledtMobile->setText(QStringLiteral("07700 900123"));
        editor.ui()->dtDOB->setDate(QDate(1980, 2, 29));

        // Without the project file: an error naming it, and no output is asked for.
        editor.ui()->btnPrint->click();
        // Requests counts everything the dialogs were asked for, so exactly one means only the
        // error appeared and no output choice was requested.
        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY2(dialogs.Messages().first().text.contains(folder.filePath(QStringLiteral("reports.rav"))),
                 qPrintable(dialogs.Messages().first().text));
        // Clears that request so the second click is judged on its own.
        dialogs.ClearRequests();

        QVERIFY(QFile::copy(QStringLiteral(KAVRO_SOURCE_DIR "/resources/reports.rav"),
                            folder.filePath(QStringLiteral("reports.rav"))));
        const QString pdf = folder.filePath(QStringLiteral("contact.pdf"));
        // Queues the answer to the output choice: a PDF file at this path.
        dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, pdf};
        editor.ui()->btnPrint->click();
        // The texts checked below were never saved, so finding them proves the print used the
        // editor's fields.
        const QString text = PdfText(pdf);
        for (const QString &expected : {QStringLiteral("Unsaved"), QStringLiteral("Kowalska"),
                                        QStringLiteral("07700 900123"), QStringLiteral("29/02/1980")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));
    }
};

// The tst_contact.moc include that follows is needed because the Q_OBJECT class is declared in
// this .cpp file.
KAVRO_TEST_MAIN(TestContact)
#include "tst_contact.moc"
