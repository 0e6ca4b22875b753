#pragma once

#include "datetime.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmNoteEditor; }
class TEditorRecovery;
class TNote;
class TPrintJob;
struct TRecoveryEntry;

// Writes, edits and prints one note of a client or of the organiser.
// Created for each use; the caller stores the values it reads back after "Ok".
// What is typed is kept in the recovery table until it is saved or discarded.
class TfrmNoteEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNoteEditor(QWidget *parent = nullptr);
    ~TfrmNoteEditor() override;

    Ui::TfrmNoteEditor *ui() const { return m_ui.get(); }

    // The client a new note belongs to (0, the default, for the organiser);
    // LoadNote sets it for a stored one.
    void SetClientId(int clientId);
    void LoadNote(const TNote &note);
    // Puts recovered work in place (after LoadNote, when its row is still
    // stored), marked as not yet saved.
    void RestoreRecovered(const TRecoveryEntry &entry);
    // For recovered work that can no longer be stored: it can only be printed or discarded.
    void HideOk();
    // The work as a snapshot of unsaved work holds it.
    TRecoveryEntry RecoveryEntry() const;
    QString GetTitle() const;
    // Lines joined by CR LF.
    QString GetText() const;
    // The loaded note's date; for a new note (date 0) the date and time of the call.
    TDateTime GetDate() const;

    // Prints the note shown, to the output the user chooses.
    void PrintNote();
    // The printout of the note shown, ready to run.
    TPrintJob NotePrintJob() const;

    // Ok stores; Cancel, Escape and the close box ask before typed changes are discarded.
    void accept() override;
    void reject() override;

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmNoteEditor> m_ui;
    TDateTime m_date = 0;
    TEditorRecovery *m_recovery = nullptr;
};
