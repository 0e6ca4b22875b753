#pragma once

#include "recoveryentry.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

// Writes and removes recovery entries on a worker thread with a connection of
// its own, so that a snapshot of a long document never makes typing wait for
// the disk. Jobs run in the order given; a newer job for an entry replaces
// one still waiting. The first failure is reported once through the status
// line ("Recovery of unsaved work is not available: ..."); later jobs are
// still tried, and typing never notices.
class TRecoveryWriter
{
public:
    // The data file and its key; the worker opens its own connection to it on the first job.
    TRecoveryWriter(const QString &path, const QByteArray &key);
    // Finishes every job given, then closes the worker's connection.
    ~TRecoveryWriter();
    TRecoveryWriter(const TRecoveryWriter &) = delete;
    TRecoveryWriter &operator=(const TRecoveryWriter &) = delete;

    void Write(const TRecoveryEntry &entry);
    void Remove(qint64 id);
    // Waits until every job given so far has reached the file (or failed).
    void Flush();
    // The data file was re-keyed: the jobs given from now on open it with this key.
    void SetKey(const QByteArray &key);
    // The first failure's reason; empty while every job succeeded.
    QString FirstFailure() const;

    // Called on the worker thread with the reason of the first failure. The
    // default sends it to the status line on the user-interface thread.
    void SetFailureHandler(std::function<void(const QString &reason)> handler);

private:
    struct TJob {
        std::optional<TRecoveryEntry> entry; // none: remove the entry
    };
    void Work();
    void Fail(const QString &reason);

    QString m_path;
    QByteArray m_key;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<qint64> m_order;
    std::map<qint64, TJob> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    QString m_firstFailure;
    std::function<void(const QString &)> m_failureHandler;
    std::thread m_thread;
};

// The writer the editing windows snapshot through; none installed (tests that
// do not ask for one) means no snapshots are written.
TRecoveryWriter *RecoveryWriter();
// Installs the writer (nullptr for none) and answers the one installed before.
TRecoveryWriter *InstallRecoveryWriter(TRecoveryWriter *writer);
