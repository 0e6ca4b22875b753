#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui { class TfrmOptions; }
class QListWidget;
class TAppSettings;
class TConnection;
class TUser;

// Everything the user may configure: the data file, signature, default age,
// medical items, document categories, login account and web page. The lists
// are written to the database item by item as they are edited; all other
// values are saved every time the dialog closes, by "Ok" or by its close box.
class TfrmOptions : public QDialog
{
    Q_OBJECT
public:
    // Starts the program again and ends this run; false when it could not.
    using TRestart = std::function<bool()>;

    // dataFolder (the settings' folder) is where Browse starts and what a relative data-file path is taken from.
    TfrmOptions(TAppSettings &settings, TUser &user, TConnection &conn, const QString &dataFolder,
                QWidget *parent = nullptr, TRestart restart = {});
    ~TfrmOptions() override;

    Ui::TfrmOptions *ui() const { return m_ui.get(); }

    // Closing saves; a refused Security page keeps the dialog open.
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chkUseUserClick();
    void LoadMedicalTypes();
    void btnAddMedicalClick();
    void btnEditMedicalClick();
    void btnDeleteMedicalClick();
    void LoadCategories();
    void StoreCategories(const QStringList &names);
    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnDBBrowseClick();
    void edtWebpageUrlExit();
    void btnWebRefDefaultClick();

    // The selected entry of a list, or nullptr after telling the user that none is.
    static class QListWidgetItem *SelectedItem(QListWidget &list);
    QStringList CategoryList() const;
    // The message that keeps the dialog open, or an empty text.
    QString SecurityProblem() const;
    void SaveAll();

    std::unique_ptr<Ui::TfrmOptions> m_ui;
    TAppSettings &m_settings;
    TUser &m_user;
    TConnection &m_conn;
    QString m_dataFolder;
    TRestart m_restart;
    QString m_openedDatabasePath;
    int m_docTypeRowId = -1;
    class TfmeBackupOptions *m_backupPage = nullptr;   // owned by the page control
    bool m_backupsListed = false;   // the "letterTypes" row of the chosen document type
};
