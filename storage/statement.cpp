/*
 * Wraps one SQLite prepared statement. The constructor prepares the text and binds the values in
 * order, Step walks the rows, and the column readers convert values from the current row. Every
 * SQLite error goes through Fail, which throws EDatabaseError with the connection's latest
 * message, so callers handle exceptions rather than return codes.
 */
#include "statement.h"

#include "errors.h"

#include <QByteArray>
#include <QDateTime>
#include <sqlite3.h>

#include "datetime.h"

TStatement::TStatement(sqlite3 *db, const QString &sql, const QVariantList &params)
    : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK)
        Fail();
    // A count mismatch is refused before anything is bound, e.g. "WHERE id = ?" given two values
    // throws rather than ignoring the second.
    if (sqlite3_bind_parameter_count(m_stmt) != params.size())
        throw EDatabaseError(QStringLiteral("The statement expects %1 values but was given %2")
                                 .arg(sqlite3_bind_parameter_count(m_stmt))
                                 .arg(params.size()));
    for (int i = 0; i < params.size(); ++i)
        Bind(i + 1, params.at(i));
}

TStatement::~TStatement()
{
    sqlite3_finalize(m_stmt);
}

void TStatement::Bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    // A null QVariant of any type is stored as SQL NULL.
    if (value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // Booleans and every integer type are stored as 64-bit integers, so true binds as 1.
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        case QMetaType::QDateTime:
            // Dates and times are stored as serial doubles and come back from Column as doubles,
            // not as dates.
            rc = sqlite3_bind_double(m_stmt, index, DateTimeToSerial(value.toDateTime()));
            break;
        case QMetaType::QDate:
            rc = sqlite3_bind_double(m_stmt, index, DateToSerial(value.toDate()));
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the local
            // array is freed when this case ends.
            rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
            break;
        }
        default: {
            // Any other type, QString included, is bound as the UTF-8 form of its toString text.
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(m_stmt, index, text.constData(), text.size(),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        Fail();
}

std::string_view TStatement::ColumnUtf8(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The text is fetched before the byte count so that the count is that of the UTF-8 form. A
    // NULL column gives a null pointer and an empty view.
    return text ? std::string_view(text, size_t(sqlite3_column_bytes(m_stmt, column))) : std::string_view();
}

bool TStatement::ColumnIsNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

int TStatement::ColumnInt(int column) const
{
    return sqlite3_column_int(m_stmt, column);
}

bool TStatement::Step()
{
    // Any result other than a row or done, such as a busy or constraint error, throws through
    // Fail.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    Fail();
}

int TStatement::ColumnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString TStatement::ColumnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

QVariant TStatement::Column(int column) const
{
    // The type is that of the value in the current row, not the declared column type, so one
    // column can give different QVariant types from row to row. NULL gives an invalid QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
            sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant();
    }
}

void TStatement::Fail() const
{
    throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
}
