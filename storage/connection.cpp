#include "connection.h"

#include "casefolding.h"
#include "errors.h"
#include "schemaupgrade.h"
#include "statement.h"

#include <QFile>
#include <sqlite3.h>

#include <system_error>

TConnection::~TConnection()
{
    Close();
}

void TConnection::SetDatabase(const QString &path, const QByteArray &key)
{
    Close();
    m_path = path;
    m_key = key;
}

void TConnection::OpenInBackground()
{
    if (m_db || m_opening.valid() || m_path.isEmpty())
        return;
    // The worker gets its own copies of the path and key and touches nothing of this object.
    try {
        m_opening = std::async(std::launch::async, &TConnection::Open, m_path, m_key);
    } catch (const std::system_error &) {
        // No thread to be had: the first query opens the database in the foreground.
    }
}

sqlite3 *TConnection::Handle()
{
    if (m_db)
        return m_db;
    // An open that failed on the worker throws here, as it would have in the
    // foreground; the next call tries again in the foreground.
    m_db = m_opening.valid() ? m_opening.get() : Open(m_path, m_key);
    return m_db;
}

sqlite3 *TConnection::Open(const QString &path, const QByteArray &key)
{
    sqlite3 *db = nullptr;
    // The file must exist: a missing data file is an error, never an empty new database.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw EDatabaseError(message);
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, 5000);
    try {
        // The key must be the first statement; reading the schema then proves
        // that the file is a database and that the key fits.
        if (!key.isEmpty() && sqlite3_key(db, key.constData(), int(key.size())) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        const int read = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (read == SQLITE_NOTADB)
            throw EKeyRefused(QString::fromUtf8(sqlite3_errmsg(db)));
        if (read != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        // Every search reads the whole client table; a page cache that holds it
        // (28 MB at 100,000 clients) spares decrypting each page again.
        TStatement(db, QStringLiteral("PRAGMA cache_size = -65536")).Step();
        // LIKE and NOCASE fold every letter, not only A to Z.
        if (RegisterCaseFolding(db) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        UpgradeSchema(db);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    return db;
}

void TConnection::Close()
{
    if (m_opening.valid()) {
        try {
            m_db = m_opening.get();
        } catch (...) {
            // Nothing was opened, so nothing is left to close; a later Handle() reports the error again.
        }
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool TConnection::TryKey(const QByteArray &key)
{
    Close();
    m_key = key;
    try {
        Handle();
        return true;
    } catch (const EKeyRefused &) {
        return false;
    }
}

void TConnection::Rekey(const QByteArray &newKey)
{
    sqlite3 *db = Handle();
    if (newKey.isEmpty())
        throw EDatabaseError(QStringLiteral("A data file cannot be left without a key."));
    if (sqlite3_rekey(db, newKey.constData(), int(newKey.size())) != SQLITE_OK)
        throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
    m_key = newKey;
}

void TConnection::Execute(const QString &sql, const QVariantList &params)
{
    TStatement statement(Handle(), sql, params);
    while (statement.Step()) {
    }
}

void TConnection::ExecuteScript(const QString &script)
{
    char *error = nullptr;
    if (sqlite3_exec(Handle(), script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

qint64 TConnection::LastInsertId()
{
    return sqlite3_last_insert_rowid(Handle());
}

QString TConnection::LastError() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

TTransaction::TTransaction(TConnection &conn)
    : m_conn(conn)
{
    m_conn.Execute(QStringLiteral("BEGIN"));
}

TTransaction::~TTransaction()
{
    if (!m_done) {
        try {
            m_conn.Execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // A failed rollback leaves nothing more to undo here.
        }
    }
}

void TTransaction::Commit()
{
    m_conn.Execute(QStringLiteral("COMMIT"));
    m_done = true;
}
