#pragma once

class QString;
class QWidget;
class TClient;
class TConnection;
struct TRecoveryEntry;

// Writes a new document in the editor, modally. For a client with an id the
// document belongs to that client and offers its merge fields; otherwise it
// is a general document. The row is added by the editor's first Save.
void EditNewDocument(TConnection &conn, const QString &signature, TClient *client, QWidget *parent);

// Imports a file unchanged as a document of the client (or a general
// document for 0), through the external-file dialog, modally.
void ImportExternalFile(TConnection &conn, int clientid, QWidget *parent);

// Opens a stored document (of the client, or a general document without one)
// in its window, modally: an imported file in the external-file dialog, a
// written one in the editor. Each window stores its own changes.
void EditStoredDocument(TConnection &conn, int id, const QString &signature, TClient *client, QWidget *parent);

// Prints a written document through the print preview, or, for an imported
// file, saves a copy where the user chooses and offers to open it.
void PrintStoredDocument(TConnection &conn, int id, const QString &signature, TClient *client, QWidget *parent);

// Opens the recovered work of a document or an imported file (of the client,
// or a general one without one) in its window, modally, marked as not yet
// saved. Saving writes over the document's row, or adds a row when the
// document was new or its row has been deleted since.
void EditRecoveredDocument(TConnection &conn, const TRecoveryEntry &entry, const QString &signature, TClient *client,
                           QWidget *parent);
