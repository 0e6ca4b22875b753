#include "records.h"
#include "ui_records.h"

#include "advanced_search.h"
#include "client.h"
#include "datetime.h"
#include "dialogs.h"
#include "programfolder.h"
#include "query.h"
#include "reportproject.h"
#include "settings.h"

#include <QLocale>
#include <QStackedWidget>
#include <QTabBar>

namespace {
const char *ActionProperty = "kavroAction";
}

TfmeRecords::TfmeRecords(TConnection &conn, TAppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeRecords>())
    , m_conn(conn)
    , m_settings(settings)
{
    m_ui->setupUi(this);
    m_ui->dtDOB->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    m_ui->lvSearchResults->SetColumns({QStringLiteral("Client ID"), QStringLiteral("Client name"),
                                       QStringLiteral("Address"), QStringLiteral("School/Organisation")});
    m_ui->lvSessions->SetColumns({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Date")});
    m_ui->lvNotes->SetColumns({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Date")});
    ConnectSignals();

    BuildMedicalGrids();
    m_client = std::make_unique<TClient>(m_conn);
    m_client->Bind(m_ui->tsClientDetal);
    ShowNoClientLayout();
    ShowPage(pgSearch);
    FillSearchList();
}

TfmeRecords::~TfmeRecords() = default;

void TfmeRecords::ConnectSignals()
{
    Ui::TfmeRecords &ui = *m_ui;
    connect(ui.dtDOB, &QDateTimeEdit::dateChanged, this, &TfmeRecords::UpdateAgeLabel);
    connect(ui.btnGo, &QPushButton::clicked, this, &TfmeRecords::btnGoClick);
    connect(ui.edtQuickSearch, &QLineEdit::returnPressed, this, &TfmeRecords::btnGoClick);
    connect(ui.btnAdvSearch, &QPushButton::clicked, this, &TfmeRecords::btnAdvSearchClick);
    connect(ui.btnClearSearch, &QPushButton::clicked, this, &TfmeRecords::btnClearSearchClick);
    connect(ui.btnRefresh, &QPushButton::clicked, this, &TfmeRecords::FillSearchList);
    connect(ui.lvSearchResults, &TReportList::RowDoubleClicked, this, &TfmeRecords::lvSearchResultsDblClick);
    connect(ui.lvSearchResults, &TReportList::activated, this, &TfmeRecords::lvSearchResultsDblClick);

    connect(ui.btnNewClient, &QPushButton::clicked, this, [this] { RunButtonAction(m_ui->btnNewClient); });
    connect(ui.btnEditClient, &QPushButton::clicked, this, [this] { RunButtonAction(m_ui->btnEditClient); });
    connect(ui.btnDeleteClient, &QPushButton::clicked, this, &TfmeRecords::btnDeleteClientClick);
    connect(ui.btnPrintClient, &QPushButton::clicked, this, &TfmeRecords::btnPrintClientClick);
    // Enter in a one-line edit of the details page runs the page's current first action.
    for (TLabeledEdit *edit : ui.tsClientDetal->findChildren<TLabeledEdit *>())
        connect(edit, &TLabeledEdit::returnPressed, this, [this] { m_ui->btnNewClient->click(); });

    connect(ui.btnEditMedicalDetails, &QPushButton::clicked, this, &TfmeRecords::btnEditMedicalDetailsClick);
    connect(ui.Button1, &QPushButton::clicked, this, &TfmeRecords::Button1Click);
    for (TLabeledEdit *edit : {ui.ledtHeight, ui.ledtWeight})
        connect(edit, &TLabeledEdit::returnPressed, this, [this] { m_ui->btnEditMedicalDetails->click(); });

    connect(ui.btnNewSession, &QPushButton::clicked, this, &TfmeRecords::NewSession);
    connect(ui.btnEditSession, &QPushButton::clicked, this, &TfmeRecords::EditSession);
    connect(ui.lvSessions, &TReportList::RowDoubleClicked, this, &TfmeRecords::EditSession);
    connect(ui.btnPrintSession, &QPushButton::clicked, this, &TfmeRecords::PrintSession);
    connect(ui.btnDeleteSession, &QPushButton::clicked, this, &TfmeRecords::DeleteSession);
    connect(ui.btnNewNotes, &QPushButton::clicked, this, &TfmeRecords::NewNote);
    connect(ui.btnEditNotes, &QPushButton::clicked, this, &TfmeRecords::EditNote);
    connect(ui.lvNotes, &TReportList::RowDoubleClicked, this, &TfmeRecords::EditNote);
    connect(ui.btnPrintNotes, &QPushButton::clicked, this, &TfmeRecords::PrintNote);
    connect(ui.btnDeleteNotes, &QPushButton::clicked, this, &TfmeRecords::DeleteNote);
    connect(ui.lvNotes, &TReportList::RowClicked, this, &TfmeRecords::lvNotesClick);
}

int TfmeRecords::ClientId() const
{
    return m_client->Id;
}

// ---- Pages ----------------------------------------------------------------

void TfmeRecords::SetTabsVisible(bool visible, int page)
{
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
    pages->tabBar()->setVisible(anyTab);
    if (pages->isTabVisible(page)) {
        pages->setCurrentIndex(page);
        return;
    }
    // A page whose tab is hidden can still be the page shown: the tab widget's
    // own page stack is switched directly, as its tab bar cannot select it.
    if (auto *stack = pages->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly))
        stack->setCurrentWidget(pages->widget(page));
}

int TfmeRecords::CurrentPage() const
{
    const auto *stack = m_ui->pcRecords->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    return stack ? m_ui->pcRecords->indexOf(stack->currentWidget()) : m_ui->pcRecords->currentIndex();
}

void TfmeRecords::SetDefaultDateOfBirth(int dateOffset)
{
    m_ui->dtDOB->setDate(YearsBefore(QDate::currentDate(), dateOffset));
    UpdateAgeLabel();
}

void TfmeRecords::UpdateAgeLabel()
{
    m_ui->lblAge->setText(TClient::AgeText(m_ui->dtDOB->date(), QDate::currentDate()));
}

// ---- Search ---------------------------------------------------------------

void TfmeRecords::FillSearchList()
{
    // The list is emptied first, so a failing statement leaves it empty; the selected client is selected again.
    const std::optional<int> selected = m_ui->lvSearchResults->SelectedId();
    m_ui->lvSearchResults->Clear();
    QString sql = QStringLiteral(
        "SELECT id, ledtFirstName, ledtLastName, memAddress, ledtSchool FROM client");
    if (!m_searchCondition.IsEmpty())
        sql += QStringLiteral(" WHERE ") + m_searchCondition.Sql;
    TQuery query(m_conn);
    query.SetSQL(sql, m_searchCondition.Params);
    query.Open();
    // The fields are looked up once: the list may hold every client of the practice.
    const TField id = query.FieldByName(QStringLiteral("id"));
    const TField firstName = query.FieldByName(QStringLiteral("ledtFirstName"));
    const TField lastName = query.FieldByName(QStringLiteral("ledtLastName"));
    const TField memAddress = query.FieldByName(QStringLiteral("memAddress"));
    const TField school = query.FieldByName(QStringLiteral("ledtSchool"));
    QVector<TReportRow> rows;
    rows.reserve(query.RecordCount());
    for (; !query.Eof(); query.Next()) {
        const QString first = firstName.AsString();
        const QString last = lastName.AsString();
        QString name;
        name.reserve(first.size() + 1 + last.size());
        name.append(first).append(u' ').append(last);
        QString address = memAddress.AsString();
        // One line per client: each line break shows as a blank.
        address.replace(u'\r', u' ');
        address.remove(u'\n');
        rows.append({id.AsInteger(), {name, address, school.AsString()}, {}});
    }
    m_ui->lvSearchResults->Fill(std::move(rows));
    if (selected)
        m_ui->lvSearchResults->SelectId(*selected);
}

void TfmeRecords::btnGoClick()
{
    const QString text = m_ui->edtQuickSearch->text();
    bool isNumber = false;
    const int id = text.toInt(&isNumber);
    if (isNumber && id != -1) {
        OpenClient(id);
        return;
    }
    // The text is a bound value: "%" and "_" still act as wildcards, quotes are plain characters.
    const QString pattern = u'%' + text + u'%';
    m_searchCondition.Sql = QStringLiteral(
        "ledtFirstName LIKE ? OR ledtLastName LIKE ? OR memAddress LIKE ? OR ledtSchool LIKE ?");
    m_searchCondition.Params = {pattern, pattern, pattern, pattern};
    FillSearchList();
}

void TfmeRecords::btnAdvSearchClick()
{
    if (!m_advancedSearch)
        return;
    if (Dialogs().Exec(*m_advancedSearch) == QDialog::Accepted) {
        m_searchCondition = m_advancedSearch->Condition();
        FillSearchList();
    }
}

void TfmeRecords::btnClearSearchClick()
{
    m_searchCondition = {};
    FillSearchList();
}

void TfmeRecords::lvSearchResultsDblClick()
{
    if (const std::optional<int> id = m_ui->lvSearchResults->SelectedId())
        OpenClient(*id);
}

// ---- Client details -------------------------------------------------------

void TfmeRecords::OpenClient(int id)
{
    if (!m_client->Load(id)) {
        // Nothing may be shown or stored for a client that does not exist.
        ShowInformation(QStringLiteral("There is no client with the ID %1.").arg(id));
        return;
    }
    UpdateAgeLabel();
    ShowMedicalDetails();
    FillSessionList();
    FillNoteList();
    for (int page = pgMedical; page <= pgNotes; ++page)
        m_ui->pcRecords->setTabVisible(page, true);
    m_ui->btnEditClient->setEnabled(true);
    m_ui->btnPrintClient->setEnabled(true);
    m_ui->btnDeleteClient->setEnabled(true);
    m_rememberedClientId = id;
    CancelAction();
    ShowPage(pgClientDetails);
}

void TfmeRecords::ResetClient()
{
    m_client->Clear();
    ShowNoClientLayout();
    ShowPage(pgClientDetails);
    ShowMedicalDetails();
}

// No client open: only the search and details pages, "Add" to start one,
// the other client buttons off, a fresh default date of birth.
void TfmeRecords::ShowNoClientLayout()
{
    for (int page = pgMedical; page <= pgNotes; ++page)
        m_ui->pcRecords->setTabVisible(page, false);
    SetButtonAction(m_ui->btnNewClient, TAction::Add);
    SetButtonAction(m_ui->btnEditClient, TAction::Cancel);
    m_ui->btnEditClient->setEnabled(false);
    m_ui->btnPrintClient->setEnabled(false);
    m_ui->btnDeleteClient->setEnabled(false);
    SetDefaultDateOfBirth(m_settings.DateOffset);
}

void TfmeRecords::EndClientEdit()
{
    SetButtonAction(m_ui->btnNewClient, TAction::New);
    SetButtonAction(m_ui->btnEditClient, TAction::Edit);
    m_ui->btnEditClient->setEnabled(true);
    m_ui->btnPrintClient->setEnabled(true);
    m_ui->btnDeleteClient->setEnabled(true);
    SetTabsVisible(true, pgClientDetails);
    SetBoundReadOnly(true);
}

void TfmeRecords::SetBoundReadOnly(bool readOnly)
{
    for (int i = 0; i < m_client->Controls.Count(); ++i)
        m_client->Controls.Items(i).SetReadOnly(readOnly);
}

void TfmeRecords::SetButtonAction(QPushButton *button, TAction action)
{
    static const char *const captions[] = {"New", "Add", "Edit", "Save", "Cancel"};
    button->setText(QString::fromLatin1(captions[int(action)]));
    button->setProperty(ActionProperty, int(action));
}

void TfmeRecords::RunButtonAction(QPushButton *button)
{
    switch (TAction(button->property(ActionProperty).toInt())) {
    case TAction::New: NewAction(); break;
    case TAction::Add: AddAction(); break;
    case TAction::Edit: EditAction(); break;
    case TAction::Save: SaveAction(); break;
    case TAction::Cancel: CancelAction(); break;
    }
}

void TfmeRecords::NewClient()
{
    NewAction();
}

void TfmeRecords::NewAction()
{
    m_rememberedClientId = m_client->Id;
    ResetClient();
    SetBoundReadOnly(false);
    SetTabsVisible(false, pgClientDetails);
    SetButtonAction(m_ui->btnNewClient, TAction::Add);
    SetButtonAction(m_ui->btnEditClient, TAction::Cancel);
    m_ui->btnEditClient->setEnabled(true);
    m_ui->btnPrintClient->setEnabled(false);
    m_ui->btnDeleteClient->setEnabled(false);
    m_ui->ledtFirstName->setFocus();
}

void TfmeRecords::AddAction()
{
    if (m_ui->ledtLastName->text().isEmpty()) {
        ShowError(QStringLiteral("Please enter a Last name"));
        return;
    }
    const int id = m_client->Insert();
    OpenClient(id);
    FillSearchList();
}

void TfmeRecords::EditAction()
{
    SetBoundReadOnly(false);
    SetTabsVisible(false, pgClientDetails);
    SetButtonAction(m_ui->btnNewClient, TAction::Cancel);
    SetButtonAction(m_ui->btnEditClient, TAction::Save);
    m_ui->btnPrintClient->setEnabled(false);
    m_ui->btnDeleteClient->setEnabled(false);
}

void TfmeRecords::SaveAction()
{
    if (m_ui->ledtLastName->text().isEmpty()) {
        ShowError(QStringLiteral("Please enter a Last name"));
        return;
    }
    m_client->Update();
    CancelAction();
}

void TfmeRecords::CancelAction()
{
    EndClientEdit();
    if (m_rememberedClientId > 0 && m_client->Load(m_rememberedClientId)) {
        UpdateAgeLabel();
        ShowMedicalDetails();
    } else {
        ResetClient();
    }
}

void TfmeRecords::btnDeleteClientClick()
{
    if (m_client->Id <= 0)
        return;
    if (!Confirm(QStringLiteral("Are you sure you want to delete this client?")))
        return;
    m_client->Delete();
    ResetClient();
    SetButtonAction(m_ui->btnNewClient, TAction::New);
    SetButtonAction(m_ui->btnEditClient, TAction::Cancel);
    m_ui->btnEditClient->setEnabled(false);
    m_ui->btnPrintClient->setEnabled(false);
    m_ui->btnDeleteClient->setEnabled(false);
    SetDefaultDateOfBirth(m_settings.DateOffset);
    FillSearchList();
}

void TfmeRecords::btnPrintClientClick()
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {m_client->Id});
    query.Open();
    if (query.Eof())
        return;
    // The report gets every column of the row, then the age and the date of birth as texts.
    TReportData data;
    for (const QString &column : query.FieldNames())
        data.Columns.append({column, query.FieldByName(column).Value()});
    const TDateTime dateOfBirth = query.FieldByName(QStringLiteral("dtDOB")).AsDateTime();
    data.Columns.append({QStringLiteral("cfAge"), TClient::AgeText(dateOfBirth)});
    data.Columns.append({QStringLiteral("cfDOB"), ShortDateText(dateOfBirth)});
    query.Close();

    TReportProject project(ProgramFolder() + QStringLiteral("reports.rav"));
    project.Run(QStringLiteral("rptClient"), data);
}
