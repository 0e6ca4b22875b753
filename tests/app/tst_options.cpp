/*
 * Qt Test cases that drive the options dialog (TfrmOptions) through its widgets and then check
 * what it wrote: the settings file, the users table, the medicalTypes, letterTypes and letters
 * tables, and the key that opens the data file. Each test builds a fresh TFixture, opens the
 * dialog with TFixture::Open, sets widgets and clicks buttons or closes it. It then reads results
 * back through TFixture::Value, a second TAppSettings or TUser, or a new TConnection. Answers to
 * input, file and message boxes are queued on f.dialogs beforehand, and the boxes raised are read
 * from it afterwards. The cleanup slot runs after every test and waits for all top-level windows
 * to be hidden, so each test must close or hide the dialog it opened.
 */
#include "connection.h"
#include "datafilekey.h"
#include "dialogs.h"
#include "labelededit.h"
#include "options.h"
#include "query.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_options.h"
#include "user.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

namespace {

// A data file, the settings kept beside it and the user of this run.
struct TFixture
{
    // Members are built in declaration order, not in the order written here. db is declared first,
    // so its folder and connection exist before settings and user are built from them.
    TFixture() : settings(db.Folder()), user(db.conn) {}

    // The dialog has no parent and is owned by the returned pointer. Assigning a new one to the
    // same variable destroys the previous one. The restart callback only counts its calls and
    // returns true, so a test can see whether a restart was asked for without anything restarting.
    std::unique_ptr<TfrmOptions> Open()
    {
        auto options = std::make_unique<TfrmOptions>(settings, user, db.conn, db.Folder(), nullptr, [this] {
            ++restarts;
            return true;
        });
        options->show();
        return options;
    }

    QString Value(const QString &sql, const QVariantList &params = {})
    {
        TQuery query(db.conn);
        query.SetSQL(sql, params);
        query.Open();
        return query.Eof() ? QStringLiteral("<none>") : query.FieldByName(query.FieldNames().first()).AsString();
    }

    // Inserts a letter for client 0 and returns its new id, so a test can read that row's category
    // back after the dialog renames or deletes categories.
    int AddLetter(int type, const QString &category)
    {
        db.conn.Execute(QStringLiteral("INSERT INTO letters (clientid, type, category) VALUES (0, ?, ?)"),
                        {type, category});
        return int(db.conn.LastInsertId());
    }

    TTestDatabase db;
    TAppSettings settings;
    TUser user;
    // Tests queue answers here (InputAnswers, FileAnswers, MessageAnswers) and afterwards read the
    // recorded Requests and Messages() that the dialog raised.
    TScriptedDialogs dialogs;
    // Counts calls of the restart callback given in Open; it stays 0 unless the dialog asked to
    // restart.
    int restarts = 0;
};

// Collects the item texts in list order, so a list widget's contents can be compared with a
// QStringList.
QStringList Entries(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts << list.item(i)->text();
    return texts;
}

// Makes the exactly matching item current, as a user's click would. If none matches, QVERIFY
// records the failure and returns from this helper only, leaving the current item unchanged.
void Select(QListWidget &list, const QString &text)
{
    const auto found = list.findItems(text, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    list.setCurrentItem(found.first());
}

}

// Each private slot is one test case. A slot with a _data twin runs once per row the twin adds.
// cleanup runs after every case.
class TestOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Values stored before opening must appear in the widgets. The signature is stored with CRLF
    // line ends, and the saved account fills the name, password and confirm boxes.
    void opensWithTheStoredValues()
    {
        TFixture f;
        f.settings.DateOffset = 7;
        f.settings.Signature = QStringLiteral("Jane Doe\r\nTherapist");
        f.settings.LinkText = QStringLiteral("Research");
        f.settings.LinkUrl = QStringLiteral("http://example.org/");
        f.user.Save(QStringLiteral("Jane"), QStringLiteral("Secret"));
        auto options = f.Open();
        auto *ui = options->ui();

        QCOMPARE(options->windowTitle(), QStringLiteral("Options"));
        // The dialog always opens on the General page, whatever page was shown last.
        QCOMPARE(ui->PageControl1->currentWidget(), ui->tsGeneral);
        QStringList pages;
        for (int i = 0; i < ui->PageControl1->count(); ++i)
            pages << ui->PageControl1->tabText(i);
        QCOMPARE(pages, QStringList({"General", "Client", "Document", "Security", "Backup", "Web reference"}));
        QCOMPARE(ui->spedtDefAge->value(), 7);
        QCOMPARE(ui->edtDatabase->text(), f.settings.DatabasePath);
        // The signature box shows LF-only line ends; saving turns them back into CRLF.
        QCOMPARE(ui->memSignature->toPlainText(), QStringLiteral("Jane Doe\nTherapist"));
        QCOMPARE(ui->edtWebpageText->text(), QStringLiteral("Research"));
        QCOMPARE(ui->edtWebpageUrl->text(), QStringLiteral("http://example.org/"));
        // The link caption box accepts at most 20 characters.
        QCOMPARE(ui->edtWebpageText->maxLength(), 20);
        QVERIFY(ui->chkUseUser->isChecked());
        QVERIFY(ui->ledtUsername->isEnabled());
        QCOMPARE(ui->ledtUsername->text(), QStringLiteral("Jane"));
        QCOMPARE(ui->ledtPassword->text(), QStringLiteral("Secret"));
        QCOMPARE(ui->ledtConfirm->text(), QStringLiteral("Secret"));
        QCOMPARE(ui->ledtConfirm->echoMode(), QLineEdit::Password);
        // The document-type combo holds six types, from "General" at index 0 to "Other" at index
        // 5. Later tests choose types by these indexes.
        QCOMPARE(ui->cmbMedicalType->currentText(), QStringLiteral("Medical history"));
        QCOMPARE(ui->cmbDocType->currentText(), QStringLiteral("General"));
        QCOMPARE(ui->cmbDocType->count(), 6);
        QCOMPARE(ui->cmbDocType->itemText(5), QStringLiteral("Other"));
        options->close();
    }

    // Label object names paired with their full text. Texts are compared character for character,
    // double spaces included, so any change of wording fails its row.
    void pageTextsAreExact_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::newRow("security") << "lblSecurity"
                                  << "You can restrict access to your KAVRO  data by defining a username and password";
        QTest::newRow("warning") << "lblSecurityWarning"
                                 << "Warning: Once you set a username and password  you will need it each time you access KAVRO";
        QTest::newRow("forgotten password")
            << "lblForgottenPassword"
            << "Your data file is then locked with your password. A forgotten password cannot be recovered, and "
               "without it your data cannot be opened: keep it somewhere safe.";
        QTest::newRow("web intro") << "lblWebIntro"
                                   << "KAVRO allows you to embed a link to an external website.  By default KAVRO comes "
                                      "with a link to OT Exchange but you can change this to meet you preference.";
        QTest::newRow("web purpose") << "lblWebPurpose"
                                     << "The purpose of the embeded website is to allow convenient access to a website "
                                        "that meets your research or refence requirements but you may enter any site here.";
    }

    void pageTextsAreExact()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        TFixture f;
        auto options = f.Open();
        // The label is looked up by object name anywhere under the dialog, whatever page it sits
        // on.
        auto *shown = options->findChild<QLabel *>(label);
        QVERIFY(shown);
        QCOMPARE(shown->text(), text);
        if (label == QLatin1String("lblSecurityWarning"))
            QVERIFY(shown->font().bold());
        // A widget on a hidden tab page is not visible. Visibility is therefore checked only after
        // switching to the Security page, and only for that page's labels.
        options->ui()->PageControl1->setCurrentWidget(options->ui()->tsSecurity);
        if (label.startsWith(QLatin1String("lblSecurity")) || label == QLatin1String("lblForgottenPassword"))
            QVERIFY(shown->isVisible());
        options->close();
    }

    void closingSavesEverything_data()
    {
        QTest::addColumn<bool>("byCloseBox");
        QTest::newRow("Ok") << false;
        QTest::newRow("close box") << true;
    }

    // Leaving by Ok and by the close box must both accept the dialog and save every page, with no
    // message shown.
    void closingSavesEverything()
    {
        QFETCH(bool, byCloseBox);
        TFixture f;
        auto options = f.Open();
        auto *ui = options->ui();
        ui->spedtDefAge->setValue(-3);   // the box has no limits
        ui->memSignature->setPlainText(QStringLiteral("Line one\nLine two"));
        ui->edtWebpageText->setText(QStringLiteral("Library"));
        ui->edtWebpageUrl->setText(QStringLiteral("http://library.example/"));
        ui->chkUseUser->setChecked(true);
        ui->ledtUsername->setText(QStringLiteral("Jane"));
        ui->ledtPassword->setText(QStringLiteral("pw"));
        ui->ledtConfirm->setText(QStringLiteral("pw"));
        if (byCloseBox)
            options->close();
        else
            ui->btnOk->click();

        QVERIFY(!options->isVisible());
        QCOMPARE(options->result(), int(QDialog::Accepted));
        QVERIFY(f.dialogs.Messages().isEmpty());
        // The plain-text box's LF line ends are stored as CRLF.
        QCOMPARE(f.settings.Signature, QStringLiteral("Line one\r\nLine two"));
        // The file holds what the dialog saved.
        const TAppSettings reread(f.db.Folder());
        QCOMPARE(reread.Signature, QStringLiteral("Line one\r\nLine two"));
        QCOMPARE(reread.LinkText, QStringLiteral("Library"));
        QCOMPARE(reread.LinkUrl, QStringLiteral("http://library.example/"));
        QCOMPARE(reread.DatabasePath, f.settings.DatabasePath);
        QCOMPARE(f.settings.DateOffset, -3);
        // A new TUser on the same connection shows that the account was written to the database,
        // not only to f.user.
        TUser next(f.db.conn);
        QVERIFY(next.CheckLogin(QStringLiteral("Jane"), QStringLiteral("pw")));
    }

    void securityChecksKeepTheDialogOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("message");
        // Empty name or empty password gives the completion message. "no password" leaves confirm
        // empty too, so only the emptiness check can fire. Mismatched confirmations give the match
        // message, and a difference only in letter case counts as a mismatch.
        QTest::newRow("no user name") << "" << "pw" << "pw" << "Username and password must be completed";
        QTest::newRow("no password") << "Jane" << "" << "" << "Username and password must be completed";
        QTest::newRow("different confirmation") << "Jane" << "pw" << "pw2" << "Password and confirm do not match";
        QTest::newRow("confirmation in other letter case") << "Jane" << "pw" << "PW"
                                                           << "Password and confirm do not match";
    }

    void securityChecksKeepTheDialogOpen()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, message);
        TFixture f;
        auto options = f.Open();
        auto *ui = options->ui();
        ui->chkUseUser->setChecked(true);
        ui->ledtUsername->setText(name);
        ui->ledtPassword->setText(password);
        ui->ledtConfirm->setText(confirm);
        // A change on another page, used below to show that a failed check saves nothing at all.
        ui->spedtDefAge->setValue(42);
        ui->btnOk->click();

        // After a failed check the dialog stays open on the Security page and shows exactly one
        // information message. No login is enabled and DateOffset is not saved.
        QVERIFY(options->isVisible());
        QCOMPARE(ui->PageControl1->currentWidget(), ui->tsSecurity);
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, message);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Information);
        QVERIFY(!f.user.LoginsEnabled());
        QVERIFY(f.settings.DateOffset != 42);

        // Unticked, the same entries do not matter.
        ui->chkUseUser->setChecked(false);
        // Unticking disables the account fields and skips the checks, so the same entries no
        // longer block Ok and the offset of 42 is saved.
        QVERIFY(!ui->ledtPassword->isEnabled());
        ui->btnOk->click();
        QVERIFY(!options->isVisible());
        QCOMPARE(f.settings.DateOffset, 42);
    }

    // f.user is the object the dialog was given, so its state after Ok shows what the dialog did
    // to the saved account: logins off and Id reset to -1.
    void untickingRemovesTheAccount()
    {
        TFixture f;
        f.user.Save(QStringLiteral("Jane"), QStringLiteral("pw"));
        auto options = f.Open();
        options->ui()->chkUseUser->setChecked(false);
        QVERIFY(!options->ui()->ledtUsername->isEnabled());
        QVERIFY(!options->ui()->ledtConfirm->isEnabled());
        options->ui()->btnOk->click();
        QVERIFY(!f.user.LoginsEnabled());
        QCOMPARE(f.user.Id, -1);
    }

    // The account and the data file's key go together: ticking locks the file
    // with the password, a new password re-keys it, unticking gives the
    // program's own key back. Only the key of the moment opens the file.
    void theFileIsLockedWithTheAccountsPassword()
    {
        TFixture f;
        // Each call opens the file with a new connection and asks TryKey whether the given key
        // opens it. The key state of f.db.conn therefore does not affect the answer.
        const auto opensWith = [&](const QByteArray &key) {
            TConnection conn;
            conn.SetDatabase(f.db.Path(), OwnDataFileKey());
            return conn.TryKey(key);
        };
        // Each save opens a fresh dialog, so the values loaded on opening are overwritten. Confirm
        // always equals the password, so the security checks pass and Ok closes the dialog.
        const auto saveAccount = [&](bool use, const QString &password) {
            auto options = f.Open();
            options->ui()->chkUseUser->setChecked(use);
            options->ui()->ledtUsername->setText(QStringLiteral("Jane"));
            options->ui()->ledtPassword->setText(password);
            options->ui()->ledtConfirm->setText(password);
            options->ui()->btnOk->click();
            QVERIFY(!options->isVisible());
        };
        saveAccount(true, QStringLiteral("first"));
        QVERIFY(f.dialogs.Messages().isEmpty());
        // Ticking with "first" leaves the program's own key unable to open the file; only the key
        // derived from "first" does.
        QVERIFY(!opensWith(OwnDataFileKey()));
        QVERIFY(opensWith(PasswordDataFileKey(QStringLiteral("first"))));
        QVERIFY(f.user.LoginsEnabled());

        saveAccount(true, QStringLiteral("second"));
        // A new password re-keys the file, so the key from the old password stops working.
        QVERIFY(!opensWith(PasswordDataFileKey(QStringLiteral("first"))));
        QVERIFY(opensWith(PasswordDataFileKey(QStringLiteral("second"))));
        QVERIFY(TUser(f.db.conn).CheckLogin(QStringLiteral("Jane"), QStringLiteral("second")));

        // With the box unticked, the empty password raises no message, and the program's own key
        // opens the file again.
        saveAccount(false, QString());
        QVERIFY(f.dialogs.Messages().isEmpty());
        QVERIFY(opensWith(OwnDataFileKey()));
        QVERIFY(!f.user.LoginsEnabled());
    }

    void thePasswordShownIsTheOneTypedNeverTheStoredHash()
    {
        TFixture f;
        TUser(f.db.conn).Save(QStringLiteral("Jane"), QStringLiteral("Typed1"));
        // Checking with "jane" after saving "Jane" succeeds, so this login check ignores the user
        // name's letter case.
        QVERIFY(f.user.CheckLogin(QStringLiteral("jane"), QStringLiteral("Typed1")));
        auto options = f.Open();
        QCOMPARE(options->ui()->ledtPassword->text(), QStringLiteral("Typed1"));
        options->ui()->ledtPassword->setText(QStringLiteral("Changed2"));
        options->ui()->ledtConfirm->setText(QStringLiteral("Changed2"));
        options->ui()->btnOk->click();
        // The password column must not hold the typed text as it was typed.
        QVERIFY(f.Value(QStringLiteral("SELECT password FROM users")) != QStringLiteral("Changed2"));

        // Opened again, both boxes show the new password.
        options = f.Open();
        QCOMPARE(options->ui()->ledtPassword->text(), QStringLiteral("Changed2"));
        QCOMPARE(options->ui()->ledtConfirm->text(), QStringLiteral("Changed2"));
        options->close();
        QVERIFY(TUser(f.db.conn).CheckLogin(QStringLiteral("Jane"), QStringLiteral("Changed2")));
    }

    // Medical items are stored one row each, with their kind taken from cmbMedicalType's index (1
    // here). Adding, editing and deleting each write to medicalTypes at once.
    void medicalTypesAreWrittenItemByItem()
    {
        TFixture f;
        auto options = f.Open();
        auto *ui = options->ui();
        ui->cmbMedicalType->setCurrentIndex(1);
        // Answers are used in order: the two add clicks take "Allergies" and the empty string, and
        // the later edit takes "Diet".
        f.dialogs.InputAnswers = {QStringLiteral("Allergies"), QString(), QStringLiteral("Diet")};
        ui->btnAddMedical->click();
        ui->btnAddMedical->click();   // an empty caption counts
        QCOMPARE(f.dialogs.Requests.first().title, QStringLiteral("New item"));
        QCOMPARE(f.dialogs.Requests.first().text, QStringLiteral("Please enter a caption for your new item"));
        // The empty caption was stored as a row, so kind 1 has two rows.
        QCOMPARE(f.Value(QStringLiteral("SELECT COUNT(*) FROM medicalTypes WHERE type = ?"), {1}), QStringLiteral("2"));

        Select(*ui->lbMedicalDetails, QStringLiteral("Allergies"));
        ui->btnEditMedical->click();
        QCOMPARE(f.dialogs.Requests.last().title, QStringLiteral("Edit item"));
        QCOMPARE(f.dialogs.Requests.last().text, QStringLiteral("Please enter a new caption for \"Allergies\""));
        // The edited item keeps its position in the list: ["Allergies", ""] becomes ["Diet", ""].
        QCOMPARE(Entries(*ui->lbMedicalDetails), QStringList({"Diet", ""}));
        QCOMPARE(f.Value(QStringLiteral("SELECT COUNT(*) FROM medicalTypes WHERE name = ? AND type = ?"), {"Diet", 1}),
                 QStringLiteral("1"));

        // The other kind's list does not hold them.
        ui->cmbMedicalType->setCurrentIndex(0);
        // Switching the combo reloads the list from the table for that kind, so items of kind 1
        // are absent under kind 0.
        QVERIFY(!Entries(*ui->lbMedicalDetails).contains(QStringLiteral("Diet")));
        ui->cmbMedicalType->setCurrentIndex(1);
        Select(*ui->lbMedicalDetails, QStringLiteral("Diet"));
        ui->btnDeleteMedical->click();
        QCOMPARE(Entries(*ui->lbMedicalDetails), QStringList({""}));
        QCOMPARE(f.Value(QStringLiteral("SELECT COUNT(*) FROM medicalTypes WHERE name = ?"), {"Diet"}),
                 QStringLiteral("0"));

        // A cancelled input box changes nothing.
        f.dialogs.InputAnswers = {std::nullopt};
        ui->btnAddMedical->click();
        QCOMPARE(ui->lbMedicalDetails->count(), 1);
        options->close();
    }

    // Each row names a button that needs a selected list item.
    void editOrDeleteWithNothingSelected_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit medical") << "btnEditMedical";
        QTest::newRow("delete medical") << "btnDeleteMedical";
        QTest::newRow("edit category") << "btnEdit";
        QTest::newRow("delete category") << "btnDelete";
    }

    void editOrDeleteWithNothingSelected()
    {
        QFETCH(QString, button);
        TFixture f;
        // One medical row exists so the medical list is not empty; what is missing is only a
        // selection.
        f.db.conn.Execute(QStringLiteral("INSERT INTO medicalTypes (name, type) VALUES (?, 0)"), {"Asthma"});
        auto options = f.Open();
        // Type index 1 has four categories, so the category buttons also act on a list that is not
        // empty.
        options->ui()->cmbDocType->setCurrentIndex(1);
        options->findChild<QPushButton *>(button)->click();
        // Exactly one request is recorded: the no-selection information message. Nothing is
        // removed from the table or from the list of four categories.
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("You have not selected an item from the list"));
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Information);
        QCOMPARE(f.Value(QStringLiteral("SELECT COUNT(*) FROM medicalTypes")), QStringLiteral("1"));
        QCOMPARE(options->ui()->lbDocCats->count(), 4);
        options->close();
    }

    // Renaming a category changes the stored category list and every letter whose category equals
    // the old name exactly, in any document type.
    void renamingACategoryCarriesItIntoEveryDocument()
    {
        TFixture f;
        const int report = f.AddLetter(2, QStringLiteral("Assessment"));
        const int letter = f.AddLetter(1, QStringLiteral("Assessment"));
        const int otherCase = f.AddLetter(2, QStringLiteral("assessment"));
        const int other = f.AddLetter(2, QStringLiteral("Progress"));
        auto options = f.Open();
        auto *ui = options->ui();
        // Index 2 picks type 2, whose categories start as Assessment, Progress, Discharge.
        ui->cmbDocType->setCurrentIndex(2);
        QCOMPARE(Entries(*ui->lbDocCats), QStringList({"Assessment", "Progress", "Discharge"}));
        Select(*ui->lbDocCats, QStringLiteral("Assessment"));
        f.dialogs.InputAnswers = {QStringLiteral("Evaluation")};
        ui->btnEdit->click();

        QCOMPARE(f.dialogs.Requests.first().title, QStringLiteral("Edit letter category"));
        QCOMPARE(f.dialogs.Requests.first().text, QStringLiteral("Please enter a new name for category \"Assessment\""));
        QCOMPARE(Entries(*ui->lbDocCats), QStringList({"Evaluation", "Progress", "Discharge"}));
        // A type's categories are kept in one field, each name followed by CRLF, in list order,
        // e.g. "Evaluation\r\nProgress\r\nDischarge\r\n".
        QCOMPARE(f.Value(QStringLiteral("SELECT categories FROM letterTypes WHERE type = ?"), {2}),
                 QStringLiteral("Evaluation\r\nProgress\r\nDischarge\r\n"));
        const QString category = QStringLiteral("SELECT category FROM letters WHERE id = ?");
        QCOMPARE(f.Value(category, {report}), QStringLiteral("Evaluation"));
        // This letter is of type 1, yet it is renamed too, so the match is on the category text
        // alone.
        QCOMPARE(f.Value(category, {letter}), QStringLiteral("Evaluation"));
        // Only the exact old text follows the new name.
        QCOMPARE(f.Value(category, {otherCase}), QStringLiteral("assessment"));
        QCOMPARE(f.Value(category, {other}), QStringLiteral("Progress"));
        options->close();
    }

    // Adding appends a name to the end of the list, and deleting removes it. Each change rewrites
    // the stored list of type 4 at once.
    void addingAndDeletingCategoriesStoreTheList()
    {
        TFixture f;
        const int letter = f.AddLetter(4, QStringLiteral("Consent"));
        auto options = f.Open();
        auto *ui = options->ui();
        ui->cmbDocType->setCurrentIndex(4);
        f.dialogs.InputAnswers = {QStringLiteral("Intake")};
        ui->btnAdd->click();
        QCOMPARE(f.dialogs.Requests.first().title, QStringLiteral("New letter category"));
        QCOMPARE(f.dialogs.Requests.first().text, QStringLiteral("Please enter a name for the new category"));
        Select(*ui->lbDocCats, QStringLiteral("Consent"));
        ui->btnDelete->click();
        // Type 4 starts with Questionnaire and Consent. Adding "Intake" appends it, and deleting
        // "Consent" leaves the two names shown.
        QCOMPARE(Entries(*ui->lbDocCats), QStringList({"Questionnaire", "Intake"}));
        QCOMPARE(f.Value(QStringLiteral("SELECT categories FROM letterTypes WHERE type = ?"), {4}),
                 QStringLiteral("Questionnaire\r\nIntake\r\n"));
        // Documents keep the category they have.
        QCOMPARE(f.Value(QStringLiteral("SELECT category FROM letters WHERE id = ?"), {letter}),
                 QStringLiteral("Consent"));
        options->close();
    }

    // Choosing a type whose letterTypes row is missing creates that row. The list and later edits
    // then refer to that type.
    void aTypeWithoutItsRowGetsOneWhenChosen()
    {
        TFixture f;
        // Removes type 5's row, which belongs to "Other", the last combo entry.
        f.db.conn.Execute(QStringLiteral("DELETE FROM letterTypes WHERE type = ?"), {5});
        auto options = f.Open();
        auto *ui = options->ui();
        // Type 1 is chosen first so the list holds its names; any names left over after switching
        // would show in the check below.
        ui->cmbDocType->setCurrentIndex(1);
        ui->cmbDocType->setCurrentIndex(5);
        // The list no longer shows the previous type's names ...
        QVERIFY(Entries(*ui->lbDocCats).isEmpty());
        QCOMPARE(f.Value(QStringLiteral("SELECT COUNT(*) FROM letterTypes WHERE type = ?"), {5}), QStringLiteral("1"));
        f.dialogs.InputAnswers = {QStringLiteral("Misc")};
        ui->btnAdd->click();
        // ... and the new name goes into the new row, not into the Letters row.
        QCOMPARE(f.Value(QStringLiteral("SELECT categories FROM letterTypes WHERE type = ?"), {5}),
                 QStringLiteral("Misc\r\n"));
        // Type 1's row still holds its four original names, so the add did not land there.
        QCOMPARE(f.Value(QStringLiteral("SELECT categories FROM letterTypes WHERE type = ?"), {1}),
                 QStringLiteral("Referral\r\nParents\r\nSchool\r\nPhysician\r\n"));
        options->close();
    }

    void leavingTheWebsiteBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("no scheme") << "www.example.org" << "http://www.example.org";
        QTest::newRow("other scheme") << "https://example.org" << "http://https://example.org";
        QTest::newRow("with prefix") << "http://example.org" << "http://example.org";
        QTest::newRow("prefix in capitals") << "HTTP://example.org" << "http://HTTP://example.org";
        QTest::newRow("seven characters") << "abc.org" << "abc.org";
        QTest::newRow("eight characters") << "abcd.org" << "http://abcd.org";
        QTest::newRow("empty") << "" << "";
    }

    void leavingTheWebsiteBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TFixture f;
        auto options = f.Open();
        auto *ui = options->ui();
        // Focus changes only take effect in an active window. Without this wait, moving focus away
        // might not trigger the URL rewrite.
        QVERIFY(QTest::qWaitForWindowActive(options.get()));
        ui->PageControl1->setCurrentWidget(ui->tsWebReference);
        ui->edtWebpageUrl->clear();
        ui->edtWebpageUrl->setFocus();
        QTest::keyClicks(ui->edtWebpageUrl, typed);
        // Typing alone does not change the text; the rewrite happens only when focus leaves the
        // box.
        QCOMPARE(ui->edtWebpageUrl->text(), typed);
        ui->edtWebpageText->setFocus();
        QCOMPARE(ui->edtWebpageUrl->text(), kept);
        options->close();
        // Closing saves the rewritten URL, not the typed one.
        QCOMPARE(f.settings.LinkUrl, kept);
    }

    // The default button replaces the stored caption and URL with the built-in ones, even when
    // other values were stored.
    void resetToDefault()
    {
        TFixture f;
        f.settings.LinkText = QStringLiteral("Mine");
        f.settings.LinkUrl = QStringLiteral("http://mine.example/");
        auto options = f.Open();
        options->ui()->btnWebRefDefault->click();
        QCOMPARE(options->ui()->edtWebpageText->text(), QStringLiteral("OT Exchange"));
        QCOMPARE(options->ui()->edtWebpageUrl->text(), QString::fromLatin1(TAppSettings::DefaultLinkUrl));
        options->close();
    }

    // Each row prepares one kind of chosen path that cannot be used as the data file, with a
    // fragment of the message expected for it.
    void browseRefusesWhatCannotServeAsTheDataFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("folder") << "folder" << "is a folder, not a data file";
        QTest::newRow("missing folder") << "missing folder" << "cannot create a data file";
        QTest::newRow("read-only file") << "read-only" << "cannot write to";
        QTest::newRow("text file") << "text" << "is not a KAVRO data file";
        QTest::newRow("empty file") << "empty" << "is not a KAVRO data file";
    }

    void browseRefusesWhatCannotServeAsTheDataFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TFixture f;
        // Every kind except "missing folder" prepares this path inside the test folder.
        QString path = f.db.Folder() + QStringLiteral("chosen.kdb");
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(f.db.Folder()).mkdir(QStringLiteral("chosen.kdb")));
        } else if (kind == QLatin1String("missing folder")) {
            path = f.db.Folder() + QStringLiteral("nowhere/chosen.kdb");
        } else if (kind == QLatin1String("read-only")) {
            QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
            // The copy is made readable only by its owner. If a read-write open still works, this
            // user ignores file permissions and the row cannot test anything, so it is skipped.
            QFile::setPermissions(path, QFile::ReadOwner);
            QFile probe(path);
            if (probe.open(QIODevice::ReadWrite))
                QSKIP("this user may write any file");
        } else {
            // Opening WriteOnly creates the file. Only the text row writes into it, so the empty
            // row stays zero bytes. The file closes when this block ends, before browsing.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("text"))
                file.write("Dear Sir,\nthis is a letter, not a data file.\n");
        }
        const QString before = f.settings.DatabasePath;
        auto options = f.Open();
        f.dialogs.FileAnswers = {path};
        options->ui()->btnDBBrowse->click();

        // The file box's title and starting folder are recorded as a request; it opens in the data
        // folder.
        QCOMPARE(f.dialogs.Requests.first().title, QStringLiteral("Please select your database"));
        QCOMPARE(f.dialogs.Requests.first().text, f.db.Folder());
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QVERIFY2(f.dialogs.Messages().first().text.contains(message), qPrintable(f.dialogs.Messages().first().text));
        // After a refusal, the path box, the restart count, the open dialog and the stored path
        // are all left as they were.
        QCOMPARE(options->ui()->edtDatabase->text(), before);
        QCOMPARE(f.restarts, 0);
        QVERIFY(options->isVisible());
        options->close();
        QCOMPARE(f.settings.DatabasePath, before);
    }

    // Rows vary the Yes/No answer to restarting, whether the chosen file already exists (and
    // whether it is locked), and a new name without extension, which gets ".kdb" appended.
    void browseAsksToRestart_data()
    {
        QTest::addColumn<bool>("restartNow");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("locked");   // the existing file is locked with a password
        QTest::newRow("yes, a copy of a data file") << true << true << "Other.kdb" << "Other.kdb" << false;
        QTest::newRow("yes, a data file locked with a password") << true << true << "Other.kdb" << "Other.kdb" << true;
        QTest::newRow("yes, a new file") << true << false << "Other.kdb" << "Other.kdb" << false;
        QTest::newRow("new name without extension") << true << false << "Other" << "Other.kdb" << false;
        QTest::newRow("no") << false << true << "Other.kdb" << "Other.kdb" << false;
    }

    void browseAsksToRestart()
    {
        QFETCH(bool, restartNow);
        QFETCH(bool, existing);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        QFETCH(bool, locked);
        TFixture f;
        const QString path = f.db.Folder() + stored;
        if (existing)
            QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        // Re-keys the existing copy with a password the program does not know, so its own key no
        // longer opens it. The row checks that browsing still accepts such a file.
        if (locked) {
            TConnection other;
            other.SetDatabase(path, OwnDataFileKey());
            other.Rekey(PasswordDataFileKey(QStringLiteral("theirs")));
        }
        auto options = f.Open();
        // A change on another page, to show that a restart saves the other pages first.
        options->ui()->spedtDefAge->setValue(33);
        // The Security page is not checked on the way to a restart.
        options->ui()->chkUseUser->setChecked(true);
        options->ui()->ledtUsername->setText(QStringLiteral("Jane"));
        f.dialogs.FileAnswers = {f.db.Folder() + chosen};
        f.dialogs.MessageAnswers = {restartNow ? TMsgAnswer::Yes : TMsgAnswer::No};
        options->ui()->btnDBBrowse->click();

        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text,
                 QStringLiteral("You must restart KAVRO for this change to take effect, restart now?"));
        QCOMPARE(f.dialogs.Messages().first().buttons, TMsgButtons::YesNo);
        // The path box shows the full stored path, with ".kdb" added where none was typed.
        QCOMPARE(options->ui()->edtDatabase->text(), path);
        QCOMPARE(f.restarts, restartNow ? 1 : 0);
        // Answering Yes calls the restart callback once and hides the dialog. No keeps it open,
        // and nothing restarts.
        QCOMPARE(options->isVisible(), !restartNow);
        if (restartNow) {
            // Before restarting, the new path and the offset of 33 are saved. A ticked account
            // with a name but no password did not block this.
            QCOMPARE(TAppSettings(f.db.Folder()).DatabasePath, path);
            QCOMPARE(f.settings.DateOffset, 33);
            return;
        }
        // With No, the path is still saved once the dialog is accepted normally; unticking first
        // keeps the security checks from blocking Ok.
        options->ui()->chkUseUser->setChecked(false);
        options->ui()->btnOk->click();
        QVERIFY(!options->isVisible());
        QCOMPARE(TAppSettings(f.db.Folder()).DatabasePath, path);
    }

    void cleanup()
    {
        // QTRY_VERIFY retries until it times out, so the test that left a dialog open fails here
        // instead of the next test starting with it.
        QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](QWidget *w) { return w->isVisible(); }));
    }
};

// The moc file included after it supplies the meta-object code for TestOptions, declared with
// Q_OBJECT in this .cpp file, which Qt Test needs to find the slots.
KAVRO_TEST_MAIN(TestOptions)
#include "tst_options.moc"
