#include "testdatabase.h"

#include "dbContainer.h"

#include <QFile>
#include <stdexcept>

TTestDatabase::TTestDatabase()
{
    if (!m_dir.isValid() || !QFile::copy(BlankPath(), Path()))
        throw std::runtime_error("cannot copy blank.kdb into a temporary folder");
    QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
    conn.SetDatabase(Path(), QByteArray(TdmAccess::DatabasePassword));
}

QString TTestDatabase::BlankPath()
{
    return QStringLiteral(KAVRO_BLANK_DB);
}
