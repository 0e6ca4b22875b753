#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "datetime.h"

class TConnection;
class TQuery;

// One column's value as the query gives or takes it: null, integer,
// floating-point number, text or binary data. Date-times are day serials.
using TFieldValue = QVariant;

// A column of the query's current row, found by name without regard to letter case.
class TField
{
public:
    TField(TQuery &query, int column) : m_query(query), m_column(column) {}

    QString Name() const;
    TFieldValue Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Assigning needs the query in editing or appending.
    void SetValue(const TFieldValue &value);
    void SetAsString(const QString &value) { SetValue(value); }
    void SetAsInteger(int value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsDateTime(TDateTime value) { SetValue(value); }

private:
    TQuery &m_query;
    int m_column;
};

// A statement and its result on the shared connection. Values are always
// bound as parameters ("?" in the text); a text a user typed never becomes
// part of the SQL. The result of a single-table SELECT can be changed row by
// row: Append, Edit, Post and Delete write through to that table by its "id".
class TQuery
{
public:
    enum class TState { Inactive, Browse, Edit, Insert };

    explicit TQuery(TConnection &conn) : m_conn(conn) {}
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;

    // Closes the query and takes the statement text and the values of its parameters.
    void SetSQL(const QString &sql, const QVariantList &params = {});
    QString SQL() const { return m_sql; }

    // Runs the statement; the cursor stands on the first row, Eof when there is none.
    void Open();
    // Runs a statement that returns no rows.
    void ExecSQL();
    void Close();
    bool Active() const { return m_state != TState::Inactive; }
    TState State() const { return m_state; }

    bool Eof() const { return m_current >= m_rows.size(); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    int RecordCount() const { return int(m_rows.size()); }
    void First();
    void Next();

    QStringList FieldNames() const { return m_columns; }
    // The column of the current row; throws EDatabaseError when the result has no such column.
    TField FieldByName(const QString &name);
    bool HasField(const QString &name) const { return ColumnIndex(name) >= 0; }

    // Starts a new row at the end of the result.
    void Append();
    // Puts the current row into editing; on an empty result starts a new row instead.
    void Edit();
    // Stores the new or edited row; a new row's "id" is readable afterwards.
    void Post();
    void Cancel();
    // Deletes the current row; the cursor moves on to the row that followed it.
    void Delete();
    // Moves to the first row whose column equals the value; false (cursor unchanged) when none does.
    bool Locate(const QString &column, const TFieldValue &value);

private:
    friend class TField;

    int ColumnIndex(const QString &name) const;
    TFieldValue CurrentValue(int column) const;
    void SetCurrentValue(int column, const TFieldValue &value);
    void RequireActive() const;
    void RequireRow() const;
    QString EditableTable() const;
    qint64 CurrentId() const;
    void ReloadCurrentRow(const QString &table, qint64 rowid);

    TConnection &m_conn;
    QString m_sql;
    QVariantList m_params;
    QStringList m_columns;
    QVector<QVariantList> m_rows;
    qsizetype m_current = 0;
    TState m_state = TState::Inactive;
    QVariantList m_savedRow;      // the row as it was before editing, for Cancel
    QVector<bool> m_modified;     // columns assigned since Edit or Append
};
