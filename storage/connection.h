#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "errors.h"

#include <future>

struct sqlite3;

// The file is not a database under the key given: it is keyed otherwise, or no database at all.
class EKeyRefused : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

// The one connection to the encrypted data file. It is given the file and key
// when the program starts and opens itself when the first query runs, or
// earlier on a worker thread when asked to; it stays open until it is destroyed.
class TConnection
{
public:
    TConnection() = default;
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    // Where the data lives and the key that unlocks it; closes an open connection.
    void SetDatabase(const QString &path, const QByteArray &key);
    QString DatabasePath() const { return m_path; }
    QByteArray Key() const { return m_key; }
    bool IsOpen() const { return m_db != nullptr; }

    // Starts opening the database on a worker thread, so that deriving the key
    // from the password overlaps other work. Handle() waits for it.
    void OpenInBackground();
    // The open database; opens it first when needed, or waits for the open
    // begun by OpenInBackground. Throws EDatabaseError with the engine's
    // message when the file is missing, EKeyRefused when it is not a database
    // or keyed differently.
    sqlite3 *Handle();
    // Closes the database, waiting first for an open still under way.
    void Close();
    // Opens the database afresh with another key; false when the file refuses
    // it, the connection then closed. Throws EDatabaseError for other faults.
    bool TryKey(const QByteArray &key);

    // Encrypts the whole file under a new key in one transaction, so that a
    // crash or a kill on the way leaves it whole under the old key; from then
    // on the connection uses the new one. Throws EDatabaseError, the key then
    // unchanged.
    void Rekey(const QByteArray &newKey);

    // Runs a statement that returns no rows, every value bound as a parameter.
    void Execute(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements without parameters (schema scripts only).
    void ExecuteScript(const QString &script);
    qint64 LastInsertId();

    // The engine's last error message on this connection.
    QString LastError() const;

private:
    static sqlite3 *Open(const QString &path, const QByteArray &key);

    QString m_path;
    QByteArray m_key;
    sqlite3 *m_db = nullptr;
    // The open under way on a worker thread; valid until Handle or Close takes its result.
    std::future<sqlite3 *> m_opening;
};

// Rolls back the statements run since its construction unless Commit was called.
class TTransaction
{
public:
    explicit TTransaction(TConnection &conn);
    ~TTransaction();
    TTransaction(const TTransaction &) = delete;
    TTransaction &operator=(const TTransaction &) = delete;
    void Commit();

private:
    TConnection &m_conn;
    bool m_done = false;
};
