/*
 * Free functions that open a document in the right modal window: written documents go to the
 * rich-text editor, and imported files go to the external-file dialog. The choice is made by the
 * loaded record's kind or by a recovery entry's kind. Each function builds a TLetter on its own
 * stack, owned by the client's id or by 0. It hands the window a pointer to that record, so the
 * record lives only for the call and the dialog's Exec. Recovered work first tries to reload its
 * row and otherwise falls back to a new record.
 */
#include "document_editing.h"

#include "client.h"
#include "connection.h"
#include "dialogs.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "letter.h"
#include "recoveryentry.h"
#include "statement.h"

#include <limits>

namespace {
// A client counts as stored only with a positive id; a null pointer or an id of 0 or less (a
// client not yet saved) does not.
bool IsStoredClient(const TClient *client)
{
    return client && client->Id > 0;
}

// The owner of the documents opened for the client: the practice without one.
int OwnerId(const TClient *client)
{
    return IsStoredClient(client) ? client->Id : 0;
}

// Loads the row a recovered entry was written for, when it is still the
// owner's document of the same kind. A row deleted since, or one of another
// owner, leaves the record new, so that saving adds a row and overwrites none.
bool LoadRecoveredRow(TConnection &conn, TLetter &letter, qint64 recordId, bool externalFile)
{
    // The id is narrowed to int for Load below, so 0, a negative id or one past the int range
    // (e.g. 2147483648) means no row to load, and the record stays new.
    if (recordId <= 0 || recordId > std::numeric_limits<int>::max())
        return false;
    TStatement row(conn.Handle(), QStringLiteral("SELECT clientid, Source FROM letters WHERE id = ?"), {recordId});
    // Three cases leave the record new: no row, a row of another owner, or a row whose Source
    // disagrees with the entry's kind (Source 1 counts as an imported file here).
    if (!row.Step() || row.Column(0).toInt() != letter.clientid || (row.Column(1).toInt() == 1) != externalFile)
        return false;
    // Success is judged by the loaded Id, so a Load that leaves it at 0 or below counts as
    // failure.
    letter.Load(int(recordId));
    return letter.Id > 0;
}
}

void EditNewDocument(TConnection &conn, const QString &signature, TClient *client, QWidget *parent)
{
    const bool forClient = IsStoredClient(client);
    TLetter letter(conn, OwnerId(client));
    TfrmDocumentEditor editor(conn, parent);
    editor.SetSignature(signature);
    // Merge fields need a stored client to read from, so they are offered only for one.
    if (forClient)
        editor.SetClient(client);
    editor.DisableMergeFields(!forClient);
    editor.Letter = &letter;
    Dialogs().Exec(editor);
}

void ImportExternalFile(TConnection &conn, int clientid, QWidget *parent)
{
    TfrmFileAttach dialog(conn, parent);
    dialog.NewImport(clientid);
    Dialogs().Exec(dialog);
}

void EditStoredDocument(TConnection &conn, int id, const QString &signature, TClient *client, QWidget *parent)
{
    TLetter letter(conn, OwnerId(client));
    // The record is loaded before the window is chosen, since only the stored row tells a written
    // document from an imported file.
    letter.Load(id);
    if (letter.IsExternalFile()) {
        TfrmFileAttach dialog(conn, parent);
        dialog.LoadFile(&letter);
        Dialogs().Exec(dialog);
        return;
    }
    TfrmDocumentEditor editor(conn, parent);
    editor.SetSignature(signature);
    if (IsStoredClient(client))
        editor.SetClient(client);
    editor.LoadDocument(&letter);
    Dialogs().Exec(editor);
}

void PrintStoredDocument(TConnection &conn, int id, const QString &signature, TClient *client, QWidget *parent)
{
    TLetter letter(conn, OwnerId(client));
    letter.Load(id);
    if (letter.IsExternalFile()) {
        TfrmFileAttach dialog(conn, parent);
        dialog.LoadFile(&letter);
        // For an imported file, printing means exporting: the dialog is never shown, only its
        // export command runs.
        dialog.btnExportExternalClick();
        return;
    }
    TfrmDocumentEditor editor(conn, parent);
    editor.SetSignature(signature);
    if (IsStoredClient(client))
        editor.SetClient(client);
    editor.LoadDocument(&letter);
    editor.PrintDocument();
}

void EditRecoveredDocument(TConnection &conn, const TRecoveryEntry &entry, const QString &signature, TClient *client,
                           QWidget *parent)
{
    const bool forClient = IsStoredClient(client);
    TLetter letter(conn, OwnerId(client));
    if (entry.kind == RecoveryKind::ExternalFile) {
        TfrmFileAttach dialog(conn, parent);
        if (LoadRecoveredRow(conn, letter, entry.recordId, true))
            dialog.LoadFile(&letter);
        else
            dialog.NewImport(OwnerId(client));
        // This comes after LoadFile or NewImport so that the recovered work lies over what was
        // loaded.
        dialog.RestoreRecovered(entry);
        Dialogs().Exec(dialog);
        return;
    }
    TfrmDocumentEditor editor(conn, parent);
    editor.SetSignature(signature);
    if (forClient)
        editor.SetClient(client);
    if (LoadRecoveredRow(conn, letter, entry.recordId, false)) {
        editor.LoadDocument(&letter);
    } else {
        // Without a row this matches EditNewDocument: merge fields are off for a general document,
        // and the new record is handed over directly.
        editor.DisableMergeFields(!forClient);
        editor.Letter = &letter;
    }
    editor.RestoreRecovered(entry);
    Dialogs().Exec(editor);
}
