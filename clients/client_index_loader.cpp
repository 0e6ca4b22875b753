#include "client_index_loader.h"

#include "connection.h"
#include "errors.h"

#include <QThread>

TClientIndexLoader::TClientIndexLoader(QObject *parent)
    : QObject(parent)
{
}

TClientIndexLoader::~TClientIndexLoader()
{
    if (m_thread) {
        // Closing the program need not wait for a large practice's clients.
        m_stop = true;
        m_thread->wait();
        delete m_thread;
    }
}

void TClientIndexLoader::Start(const TConnection &conn)
{
    if (m_thread)
        return;
    m_index.reset();
    m_error.clear();
    const QString path = conn.DatabasePath();
    const QByteArray key = conn.Key();
    // The thread writes the results before it finishes; they are read only after its finished signal.
    m_thread = QThread::create([this, path, key] {
        try {
            TConnection own;
            own.SetDatabase(path, key);
            // One pass over the table: its pages are not read again, so they need not stay in memory.
            own.Execute(QStringLiteral("PRAGMA cache_size = -2048"));
            m_index = TClientIndex::Read(own, {}, &m_stop);
        } catch (const EKavroError &error) {
            m_error = error.text();
        } catch (const std::exception &error) {
            m_error = QString::fromLocal8Bit(error.what());
        }
    });
    connect(m_thread, &QThread::finished, this, [this] {
        m_thread->deleteLater();
        m_thread = nullptr;
        Q_EMIT Finished();
    });
    m_thread->start(QThread::LowPriority);
}
