#pragma once

#include "recoveryentry.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Keeps one editing window's unsaved work in the recovery table: a snapshot
// 2 seconds after typing stops, and at least every 30 seconds while it goes
// on, only when something changed since the last one. The window tells it of
// every change and of its save or discard; the snapshot is serialised here,
// on the user-interface thread, and written by the installed TRecoveryWriter.
class TRecoverySnapshots : public QObject
{
    Q_OBJECT
public:
    static constexpr int IdleDelayMs = 2000;
    static constexpr int LongestDelayMs = 30000;

    // Answers the window's work as an entry: kind, ids, caption, fields and
    // body. The id and the time are filled in here.
    using TCapture = std::function<TRecoveryEntry()>;

    TRecoverySnapshots(QObject *window, TCapture capture);

    // Something was typed or changed.
    void Changed();
    // The window saved, or the user discarded its changes: the entry goes and
    // nothing more is written until the next change.
    void Forget();
    // The window was opened from a recovered entry: later snapshots replace
    // it, and saving or discarding removes it. The restored work counts as
    // unsaved, so it is written again at the next snapshot.
    void Resume(qint64 entryId);
    // Takes the snapshot at once when something changed since the last one.
    void SnapshotNow();

    qint64 EntryId() const { return m_id; }
    bool HasUnsnapshotted() const { return m_changed; }

private:
    TCapture m_capture;
    QTimer m_idle;
    QTimer m_longest;
    bool m_changed = false;
    // The entry this window writes; 0 until its first snapshot.
    qint64 m_id = 0;
    // Whether the entry has been written (or resumed), so that Forget removes it.
    bool m_written = false;
    double m_lastChange = 0;
};
