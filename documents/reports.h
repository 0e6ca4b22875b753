#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TfmeReports; }
struct TRecoveryEntry;
class QMenu;
class TAppSettings;
class TConnection;

// The general documents section: documents that belong to no client. It
// lists them, filtered by type, and opens, prints or exports, and deletes
// the selected one; new ones are written in the editor or imported files.
class TfmeReports : public QWidget
{
    Q_OBJECT
public:
    TfmeReports(TConnection &conn, TAppSettings &settings, QWidget *parent = nullptr);
    ~TfmeReports() override;

    Ui::TfmeReports *ui() const { return m_ui.get(); }

    // Reloads the list: one document type, or every type for -1.
    void LoadList(int type);
    // Reloads as the filter box says (after the options changed).
    void Reload();
    void RefreshList() { Reload(); }

    // Entry points of the main window's "File" > "New" menu and of "New".
    void NewDocument();
    void ImportDocument();
    // Opens a general document or imported file from a recovered entry, its
    // recovered work in place, marked as not yet saved.
    void OpenRecovered(const TRecoveryEntry &entry);

    void btnNewReportClick();
    void btnEditReportClick();
    void btnPrintReportClick();
    void btnDeleteReportClick();

private:
    void lvReportsClick();
    // The selected row's id, or nothing after telling the user to pick one.
    std::optional<int> SelectedDocument();

    std::unique_ptr<Ui::TfmeReports> m_ui;
    TConnection &m_conn;
    TAppSettings &m_settings;
    QMenu *m_popNewDoc = nullptr;
};
