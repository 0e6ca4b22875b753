#pragma once

class QWidget;
struct TRecoveryEntry;

// The documents page of the client records screen. The documents part of the
// program provides it, since the client records cannot depend on the
// document editor; the screen shows it and tells it when the client changes.
class TClientDocumentsPage
{
public:
    virtual ~TClientDocumentsPage() = default;

    virtual QWidget *Widget() = 0;
    // Lists the current client's documents of one type, or of every type for -1.
    virtual void FillDocumentList(int filter) = 0;
    // Lists them again as the type filter shows (after the options changed).
    virtual void RefreshDocuments() = 0;
    // A new document in the editor, and an imported file, for the current client.
    virtual void NewDocument() = 0;
    virtual void ImportFile() = 0;
    // Opens a document or imported file of the current client from a
    // recovered entry, its recovered work in place, marked as not yet saved.
    virtual void OpenRecovered(const TRecoveryEntry &entry) = 0;
};
