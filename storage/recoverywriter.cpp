/*
 * Queues recovery writes and removals from any thread and carries them out on one worker thread
 * that has its own TConnection and TRecoveryStore. m_order keeps ids in first-queued order, while
 * m_jobs holds the latest job for each id, so a later Write or Remove for a waiting id replaces
 * its job in place. m_mutex guards all shared state. m_wake rouses the worker, and m_idle releases
 * Flush once the queue is empty and no job is running. Each job's exceptions are caught, and only
 * the first failure reaches the handler.
 */
#include "recoverywriter.h"

#include "connection.h"
#include "errors.h"
#include "recoverystore.h"
#include "statusmessage.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
TRecoveryWriter *g_writer = nullptr;

// Runs on the worker thread, so the message is queued onto the application object's thread; with
// no application instance nothing is shown.
void ReportOnStatusLine(const QString &reason)
{
    const QString text = QStringLiteral("Recovery of unsaved work is not available: %1").arg(reason);
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [text] { ShowStatusMessage(text); }, Qt::QueuedConnection);
}
}

TRecoveryWriter *RecoveryWriter()
{
    return g_writer;
}

TRecoveryWriter *InstallRecoveryWriter(TRecoveryWriter *writer)
{
    TRecoveryWriter *previous = g_writer;
    g_writer = writer;
    return previous;
}

TRecoveryWriter::TRecoveryWriter(const QString &path, const QByteArray &key)
    : m_path(path)
    , m_key(key)
    , m_failureHandler(ReportOnStatusLine)
{
    m_thread = std::thread(&TRecoveryWriter::Work, this);
}

TRecoveryWriter::~TRecoveryWriter()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void TRecoveryWriter::Write(const TRecoveryEntry &entry)
{
    {
        std::lock_guard lock(m_mutex);
        // A new id goes to the back of the order; an id already waiting keeps its place and only
        // its job changes.
        if (!m_jobs.count(entry.id))
            m_order.push_back(entry.id);
        m_jobs[entry.id] = TJob{entry};
    }
    m_wake.notify_all();
}

void TRecoveryWriter::Remove(qint64 id)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_jobs.count(id))
            m_order.push_back(id);
        // An entry left empty marks the job as a removal, which Work passes to
        // TRecoveryStore::Remove.
        m_jobs[id] = TJob{};
    }
    m_wake.notify_all();
}

void TRecoveryWriter::Flush()
{
    std::unique_lock lock(m_mutex);
    // m_busy covers a job already taken off the queue but still running, so an empty queue alone
    // does not end the wait.
    m_idle.wait(lock, [this] { return m_order.empty() && !m_busy; });
}

void TRecoveryWriter::SetKey(const QByteArray &key)
{
    std::lock_guard lock(m_mutex);
    m_key = key;
}

QString TRecoveryWriter::FirstFailure() const
{
    std::lock_guard lock(m_mutex);
    return m_firstFailure;
}

void TRecoveryWriter::SetFailureHandler(std::function<void(const QString &)> handler)
{
    std::lock_guard lock(m_mutex);
    m_failureHandler = std::move(handler);
}

void TRecoveryWriter::Work()
{
    TConnection conn;
    QByteArray key;
    {
        std::lock_guard lock(m_mutex);
        key = m_key;
    }
    conn.SetDatabase(m_path, key);
    TRecoveryStore store(conn);
    for (;;) {
        TJob job;
        qint64 id = 0;
        bool rekeyed = false;
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            // Each pass clears m_busy and, with nothing queued, wakes Flush before sleeping.
            if (m_order.empty())
                m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stopping || !m_order.empty(); });
            // While stopping, queued jobs are still taken first; the loop returns only once the
            // queue is empty.
            if (m_order.empty())
                return; // stopping with nothing left to write
            id = m_order.front();
            m_order.pop_front();
            job = std::move(m_jobs[id]);
            m_jobs.erase(id);
            m_busy = true;
            // The key is copied under the lock so the connection can be reopened outside it; a
            // SetKey call takes effect at the next job taken.
            rekeyed = key != m_key;
            key = m_key;
        }
        // The file was re-keyed: the connection opens again under the new key.
        if (rekeyed)
            conn.SetDatabase(m_path, key);
        try {
            if (job.entry)
                store.Write(*job.entry);
            else
                store.Remove(id);
        } catch (const EKavroError &error) {
            Fail(error.text());
        } catch (const std::exception &error) {
            Fail(QString::fromLocal8Bit(error.what()));
        }
    }
}

void TRecoveryWriter::Fail(const QString &reason)
{
    std::function<void(const QString &)> handler;
    {
        std::lock_guard lock(m_mutex);
        // Only the first reason is kept and reported; later failures are dropped and the loop goes
        // on with the next job.
        if (!m_firstFailure.isEmpty())
            return;
        m_firstFailure = reason;
        handler = m_failureHandler;
    }
    // The handler is copied and called outside the lock, so it may call FirstFailure or
    // SetFailureHandler without blocking on m_mutex.
    if (handler)
        handler(reason);
}
