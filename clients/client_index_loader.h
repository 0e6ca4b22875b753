#pragma once

#include "client_index.h"

#include <QObject>
#include <QString>
#include <optional>

class QThread;
class TConnection;

// Reads the client index on a thread of its own, over a connection of its
// own to the same data file, so the window stays responsive while a large
// practice's clients are read.
class TClientIndexLoader : public QObject
{
    Q_OBJECT
public:
    explicit TClientIndexLoader(QObject *parent = nullptr);
    // Stops a read still running and waits for it.
    ~TClientIndexLoader() override;

    // Starts reading the clients of the connection's data file.
    void Start(const TConnection &conn);
    bool IsRunning() const { return m_thread != nullptr; }

    // After Finished: the index read, or nothing and the error's text.
    std::optional<TClientIndex> TakeIndex() { return std::move(m_index); }
    QString Error() const { return m_error; }

Q_SIGNALS:
    void Finished();

private:
    QThread *m_thread = nullptr;
    std::atomic_bool m_stop = false;
    std::optional<TClientIndex> m_index;
    QString m_error;
};
