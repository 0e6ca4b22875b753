/*
 * Runs one list page of a client's dated texts for whatever kind TKind describes: MakeRecord makes
 * the record, Rows fills the list, Edit runs the editor and Print prints. Each action asks for the
 * client id again rather than keeping it, so the page follows whichever client is current. New,
 * Edit and recovered work refill the list after storing, while Delete removes only the selected
 * row.
 */
#include "dated_text_page.h"

#include "datedtext.h"
#include "dialogs.h"
#include "guardedconnect.h"
#include "recoveryentry.h"
#include "reportlist.h"

#include <QPushButton>

TDatedTextPage::TDatedTextPage(TKind kind, TConnection &conn, TReportList *list, std::function<int()> clientId,
                               QWidget *parent)
    : QObject(parent)
    , m_kind(std::move(kind))
    , m_conn(conn)
    , m_list(list)
    , m_clientId(std::move(clientId))
    , m_parent(parent)
{
}

void TDatedTextPage::ConnectButtons(QPushButton *newButton, QPushButton *editButton, QPushButton *printButton,
                                    QPushButton *deleteButton)
{
    GuardedConnect(newButton, &QPushButton::clicked, this, &TDatedTextPage::New);
    GuardedConnect(editButton, &QPushButton::clicked, this, &TDatedTextPage::Edit);
    // Activating a row edits it, the same as the Edit button.
    GuardedConnect(m_list, &TReportList::RowActivated, this, &TDatedTextPage::Edit);
    GuardedConnect(printButton, &QPushButton::clicked, this, &TDatedTextPage::Print);
    GuardedConnect(deleteButton, &QPushButton::clicked, this, &TDatedTextPage::Delete);
}

void TDatedTextPage::Fill()
{
    m_list->Fill(m_kind.Rows(m_conn, m_clientId()));
}

std::optional<int> TDatedTextPage::SelectedId()
{
    const std::optional<int> id = m_list->SelectedId();
    if (!id)
        ShowInformation(QStringLiteral("You have not selected an item from the list"));
    return id;
}

std::unique_ptr<TDatedText> TDatedTextPage::LoadSelected(int id)
{
    std::unique_ptr<TDatedText> record = m_kind.MakeRecord(m_conn, m_clientId());
    record->Load(id);
    return record;
}

void TDatedTextPage::New()
{
    const int clientId = m_clientId();
    // An id of 0 or below means no client is stored, so there is nothing to add a text under.
    if (clientId <= 0)
        return;
    const std::optional<TDatedTextValues> typed = m_kind.Edit(m_parent, {clientId});
    if (!typed)
        return;
    m_kind.MakeRecord(m_conn, clientId)->Insert(typed->Title, typed->Text, typed->Date);
    Fill();
}

void TDatedTextPage::Edit()
{
    const std::optional<int> id = SelectedId();
    if (!id)
        return;
    const std::unique_ptr<TDatedText> record = LoadSelected(*id);
    // The loaded record goes to the editor, so it opens with the stored title, text and date.
    const std::optional<TDatedTextValues> typed = m_kind.Edit(m_parent, {m_clientId(), record.get()});
    if (!typed)
        return;
    record->Update(typed->Title, typed->Text, typed->Date);
    Fill();
}

void TDatedTextPage::OpenRecovered(const TRecoveryEntry &entry, bool clientExists)
{
    const int clientId = int(entry.clientId);
    std::unique_ptr<TDatedText> record = m_kind.MakeRecord(m_conn, clientId);
    if (clientExists && entry.recordId > 0)
        record->Load(int(entry.recordId));
    // A row deleted meanwhile reads as id 0: the work becomes a new row.
    const bool stored = record->Id > 0;
    const std::optional<TDatedTextValues> typed
        = m_kind.Edit(m_parent, {clientId, stored ? record.get() : nullptr, &entry, clientExists});
    // Without the client, OK only closes the editor: nothing is written and the list stays as it
    // is.
    if (!typed || !clientExists)
        return;
    if (stored)
        record->Update(typed->Title, typed->Text, typed->Date);
    else
        record->Insert(typed->Title, typed->Text, typed->Date);
    Fill();
}

void TDatedTextPage::Print()
{
    if (const std::optional<int> id = SelectedId())
        m_kind.Print(m_parent, *LoadSelected(*id));
}

void TDatedTextPage::Delete()
{
    const std::optional<int> id = SelectedId();
    if (!id || !Confirm(m_kind.DeleteQuestion))
        return;
    m_kind.MakeRecord(m_conn, m_clientId())->Delete(*id);
    // Only the list's selected row goes; the rest of the list is not read again.
    m_list->RemoveSelectedRow();
}
