#include "startup.h"

#include "advanced_search.h"
#include "backupnow.h"
#include "propfrm.h"
#include "application.h"
#include "datafilekey.h"
#include "dbContainer.h"
#include "dialogs.h"
#include "errors.h"
#include "login.h"
#include "main.h"
#include "pathformessage.h"
#include "programfolder.h"
#include "records.h"
#include "recovered_work.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "settings.h"
#include "splash.h"
#include "statusmessage.h"
#include "user.h"
#include "waitcursor.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

// The pictures are compiled into the shell library; a static library must load them explicitly.
static void LoadResources()
{
    Q_INIT_RESOURCE(kavro);
}

TStartup::TStartup(const QString &programFolder)
    : m_programFolder(programFolder)
{
    // The user's data folder is named after the program. No display name: Qt
    // would add it to every window title ("KAVRO Login — KAVRO").
    QApplication::setApplicationName(QStringLiteral("KAVRO"));
    // The settings are the first object of the program; the user object starts empty.
    m_settings = std::make_unique<TAppSettings>(DataFolder(m_programFolder));
    AppSettings = m_settings.get();
}

TStartup::~TStartup()
{
    Shutdown();
}

bool TStartup::Start()
{
    LoadResources();
    m_splash = std::make_unique<TfrmSplash>();

    // The database module takes the data file's lock and starts deriving its
    // key in the background; the windows below are built meanwhile.
    m_database = std::make_unique<TdmAccess>(*m_settings, m_programFolder);
    if (!TellDatabaseFound()) {
        m_exitCode = 1;
        return false;
    }
    dmAccess = m_database.get();
    m_user = std::make_unique<TUser>(m_database->conn);
    CurrentUser = m_user.get();
    m_login = std::make_unique<TfrmLogin>(*m_user);

    m_splash->show();
    m_splash->repaint();
    QApplication::processEvents();

    // The main window, the slowest part, is built (not shown) while the key is
    // derived. A file that refuses the program's own key may be locked by the
    // login password: the login then opens it. A file that is no database
    // fails at the first query, while the window is built or at the login
    // check, and the program ends.
    bool loginsEnabled = false;
    bool lockedByPassword = false;
    try {
        CreateMainWindow();
        loginsEnabled = m_user->LoginsEnabled();
    } catch (const EKeyRefused &error) {
        lockedByPassword = MayBeEncryptedDataFile(m_database->Report().path);
        if (!lockedByPassword) {
            TApplication::ReportError(error);
            m_exitCode = 1;
            return false;
        }
        m_user->UnlockWithPassword();
    } catch (const EKavroError &error) {
        TApplication::ReportError(error);
        m_exitCode = 1;
        return false;
    }
    if (!lockedByPassword)
        WarnIfReadOnly();
    if ((loginsEnabled || lockedByPassword) && Dialogs().Exec(*m_login) != QDialog::Accepted) {
        // A cancelled login ends the program; the window it would have led to goes unseen.
        m_advancedSearch.reset();
        m_main.reset();
        return false;
    }
    try {
        // The window's first query failed on the locked file; it is built again on the opened one.
        if (lockedByPassword) {
            CreateMainWindow();
            WarnIfReadOnly();
        } else if (loginsEnabled) {
            LockWithPassword();
        }
    } catch (const EKavroError &error) {
        TApplication::ReportError(error);
        m_exitCode = 1;
        return false;
    }

    const QList<TRecoveryEntry> recovered = StartRecovery();
    m_main->show();
    OpenRecoveredLater(recovered);
    // The splash stays in front until its timer closes it.
    if (m_splash->isVisible())
        m_splash->raise();
    return true;
}

QList<TRecoveryEntry> TStartup::StartRecovery()
{
    // A file that cannot be written keeps no snapshots; the status line says so once.
    if (m_database->Report().outcome == TDatabaseOutcome::ReadOnly) {
        ShowStatusMessage(QStringLiteral("Recovery of unsaved work is not available: the data file is read-only."));
        return {};
    }
    m_recoveryWriter = std::make_unique<TRecoveryWriter>(m_database->conn.DatabasePath(), m_database->conn.Key());
    InstallRecoveryWriter(m_recoveryWriter.get());
    // Whatever goes wrong with the recovered work never stops the start.
    try {
        TRecoveryStore store(m_database->conn);
        if (store.IsEmpty())
            return {};
        m_splash->hide();
        TfrmRecoveredWork list(store);
        Dialogs().Exec(list);
        return list.EntriesToOpen();
    } catch (const EKavroError &error) {
        TApplication::ReportError(error);
        return {};
    }
}

void TStartup::OpenRecoveredLater(const QList<TRecoveryEntry> &entries)
{
    if (entries.isEmpty())
        return;
    TfrmMain *main = m_main.get();
    // Each window may be modal: they open from the event loop, one after the other.
    QTimer::singleShot(0, main, [main, entries] {
        for (const TRecoveryEntry &entry : entries) {
            try {
                main->OpenRecovered(entry);
            } catch (const EKavroError &error) {
                TApplication::ReportError(error);
            }
        }
    });
}

void TStartup::WarnIfReadOnly() const
{
    // Only a file that answered as a data file is worth the warning.
    if (m_database->Report().outcome == TDatabaseOutcome::ReadOnly)
        ShowWarning(QStringLiteral("The data file \"%1\" is read-only. Changes cannot be saved to it.")
                        .arg(PathForMessage(m_database->Report().path)));
}

void TStartup::LockWithPassword()
{
    // A file with an account from before its key came from the password still
    // has the program's own key: the first login locks it with the password.
    // The account's check is what guards a file that cannot be written.
    if (m_database->Report().outcome != TDatabaseOutcome::Ready)
        return;
    try {
        TWaitCursor wait;
        RekeyDataFile(m_database->conn, PasswordDataFileKey(m_user->Password));
    } catch (const EKavroError &error) {
        ShowError(QStringLiteral("The data file could not be locked with your password: %1").arg(error.text()));
    }
}

void TStartup::CreateMainWindow()
{
    // A window built before the file would open goes first, its search (a child of it) before it.
    m_advancedSearch.reset();
    m_main.reset();
    m_main = std::make_unique<TfrmMain>(*m_settings, m_database->conn);
    m_advancedSearch = std::make_unique<TfrmAdvancedSearch>(m_main.get());
    m_main->fmeRecords()->SetAdvancedSearch(m_advancedSearch.get());
    // Every document editor shares one object properties dialog.
    TfrmProp::CreateShared();
}

bool TStartup::TellDatabaseFound() const
{
    const TDatabaseReport &report = m_database->Report();
    if (!report.copyError.isEmpty())
        ShowError(report.copyError);
    switch (report.outcome) {
    case TDatabaseOutcome::Ready:
    case TDatabaseOutcome::ReadOnly:
        return true;
    case TDatabaseOutcome::Empty:
        ShowError(QStringLiteral("The data file \"%1\" is empty or damaged and cannot be opened.")
                      .arg(PathForMessage(report.path)));
        return false;
    case TDatabaseOutcome::Missing:
        ShowError(QStringLiteral("Unable to locate database \r\rPath:") + PathForMessage(report.path));
        return false;
    case TDatabaseOutcome::InUse:
        ShowError(QStringLiteral("This data file is already open in another KAVRO window."));
        return false;
    }
    return false;
}

int TStartup::Run()
{
    const int exitCode = QApplication::exec();
    // The day's backup is written as a run ends; a file that cannot be written needs none.
    if (m_database && m_database->Report().outcome == TDatabaseOutcome::Ready)
        BackUpAtClose(m_database->conn, *m_settings);
    return exitCode;
}

void TStartup::Shutdown()
{
    m_splash.reset();
    // The last snapshots and removals reach the file before its connection goes.
    InstallRecoveryWriter(nullptr);
    m_recoveryWriter.reset();
    dmAccess = nullptr;
    CurrentUser = nullptr;
    // The main window keeps a reference to the connection but runs no query while it goes.
    m_database.reset();
    m_login.reset();
    m_advancedSearch.reset();
    TfrmProp::DestroyShared();
    m_main.reset();
    m_user.reset();
    AppSettings = nullptr;
    m_settings.reset();
}
