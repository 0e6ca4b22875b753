#pragma once

#include "details_layout.h"
#include "sqlcondition.h"

#include <QDate>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace Ui { class TfmeRecords; }
class TAppSettings;
class TClient;
class TConnection;
class TDatedTextPage;
class TfrmAdvancedSearch;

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
    TDetailsLayout Layout() const { return m_layout; }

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

    // While a client is being added (also on the blank page at start-up) or
    // edited with typed changes, asks
    // whether to save them. Yes saves (as Add or Save would), No discards;
    // false when the user chose Cancel or the save was refused, and the
    // typed values stay.
    bool FinishClientEdit();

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
    void ShowTabCaptionsWhole();
    void ConnectSignals();
    void CreateDatedTextPages();
    // Puts the details page into one of its layouts; the only place that sets
    // the client buttons, the tabs and the editability of the bound controls.
    void ApplyLayout(TDetailsLayout layout);
    void RunAction(TClientAction action);
    void SetBoundReadOnly(bool readOnly);
    QVariantList BoundValues() const;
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
    void lvNotesClick();

    std::unique_ptr<Ui::TfmeRecords> m_ui;
    TConnection &m_conn;
    TAppSettings &m_settings;
    std::unique_ptr<TClient> m_client;
    TfrmAdvancedSearch *m_advancedSearch = nullptr;
    TDatedTextPage *m_sessionsPage = nullptr;
    TDatedTextPage *m_notesPage = nullptr;
    TSqlCondition m_searchCondition;
    TDetailsLayout m_layout = TDetailsLayout::BlankAtCreation;
    // What the bound controls held when adding or editing began.
    QVariantList m_valuesAtEditStart;
    int m_rememberedClientId = 0;
    bool m_editingMedical = false;
};
