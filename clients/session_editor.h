#pragma once

#include "datetime.h"

#include <QDialog>
#include <QTime>
#include <memory>

namespace Ui { class TfrmSessionEditor; }
class TEditorRecovery;
class TPrintJob;
class TSession;
struct TRecoveryEntry;

// Writes, edits and prints one session note. Created for each use; the
// caller stores the values it reads back after "Ok". What is typed is kept in
// the recovery table until it is saved or discarded.
class TfrmSessionEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSessionEditor(QWidget *parent = nullptr);
    ~TfrmSessionEditor() override;

    Ui::TfrmSessionEditor *ui() const { return m_ui.get(); }

    // The client a new session note belongs to; LoadSession sets it for a stored one.
    void SetClientId(int clientId);
    void LoadSession(const TSession &session);
    // Puts recovered work in place (after LoadSession, when its row is still
    // stored), marked as not yet saved.
    void RestoreRecovered(const TRecoveryEntry &entry);
    // For recovered work that can no longer be stored: it can only be printed or discarded.
    void HideOk();
    // The work as a snapshot of unsaved work holds it.
    TRecoveryEntry RecoveryEntry() const;
    QString GetTitle() const;
    // Lines joined by CR LF.
    QString GetText() const;
    // The date of the date picker with the time of day of the time picker.
    TDateTime GetDateTime() const;

    // Prints the session shown, to the output the user chooses.
    void PrintSession();
    // The printout of the session shown, ready to run.
    TPrintJob SessionPrintJob() const;

    // Ok stores; Cancel, Escape and the close box ask before typed changes are discarded.
    void accept() override;
    void reject() override;

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmSessionEditor> m_ui;
    // The time of day the date picker was last given by the program; the
    // printout shows it with the picker's date.
    QTime m_givenTime;
    TEditorRecovery *m_recovery = nullptr;
};
