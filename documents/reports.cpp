/*
 * Panel listing the general documents (client 0), with buttons to create, import, edit, print or
 * export, and delete them. A type box whose first entry is All filters the list; its index minus
 * one is the type handed to DocumentRows, so All gives -1. Creating, importing, editing and
 * opening a recovered document reload the list with every type afterwards. Deleting only removes
 * the selected row. Slots are wired through GuardedConnect.
 */
#include "reports.h"
#include "recoveryentry.h"
#include "ui_reports.h"

#include "dialogs.h"
#include "document_editing.h"
#include "document_lists.h"
#include "guardedconnect.h"
#include "letter.h"
#include "settings.h"

#include <QMenu>

TfmeReports::TfmeReports(TConnection &conn, TAppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeReports>())
    , m_conn(conn)
    , m_settings(settings)
{
    m_ui->setupUi(this);
    // With All at index 0, each type name shifts one place, so index 3 means type 2.
    m_ui->cmbDocType->addItem(QStringLiteral("All"));
    m_ui->cmbDocType->addItems(letterTypes);
    // The box starts with no entry shown, while the list is loaded with every type.
    m_ui->cmbDocType->setCurrentIndex(-1);
    m_ui->lvReports->SetColumns({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Type"),
                                 QStringLiteral("Category"), QStringLiteral("Date")});
    m_popNewDoc = new QMenu(this);
    m_popNewDoc->setObjectName(QStringLiteral("popNewDoc"));
    m_popNewDoc->addAction(m_ui->Newfromtemplate1);
    m_popNewDoc->addAction(m_ui->Linkexternalfile1);

    // activated fires only on the user's choice; index 0 (All) becomes -1.
    GuardedConnect(m_ui->cmbDocType, &QComboBox::activated, this, [this](int index) { LoadList(index - 1); });
    GuardedConnect(m_ui->btnNewReport, &QPushButton::clicked, this, &TfmeReports::btnNewReportClick);
    GuardedConnect(m_ui->btnEditReport, &QPushButton::clicked, this, &TfmeReports::btnEditReportClick);
    GuardedConnect(m_ui->btnPrintReport, &QPushButton::clicked, this, &TfmeReports::btnPrintReportClick);
    GuardedConnect(m_ui->btnDeleteReport, &QPushButton::clicked, this, &TfmeReports::btnDeleteReportClick);
    // Activating a row opens it just as the Edit button does.
    GuardedConnect(m_ui->lvReports, &TReportList::RowActivated, this, &TfmeReports::btnEditReportClick);
    GuardedConnect(m_ui->lvReports, &TReportList::RowClicked, this, &TfmeReports::lvReportsClick);
    GuardedConnect(m_ui->Newfromtemplate1, &QAction::triggered, this, &TfmeReports::NewDocument);
    GuardedConnect(m_ui->Linkexternalfile1, &QAction::triggered, this, &TfmeReports::ImportDocument);

    LoadList(-1);
}

TfmeReports::~TfmeReports() = default;

void TfmeReports::LoadList(int type)
{
    // The list selects again the row of the id it had selected.
    m_ui->lvReports->Fill(DocumentRows(m_conn, 0, type, TDocumentDateShown::DateAndTime));
}

void TfmeReports::Reload()
{
    const int index = m_ui->cmbDocType->currentIndex();
    // Index -1 (nothing chosen) and 0 (All) both mean every type.
    LoadList(index <= 0 ? -1 : index - 1);
}

void TfmeReports::btnNewReportClick()
{
    // Just below the button.
    m_popNewDoc->popup(m_ui->btnNewReport->mapToGlobal(QPoint(0, m_ui->btnNewReport->height())));
}

void TfmeReports::NewDocument()
{
    EditNewDocument(m_conn, m_settings.Signature, nullptr, this);
    // The list is reloaded with every type even when the box shows one; the box itself is left
    // unchanged.
    LoadList(-1);
}

void TfmeReports::ImportDocument()
{
    ImportExternalFile(m_conn, 0, this);
    LoadList(-1);
}

std::optional<int> TfmeReports::SelectedDocument()
{
    const std::optional<int> id = m_ui->lvReports->SelectedId();
    // The notice is shown here, so callers simply return when there is no id.
    if (!id)
        ShowInformation(QStringLiteral("You have not selected an item from the list"));
    return id;
}

void TfmeReports::btnEditReportClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    EditStoredDocument(m_conn, *id, m_settings.Signature, nullptr, this);
    LoadList(-1);
}

void TfmeReports::btnPrintReportClick()
{
    if (const std::optional<int> id = SelectedDocument())
        PrintStoredDocument(m_conn, *id, m_settings.Signature, nullptr, this);
}

void TfmeReports::lvReportsClick()
{
    if (const TReportRow *row = m_ui->lvReports->SelectedRow())
        m_ui->btnPrintReport->setText(row->Data.toInt() == 1 ? QStringLiteral("Export") : QStringLiteral("Print"));
}

void TfmeReports::btnDeleteReportClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    if (Dialogs().Message(QStringLiteral("Are you sure you want to delete this report?"), QString(),
                          TMsgIcon::Confirmation, TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return;
    // Client 0 matches the panel's general documents; the row leaves the list without a reload.
    TLetter letter(m_conn, 0);
    letter.Delete(*id);
    m_ui->lvReports->RemoveSelectedRow();
}

void TfmeReports::OpenRecovered(const TRecoveryEntry &entry)
{
    EditRecoveredDocument(m_conn, entry, m_settings.Signature, nullptr, this);
    LoadList(-1);
}
