/*
 * A client's documents panel: a list of the client's letters and imported files, filtered by type,
 * with buttons to create, edit, print or export, and delete them. The type combo holds "All"
 * before the letter types, so its index minus one is the filter, -1 meaning every type. New
 * documents and imports need a client with a positive id; the editing actions hand off to shared
 * document routines and then refill the list.
 */
#include "client_documents.h"
#include "recoveryentry.h"
#include "ui_client_documents.h"

#include "client.h"
#include "dialogs.h"
#include "document_editing.h"
#include "document_lists.h"
#include "guardedconnect.h"
#include "letter.h"
#include "settings.h"

#include <QMenu>

TfmeClientDocuments::TfmeClientDocuments(TConnection &conn, TAppSettings &settings, TClient &client, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeClientDocuments>())
    , m_conn(conn)
    , m_settings(settings)
    , m_client(client)
{
    m_ui->setupUi(this);
    m_ui->cmbDocType->addItem(QStringLiteral("All"));
    m_ui->cmbDocType->addItems(letterTypes);
    // No type is selected at first; RefreshDocuments treats that like "All".
    m_ui->cmbDocType->setCurrentIndex(-1);
    m_ui->lvLetters->SetColumns({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Type"),
                                 QStringLiteral("Category"), QStringLiteral("Date")});
    // A child of the panel, so Qt deletes it with the panel.
    m_popNewDoc = new QMenu(this);
    m_popNewDoc->setObjectName(QStringLiteral("popNewDoc"));
    m_popNewDoc->addAction(m_ui->Document1);
    m_popNewDoc->addAction(m_ui->Importfile1);

    // Index 0 ("All") becomes filter -1; index 3 becomes type 2.
    GuardedConnect(m_ui->cmbDocType, &QComboBox::activated, this, [this](int index) { FillDocumentList(index - 1); });
    GuardedConnect(m_ui->btnNewLetter, &QPushButton::clicked, this, &TfmeClientDocuments::btnNewLetterClick);
    GuardedConnect(m_ui->btnEditLetter, &QPushButton::clicked, this, &TfmeClientDocuments::btnEditLetterClick);
    GuardedConnect(m_ui->btnPrintLetter, &QPushButton::clicked, this, &TfmeClientDocuments::btnPrintLetterClick);
    GuardedConnect(m_ui->btnDeleteLetter, &QPushButton::clicked, this, &TfmeClientDocuments::btnDeleteLetterClick);
    GuardedConnect(m_ui->lvLetters, &TReportList::RowActivated, this, &TfmeClientDocuments::btnEditLetterClick);
    GuardedConnect(m_ui->lvLetters, &TReportList::RowClicked, this, &TfmeClientDocuments::lvLettersClick);
    GuardedConnect(m_ui->Document1, &QAction::triggered, this, &TfmeClientDocuments::NewDocument);
    GuardedConnect(m_ui->Importfile1, &QAction::triggered, this, &TfmeClientDocuments::ImportFile);
}

TfmeClientDocuments::~TfmeClientDocuments() = default;

bool TfmeClientDocuments::HasStoredClient() const
{
    // A client not yet stored has an Id of 0 or below.
    return m_client.Id > 0;
}

void TfmeClientDocuments::FillDocumentList(int filter)
{
    // Without a stored client the list stays empty: owner 0 would list the
    // practice's general documents as if they were the client's.
    m_ui->lvLetters->Fill(HasStoredClient()
                              ? DocumentRows(m_conn, m_client.Id, filter, TDocumentDateShown::DateOnly)
                              : QVector<TReportRow>());
}

void TfmeClientDocuments::RefreshDocuments()
{
    const int index = m_ui->cmbDocType->currentIndex();
    // Both -1 (nothing selected) and 0 ("All") give -1; index 2 gives type 1.
    FillDocumentList(index <= 0 ? -1 : index - 1);
}

void TfmeClientDocuments::btnNewLetterClick()
{
    // Just below the button, like a drop-down.
    m_popNewDoc->popup(m_ui->btnNewLetter->mapToGlobal(QPoint(0, m_ui->btnNewLetter->height())));
}

void TfmeClientDocuments::NewDocument()
{
    // Ignored until the client is stored.
    if (!HasStoredClient())
        return;
    EditNewDocument(m_conn, m_settings.Signature, &m_client, this);
    // Refilled with every type, whatever the combo shows, so the new document is listed.
    FillDocumentList(-1);
}

void TfmeClientDocuments::ImportFile()
{
    if (!HasStoredClient())
        return;
    ImportExternalFile(m_conn, m_client.Id, this);
    FillDocumentList(-1);
}

std::optional<int> TfmeClientDocuments::SelectedDocument()
{
    const std::optional<int> id = m_ui->lvLetters->SelectedId();
    // Shows the message and returns nothing, so callers just stop.
    if (!id)
        ShowInformation(QStringLiteral("You have not selected an item from the list"));
    return id;
}

void TfmeClientDocuments::btnEditLetterClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    EditStoredDocument(m_conn, *id, m_settings.Signature, &m_client, this);
    FillDocumentList(-1);
}

void TfmeClientDocuments::btnPrintLetterClick()
{
    if (const std::optional<int> id = SelectedDocument())
        PrintStoredDocument(m_conn, *id, m_settings.Signature, &m_client, this);
}

void TfmeClientDocuments::lvLettersClick()
{
    // An imported file is exported rather than printed.
    if (const TReportRow *row = m_ui->lvLetters->SelectedRow())
        m_ui->btnPrintLetter->setText(row->Data.toInt() == 1 ? QStringLiteral("E&xport") : QStringLiteral("&Print"));
}

void TfmeClientDocuments::btnDeleteLetterClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    // Only an explicit Yes deletes.
    if (Dialogs().Message(QStringLiteral("Are you sure you want to delete this letter?"), QString(),
                          TMsgIcon::Confirmation, TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return;
    // The row is deleted by its id; the list then drops the selected row instead of refilling.
    TLetter(m_conn, m_client.Id).Delete(*id);
    m_ui->lvLetters->RemoveSelectedRow();
}

void TfmeClientDocuments::OpenRecovered(const TRecoveryEntry &entry)
{
    // The records screen has selected the entry's client. Should that client
    // be gone, the work still opens, and is saved among the general documents
    // rather than lost or filed under another client.
    TClient *client = HasStoredClient() && m_client.Id == entry.clientId ? &m_client : nullptr;
    EditRecoveredDocument(m_conn, entry, m_settings.Signature, client, this);
    // Refilled with every type, so recovered work that was saved shows in the list.
    FillDocumentList(-1);
}
