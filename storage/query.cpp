/*
 * TQuery runs its statement through TStatement and copies the whole result into memory: the column
 * names and one QVariantList per row, with a cursor index over them. TField is only a (query,
 * column) pair that reads or assigns the current row. Edit keeps a copy of the row and Append adds
 * an empty one. SetValue marks columns as modified, and Post writes only those columns, by INSERT
 * or by UPDATE on "id", to the table that EditableTable finds. First, Next, Append and Locate post
 * a pending edit first. Close, SetSQL, Open and ExecSQL drop it unposted.
 */
#include "query.h"

#include "connection.h"
#include "errors.h"
#include "statement.h"

#include <QRegularExpression>

namespace {
// Doubles any embedded quote and wraps the name, so a"b becomes "a""b" and cannot end the
// identifier early.
QString Quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(u'"', QStringLiteral("\"\""));
    return u'"' + text + u'"';
}

// Bool counts as a number, so true compares equal to 1 in SameValue.
bool IsNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Null matches only null. Two numbers compare as doubles, so 1, 1.0 and true all match. Binary
// data on either side compares bytes. Anything else compares as text, so the text "5" matches the
// integer 5.
bool SameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (IsNumber(a) && IsNumber(b))
        return a.toDouble() == b.toDouble();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}
}

// ---- TField ---------------------------------------------------------------

// The readers take the stored value in place rather than a copy of it
// (TField is a friend of TQuery): a list fill reads every field of every row.
QString TField::Name() const { return m_query.m_columns.at(m_column); }
TFieldValue TField::Value() const { return m_query.CurrentValue(m_column); }
bool TField::IsNull() const
{
    m_query.RequireRow();
    return m_query.m_rows.at(m_query.m_current).at(m_column).isNull();
}
QString TField::AsString() const
{
    m_query.RequireRow();
    return m_query.m_rows.at(m_query.m_current).at(m_column).toString();
}
// Null gives 0. A double is cut toward zero (2.9 gives 2). Other values go through toLongLong, so
// the text "12" gives 12 and "abc" throws. The 64-bit result is then narrowed to int.
int TField::AsInteger() const
{
    m_query.RequireRow();
    const QVariant &value = m_query.m_rows.at(m_query.m_current).at(m_column);
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 number = value.typeId() == QMetaType::Double ? qint64(value.toDouble())
                                                              : value.toLongLong(&ok);
    if (value.typeId() != QMetaType::Double && !ok)
        throw EDatabaseError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
    return int(number);
}
double TField::AsFloat() const
{
    m_query.RequireRow();
    const QVariant &value = m_query.m_rows.at(m_query.m_current).at(m_column);
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        throw EDatabaseError(QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
    return number;
}
TDateTime TField::AsDateTime() const { return AsFloat(); }
QByteArray TField::AsBytes() const { return Value().toByteArray(); }
void TField::SetValue(const TFieldValue &value) { m_query.SetCurrentValue(m_column, value); }

// ---- TQuery ---------------------------------------------------------------

void TQuery::SetSQL(const QString &sql, const QVariantList &params)
{
    Close();
    m_sql = sql;
    m_params = params;
}

// Close runs first and the members are assigned only after every row is read, so a statement that
// throws leaves the query closed rather than half filled.
void TQuery::Open()
{
    Close();
    TStatement statement(m_conn.Handle(), m_sql, m_params);
    QStringList columns;
    for (int i = 0; i < statement.ColumnCount(); ++i)
        columns << statement.ColumnName(i);
    QVector<QVariantList> rows;
    while (statement.Step()) {
        QVariantList row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << statement.Column(i);
        rows << row;
    }
    m_columns = columns;
    m_rows = std::move(rows);
    // With no rows, 0 already equals the row count, so Eof is true at once.
    m_current = 0;
    m_state = TState::Browse;
}

void TQuery::ExecSQL()
{
    Close();
    m_conn.Execute(m_sql, m_params);
}

void TQuery::Close()
{
    m_columns.clear();
    m_rows.clear();
    m_current = 0;
    m_savedRow.clear();
    m_modified.clear();
    m_state = TState::Inactive;
}

void TQuery::First()
{
    RequireActive();
    if (m_state != TState::Browse)
        Post();
    m_current = 0;
}

// The cursor stops at the row count, which is the Eof position, and never goes past it.
void TQuery::Next()
{
    RequireActive();
    if (m_state != TState::Browse)
        Post();
    if (!Eof())
        ++m_current;
}

// Linear and case-insensitive. With duplicate column names, the first one wins.
int TQuery::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

TField TQuery::FieldByName(const QString &name)
{
    RequireActive();
    const int column = ColumnIndex(name);
    if (column < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return TField(*this, column);
}

TFieldValue TQuery::CurrentValue(int column) const
{
    RequireRow();
    return m_rows.at(m_current).at(column);
}

// The column is marked so that Post includes it, even when the new value equals the old one.
void TQuery::SetCurrentValue(int column, const TFieldValue &value)
{
    if (m_state != TState::Edit && m_state != TState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    m_rows[m_current][column] = value;
    m_modified[column] = true;
}

void TQuery::RequireActive() const
{
    if (m_state == TState::Inactive)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TQuery::RequireRow() const
{
    RequireActive();
    if (Eof())
        throw EDatabaseError(QStringLiteral("Either BOF or EOF is True, or the current record has been deleted"));
}

void TQuery::Append()
{
    RequireActive();
    if (m_state != TState::Browse)
        Post();
    m_savedRow.clear();
    // QVariantList(n) holds n null values, so every column not assigned stays null until Post
    // reloads the row.
    m_rows << QVariantList(m_columns.size());
    m_current = m_rows.size() - 1;
    m_modified = QVector<bool>(m_columns.size(), false);
    m_state = TState::Insert;
}

// A query that is already editing or appending is left as it is.
void TQuery::Edit()
{
    RequireActive();
    if (m_state != TState::Browse)
        return;
    if (Eof()) {
        Append();
        return;
    }
    m_savedRow = m_rows.at(m_current);
    m_modified = QVector<bool>(m_columns.size(), false);
    m_state = TState::Edit;
}

void TQuery::Cancel()
{
    // The appended row is removed. qMin keeps the cursor at most at the row count, so cancelling a
    // new last row leaves the cursor at Eof.
    if (m_state == TState::Insert) {
        m_rows.removeAt(m_current);
        m_current = qMin(m_current, m_rows.size());
    } else if (m_state == TState::Edit) {
        m_rows[m_current] = m_savedRow;
    }
    if (Active())
        m_state = TState::Browse;
    m_savedRow.clear();
    m_modified.clear();
}

// "SELECT * FROM client WHERE id = ?" gives client. The lazy .*? takes the first FROM. A comma or
// a JOIN keyword right after the table name, as in "FROM a, b" or "FROM a LEFT JOIN b", is
// rejected.
QString TQuery::EditableTable() const
{
    // Rows can be written back only to the one table a plain SELECT reads.
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^\s*SELECT\s.*?\bFROM\s+"?([A-Za-z_][A-Za-z0-9_]*)"?\s*(.*)$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression joined(QStringLiteral(R"(^\s*(,|(LEFT|RIGHT|INNER|OUTER|CROSS|JOIN)\b))"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(m_sql);
    if (!match.hasMatch() || joined.match(match.captured(2)).hasMatch())
        throw EDatabaseError(QStringLiteral("The result of this statement cannot be changed"));
    return match.captured(1);
}

qint64 TQuery::CurrentId() const
{
    const int column = ColumnIndex(QStringLiteral("id"));
    if (column < 0)
        throw EDatabaseError(QStringLiteral("The result has no id column to write back by"));
    // While editing, the id comes from the saved row, so an edit that changes the id column still
    // updates the row it was read from.
    const QVariant id = m_savedRow.isEmpty() ? m_rows.at(m_current).at(column) : m_savedRow.at(column);
    return id.toLongLong();
}

// After an INSERT the row is read back by rowid. Every result column with the same name takes the
// stored value, so the new "id" and the table's defaults appear. When no row is found, the typed
// values stay.
void TQuery::ReloadCurrentRow(const QString &table, qint64 rowid)
{
    TStatement statement(m_conn.Handle(),
                         QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Quoted(table)),
                         {rowid});
    if (!statement.Step())
        return;
    for (int i = 0; i < statement.ColumnCount(); ++i) {
        const int column = ColumnIndex(statement.ColumnName(i));
        if (column >= 0)
            m_rows[m_current][column] = statement.Column(i);
    }
}

void TQuery::Post()
{
    RequireActive();
    if (m_state == TState::Browse)
        return;
    const QString table = EditableTable();
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_modified.value(i)) {
            names << Quoted(m_columns.at(i));
            values << m_rows.at(m_current).at(i);
        }
    }

    if (m_state == TState::Insert) {
        QString sql;
        // An appended row with no field assigned is still inserted, with the table's defaults.
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quoted(table));
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Quoted(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        }
        m_conn.Execute(sql, values);
        ReloadCurrentRow(table, m_conn.LastInsertId());
    } else if (!names.isEmpty()) {
        const qint64 id = CurrentId();
        QStringList assignments;
        for (const QString &name : names)
            assignments << name + QStringLiteral(" = ?");
        // The id goes last, to match the placeholder in the WHERE clause after the SET values.
        values << id;
        m_conn.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE \"id\" = ?")
                           .arg(Quoted(table), assignments.join(QStringLiteral(", "))),
                       values);
    }
    m_state = TState::Browse;
    m_savedRow.clear();
    m_modified.clear();
}

void TQuery::Delete()
{
    RequireRow();
    // An unposted new row exists only in memory, so cancelling it is the whole delete.
    if (m_state == TState::Insert) {
        Cancel();
        return;
    }
    // Cancelling an edit first puts the original row back, so CurrentId reads the stored id rather
    // than an edited one.
    if (m_state == TState::Edit)
        Cancel();
    const QString table = EditableTable();
    m_conn.Execute(QStringLiteral("DELETE FROM %1 WHERE \"id\" = ?").arg(Quoted(table)), {CurrentId()});
    // The cursor index stays the same, so it now names the following row, or Eof when the last row
    // was deleted.
    m_rows.removeAt(m_current);
}

// A pending edit is posted first. Rows are then scanned from the first, using the comparison rules
// of SameValue.
bool TQuery::Locate(const QString &column, const TFieldValue &value)
{
    RequireActive();
    if (m_state != TState::Browse)
        Post();
    const int index = ColumnIndex(column);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(column));
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (SameValue(m_rows.at(row).at(index), value)) {
            m_current = row;
            return true;
        }
    }
    return false;
}
