#pragma once

#include "client_index.h"
#include "details_layout.h"
#include "sqlcondition.h"

#include <QDate>
#include <QVariantList>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui { class TfmeRecords; }
struct TRecoveryEntry;
class TAppSettings;
class TClient;
class TClientIndexLoader;
class TClientListModel;
class TClientDocumentsPage;
class TConnection;
class TDatedTextPage;
class TfrmAdvancedSearch;
class TRecoverySnapshots;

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
    // Opens the window of a recovered entry with a client: the client's
    // details in the editing layout, a session or note editor, or a document
    // of the client (through the documents page), its recovered work in place
    // and marked as not yet saved.
    void OpenRecovered(const TRecoveryEntry &entry);
    // The page on screen, whether or not its tab is shown.
    int CurrentPage() const;
    // Sets the date-of-birth picker to the default for a new client: today, dateOffset years back.
    void SetDefaultDateOfBirth(int dateOffset);

    void ResetClient();
    // Lists the clients of the current search (all when there is none). While
    // the clients are still being read, the list says so and fills when they are in.
    void FillSearchList();
    // True until the clients have been read for the search list, which
    // starts once the event loop runs.
    bool ClientListLoading() const { return m_clientIndexState == TIndexState::Loading; }
    // Tells the search list that a client's row was written: the next fill
    // lists it as stored, until then the list shows what it showed. The
    // client record reports its own writes; anything else writing the client
    // table must report them too.
    void ClientWritten(int id);
    // Loads and shows a client on all pages; an id that no client has is reported and changes nothing.
    void OpenClient(int id);
    void EndClientEdit();

    // While a client is being added (also on the blank page at start-up) or
    // edited with typed changes, asks
    // whether to save them. Yes saves (as Add or Save would), No discards;
    // false when the user chose Cancel or the save was refused, and the
    // typed values stay.
    bool FinishClientEdit();

    // Puts the documents page in; until then that page is empty.
    void SetDocumentsPage(TClientDocumentsPage *page);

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
    // Lists the client's documents of one type, or of every type for -1.
    void FillDocumentList(int filter);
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
    // A control of the details page changed, by the user or the program:
    // a snapshot follows while the values differ from those at the start of
    // the edit, and none is kept once they are the same again.
    void DetailsChanged();
    // The details page's typed work as a snapshot holds it.
    TRecoveryEntry DetailsEntry() const;
    void OpenRecoveredDetails(const TRecoveryEntry &entry);
    bool ClientExists(qint64 id);
    void SetBoundReadOnly(bool readOnly);
    QVariantList BoundValues() const;
    void UpdateAgeLabel();

    void StartLoadingClients();
    void ClientsLoaded();
    // The ids the current search finds in the client index.
    QVector<int> SearchIds();

    void btnGoClick();
    void btnAdvSearchClick();
    void btnClearSearchClick();
    void lvSearchResultsDblClick();
    void NewAction();
    void AddAction();
    void EditAction();
    void SaveAction();
    void CancelAction();
    // The Cancel button: asks before typed changes are discarded.
    void CancelClick();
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
    TClientDocumentsPage *m_documentsPage = nullptr;
    TDatedTextPage *m_sessionsPage = nullptr;
    TDatedTextPage *m_notesPage = nullptr;
    // The search: a quick search's text, or else a condition (none lists all).
    // The quick search also keeps its condition, for when the clients cannot be held in memory.
    std::optional<QString> m_quickSearchText;
    TSqlCondition m_searchCondition;

    enum class TIndexState { Loading, Ready, Failed };
    TIndexState m_clientIndexState = TIndexState::Loading;
    TClientIndex m_clientIndex;
    // Clients written since the list was filled (or while the index was
    // read); the index reads them again before the next fill.
    QVector<int> m_writtenSinceFill;
    // The rows a search read from the data file when the index could not be read.
    TClientIndex m_rowsFromDataFile;
    TClientIndexLoader *m_clientLoader = nullptr;
    TClientListModel *m_clientList = nullptr;
    TDetailsLayout m_layout = TDetailsLayout::BlankAtCreation;
    // What the bound controls held when adding or editing began.
    QVariantList m_valuesAtEditStart;
    // Keeps what is typed on the details page while adding or editing.
    TRecoverySnapshots *m_detailsSnapshots = nullptr;
    int m_rememberedClientId = 0;
    bool m_editingMedical = false;
};
