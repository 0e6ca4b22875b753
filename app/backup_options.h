#pragma once

#include "backupfolder.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace Ui { class TfmeBackupOptions; }
class TAppSettings;
class TConnection;

// The options' "Backup" page: the backup folder, the backups in it with
// their date, size and clients, and Back up now, Restore and Open folder.
// The folder typed here is the one the page lists and writes to; the options
// store it when they close.
class TfmeBackupOptions : public QWidget
{
    Q_OBJECT
public:
    // Starts the program again and ends this run; false when it could not.
    using TRestart = std::function<bool()>;

    TfmeBackupOptions(TAppSettings &settings, TConnection &conn, TRestart restart, QWidget *parent = nullptr);
    ~TfmeBackupOptions() override;

    Ui::TfmeBackupOptions *ui() const { return m_ui.get(); }

    // The folder as typed: empty for the default.
    QString FolderText() const;
    // Reads the folder's backups again and checks each one.
    void Refresh();
    // True once a restore has replaced the data file: the options must not
    // write to it any more, and the program restarts.
    bool Restored() const { return m_restored; }

private:
    QString Folder() const;
    void btnBackupBrowseClick();
    void btnBackUpNowClick();
    void btnRestoreClick();
    void btnOpenBackupFolderClick();
    // The selected backup, or nothing after telling the user to pick one.
    const TBackupInfo *Selected();
    // The key of a backup locked with an earlier password, from that password
    // asked of the user; nothing when cancelled or after saying what is wrong.
    std::optional<QByteArray> AskBackupPassword(const QString &path);

    std::unique_ptr<Ui::TfmeBackupOptions> m_ui;
    TAppSettings &m_settings;
    TConnection &m_conn;
    TRestart m_restart;
    QList<TBackupInfo> m_backups;
    QStringList m_problems;   // per backup: what its check found wrong, empty when sound
    QList<bool> m_locked;     // per backup: locked with a password other than today's
    QList<QByteArray> m_keys; // per backup: the key it opened with
    bool m_restored = false;
};
