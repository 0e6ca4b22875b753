#pragma once

#include "statusmessage.h"

#include <QMainWindow>
#include <memory>

namespace Ui { class TfrmMain; }
struct TRecoveryEntry;
class TAppSettings;
class TConnection;
class TfmeRecords;
class TfmeReports;
class TfrmOrganiser;
class TfmeOTExchange;
class TfmeTemplateLetters;
class TfmeAccounts;

// The main window: banner, tool menu, menus and the section screens, one of them in front.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr int ToolMenuOpenWidth = 190;
    static constexpr int ToolMenuClosedWidth = 26;
    // How long a message stays in the status bar.
    static constexpr int StatusMessageMilliseconds = 20000;

    TfrmMain(TAppSettings &settings, TConnection &conn, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Brings the window up to date after the options dialog has closed.
    void ApplyOptions();

    void ShowRecords();
    void ShowReports();
    // The organiser's button and View item always show its "Today" page.
    void ShowOrganiser();
    void ShowOrganiserPage(int page);
    void ShowOTExchange();
    void ShowTemplates();
    void ShowAccounts();
    // Opens the window of a recovered entry in its section, with the work
    // put back and not yet saved.
    void OpenRecovered(const TRecoveryEntry &entry);
    // The section screen in front.
    QWidget *CurrentSection() const;

    void ToggleToolMenu();

    TfmeRecords *fmeRecords() const { return m_records; }
    TfmeReports *fmeReports() const { return m_reports; }
    TfrmOrganiser *frmOrganiser() const { return m_organiser; }
    TfmeOTExchange *fmeOTExchange() const { return m_otExchange; }
    TfmeTemplateLetters *fmeTemplateLetters() const { return m_templates; }
    TfmeAccounts *fmeAccounts() const { return m_accounts; }
    Ui::TfrmMain *ui() const { return m_ui.get(); }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ConnectMenus();
    void ShowSection(QWidget *section);
    void mnuNewShow();
    void mnuOptionsClick();
    void mnuAboutClick();
    void OpenProgramFile(const QString &fileName);
    void ApplyLinkText();

    std::unique_ptr<Ui::TfrmMain> m_ui;
    TAppSettings &m_settings;
    TConnection &m_conn;
    TfmeRecords *m_records = nullptr;
    TfmeReports *m_reports = nullptr;
    TfrmOrganiser *m_organiser = nullptr;
    TfmeOTExchange *m_otExchange = nullptr;
    TfmeTemplateLetters *m_templates = nullptr;
    TfmeAccounts *m_accounts = nullptr;
    bool m_shownOnce = false;
    TStatusSink m_previousStatusSink;
};
