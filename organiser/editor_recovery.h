#pragma once

#include "recoveryentry.h"

#include <QObject>
#include <functional>

class QDialog;
class TRecoverySnapshots;

// The question every window asks before Cancel, Escape or closing throws
// typed changes away.
extern const QString DiscardTypedQuestion;

// Keeps an organiser editor's typed values in the recovery table while it is
// open: a snapshot after typing, none once the caller stored the values or
// the user discarded them. Made after the editor's controls are set up.
class TEditorRecovery : public QObject
{
    Q_OBJECT
public:
    // `describe` answers the entry without the controls' values: its kind,
    // row id and caption, and any value no control holds.
    TEditorRecovery(QDialog &editor, std::function<TRecoveryEntry()> describe);

    // The program put values into the controls: nothing is typed yet.
    void Loaded();
    // Puts a recovered entry's values back into the controls; they count as
    // typed and not yet stored, and later snapshots replace that entry.
    void Restore(const TRecoveryEntry &entry);
    // The caller stored the values, or deleted the row: the snapshot goes.
    void Stored();
    // Whether the editor may close without storing: nothing was typed, or
    // the user agreed to discard it. Asks; a discarded snapshot goes.
    bool MayDiscard();
    bool Typed() const { return m_typed; }

private:
    QDialog &m_editor;
    TRecoverySnapshots *m_snapshots;
    bool m_typed = false;
};
