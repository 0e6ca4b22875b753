#pragma once

#include <QList>
#include <QString>
#include <memory>

class TAppSettings;
class TdmAccess;
class TUser;
class TfrmSplash;
class TfrmLogin;
class TfrmMain;
class TfrmAdvancedSearch;
class TRecoveryWriter;
struct TRecoveryEntry;

// Brings the program up and down in its fixed order: settings, splash,
// database, login, main window; on the way down the splash, the database and
// the login go first and the settings last. Nothing is saved at shutdown.
// The main window is built before the login, while the data file's key is
// derived in the background, and shown after it.
class TStartup
{
public:
    explicit TStartup(const QString &programFolder);
    ~TStartup();

    // Runs the start-up steps up to the shown main window. False when the
    // program ends early: no database, a data file another program has open,
    // a failed first query or a cancelled login.
    bool Start();
    // Runs the event loop until the main window has closed.
    int Run();
    // The exit code when Start answered false.
    int ExitCode() const { return m_exitCode; }

    TAppSettings *Settings() const { return m_settings.get(); }
    TdmAccess *Database() const { return m_database.get(); }
    TUser *User() const { return m_user.get(); }
    TfrmSplash *Splash() const { return m_splash.get(); }
    TfrmLogin *Login() const { return m_login.get(); }
    TfrmMain *MainWindow() const { return m_main.get(); }

private:
    // Tells the user what the database module found; false when the program must end.
    bool TellDatabaseFound() const;
    // The main window and its advanced search, built but not shown.
    void CreateMainWindow();
    // After a login on a file still under the program's own key: re-keys it
    // with the password. A failure is told and the start goes on.
    void LockWithPassword();
    void WarnIfReadOnly() const;
    // Starts the snapshots of unsaved work, and shows what a crash left
    // behind; answers the entries the user chose to open.
    QList<TRecoveryEntry> StartRecovery();
    // Opens those entries' windows, one after the other, once the main window shows.
    void OpenRecoveredLater(const QList<TRecoveryEntry> &entries);
    void Shutdown();

    QString m_programFolder;
    std::unique_ptr<TAppSettings> m_settings;
    std::unique_ptr<TUser> m_user;
    std::unique_ptr<TfrmSplash> m_splash;
    std::unique_ptr<TdmAccess> m_database;
    std::unique_ptr<TfrmLogin> m_login;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<TfrmAdvancedSearch> m_advancedSearch;
    std::unique_ptr<TRecoveryWriter> m_recoveryWriter;
    int m_exitCode = 0;
};
