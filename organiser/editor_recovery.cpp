/*
 * Ties an editor dialog's controls to recovery snapshots. The snapshot callback adds the captured
 * field values to the caller's description. Every watched change sets m_typed and asks for a
 * snapshot. Loaded, Stored and a granted MayDiscard clear the flag and forget the snapshot, while
 * Restore sets it and resumes the recovered entry's id.
 */
#include "editor_recovery.h"

#include "dialogs.h"
#include "recoveryfields.h"
#include "recoverysnapshots.h"

#include <QDialog>

const QString DiscardTypedQuestion = QStringLiteral("Discard the changes you typed?");

TEditorRecovery::TEditorRecovery(QDialog &editor, std::function<TRecoveryEntry()> describe)
    : QObject(&editor)
    , m_editor(editor)
{
    m_snapshots = new TRecoverySnapshots(this, [this, describe = std::move(describe)] {
        TRecoveryEntry entry = describe();
        entry.fields.insert(CaptureFields(&m_editor));
        return entry;
    });
    // Values the program sets count too; Loaded and Restore settle them afterwards.
    WatchFields(&editor, this, [this] {
        m_typed = true;
        m_snapshots->Changed();
    });
}

void TEditorRecovery::Loaded()
{
    m_typed = false;
    m_snapshots->Forget();
}

void TEditorRecovery::Restore(const TRecoveryEntry &entry)
{
    RestoreFields(&m_editor, entry.fields);
    m_typed = true;
    m_snapshots->Resume(entry.id);
}

void TEditorRecovery::Stored()
{
    m_typed = false;
    m_snapshots->Forget();
}

bool TEditorRecovery::MayDiscard()
{
    // Nothing typed closes without asking, and a refusal keeps the snapshot.
    if (m_typed && !Confirm(DiscardTypedQuestion))
        return false;
    m_typed = false;
    m_snapshots->Forget();
    return true;
}
