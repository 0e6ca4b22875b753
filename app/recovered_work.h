#pragma once

#include "recoveryentry.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui { class TfrmRecoveredWork; }
class TRecoveryStore;

// "Recovered work": the unsaved work a crash left in the data file, shown at
// start before the main window. Open takes an entry out of the list to be
// opened in its window once the main window shows; Discard removes it from
// the file; Later (or closing the window) keeps the rest for the next start.
// The window closes by itself when nothing is left to decide.
class TfrmRecoveredWork : public QDialog
{
    Q_OBJECT
public:
    TfrmRecoveredWork(TRecoveryStore &store, QWidget *parent = nullptr);
    ~TfrmRecoveredWork() override;

    Ui::TfrmRecoveredWork *ui() const { return m_ui.get(); }

    // The entries chosen with Open, in the order chosen, read whole.
    const QList<TRecoveryEntry> &EntriesToOpen() const { return m_toOpen; }

    // What the list calls a kind of window ("Session note").
    static QString KindText(const TRecoveryEntry &entry);

private:
    void Fill();
    // The entry of the selected row, after telling the user to pick one.
    const TRecoveryEntry *Selected();
    void btnOpenClick();
    void btnDiscardClick();
    void UpdateButtons();
    void CloseWhenEmpty();

    std::unique_ptr<Ui::TfrmRecoveredWork> m_ui;
    TRecoveryStore &m_store;
    QList<TRecoveryEntry> m_entries;
    QList<TRecoveryEntry> m_toOpen;
};
