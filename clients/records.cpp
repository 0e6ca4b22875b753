/*
 * Runs the client records screen: a search list over a client index loaded in the background, a
 * details page whose buttons, tabs and editability follow the current TDetailsLayout, and pages
 * for medical details, documents, sessions and notes. Every layout change goes through
 * ApplyLayout. Bound values are compared with m_valuesAtEditStart to decide whether to ask before
 * leaving, and they are snapshotted for recovery while they differ. FinishClientEdit runs before a
 * search opens a client, before a new client is started and before recovered work is opened.
 * Recovered entries go back to the details page or to the page of their kind.
 */
#include "records.h"
#include "recoveryentry.h"
#include "ui_records.h"

#include "advanced_search.h"
#include "client.h"
#include "client_index_loader.h"
#include "client_list_model.h"
#include "client_lists.h"
#include "dated_text_page.h"
#include "datetime.h"
#include "dialogs.h"
#include "documents_page.h"
#include "editor_recovery.h"
#include "guardedconnect.h"
#include "programfolder.h"
#include "query.h"
#include "recoveryfields.h"
#include "recoverysnapshots.h"
#include "reportproject.h"
#include "settings.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

TfmeRecords::TfmeRecords(TConnection &conn, TAppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeRecords>())
    , m_conn(conn)
    , m_settings(settings)
{
    m_ui->setupUi(this);
    // Created before anything fills the details, since ApplyLayout and SetDefaultDateOfBirth below
    // already call into it.
    m_detailsSnapshots = new TRecoverySnapshots(this, [this] { return DetailsEntry(); });
    ShowTabCaptionsWhole();
    m_clientList = new TClientListModel(this);
    m_ui->lvSearchResults->UseModel(m_clientList);
    m_ui->lvSessions->SetColumns({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Date")});
    m_ui->lvNotes->SetColumns({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Date")});
    // Must come before ConnectSignals, which hands the sessions and notes pages their buttons.
    CreateDatedTextPages();
    ConnectSignals();

    BuildMedicalGrids();
    m_client = std::make_unique<TClient>(m_conn);
    m_client->Bind(m_ui->tsClientDetal);
    m_client->SetWrittenHandler([this](int id) { ClientWritten(id); });
    // Needs m_client, because this layout makes the client's bound controls editable.
    ApplyLayout(TDetailsLayout::BlankAtCreation);
    // This layout holds typed values, so the default date becomes part of the baseline instead of
    // counting as a change.
    SetDefaultDateOfBirth(m_settings.DateOffset);
    // Watching starts only after the defaults are in place, so filling them in raises no snapshot.
    WatchFields(m_ui->tsClientDetal, this, [this] { DetailsChanged(); });

    // The clients are read in the background once the window is up; until
    // then the list says so, and a search typed meanwhile runs when they are in.
    m_clientLoader = new TClientIndexLoader(this);
    GuardedConnect(m_clientLoader, &TClientIndexLoader::Finished, this, &TfmeRecords::ClientsLoaded);
    // While the index is still loading, this only shows the placeholder text.
    FillSearchList();
    // Deferred to the event loop, so loading starts after the constructor returns and the window
    // can appear first.
    QTimer::singleShot(0, this, [this] { StartLoadingClients(); });
}

TfmeRecords::~TfmeRecords() = default;

void TfmeRecords::ShowTabCaptionsWhole()
{
    // Six long captions share the width beside the main window's tool menu:
    // one point smaller and never shortened, they all show side by side at the
    // main window's default size. Scroll arrows remain for a smaller window.
    QTabBar *tabs = m_ui->pcRecords->tabBar();
    QFont font = tabs->font();
    // Fonts of 8 points or less keep their size.
    if (font.pointSizeF() > 8) {
        font.setPointSizeF(font.pointSizeF() - 1);
        tabs->setFont(font);
    }
    tabs->setElideMode(Qt::ElideNone);
}

void TfmeRecords::ConnectSignals()
{
    Ui::TfmeRecords &ui = *m_ui;
    GuardedConnect(ui.dtDOB, &QDateTimeEdit::dateChanged, this, &TfmeRecords::UpdateAgeLabel);
    GuardedConnect(ui.btnGo, &QPushButton::clicked, this, &TfmeRecords::btnGoClick);
    GuardedConnect(ui.edtQuickSearch, &QLineEdit::returnPressed, this, &TfmeRecords::btnGoClick);
    GuardedConnect(ui.btnAdvSearch, &QPushButton::clicked, this, &TfmeRecords::btnAdvSearchClick);
    GuardedConnect(ui.btnClearSearch, &QPushButton::clicked, this, &TfmeRecords::btnClearSearchClick);
    GuardedConnect(ui.btnRefresh, &QPushButton::clicked, this, &TfmeRecords::FillSearchList);
    GuardedConnect(ui.lvSearchResults, &TReportList::RowActivated, this, &TfmeRecords::lvSearchResultsDblClick);

    // The two changing buttons and Enter run what the current layout says.
    GuardedConnect(ui.btnNewClient, &QPushButton::clicked, this,
            [this] { RunAction(TDetailsLook::Of(m_layout).NewButton); });
    GuardedConnect(ui.btnEditClient, &QPushButton::clicked, this,
            [this] { RunAction(TDetailsLook::Of(m_layout).EditButton); });
    for (TLabeledEdit *edit : ui.tsClientDetal->findChildren<TLabeledEdit *>())
        GuardedConnect(edit, &TLabeledEdit::returnPressed, this,
                [this] { RunAction(TDetailsLook::Of(m_layout).Enter); });
    GuardedConnect(ui.btnDeleteClient, &QPushButton::clicked, this, &TfmeRecords::btnDeleteClientClick);
    GuardedConnect(ui.btnPrintClient, &QPushButton::clicked, this, &TfmeRecords::btnPrintClientClick);

    GuardedConnect(ui.btnEditMedicalDetails, &QPushButton::clicked, this, &TfmeRecords::btnEditMedicalDetailsClick);
    GuardedConnect(ui.Button1, &QPushButton::clicked, this, &TfmeRecords::Button1Click);
    // Enter in height or weight acts like the medical details button.
    for (TLabeledEdit *edit : {ui.ledtHeight, ui.ledtWeight})
        GuardedConnect(edit, &TLabeledEdit::returnPressed, this, [this] { m_ui->btnEditMedicalDetails->click(); });

    m_sessionsPage->ConnectButtons(ui.btnNewSession, ui.btnEditSession, ui.btnPrintSession, ui.btnDeleteSession);
    m_notesPage->ConnectButtons(ui.btnNewNotes, ui.btnEditNotes, ui.btnPrintNotes, ui.btnDeleteNotes);
    GuardedConnect(ui.lvNotes, &TReportList::RowClicked, this, &TfmeRecords::lvNotesClick);
}

int TfmeRecords::ClientId() const
{
    return m_client->Id;
}

// ---- Pages ----------------------------------------------------------------

void TfmeRecords::SetTabsVisible(bool visible, int page)
{
    // Every tab gets the same visibility; the page to show is then chosen by ShowPage.
    for (int i = 0; i < m_ui->pcRecords->count(); ++i)
        m_ui->pcRecords->setTabVisible(i, visible);
    ShowPage(page);
}

void TfmeRecords::ShowPage(int page)
{
    QTabWidget *pages = m_ui->pcRecords;
    bool anyTab = false;
    for (int i = 0; i < pages->count(); ++i)
        anyTab = anyTab || pages->isTabVisible(i);
    // With every tab hidden, the tab bar itself is hidden.
    pages->tabBar()->setVisible(anyTab);
    if (pages->isTabVisible(page)) {
        pages->setCurrentIndex(page);
        return;
    }
    // A page whose tab is hidden can still be the page shown: the tab widget's
    // own page stack is switched directly, as its tab bar cannot select it.
    // Hiding a tab also hides its page, and switching to the page already
    // current shows nothing, so the page is shown explicitly.
    auto *stack = pages->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QWidget *shown = pages->widget(page);
    // If no stack is found among the direct children, the page is only made visible and the
    // current page is not switched.
    if (stack)
        stack->setCurrentWidget(shown);
    shown->setVisible(true);
}

int TfmeRecords::CurrentPage() const
{
    const auto *stack = m_ui->pcRecords->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // Reads the stack rather than currentIndex, because ShowPage may have switched the stack to a
    // page whose tab is hidden.
    return stack ? m_ui->pcRecords->indexOf(stack->currentWidget()) : m_ui->pcRecords->currentIndex();
}

void TfmeRecords::SetDefaultDateOfBirth(int dateOffset)
{
    // The default date of birth is DateOffset years before today.
    m_ui->dtDOB->setDate(YearsBefore(QDate::currentDate(), dateOffset));
    UpdateAgeLabel();
    // A default is nothing the user typed.
    if (TDetailsLook::HoldsTypedValues(m_layout))
        m_valuesAtEditStart = BoundValues();
    // Once the baseline is reset, this drops any stored snapshot of the details.
    DetailsChanged();
}

void TfmeRecords::UpdateAgeLabel()
{
    m_ui->lblAge->setText(TClient::AgeText(m_ui->dtDOB->date(), QDate::currentDate()));
}

// ---- Search ---------------------------------------------------------------

void TfmeRecords::StartLoadingClients()
{
    // Starts only while the state is Loading and no load is running, so a ready or failed index is
    // not read again here.
    if (m_clientIndexState == TIndexState::Loading && !m_clientLoader->IsRunning())
        m_clientLoader->Start(m_conn);
}

void TfmeRecords::ClientsLoaded()
{
    // No index means the load failed; its error text is shown below.
    std::optional<TClientIndex> index = m_clientLoader->TakeIndex();
    m_ui->lvSearchResults->SetPlaceholderText({});
    if (index) {
        m_clientIndex = std::move(*index);
        m_clientIndexState = TIndexState::Ready;
        FillSearchList();
        return;
    }
    // Every search then reads the data file, as slow as that is; the list is still filled.
    m_clientIndexState = TIndexState::Failed;
    // The written ids are only needed to reload the index, and without an index they would pile up
    // unused.
    m_writtenSinceFill.clear();
    FillSearchList();
    ShowError(QStringLiteral("The list of clients could not be read: %1").arg(m_clientLoader->Error()));
}

void TfmeRecords::ClientWritten(int id)
{
    // Without an index every fill reads the data file anyway.
    if (m_clientIndexState != TIndexState::Failed)
        m_writtenSinceFill.append(id);
}

QVector<int> TfmeRecords::SearchIds()
{
    // A quick search lets the index match the text itself; the SQL condition built alongside it is
    // used only without an index, by TClientIndex::Read.
    if (m_quickSearchText)
        return m_clientIndex.Matching(*m_quickSearchText);
    // With no condition, every client in the index is listed.
    if (m_searchCondition.IsEmpty())
        return m_clientIndex.AllIds();
    // The advanced search's conditions are SQL; they choose the clients, the index gives their texts.
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT id FROM client WHERE %1 ORDER BY id").arg(m_searchCondition.Sql),
                 m_searchCondition.Params);
    query.Open();
    const TField id = query.FieldByName(QStringLiteral("id"));
    QVector<int> ids;
    ids.reserve(query.RecordCount());
    for (; !query.Eof(); query.Next())
        ids.append(id.AsInteger());
    return ids;
}

void TfmeRecords::FillSearchList()
{
    TReportList &list = *m_ui->lvSearchResults;
    if (m_clientIndexState == TIndexState::Loading) {
        list.SetPlaceholderText(QStringLiteral("Loading clients…"));
        return;
    }
    // The list is emptied first, so a failing statement leaves it empty; the selected client is selected again.
    const std::optional<int> selected = list.SelectedId();
    m_clientList->Clear();
    if (m_clientIndexState == TIndexState::Ready) {
        // The index was read on a connection of its own, perhaps while clients were written here.
        while (!m_writtenSinceFill.isEmpty())
            m_clientIndex.Reload(m_conn, m_writtenSinceFill.takeFirst());
        m_clientList->Show(&m_clientIndex, SearchIds());
    } else {
        // Without an index, each fill reads the matching rows from the database, and all of them
        // are shown.
        m_rowsFromDataFile = TClientIndex::Read(m_conn, m_searchCondition);
        m_clientList->Show(&m_rowsFromDataFile, m_rowsFromDataFile.AllIds());
    }
    if (selected)
        list.SelectId(*selected);
}

void TfmeRecords::btnGoClick()
{
    const QString text = m_ui->edtQuickSearch->text();
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    // A number other than -1 opens that client by id: "42" opens client 42, while "-1" or "4a" is
    // searched as text.
    if (isNumber && id != -1) {
        // The client opens only after the shown client's typed values are saved or discarded;
        // Cancel keeps everything as it is.
        if (FinishClientEdit())
            OpenClient(id);
        return;
    }
    // The text is a bound value: "%" and "_" still act as wildcards, quotes are plain characters.
    m_quickSearchText = text;
    // For example, "Smith" becomes "%Smith%", matching it anywhere in the four columns.
    const QString pattern = u'%' + text + u'%';
    m_searchCondition.Sql = QStringLiteral(
        "ledtFirstName LIKE ? OR ledtLastName LIKE ? OR memAddress LIKE ? OR ledtSchool LIKE ?");
    m_searchCondition.Params = {pattern, pattern, pattern, pattern};
    FillSearchList();
}

void TfmeRecords::btnAdvSearchClick()
{
    // Without an advanced search dialog, the button does nothing.
    if (!m_advancedSearch)
        return;
    if (Dialogs().Exec(*m_advancedSearch) == QDialog::Accepted) {
        // An accepted advanced search replaces the quick search text.
        m_quickSearchText.reset();
        m_searchCondition = m_advancedSearch->Condition();
        FillSearchList();
    }
}

void TfmeRecords::btnClearSearchClick()
{
    m_quickSearchText.reset();
    // Clearing lists every client again.
    m_searchCondition = {};
    FillSearchList();
}

void TfmeRecords::lvSearchResultsDblClick()
{
    const std::optional<int> id = m_ui->lvSearchResults->SelectedId();
    if (id && FinishClientEdit())
        OpenClient(*id);
}

// ---- Client details -------------------------------------------------------

void TfmeRecords::ApplyLayout(TDetailsLayout layout)
{
    const TDetailsLook &look = TDetailsLook::Of(layout);
    m_layout = layout;
    m_ui->btnNewClient->setText(ActionCaption(look.NewButton));
    m_ui->btnEditClient->setText(ActionCaption(look.EditButton));
    m_ui->btnEditClient->setEnabled(look.EditButtonEnabled);
    m_ui->btnPrintClient->setEnabled(look.PrintAndDeleteEnabled);
    m_ui->btnDeleteClient->setEnabled(look.PrintAndDeleteEnabled);
    // Unchanged leaves the controls as editable or read-only as they already were.
    if (look.Bound != TBoundState::Unchanged)
        SetBoundReadOnly(look.Bound == TBoundState::ReadOnly);
    // Outside adding and editing, nothing typed on the page is waiting to be saved.
    if (!TDetailsLook::HoldsTypedValues(layout))
        m_detailsSnapshots->Forget();

    // Search and details always have their tabs unless the page holds the user.
    for (int page = 0; page < m_ui->pcRecords->count(); ++page) {
        // SearchAndDetails shows only the pages whose index is at most pgClientDetails; None hides
        // every tab.
        const bool visible = look.Tabs == TDetailsTabs::All
            || (look.Tabs == TDetailsTabs::SearchAndDetails && page <= pgClientDetails);
        m_ui->pcRecords->setTabVisible(page, visible);
    }
    // Only the start-up layout shows the search page; every other layout shows the details page,
    // even when its tab is hidden.
    ShowPage(layout == TDetailsLayout::BlankAtCreation ? pgSearch : pgClientDetails);
}

void TfmeRecords::RunAction(TClientAction action)
{
    switch (action) {
    case TClientAction::New: NewAction(); break;
    case TClientAction::Add: AddAction(); break;
    case TClientAction::Edit: EditAction(); break;
    case TClientAction::Save: SaveAction(); break;
    case TClientAction::Cancel: CancelClick(); break;
    case TClientAction::None: break;
    }
}

void TfmeRecords::SetBoundReadOnly(bool readOnly)
{
    // Every bound control of the client gets the same read-only state.
    for (int i = 0; i < m_client->Controls.Count(); ++i)
        m_client->Controls.Items(i).SetReadOnly(readOnly);
}

QVariantList TfmeRecords::BoundValues() const
{
    // The values follow control order, so two lists are equal only when each control's value
    // matches.
    QVariantList values;
    for (int i = 0; i < m_client->Controls.Count(); ++i)
        values << m_client->Controls.Items(i).GetValue();
    return values;
}

void TfmeRecords::OpenClient(int id)
{
    // Nothing on the screen changes for an id without a client.
    if (!m_client->Load(id)) {
        // Nothing may be shown or stored for a client that does not exist.
        ShowInformation(QStringLiteral("There is no client with the ID %1.").arg(id));
        return;
    }
    UpdateAgeLabel();
    ShowMedicalDetails();
    FillDocumentList(-1);
    FillSessionList();
    FillNoteList();
    // Remembered so that CancelAction, which follows, loads this client again and shows it
    // read-only.
    m_rememberedClientId = id;
    CancelAction();
}

void TfmeRecords::ResetClient()
{
    m_client->Clear();
    // BlankReset holds no typed values, so the layout change drops any snapshot of the details.
    ApplyLayout(TDetailsLayout::BlankReset);
    SetDefaultDateOfBirth(m_settings.DateOffset);
    // The medical page is refilled for the cleared client.
    ShowMedicalDetails();
}

void TfmeRecords::EndClientEdit()
{
    ApplyLayout(TDetailsLayout::View);
}

bool TfmeRecords::FinishClientEdit()
{
    // Nothing to ask when the layout holds no typed values, or when they match the baseline.
    if (!TDetailsLook::HoldsTypedValues(m_layout) || BoundValues() == m_valuesAtEditStart)
        return true;
    switch (AskYesNoCancel(QStringLiteral("Save the changes to this client?"))) {
    case TMsgAnswer::Yes:
        // Adding and the blank start-up page store a new client; only Editing updates the shown
        // one.
        if (m_layout != TDetailsLayout::Editing)
            AddAction();
        else
            SaveAction();
        // A refused save (no last name) keeps the page as it is.
        return !TDetailsLook::HoldsTypedValues(m_layout);
    case TMsgAnswer::No:
        CancelAction();
        return true;
    default:
        // Cancel, or any other answer, keeps the page as it is and stops the caller.
        return false;
    }
}

void TfmeRecords::NewClient()
{
    if (FinishClientEdit())
        NewAction();
}

void TfmeRecords::NewAction()
{
    // The client shown now is the one Cancel returns to.
    m_rememberedClientId = m_client->Id;
    ResetClient();
    ApplyLayout(TDetailsLayout::Adding);
    // The baseline is taken after ResetClient has set the default date, so that date does not
    // count as typed.
    m_valuesAtEditStart = BoundValues();
    m_detailsSnapshots->Forget();
    m_ui->ledtFirstName->setFocus();
}

void TfmeRecords::AddAction()
{
    if (m_ui->ledtLastName->text().isEmpty()) {
        ShowError(QStringLiteral("Please enter a Last name"));
        return;
    }
    // Insert gives the new row's id, which opens read-only; the list is refilled so the new client
    // appears in it.
    OpenClient(m_client->Insert());
    FillSearchList();
}

void TfmeRecords::EditAction()
{
    ApplyLayout(TDetailsLayout::Editing);
    m_valuesAtEditStart = BoundValues();
    m_detailsSnapshots->Forget();
    m_ui->ledtFirstName->setFocus();
}

void TfmeRecords::SaveAction()
{
    if (m_ui->ledtLastName->text().isEmpty()) {
        ShowError(QStringLiteral("Please enter a Last name"));
        return;
    }
    m_client->Update();
    // Reloads the stored client and shows it read-only.
    CancelAction();
}

void TfmeRecords::CancelAction()
{
    ApplyLayout(TDetailsLayout::View);
    // When the remembered id is 0 or its row is gone, the page is blanked instead.
    if (m_rememberedClientId > 0 && m_client->Load(m_rememberedClientId)) {
        UpdateAgeLabel();
        ShowMedicalDetails();
    } else {
        ResetClient();
    }
}

void TfmeRecords::CancelClick()
{
    // Asks only when the values differ from the baseline; declining keeps the current layout.
    if (TDetailsLook::HoldsTypedValues(m_layout) && BoundValues() != m_valuesAtEditStart
        && !Confirm(DiscardTypedChangesQuestion))
        return;
    CancelAction();
}

void TfmeRecords::btnDeleteClientClick()
{
    // With no client shown (Id 0 or less), nothing is deleted.
    if (m_client->Id <= 0)
        return;
    if (!Confirm(QStringLiteral("Are you sure you want to delete this client?")))
        return;
    m_client->Delete();
    ResetClient();
    // Applied after ResetClient, this replaces the BlankReset layout that ResetClient set.
    ApplyLayout(TDetailsLayout::AfterDelete);
    FillSearchList();
}

void TfmeRecords::btnPrintClientClick()
{
    const std::optional<TReportData> data = ClientReportData(m_conn, m_client->Id);
    // Without report data, nothing is printed.
    if (!data)
        return;
    TReportProject project(ProgramFolder() + QStringLiteral("reports.rav"));
    project.Run(QStringLiteral("rptClient"), *data);
}

// ---- Recovered work -------------------------------------------------------

void TfmeRecords::DetailsChanged()
{
    // Outside adding and editing, changes to the controls are not recovery work.
    if (!TDetailsLook::HoldsTypedValues(m_layout))
        return;
    // Coming back to the baseline, for example by undoing what was typed, drops the stored
    // snapshot.
    if (BoundValues() == m_valuesAtEditStart)
        m_detailsSnapshots->Forget();
    else
        m_detailsSnapshots->Changed();
}

TRecoveryEntry TfmeRecords::DetailsEntry() const
{
    TRecoveryEntry entry;
    entry.kind = RecoveryKind::ClientDetails;
    // Only an edit belongs to a stored client; while adding, the entry gets client 0 and row 0, so
    // recovery opens it as a new client.
    entry.clientId = m_layout == TDetailsLayout::Editing ? m_client->Id : 0;
    entry.recordId = entry.clientId;
    // simplified drops the joining space when either name is empty.
    entry.caption = (m_ui->ledtFirstName->text() + u' ' + m_ui->ledtLastName->text()).simplified();
    entry.fields = CaptureFields(m_ui->tsClientDetal);
    return entry;
}

bool TfmeRecords::ClientExists(qint64 id)
{
    // Ids of 0 or less are never looked up.
    if (id <= 0)
        return false;
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT id FROM client WHERE id = ?"), {id});
    query.Open();
    return !query.Eof();
}

void TfmeRecords::OpenRecovered(const TRecoveryEntry &entry)
{
    // Typed values of another client are saved or discarded first; Cancel leaves the entry for later.
    if (!FinishClientEdit())
        return;
    if (entry.kind == RecoveryKind::ClientDetails) {
        OpenRecoveredDetails(entry);
        return;
    }
    // For a deleted client the screen keeps what it shows, and the work below is still opened.
    const bool clientExists = ClientExists(entry.clientId);
    if (clientExists)
        OpenClient(int(entry.clientId));
    // Documents and imported files open on the documents page even when their client is gone; with
    // no documents page, nothing more happens.
    if (entry.kind == RecoveryKind::Document || entry.kind == RecoveryKind::ExternalFile) {
        ShowPage(pgDocuments);
        if (m_documentsPage)
            m_documentsPage->OpenRecovered(entry);
        return;
    }
    TDatedTextPage *page = entry.kind == RecoveryKind::Session ? m_sessionsPage
        : entry.kind == RecoveryKind::Note                     ? m_notesPage
                                                               : nullptr;
    // Entries of any other kind are not opened.
    if (!page)
        return;
    if (clientExists)
        ShowPage(page == m_sessionsPage ? pgSessions : pgNotes);
    else
        ShowInformation(QStringLiteral("The client of this work has been deleted, so it cannot be stored. "
                                       "It is shown so that it can be printed."));
    // The page gets told whether the client exists, so it can offer stored work for printing only.
    page->OpenRecovered(entry, clientExists);
}

void TfmeRecords::OpenRecoveredDetails(const TRecoveryEntry &entry)
{
    // A client deleted meanwhile comes back as a new one: Add stores it.
    if (ClientExists(entry.recordId)) {
        OpenClient(int(entry.recordId));
        // EditAction sets the baseline to the stored values, so the restored fields count as
        // typed.
        EditAction();
    } else {
        // The blank Adding layout takes the recovered values, and Add stores them as a new client.
        NewAction();
    }
    RestoreFields(m_ui->tsClientDetal, entry.fields);
    // Later snapshots of the details replace the recovered entry instead of adding another.
    m_detailsSnapshots->Resume(entry.id);
}
