#pragma once

#include "datetime.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui { class TfrmFileAttach; }
class TConnection;
class TLetter;
class TRecoverySnapshots;
struct TRecoveryEntry;

// "External file": imports a file made elsewhere into a document row, shows
// and edits the summary of a stored one, and exports its bytes again.
//
// The dialog stores the file itself when "Import/Save" passes its checks, so
// that a file which cannot be read (held by another program, vanished since
// Browse, too big) is reported while the dialog is still open, and nothing is
// stored. The bytes go from the file into the row, and from the row into an
// exported file, piece by piece: a large file is never held in memory whole.
//
// Created for one use and run through Dialogs().Exec:
// - a new import: NewImport(owner), then Exec; on OK the row is stored;
// - a stored file: LoadFile(record) with the record loaded, then Exec; on OK
//   the row is updated;
// - export without showing: LoadFile(record), then btnExportExternalClick().
//
// What the user types is kept as recovery snapshots (the summary and the path
// of a file chosen, never the file's bytes) until it is stored or discarded;
// Cancel after a change asks before it throws the change away.
class TfrmFileAttach : public QDialog
{
    Q_OBJECT
public:
    TfrmFileAttach(TConnection &conn, QWidget *parent = nullptr);
    ~TfrmFileAttach() override;

    Ui::TfrmFileAttach *ui() const { return m_ui.get(); }

    // Prepares a new file for the documents of a client, or the general
    // documents when `clientid` is 0.
    void NewImport(int clientid);
    // Shows a stored external file; the record is not owned and must outlive
    // the dialog. "Import/Save" writes into its row.
    void LoadFile(TLetter *letter);
    // Puts the work of a recovered entry over what the dialog shows, counted
    // as not yet stored; later snapshots replace that entry. Called after
    // NewImport or LoadFile.
    void RestoreRecovered(const TRecoveryEntry &entry);
    // What a snapshot keeps of the dialog now.
    TRecoveryEntry RecoveryEntry() const;

    // Read-outs after OK.
    QString Description() const;
    QString Category() const;
    int DocType() const;
    TDateTime FileDate() const;
    QString FileName() const;
    // The id of the row stored by "Import/Save"; 0 before.
    int StoredId() const;
    // The file's whole content, read when asked: from the file chosen with
    // Browse, else from the stored row. Meant for small files.
    QByteArray Bytes() const;

    void cmbDocTypeChange();
    void btnBrowseClick();
    void btnImportClick();
    void btnExportExternalClick();

protected:
    void reject() override;

private:
    void FillCategories();
    void SelectCategory(const QString &category);
    // Takes the file at `path` as the one to store, once it proves readable
    // and small enough; throws EFileError otherwise.
    void ChooseFile(const QString &path);
    TLetter &Record();
    // The dialog shows only what was loaded: nothing typed since.
    void StartUntouched();

    std::unique_ptr<Ui::TfrmFileAttach> m_ui;
    TConnection &m_conn;
    // The record written on OK: the caller's for a stored file, else our own.
    TLetter *m_letter = nullptr;
    std::unique_ptr<TLetter> m_ownLetter;
    // The file chosen with Browse; its bytes are read when they are stored.
    QString m_sourcePath;
    // The time of day of the document date; the picker shows only the day.
    QTime m_time;
    TRecoverySnapshots *m_snapshots = nullptr;
    // Something was typed or chosen since the dialog was opened or loaded.
    bool m_typed = false;
};
