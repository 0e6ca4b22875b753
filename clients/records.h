#pragma once

#include "sqlcondition.h"

#include <QDate>
#include <QWidget>
#include <memory>

namespace Ui { class TfmeRecords; }
class TAppSettings;
class TClient;
class TConnection;
class TfrmAdvancedSearch;
class QPushButton;

// The client records section: finding clients, their details and everything
// recorded about them, on six pages. It owns the current client.
class TfmeRecords : public QWidget
{
    Q_OBJECT
public:
    enum TPage { pgSearch, pgClientDetails, pgMedical, pgDocuments, pgSessions, pgNotes };

    TfmeRecords(TConnection &conn, TAppSettings &settings, QWidget *parent = nullptr);
    ~TfmeRecords() override;

    // The shared advanced search dialog, created at start-up.
    void SetAdvancedSearch(TfrmAdvancedSearch *dialog) { m_advancedSearch = dialog; }

    // The id of the client shown: 0 until a client is opened, -1 after the details were cleared.
    int ClientId() const;
    TClient &Client() { return *m_client; }
    TSqlCondition SearchCondition() const { return m_searchCondition; }

    // Shows or hides the tabs of all pages, then shows the given page.
    void SetTabsVisible(bool visible, int page);
    void ShowPage(int page);
    // The page on screen, whether or not its tab is shown.
    int CurrentPage() const;
    // Sets the date-of-birth picker to the default for a new client: today, dateOffset years back.
    void SetDefaultDateOfBirth(int dateOffset);

    void ResetClient();
    void FillSearchList();
    // Loads and shows a client on all pages; an id that no client has is reported and changes nothing.
    void OpenClient(int id);
    void EndClientEdit();

    // Entry points of the main window's "File" > "New" menu.
    void NewClient();
    void NewDocument();
    void ImportDocument();
    void NewSession();
    void NewNote();
    // Refreshes what depends on the options.
    void RefreshAll();

    void BuildMedicalGrids();
    void ShowMedicalDetails();
    void FillSessionList();
    void FillNoteList();

    Ui::TfmeRecords *ui() const { return m_ui.get(); }

private:
    void ShowNoClientLayout();
    enum class TAction { New, Add, Edit, Save, Cancel };

    void ConnectSignals();
    void SetButtonAction(QPushButton *button, TAction action);
    void RunButtonAction(QPushButton *button);
    void SetBoundReadOnly(bool readOnly);
    void UpdateAgeLabel();

    void btnGoClick();
    void btnAdvSearchClick();
    void btnClearSearchClick();
    void lvSearchResultsDblClick();
    void NewAction();
    void AddAction();
    void EditAction();
    void SaveAction();
    void CancelAction();
    void btnDeleteClientClick();
    void btnPrintClientClick();

    void btnEditMedicalDetailsClick();
    void Button1Click();
    void SetMedicalEditing(bool editing);

    // Session notes and notes pages.
    bool CheckSelected(const class TReportList *list);
    void EditSession();
    void PrintSession();
    void DeleteSession();
    void EditNote();
    void PrintNote();
    void DeleteNote();
    void lvNotesClick();

    std::unique_ptr<Ui::TfmeRecords> m_ui;
    TConnection &m_conn;
    TAppSettings &m_settings;
    std::unique_ptr<TClient> m_client;
    TfrmAdvancedSearch *m_advancedSearch = nullptr;
    TSqlCondition m_searchCondition;
    int m_rememberedClientId = 0;
    bool m_editingMedical = false;
};
