#include "document_editing.h"

#include "client.h"
#include "dialogs.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "letter.h"

namespace {
bool IsStoredClient(const TClient *client)
{
    return client && client->Id > 0;
}

// The owner of the documents opened for the client: the practice without one.
int OwnerId(const TClient *client)
{
    return IsStoredClient(client) ? client->Id : 0;
}
}

void EditNewDocument(TConnection &conn, const QString &signature, TClient *client, QWidget *parent)
{
    const bool forClient = IsStoredClient(client);
    TLetter letter(conn, OwnerId(client));
    TfrmDocumentEditor editor(conn, parent);
    editor.SetSignature(signature);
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
