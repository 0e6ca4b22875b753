#include "connection.h"

#include "casefolding.h"
#include "errors.h"
#include "schemaupgrade.h"
#include "statement.h"

#include <QFile>
#include <sqlite3.h>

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

sqlite3 *TConnection::Handle()
{
    if (m_db)
        return m_db;

    sqlite3 *db = nullptr;
    // The file must exist: a missing data file is an error, never an empty new database.
    const int rc = sqlite3_open_v2(QFile::encodeName(m_path).constData(), &db,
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
        if (!m_key.isEmpty() && sqlite3_key(db, m_key.constData(), int(m_key.size())) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(db)));
        TStatement(db, QStringLiteral("SELECT count(*) FROM sqlite_master")).Step();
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
    m_db = db;
    return m_db;
}

void TConnection::Close()
{
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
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
