/*
 * Tests the user account class and its login dialog, each test against a fresh TTestDatabase. The
 * account tests cover saving, updating and deleting accounts, and login checks on name case,
 * password case and quoted names. They also cover salted argon2id hashes, the upgrade of rows that
 * hold a plain password, and logins on a file rekeyed with the password. Accounts are usually
 * created through one TUser and checked through another, so results come from the stored rows
 * rather than from object fields. Dialog tests create TScriptedDialogs and read its Messages()
 * list, and cleanup waits until no top-level window is visible.
 */
#include "datafilekey.h"
#include "dialogs.h"
#include "labelededit.h"
#include "login.h"
#include "query.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_login.h"
#include "user.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Returns the raw password column of every users row, ordered by id, so tests can inspect exactly
// what was written to the file.
QStringList StoredPasswords(TConnection &conn)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT password FROM users ORDER BY id"));
    query.Open();
    QStringList texts;
    for (; !query.Eof(); query.Next())
        texts << query.FieldByName(QStringLiteral("password")).AsString();
    return texts;
}

}

class TestUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new TUser starts with Id -1 and logins disabled. Save gives it a positive Id and enables
    // logins. Delete puts Id back to -1 and disables logins again, but leaves Password in the
    // object.
    void saveCreatesAndDeleteRemovesTheAccount()
    {
        TTestDatabase db;
        TUser user(db.conn);
        QCOMPARE(user.Id, -1);
        QVERIFY(!user.LoginsEnabled());

        user.Save(QStringLiteral("Therapist"), QStringLiteral("Secret1"));
        QVERIFY(user.Id > 0);
        QCOMPARE(user.UserName, QStringLiteral("Therapist"));
        QVERIFY(user.LoginsEnabled());

        // A second save changes the same row.
        const int id = user.Id;
        user.Save(QStringLiteral("Therapist"), QStringLiteral("Secret2"));
        QCOMPARE(user.Id, id);
        // A second object does the check, so the new password must have reached the row and not
        // only the first object's fields.
        TUser other(db.conn);
        QVERIFY(other.CheckLogin(QStringLiteral("Therapist"), QStringLiteral("Secret2")));

        user.Delete();
        QCOMPARE(user.Id, -1);
        QCOMPARE(user.Password, QStringLiteral("Secret2"));
        QVERIFY(!user.LoginsEnabled());
    }

    // Deleting one account must not turn logins off while another account is still stored.
    void deletingOneOfTwoAccountsKeepsLoginsOn()
    {
        TTestDatabase db;
        TUser first(db.conn), second(db.conn);
        first.Save(QStringLiteral("a"), QStringLiteral("1"));
        second.Save(QStringLiteral("b"), QStringLiteral("2"));
        first.Delete();
        QVERIFY(second.LoginsEnabled());
    }

    // Names must match whatever their letter case, while passwords must match exactly. The two
    // quote rows check that a name never becomes part of the SQL text: spliced in, "\" OR \"\"=\""
    // would turn the name test into a condition true for every row and accept the login.
    void checkLogin_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right name and password") << "JaneDoe" << "PaSsWoRd" << true;
        QTest::newRow("name in other letter case") << "janedoe" << "PaSsWoRd" << true;
        QTest::newRow("password in other letter case") << "JaneDoe" << "password" << false;
        QTest::newRow("wrong name") << "John" << "PaSsWoRd" << false;
        QTest::newRow("empty entries") << "" << "" << false;
        QTest::newRow("name with a double quote") << "Jane\"Doe" << "PaSsWoRd" << false;
        QTest::newRow("name that is an SQL fragment") << "\" OR \"\"=\"" << "PaSsWoRd" << false;
    }

    void checkLogin()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        TTestDatabase db;
        TUser(db.conn).Save(QStringLiteral("JaneDoe"), QStringLiteral("PaSsWoRd"));

        TUser user(db.conn);
        QCOMPARE(user.CheckLogin(name, password), accepted);
        // Id becomes positive only when the check succeeds, so a failed check leaves the object
        // holding no account.
        QCOMPARE(user.Id > 0, accepted);
        if (accepted) {
            QCOMPARE(user.UserName, QStringLiteral("JaneDoe"));
            QCOMPARE(user.Password, QStringLiteral("PaSsWoRd"));
        }
    }

    // Saves two accounts with the same password and checks what the stored password texts look
    // like.
    void theFileHoldsASaltedHashNeverThePassword()
    {
        TTestDatabase db;
        TUser first(db.conn), second(db.conn);
        first.Save(QStringLiteral("a"), QStringLiteral("Secret1"));
        second.Save(QStringLiteral("b"), QStringLiteral("Secret1"));
        const QStringList stored = StoredPasswords(db.conn);
        // Both stored texts must start with the argon2id prefix and must not contain the password.
        QCOMPARE(stored.size(), 2);
        for (const QString &hash : stored) {
            QVERIFY2(hash.startsWith(QStringLiteral("$argon2id$")), qPrintable(hash));
            QVERIFY(!hash.contains(QStringLiteral("Secret1")));
        }
        // Each row has its own salt: the same password gives different texts.
        QVERIFY(stored[0] != stored[1]);
        // The object keeps what was given, for the options to show.
        QCOMPARE(first.Password, QStringLiteral("Secret1"));
    }

    // The rows are written straight with SQL, as a file holding passwords as typed would have
    // them. The non-ASCII row checks that such text compares in full, beyond its ASCII letters.
    void aPasswordStoredAsTypedStillLogsIn_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right password") << "PaSsWoRd" << "PaSsWoRd" << true;
        QTest::newRow("letters beyond ASCII") << "Pässwörd€" << "Pässwörd€" << true;
        QTest::newRow("other letter case") << "PaSsWoRd" << "password" << false;
        QTest::newRow("empty password typed") << "secret" << "" << false;
    }

    void aPasswordStoredAsTypedStillLogsIn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        TTestDatabase db;
        db.conn.Execute(QStringLiteral("INSERT INTO users (username, password) VALUES (?, ?)"),
                        {QStringLiteral("Jane"), stored});
        TUser user(db.conn);
        QCOMPARE(user.CheckLogin(QStringLiteral("Jane"), typed), accepted);
        // Reads the stored text after the check, to see whether the login rewrote it.
        const QString now = StoredPasswords(db.conn).first();
        if (!accepted) {
            // A failed login leaves the row as it was.
            QCOMPARE(now, stored);
            return;
        }
        // The first login replaces the text by its hash, and the hash logs in from then on.
        QVERIFY(now.startsWith(QStringLiteral("$argon2id$")));
        // The object keeps the typed password, not the hash.
        QCOMPARE(user.Password, typed);
        TUser next(db.conn);
        QVERIFY(next.CheckLogin(QStringLiteral("Jane"), typed));
        QVERIFY(!next.CheckLogin(QStringLiteral("Jane"), typed + u'x'));
        // A later successful login against a row that already holds a hash leaves that hash
        // unchanged.
        QCOMPARE(StoredPasswords(db.conn).first(), now);
    }

    // On a file locked with the password, the password first has to open it;
    // a file that opens but has lost its account still lets its password in.
    void loginOnAFileLockedWithThePassword_data()
    {
        QTest::addColumn<bool>("withAccount");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("right account") << true << "Jane" << "Pw" << true;
        QTest::newRow("wrong password") << true << "Jane" << "pw" << false;
        QTest::newRow("wrong name") << true << "Joan" << "Pw" << false;
        QTest::newRow("no account, right password") << false << "anyone" << "Pw" << true;
        QTest::newRow("no account, wrong password") << false << "anyone" << "pw" << false;
    }

    void loginOnAFileLockedWithThePassword()
    {
        QFETCH(bool, withAccount);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, accepted);
        TTestDatabase db;
        if (withAccount)
            TUser(db.conn).Save(QStringLiteral("Jane"), QStringLiteral("Pw"));
        db.conn.Rekey(PasswordDataFileKey(QStringLiteral("Pw")));
        db.conn.SetDatabase(db.Path(), OwnDataFileKey());
        TUser user(db.conn);
        // Called before CheckLogin so the check can use the typed password to open the file.
        user.UnlockWithPassword();
        QCOMPARE(user.CheckLogin(name, password), accepted);
        QCOMPARE(db.conn.IsOpen(), accepted || name == QLatin1String("Joan"));
        if (accepted)
            QCOMPARE(user.Password, password);
    }

    void loginDialogRetriesAfterInvalidLogin()
    {
        TTestDatabase db;
        TUser(db.conn).Save(QStringLiteral("JaneDoe"), QStringLiteral("pw"));
        TScriptedDialogs dialogs;
        TUser user(db.conn);
        TfrmLogin login(user);
        QCOMPARE(login.windowTitle(), QStringLiteral("KAVRO Login"));
        QCOMPARE(login.ui()->ledtPassword->echoMode(), QLineEdit::Password);

        login.ui()->ledtUsername->setText(QStringLiteral("Jane\"Doe"));
        login.ui()->ledtPassword->setText(QStringLiteral("pw"));
        login.ui()->btnOk->click();
        // The first try has a quoted name, so it fails and shows exactly one error message.
        // result() stays Rejected because the dialog was never accepted.
        QCOMPARE(login.result(), int(QDialog::Rejected));
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Invalid login"));
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        // The entries stay as typed for another try.
        QCOMPARE(login.ui()->ledtUsername->text(), QStringLiteral("Jane\"Doe"));

        // Only the name is corrected. The password box still holds "pw" from the first try, and
        // the second click accepts.
        login.ui()->ledtUsername->setText(QStringLiteral("JaneDoe"));
        login.ui()->btnOk->click();
        QCOMPARE(login.result(), int(QDialog::Accepted));
        QCOMPARE(user.UserName, QStringLiteral("JaneDoe"));
    }

    void enterInPasswordBoxPressesOk()
    {
        TTestDatabase db;
        TUser(db.conn).Save(QStringLiteral("u"), QStringLiteral("p"));
        TScriptedDialogs dialogs;
        TUser user(db.conn);
        TfrmLogin login(user);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        login.ui()->ledtUsername->setText(QStringLiteral("u"));
        // ledtPassword wraps a QLineEdit, so key events are sent to its lineEdit() rather than to
        // the wrapper.
        QTest::keyClicks(login.ui()->ledtPassword->lineEdit(), QStringLiteral("p"));
        QTest::keyClick(login.ui()->ledtPassword->lineEdit(), Qt::Key_Return);
        QCOMPARE(login.result(), int(QDialog::Accepted));
        // No message may appear, since the typed login is valid.
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void passwordBoxesShowStars()
    {
        TTestDatabase db;
        TUser user(db.conn);
        TfrmLogin login(user);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QTest::keyClicks(login.ui()->ledtPassword->lineEdit(), QStringLiteral("Pw1"));
        QCOMPARE(login.ui()->ledtPassword->text(), QStringLiteral("Pw1"));
        // text() returns what was typed, while displayText() shows one star per character: "Pw1"
        // has three characters, giving "***".
        QCOMPARE(login.ui()->ledtPassword->lineEdit()->displayText(), QStringLiteral("***"));
        login.close();

        // Set once for the program: any later window's password box shows the same.
        QLineEdit later;
        later.setEchoMode(QLineEdit::Password);
        later.setText(QStringLiteral("secret"));
        // This is a plain QLineEdit outside the dialog, and "secret" has six characters, so six
        // stars are expected.
        QCOMPARE(later.displayText(), QStringLiteral("******"));
    }

    // Both the Cancel button and a close of the window must end with Rejected. The dialog is shown
    // again first so that close() acts on a visible window.
    void closingTheDialogIsCancel()
    {
        TTestDatabase db;
        TUser user(db.conn);
        TfrmLogin login(user);
        login.show();
        login.ui()->btnCancel->click();
        QCOMPARE(login.result(), int(QDialog::Rejected));
        login.show();
        login.close();
        QCOMPARE(login.result(), int(QDialog::Rejected));
    }

    void escapeIsCancel()
    {
        TTestDatabase db;
        TUser(db.conn).Save(QStringLiteral("u"), QStringLiteral("p"));
        TScriptedDialogs dialogs;
        TUser user(db.conn);
        TfrmLogin login(user);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        // Even with a right login typed, Esc cancels without checking it.
        login.ui()->ledtUsername->setText(QStringLiteral("u"));
        QTest::keyClicks(login.ui()->ledtPassword->lineEdit(), QStringLiteral("p"));
        QTest::keyClick(login.ui()->ledtPassword->lineEdit(), Qt::Key_Escape);
        QVERIFY(!login.isVisible());
        QCOMPARE(login.result(), int(QDialog::Rejected));
        // Esc hides the dialog without any "Invalid login" message, so no check ran.
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // The & in each caption marks the letter that Alt plus that key triggers.
    void buttonsAnswerTheirAccelerators_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << "btnOk" << "&Ok" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "btnCancel" << "&Cancel" << int(QDialog::Rejected);
    }

    void buttonsAnswerTheirAccelerators()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, result);
        TTestDatabase db;
        TUser(db.conn).Save(QStringLiteral("u"), QStringLiteral("p"));
        TScriptedDialogs dialogs;
        TUser user(db.conn);
        TfrmLogin login(user);
        login.show();
        QVERIFY(QTest::qWaitForWindowActive(&login));
        QCOMPARE(login.findChild<QPushButton *>(button)->text(), caption);
        login.ui()->ledtUsername->setText(QStringLiteral("u"));
        login.ui()->ledtPassword->setText(QStringLiteral("p"));
        // Takes the letter after the & and uppercases it: "&Ok" gives 'O' and "&Cancel" gives 'C'.
        // For letters, Qt::Key values equal the uppercase character codes, so the key sent is
        // Alt+O or Alt+C.
        const QChar key = caption.at(caption.indexOf(u'&') + 1).toUpper();
        QTest::keyClick(login.ui()->ledtUsername->lineEdit(), Qt::Key(key.unicode()), Qt::AltModifier);
        // Polled with QTRY_VERIFY, since the shortcut may hide the dialog only after further event
        // processing.
        QTRY_VERIFY(!login.isVisible());
        QCOMPARE(login.result(), result);
    }

    // Runs after every test. It waits until no top-level widget is visible, so a window left over
    // from one test cannot take focus or shortcuts in the next.
    void cleanup()
    {
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()
                    || std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                    [](QWidget *w) { return w->isVisible(); }));
    }
};

KAVRO_TEST_MAIN(TestUser)
#include "tst_user.moc"
