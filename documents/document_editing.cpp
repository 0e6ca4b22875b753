#include "document_editing.h"

#include "client.h"
#include "dialogs.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "letter.h"

void EditNewDocument(TConnection &conn, const QString &signature, TClient *client, QWidget *parent)
{
    const bool forClient = client && client->Id > 0;
    TLetter letter(conn, forClient ? client->Id : 0);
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
