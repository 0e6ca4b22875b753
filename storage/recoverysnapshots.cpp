/*
 * TRecoverySnapshots debounces one window's changes with two single-shot timers and hands a
 * captured TRecoveryEntry to the installed TRecoveryWriter. It gives the entry a lasting id on the
 * first write, and Forget removes the entry once it has been written.
 */
#include "recoverysnapshots.h"

#include "datetime.h"
#include "recoverystore.h"
#include "recoverywriter.h"

TRecoverySnapshots::TRecoverySnapshots(QObject *window, TCapture capture)
    : QObject(window)
    , m_capture(std::move(capture))
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(IdleDelayMs);
    m_longest.setSingleShot(true);
    m_longest.setInterval(LongestDelayMs);
    // The snapshot runs no query that can throw: the writer reports its own failures.
    connect(&m_idle, &QTimer::timeout, this, &TRecoverySnapshots::SnapshotNow);
    connect(&m_longest, &QTimer::timeout, this, &TRecoverySnapshots::SnapshotNow);
}

void TRecoverySnapshots::Changed()
{
    m_changed = true;
    m_lastChange = NowSerial();
    // Each change restarts the idle timer. The longest timer is started only by the first change
    // after a snapshot, so a long run of typing is still written within LongestDelayMs of its
    // first change.
    m_idle.start();
    if (!m_longest.isActive())
        m_longest.start();
}

void TRecoverySnapshots::Forget()
{
    m_idle.stop();
    m_longest.stop();
    m_changed = false;
    if (m_written && m_id != 0) {
        if (TRecoveryWriter *writer = RecoveryWriter())
            writer->Remove(m_id);
    }
    m_written = false;
    m_id = 0;
}

void TRecoverySnapshots::Resume(qint64 entryId)
{
    m_id = entryId;
    m_written = entryId != 0;
    Changed();
}

void TRecoverySnapshots::SnapshotNow()
{
    m_idle.stop();
    m_longest.stop();
    TRecoveryWriter *writer = RecoveryWriter();
    // Without a writer, m_changed stays true, so the work is still taken at a later change.
    if (!m_changed || !writer)
        return;
    TRecoveryEntry entry = m_capture();
    if (m_id == 0)
        m_id = TRecoveryStore::NewId();
    entry.id = m_id;
    // The entry records when the last change happened, not when it was written.
    entry.savedAt = m_lastChange;
    writer->Write(entry);
    m_changed = false;
    m_written = true;
}
