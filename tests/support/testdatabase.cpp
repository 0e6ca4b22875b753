/*
 * Gives each test its own database by copying the built blank data file into a new temporary
 * folder and connecting to the copy. The free functions count a table's rows or find its highest
 * id, with one SQL query each.
 */
#include "testdatabase.h"

#include "query.h"

#include "dbContainer.h"

#include <QFile>
#include <stdexcept>

TTestDatabase::TTestDatabase()
{
    if (!m_dir.isValid() || !QFile::copy(BlankPath(), Path()))
        throw std::runtime_error("cannot copy blank.kdb into a temporary folder");
    // Owner read and write permission lets the copy be written even when the blank file is
    // read-only.
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
    conn.SetDatabase(Path(), QByteArray(TdmAccess::DatabasePassword));
}

QString TTestDatabase::BlankPath()
{
    return QStringLiteral(KAVRO_BLANK_DB);
}

int RowCount(TConnection &conn, const QString &table)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM \"%1\"").arg(table));
    query.Open();
    return query.FieldByName(QStringLiteral("n")).AsInteger();
}

int LastId(TConnection &conn, const QString &table)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT MAX(id) AS id FROM \"%1\"").arg(table));
    query.Open();
    return query.FieldByName(QStringLiteral("id")).AsInteger();
}
