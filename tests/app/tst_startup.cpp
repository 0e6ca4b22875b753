/*
 * Runs TStartup, the program's start sequence, against throw-away program folders and checks how
 * it finds, creates, refuses or opens the data file. The tests cover copying the blank template,
 * stopping with the expected messages and exit code on missing, empty, non-database, in-use or
 * unreachable files, opening read-only and password-locked files, asking for a login only when an
 * account exists, and keeping the data in the user's folder when the program folder cannot be
 * written. Each test builds a TProgramFolderFixture, scripts the user through TScriptedDialogs,
 * calls Start and inspects windows, messages and files. cleanup then checks that no top-level
 * window is still visible.
 */
#include "about.h"
#include "datafilekey.h"
#include "dbContainer.h"
#include "errors.h"
#include "labelededit.h"
#include "login.h"
#include "main.h"
#include "organiser.h"
#include "otexchange.h"
#include "records.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "splash.h"
#include "startup.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_about.h"
#include "ui_login.h"
#include "ui_main.h"
#include "ui_otexchange.h"
#include "ui_records.h"
#include "user.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <unistd.h>

namespace {
// A program folder with "blank.kdb" beside the (pretended) executable and an optional settings.ini.
struct TProgramFolderFixture
{
    // Removed with its contents when the fixture ends, which keeps each test's files apart.
    QTemporaryDir dir;
    // An empty settingsIni writes no settings.ini at all; the copy of the template is not checked
    // here, and tests that need it check the copy or its absence themselves.
    explicit TProgramFolderFixture(const QByteArray &settingsIni = {})
    {
        QFile::copy(TTestDatabase::BlankPath(), Path(QStringLiteral("blank.kdb")));
        if (!settingsIni.isEmpty()) {
            QFile file(Path(QStringLiteral("settings.ini")));
            file.open(QIODevice::WriteOnly);
            file.write(settingsIni);
        }
    }
    // The trailing slash is kept so Path can add a bare file name, and TStartup is given the
    // folder in this form.
    QString Folder() const { return dir.path() + u'/'; }
    QString Path(const QString &name) const { return Folder() + name; }
};

// The title the window system is given for a shown window. Qt's platform
// windows add the application's display name, where one was set, to every
// title that does not already end with it; applicationDisplayName() answers
// the application name when none was set, so a changed name tells which.
QString WindowManagerTitle(const QWidget &window)
{
    const QString title = window.windowHandle()->title();
    const QString name = QCoreApplication::applicationName();
    // The name is changed for a moment: if the display name follows the change, none was set. For
    // example, with a title "X Login" and a display name "Y" set, the answer is "X Login — Y";
    // with none set, or a title already ending in it, the title comes back as it is.
    QCoreApplication::setApplicationName(name + QStringLiteral(" probe"));
    const QString displayName = QGuiApplication::applicationDisplayName();
    const bool displayNameSet = displayName != QCoreApplication::applicationName();
    // Put back before returning, so the probe leaves the application name as it found it.
    QCoreApplication::setApplicationName(name);
    if (!displayNameSet || title.endsWith(displayName))
        return title;
    return title + QStringLiteral(" \u2014 ") + displayName;
}

// Adds an account, so that start-up asks for a login.
void AddAccount(const QString &databasePath)
{
    TConnection conn;
    // Opened with the program's own key, so the account goes into a file still locked that way.
    conn.SetDatabase(databasePath, TdmAccess::DatabasePassword);
    TUser(conn).Save(QStringLiteral("Jane"), QStringLiteral("Pw"));
}

// A data file whose account is Jane / "Pw" and whose key comes from that password.
void LockWithPassword(const QString &databasePath)
{
    // The account is saved first, while the file still takes the program's own key; once rekeyed,
    // that key is refused and the save could not reach the file.
    AddAccount(databasePath);
    TConnection conn;
    conn.SetDatabase(databasePath, TdmAccess::DatabasePassword);
    conn.Rekey(PasswordDataFileKey(QStringLiteral("Pw")));
}

QByteArray FileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    // A file that cannot be opened reads as empty, so it hashes like an empty file rather than
    // failing the test.
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Root writes to any file whatever its permissions say; while this object
// lives, a test run by root acts as an ordinary user.
class TOrdinaryUser
{
public:
    TOrdinaryUser()
    {
        // Only a process running as root switches, and m_switched records whether seteuid
        // succeeded, so Leave and the destructor undo only a real switch.
        if (geteuid() == 0)
            m_switched = seteuid(NobodyId) == 0;
    }
    ~TOrdinaryUser() { Leave(); }
    // It can be called any number of times: after the first successful return to root, m_switched
    // is false and later calls do nothing.
    void Leave()
    {
        if (m_switched && seteuid(0) == 0)
            m_switched = false;
    }

private:
    static constexpr uid_t NobodyId = 65534;
    bool m_switched = false;
};

// Counts every time a main window was shown while it lives, even one that has gone since.
class TMainWindowShows : public QObject
{
public:
    // The filter is installed on the whole application, so a show counts from any window; shows
    // that happened before this object was made are not counted.
    TMainWindowShows() { qApp->installEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TfrmMain *>(watched))
            ++Count;
        // Returning false lets every event, the Show events included, go on to the watched object
        // unchanged.
        return false;
    }
};

const QString InUseMessage = QStringLiteral("This data file is already open in another KAVRO window.");

int LoginWith(QDialog &dialog, const QString &name, const QString &password)
{
    // The static cast holds only because every dialog given here is the login form.
    auto &login = static_cast<TfrmLogin &>(dialog);
    login.ui()->ledtUsername->setText(name);
    login.ui()->ledtPassword->setText(password);
    login.ui()->btnOk->click();
    // The result after the click is what the tests compare with QDialog::Accepted to tell a login
    // that was taken from one that was refused.
    return login.result();
}
}

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstStartCopiesBlankDatabaseAndShowsMainWindow()
    {
        TProgramFolderFixture folder;
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(startup.Start());
        QFile copy(folder.Path(QStringLiteral("KAVRO.kdb")));
        QFile blank(TTestDatabase::BlankPath());
        QVERIFY(copy.open(QIODevice::ReadOnly) && blank.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), blank.readAll());
        // The blank template holds no account, so a start on a fresh copy shows neither a login
        // nor any message.
        QVERIFY(dialogs.Requests.isEmpty());   // logins off: no dialog at all

        TfrmMain *main = startup.MainWindow();
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("KAVRO"));
        QCOMPARE(main->size(), QSize(870, 640));
        QCOMPARE(main->CurrentSection(), main->fmeRecords());
        // The splash shows until its timer closes it, about two seconds on.
        QVERIFY(startup.Splash()->isVisible());
        // The splash is still showing right after Start; waiting up to five seconds gives its
        // two-second timer room on a slow machine, and the object still exists once its window has
        // closed.
        QCOMPARE(startup.Splash()->Timer1.interval(), 2000);
        QTRY_VERIFY_WITH_TIMEOUT(!startup.Splash()->isVisible(), 5000);
        QVERIFY(startup.Splash() != nullptr);
    }

    void existingDatabaseIsNeverOverwritten()
    {
        TProgramFolderFixture folder;
        TTestDatabase existing;
        QVERIFY(QFile::copy(existing.Path(), folder.Path(QStringLiteral("KAVRO.kdb"))));
        {
            TUser user(existing.conn);
            Q_UNUSED(user);
        }
        // With the template removed, the start can only succeed by using the existing file, and
        // the template is not made again.
        QFile::remove(folder.Path(QStringLiteral("blank.kdb")));
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(startup.Start());
        QVERIFY(!QFile::exists(folder.Path(QStringLiteral("blank.kdb"))));
    }

    void missingDatabaseWithoutTemplateEndsProgram()
    {
        TProgramFolderFixture folder;
        QFile::remove(folder.Path(QStringLiteral("blank.kdb")));
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(!startup.Start());
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text,
                 QStringLiteral("Unable to locate database \r\rPath:") + folder.Path(QStringLiteral("KAVRO.kdb")));
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY(startup.MainWindow() == nullptr);
        QVERIFY(startup.Login() == nullptr);
        // A start that fails does not leave its splash on screen.
        QVERIFY(!startup.Splash()->isVisible());
    }

    void databasePathIntoMissingFolderGivesTwoMessages()
    {
        const QByteArray missing = "/nonexistent-kavro-folder/sub/KAVRO.kdb";
        // The data file's folder does not exist, so the start first fails to create the file and
        // then fails to find it, giving two messages in that order.
        TProgramFolderFixture folder("[Program]\nDB=" + missing + "\n");
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(!startup.Start());
        const auto messages = dialogs.Messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages.at(0).text.startsWith(QStringLiteral("Cannot create file \"") + QString::fromUtf8(missing)));
        QCOMPARE(messages.at(1).text, QStringLiteral("Unable to locate database \r\rPath:") + QString::fromUtf8(missing));
        QVERIFY(startup.MainWindow() == nullptr);
    }

    void fileThatIsNoDatabaseFailsAtFirstQuery_data()
    {
        QTest::addColumn<bool>("plainSqlite");
        QTest::newRow("text file") << false;
        QTest::newRow("unkeyed SQLite file") << true;
    }

    void fileThatIsNoDatabaseFailsAtFirstQuery()
    {
        QFETCH(bool, plainSqlite);
        TProgramFolderFixture folder;
        const QString path = folder.Path(QStringLiteral("KAVRO.kdb"));
        if (plainSqlite) {
            QProcess sqlite;
            // One row builds a real but unkeyed SQLite file with the sqlite3 command line, and the
            // test is skipped when that tool is missing or fails.
            sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral("CREATE TABLE users (id INTEGER);")});
            if (!sqlite.waitForFinished(10000) || sqlite.exitCode() != 0)
                QSKIP("the sqlite3 command line is not available");
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("Dear parents, ...\n").repeated(300));
        }
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(!startup.Start());
        QCOMPARE(dialogs.Messages().size(), 1);
        QVERIFY2(dialogs.Messages().first().text.contains(QStringLiteral("not a database")),
                 qPrintable(dialogs.Messages().first().text));
        QVERIFY(startup.MainWindow() == nullptr);
        // Unlike a cancelled login, this failure ends with a nonzero exit code.
        QVERIFY(startup.ExitCode() != 0);
    }

    void loginIsAskedWhenAnAccountExists()
    {
        TProgramFolderFixture folder;
        QFile::copy(TTestDatabase::BlankPath(), folder.Path(QStringLiteral("KAVRO.kdb")));
        {
            TConnection conn;
            conn.SetDatabase(folder.Path(QStringLiteral("KAVRO.kdb")), TdmAccess::DatabasePassword);
            TUser(conn).Save(QStringLiteral("Jane"), QStringLiteral("Pw"));
        }
        TScriptedDialogs dialogs;
        TMainWindowShows shows;
        int shownBeforeLogin = -1;
        // The first try has the password in the wrong case and is refused; the second has the name
        // in upper case with the right password and is taken, which shows that only the name's
        // case is ignored.
        dialogs.ExecHandlers << [&](QDialog &dialog) -> int {
            shownBeforeLogin = shows.Count;
            if (LoginWith(dialog, QStringLiteral("Jane"), QStringLiteral("pw")) == QDialog::Accepted)
                return int(QDialog::Accepted);
            return LoginWith(dialog, QStringLiteral("JANE"), QStringLiteral("Pw"));
        };
        TStartup startup(folder.Folder());
        QVERIFY(startup.Start());
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("exec"));
        QCOMPARE(dialogs.Requests.first().title, QStringLiteral("KAVRO Login"));
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Invalid login"));
        // The user keeps the name as it was saved, not as it was typed at the login.
        QCOMPARE(startup.User()->UserName, QStringLiteral("Jane"));
        // No main window had been shown when the login ran.
        QCOMPARE(shownBeforeLogin, 0);
        QVERIFY(startup.MainWindow()->isVisible());
    }

    // A file locked with the password refuses the program's own key: the login
    // opens it. Wrong passwords and names get "Invalid login" and leave the
    // file untouched; cancelling ends the program.
    void passwordLockedFileOpensAtTheLogin_data()
    {
        // Each attempt is split at the first slash, so "name/" gives an empty password and
        // "name/Pw " a password with a trailing space; both count as wrong.
        QTest::addColumn<QStringList>("attempts");   // "name/password"; "cancel" cancels
        QTest::addColumn<int>("invalidLogins");
        QTest::addColumn<bool>("started");
        QTest::newRow("right password") << QStringList{"Jane/Pw"} << 0 << true;
        QTest::newRow("name in other case") << QStringList{"JANE/Pw"} << 0 << true;
        QTest::newRow("wrong passwords first") << QStringList{"Jane/pw", "Jane/", "Jane/Pw ", "Jane/Pw"} << 3 << true;
        QTest::newRow("wrong name, right password") << QStringList{"Joan/Pw", "Jane/Pw"} << 1 << true;
        QTest::newRow("cancelled after a wrong password") << QStringList{"Jane/pw", "cancel"} << 1 << false;
    }

    void passwordLockedFileOpensAtTheLogin()
    {
        QFETCH(QStringList, attempts);
        QFETCH(int, invalidLogins);
        QFETCH(bool, started);
        TProgramFolderFixture folder;
        const QString path = folder.Path(QStringLiteral("KAVRO.kdb"));
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        LockWithPassword(path);
        const QByteArray locked = FileHash(path);

        TScriptedDialogs dialogs;
        QByteArray beforeLastAttempt;
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &login = static_cast<TfrmLogin &>(dialog);
            for (const QString &attempt : attempts) {
                // The hash is taken before each attempt, so after the loop it holds the file as
                // the last attempt found it, after every wrong try before it.
                beforeLastAttempt = FileHash(path);
                if (attempt == QLatin1String("cancel")) {
                    login.ui()->btnCancel->click();
                    break;
                }
                // A taken login ends the loop; a refused one leaves the dialog open for the next
                // attempt.
                if (LoginWith(dialog, attempt.section(u'/', 0, 0), attempt.section(u'/', 1)) == QDialog::Accepted)
                    break;
            }
            return dialog.result();
        };
        TStartup startup(folder.Folder());
        QCOMPARE(startup.Start(), started);
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("exec"));
        QCOMPARE(dialogs.Requests.first().title, QStringLiteral("KAVRO Login"));
        QCOMPARE(dialogs.Messages().size(), invalidLogins);
        for (const auto &message : dialogs.Messages())
            QCOMPARE(message.text, QStringLiteral("Invalid login"));
        // Every wrong try left the file as it was.
        QCOMPARE(beforeLastAttempt, locked);
        if (!started) {
            // Cancelling is not an error: the program ends with exit code 0 and no main window.
            QCOMPARE(startup.ExitCode(), 0);
            QVERIFY(startup.MainWindow() == nullptr);
            return;
        }
        QVERIFY(startup.MainWindow()->isVisible());
        QCOMPARE(startup.User()->UserName, QStringLiteral("Jane"));
        // After a login the connection holds the key derived from the password, and the one
        // account is readable through it.
        QCOMPARE(startup.Database()->conn.Key(), PasswordDataFileKey(QStringLiteral("Pw")));
        QCOMPARE(RowCount(startup.Database()->conn, QStringLiteral("users")), 1);
    }

    // A file with an account from an earlier version still has the program's
    // own key; the first login locks it with the password.
    void firstLoginLocksTheFileWithThePassword()
    {
        TProgramFolderFixture folder;
        const QString path = folder.Path(QStringLiteral("KAVRO.kdb"));
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        // The account is saved without a rekey, so the file still takes the program's own key when
        // the start begins.
        AddAccount(path);
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << [](QDialog &dialog) { return LoginWith(dialog, QStringLiteral("Jane"), QStringLiteral("Pw")); };
        {
            TStartup startup(folder.Folder());
            QVERIFY(startup.Start());
            QVERIFY(dialogs.Messages().isEmpty());
            QCOMPARE(startup.Database()->conn.Key(), PasswordDataFileKey(QStringLiteral("Pw")));
        }
        // Opened after the start-up object has gone: the program's own key is now refused, and
        // only the key from the password opens the file.
        TConnection conn;
        conn.SetDatabase(path, TdmAccess::DatabasePassword);
        QVERIFY_THROWS_EXCEPTION(EKeyRefused, conn.Handle());
        QVERIFY(conn.TryKey(PasswordDataFileKey(QStringLiteral("Pw"))));
    }

    // An installed program's folder cannot be written: the first start makes
    // the data file and the settings in the user's data folder instead, and
    // the About box names the file. A settings.ini beside the program still wins.
    void readOnlyProgramFolderKeepsTheDataInTheUsersFolder_data()
    {
        QTest::addColumn<bool>("settingsBesideProgram");
        QTest::newRow("no settings beside the program") << false;
        QTest::newRow("settings beside the program name the data file") << true;
    }

    void readOnlyProgramFolderKeepsTheDataInTheUsersFolder()
    {
        QFETCH(bool, settingsBesideProgram);
        TProgramFolderFixture folder;
        QTemporaryDir home;
        // The home folder is opened to every user, so it can still be written while the test acts
        // as an ordinary user.
        QVERIFY(QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                       | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
        const QString practiceFile = home.path() + QStringLiteral("/practice.kdb");
        if (settingsBesideProgram) {
            QFile ini(folder.Path(QStringLiteral("settings.ini")));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("[Program]\nDB=" + QFile::encodeName(practiceFile) + "\n");
        }
        // Both variables are restored by the scope guard, even when a check returns from the test
        // early.
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // XDG_DATA_HOME is placed under the temporary home, so the user's data folder lands inside
        // it, as the later check confirms.
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path() + QStringLiteral("/share")));
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            qputenv("XDG_DATA_HOME", oldDataHome);
        });
        // Others may read the program folder and its files, and write nothing.
        const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // The program folder and its files become readable and searchable by all and writable by
        // none, so only a user who ignores permissions could create the data file there.
        QVERIFY(QFile::setPermissions(folder.dir.path(), readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
        for (const QString &name : QDir(folder.dir.path()).entryList(QDir::Files))
            QVERIFY(QFile::setPermissions(folder.Path(name), readable));

        TScriptedDialogs dialogs;
        QString shownDataFile;
        // The only dialog expected here is the About box, and the handler reads the data file line
        // it shows.
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            shownDataFile = static_cast<TfrmAbout &>(dialog).ui()->lblDataFile->text();
            return int(QDialog::Accepted);
        };
        // The folders are chosen as the program is made; the browser engine
        // refuses to start under a borrowed user, so the start runs as itself.
        TOrdinaryUser ordinaryUser;
        TStartup startup(folder.Folder());
        // The borrowed user is dropped before Start, because the start needs to run as the test's
        // own user.
        ordinaryUser.Leave();
        const bool started = startup.Start();
        QVERIFY2(started, qPrintable(dialogs.Messages().value(0).text));
        QVERIFY(dialogs.Messages().isEmpty());
        // Nothing was written beside the program; the data file is in the user's folder, or where
        // settings.ini names it.
        QVERIFY(!QFile::exists(folder.Path(QStringLiteral("KAVRO.kdb"))));
        const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
        QVERIFY2(userFolder.startsWith(home.path()), qPrintable(userFolder));
        const QString expected = settingsBesideProgram ? practiceFile : userFolder + QStringLiteral("KAVRO.kdb");
        QCOMPARE(startup.Database()->Report().path, expected);
        QVERIFY(QFile::exists(expected));
        // The settings folder follows where settings.ini was found: beside the program when it is
        // there, else in the user's folder.
        QCOMPARE(startup.Settings()->Folder(), settingsBesideProgram ? folder.Folder() : userFolder);
        startup.MainWindow()->ui()->mnuAbout->trigger();
        QCOMPARE(shownDataFile, QStringLiteral("Data file: ") + expected);
    }

    void cancelledLoginEndsQuietly()
    {
        TProgramFolderFixture folder;
        QFile::copy(TTestDatabase::BlankPath(), folder.Path(QStringLiteral("KAVRO.kdb")));
        {
            TConnection conn;
            conn.SetDatabase(folder.Path(QStringLiteral("KAVRO.kdb")), TdmAccess::DatabasePassword);
            TUser(conn).Save(QStringLiteral("Jane"), QStringLiteral("Pw"));
        }
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << [](QDialog &dialog) {
            // Cancelling at the login ends the start quietly: exit code 0, no message, and no main
            // window ever shown.
            static_cast<TfrmLogin &>(dialog).ui()->btnCancel->click();
            return dialog.result();
        };
        TMainWindowShows shows;
        TStartup startup(folder.Folder());
        QVERIFY(!startup.Start());
        QCOMPARE(startup.ExitCode(), 0);
        QVERIFY(startup.MainWindow() == nullptr);
        QCOMPARE(shows.Count, 0);
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void windowTitlesAsShown()
    {
        TProgramFolderFixture folder;
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), folder.Path(QStringLiteral("KAVRO.kdb"))));
        AddAccount(folder.Path(QStringLiteral("KAVRO.kdb")));
        TScriptedDialogs dialogs;
        QString loginTitle;
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            // The handler shows the dialog itself, since only a shown window has a title that the
            // window system sees.
            dialog.show();
            if (QTest::qWaitForWindowExposed(&dialog))
                loginTitle = WindowManagerTitle(dialog);
            return LoginWith(dialog, QStringLiteral("Jane"), QStringLiteral("Pw"));
        };
        TStartup startup(folder.Folder());
        QVERIFY(startup.Start());
        // After the start the application name is set, which is what WindowManagerTitle compares
        // titles against.
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KAVRO"));
        QCOMPARE(startup.Login()->windowTitle(), QStringLiteral("KAVRO Login"));
        QCOMPARE(loginTitle, QStringLiteral("KAVRO Login"));
        QVERIFY(QTest::qWaitForWindowExposed(startup.MainWindow()));
        QCOMPARE(WindowManagerTitle(*startup.MainWindow()), QStringLiteral("KAVRO"));
    }

    void relativeDatabasePathIsInTheProgramFolder_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("folder exists: the blank copy goes there") << true;
        QTest::newRow("folder missing: the messages name the full path") << false;
    }

    void relativeDatabasePathIsInTheProgramFolder()
    {
        QFETCH(bool, folderExists);
        // The settings give a relative path, which the start must resolve against the program
        // folder, not the current folder.
        TProgramFolderFixture folder("[Program]\nDB=data/records.kdb\n");
        if (folderExists)
            QVERIFY(QDir(folder.Folder()).mkdir(QStringLiteral("data")));
        const QString expected = folder.Path(QStringLiteral("data/records.kdb"));
        // The program is started from some other folder, where it must leave nothing.
        QTemporaryDir elsewhere;
        QVERIFY(QDir(elsewhere.path()).mkdir(QStringLiteral("data")));
        const QString startedIn = QDir::currentPath();
        // The current folder is moved to one that has its own "data" subfolder, so resolving
        // against it would leave a file there.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        const bool started = startup.Start();
        // Put back right after Start, before any comparison can return early and leave the process
        // in the temporary folder.
        QDir::setCurrent(startedIn);

        QCOMPARE(started, folderExists);
        // Even a failed start reports the resolved full path, not the relative one from the
        // settings.
        QCOMPARE(startup.Database()->Report().path, expected);
        QCOMPARE(QFile::exists(expected), folderExists);
        QVERIFY(QDir(elsewhere.path() + QStringLiteral("/data")).isEmpty());
        if (!folderExists) {
            const auto messages = dialogs.Messages();
            QCOMPARE(messages.size(), 2);
            QVERIFY2(messages.at(0).text.startsWith(QStringLiteral("Cannot create file \"") + expected + u'"'),
                     qPrintable(messages.at(0).text));
            QCOMPARE(messages.at(1).text, QStringLiteral("Unable to locate database \r\rPath:") + expected);
        }
    }

    void emptyDataFileEndsProgramAndStaysEmpty()
    {
        TProgramFolderFixture folder;
        const QString path = folder.Path(QStringLiteral("KAVRO.kdb"));
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(!startup.Start());
        // Unlike a cancelled login, this is a failure, with exit code 1.
        QCOMPARE(startup.ExitCode(), 1);
        const auto messages = dialogs.Messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().text,
                 QStringLiteral("The data file \"%1\" is empty or damaged and cannot be opened.").arg(path));
        QCOMPARE(messages.first().icon, TMsgIcon::Error);
        QVERIFY(startup.Login() == nullptr);
        QVERIFY(startup.MainWindow() == nullptr);
        // Never filled from the template: what the user had stays for recovery.
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void readOnlyDataFileOpensWithOneWarning()
    {
        TProgramFolderFixture folder;
        const QString path = folder.Path(QStringLiteral("KAVRO.kdb"));
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        AddAccount(path);
        // The file becomes read-only for everyone, and the folder is writable only by its owner,
        // so an ordinary user can neither write the file nor create a lock file beside it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The ordinary user may look into the folder and read the file, no more.
        QVERIFY(QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                          | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        TScriptedDialogs dialogs;
        TOrdinaryUser ordinaryUser;
        QList<TScriptedDialogs::TRequest> askedBeforeLogin;
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            // A copy of the requests made so far is taken when the login runs: the read-only
            // warning and the login request itself.
            askedBeforeLogin = dialogs.Requests;
            // Once the file is open, there is no need to keep acting as an ordinary user for the
            // rest of the run.
            ordinaryUser.Leave();   // the file is open; the rest of the run needs no pretending
            return LoginWith(dialog, QStringLiteral("Jane"), QStringLiteral("Pw"));
        };
        TStartup startup(folder.Folder());
        const bool started = startup.Start();
        // Called again after Start in case no login ran; Leave does nothing when there is no
        // switch to undo.
        ordinaryUser.Leave();
        QVERIFY(started);
        QCOMPARE(startup.Database()->Report().outcome, TDatabaseOutcome::ReadOnly);
        // Said once, before the login, naming the file; the records are there to read.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(askedBeforeLogin.size(), 2);
        QCOMPARE(askedBeforeLogin.at(0).text,
                 QStringLiteral("The data file \"%1\" is read-only. Changes cannot be saved to it.").arg(path));
        QCOMPARE(askedBeforeLogin.at(0).icon, TMsgIcon::Warning);
        QCOMPARE(askedBeforeLogin.at(1).kind, QStringLiteral("exec"));
        QCOMPARE(startup.User()->UserName, QStringLiteral("Jane"));
        QVERIFY(startup.MainWindow()->isVisible());
        // The folder took no lock file, which did not stop the start.
        QVERIFY(!QFile::exists(TdmAccess::LockPath(path)));
        // What the warning was for: a save fails.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, startup.User()->Save(QStringLiteral("Jane"), QStringLiteral("New")));
    }

    void secondStartOnTheSameDataFileIsRefused_data()
    {
        QTest::addColumn<bool>("sameFolder");
        QTest::newRow("same program folder") << true;
        QTest::newRow("another program folder naming the same data file") << false;
    }

    void secondStartOnTheSameDataFileIsRefused()
    {
        QFETCH(bool, sameFolder);
        TProgramFolderFixture folder;
        const QString path = folder.Path(QStringLiteral("KAVRO.kdb"));
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        AddAccount(path);
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << [](QDialog &dialog) { return LoginWith(dialog, QStringLiteral("Jane"), QStringLiteral("Pw")); };
        TStartup first(folder.Folder());
        QVERIFY(first.Start());
        // A started program keeps a lock file next to its data file for as long as it runs.
        QVERIFY(QFile::exists(folder.Path(QStringLiteral("KAVRO.kdb.lock"))));
        // The first start's requests are cleared, so only the second start's requests are counted.
        dialogs.ClearRequests();

        // Made in both rows but used only when sameFolder is false; its settings name the first
        // folder's data file by its full path.
        TProgramFolderFixture otherFolder("[Program]\nDB=" + path.toUtf8() + "\n");
        TMainWindowShows shows;
        TStartup second(sameFolder ? folder.Folder() : otherFolder.Folder());
        QVERIFY(!second.Start());
        QVERIFY(second.ExitCode() != 0);
        // Said before any login, and nothing else.
        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("message"));
        QCOMPARE(dialogs.Requests.first().text, InUseMessage);
        QCOMPARE(dialogs.Requests.first().icon, TMsgIcon::Error);
        QVERIFY(second.MainWindow() == nullptr);
        QCOMPARE(shows.Count, 0);
        // The first program goes on with its file and keeps it locked.
        QVERIFY(first.MainWindow()->isVisible());
        // The refusal leaves the first program's logins and lock as they were.
        QVERIFY(first.User()->LoginsEnabled());
        QVERIFY(QFile::exists(folder.Path(QStringLiteral("KAVRO.kdb.lock"))));
    }

    void afterTheFirstProgramEndsANewStartWorks()
    {
        TProgramFolderFixture folder;
        TScriptedDialogs dialogs;
        {
            TStartup first(folder.Folder());
            QVERIFY(first.Start());
        }
        // The lock file goes away when the start-up object that made it ends.
        QVERIFY(!QFile::exists(folder.Path(QStringLiteral("KAVRO.kdb.lock"))));
        TStartup next(folder.Folder());
        QVERIFY(next.Start());
        QVERIFY(next.MainWindow()->isVisible());
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void lockOfAnotherProcess_data()
    {
        QTest::addColumn<bool>("ownerRunning");
        QTest::addColumn<int>("hoursOld");
        // A program that was killed leaves its lock behind.
        QTest::newRow("owner gone") << false << 0;
        QTest::newRow("owner gone, lock a day old") << false << 24;
        QTest::newRow("owner running") << true << 0;
        // However long a program has had the file open, its lock holds.
        QTest::newRow("owner running, lock a day old") << true << 24;
    }

    void lockOfAnotherProcess()
    {
        QFETCH(bool, ownerRunning);
        QFETCH(int, hoursOld);
        TProgramFolderFixture folder;
        const QString lockPath = folder.Path(QStringLiteral("KAVRO.kdb.lock"));
        QVERIFY(QFile::copy(TTestDatabase::BlankPath(), folder.Path(QStringLiteral("KAVRO.kdb"))));
        QProcess owner;
        // A real process gives a pid that is running; when ownerRunning is false it is killed
        // first, so the lock names a process that has ended.
        owner.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        QVERIFY(owner.waitForStarted());
        const qint64 pid = owner.processId();
        if (!ownerRunning) {
            owner.kill();
            QVERIFY(owner.waitForFinished());
        }
        {
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // The lock is written as three lines: the pid, a process name and this machine's host
            // name.
            lock.write(QByteArray::number(pid) + "\nsleep\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            QVERIFY(lock.flush());
            // The modification time is moved back by 3600 seconds per hour, for example 86400
            // seconds for 24 hours, to check that the lock's age does not decide the outcome.
            if (hoursOld > 0)
                QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hoursOld),
                                         QFileDevice::FileModificationTime));
        }

        TScriptedDialogs dialogs;
        TMainWindowShows shows;
        TStartup startup(folder.Folder());
        const bool started = startup.Start();
        // The owner is killed after Start in every row, so no process is left running after the
        // test.
        owner.kill();
        owner.waitForFinished();
        QCOMPARE(started, !ownerRunning);
        if (ownerRunning) {
            QCOMPARE(dialogs.Messages().size(), 1);
            QCOMPARE(dialogs.Messages().first().text, InUseMessage);
            QCOMPARE(shows.Count, 0);
        } else {
            QVERIFY(dialogs.Messages().isEmpty());
            QVERIFY(startup.MainWindow()->isVisible());
            // The lock is this program's now.
            QFile lock(lockPath);
            QVERIFY(lock.open(QIODevice::ReadOnly));
            // Once the stale lock is taken over, its first line holds this process's pid.
            QCOMPARE(lock.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
        }
    }

    void longDatabasePathIsShortenedInMessages()
    {
        // Five million characters: a box laying them out took half a minute each.
        const QByteArray start = "/nonexistent-kavro-folder/";
        const QByteArray end = "/KAVRO.kdb";
        // The path has 5,000,000 letters between a known start and end; the messages must keep
        // both ends and each stay under 500 characters.
        const QByteArray path = start + QByteArray(5'000'000, 'a') + end;
        TProgramFolderFixture folder("[Program]\nDB=" + path + "\n");
        TScriptedDialogs dialogs;
        TStartup startup(folder.Folder());
        QVERIFY(!startup.Start());
        const auto messages = dialogs.Messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.at(0).text.startsWith(QStringLiteral("Cannot create file \"") + QString::fromUtf8(start)),
                 qPrintable(messages.at(0).text));
        QVERIFY2(messages.at(0).text.contains(QString::fromUtf8(end) + u'"'), qPrintable(messages.at(0).text));
        QVERIFY2(messages.at(1).text.startsWith(QStringLiteral("Unable to locate database \r\rPath:") + QString::fromUtf8(start)),
                 qPrintable(messages.at(1).text));
        QVERIFY(messages.at(1).text.endsWith(QString::fromUtf8(end)));
        for (const auto &message : messages)
            QVERIFY2(message.text.size() < 500, qPrintable(QString::number(message.text.size())));
    }

    // QtTest calls cleanup after each test function, so every test is checked for windows left
    // visible.
    void cleanup()
    {
        // Every window of a test has gone with its start-up object.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
