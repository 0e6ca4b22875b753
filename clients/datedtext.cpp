/*
 * Reads and writes one row of a titled, dated text table through the record's Query. OpenRow
 * selects a row by id, and Insert, Update and Delete change it through Append, Edit or Delete,
 * with SetFields posting the values. Each public method closes the query on return through a scope
 * guard, so no call leaves it open, even when a step throws.
 */
#include "datedtext.h"

#include <QScopeGuard>

TDatedText::TDatedText(TConnection &conn, int clientId, const QString &tableName, bool hasClientColumn)
    : TORecord(conn)
    , ClientID(clientId)
    , TableName(tableName)
    , m_hasClientColumn(hasClientColumn)
{
}

void TDatedText::OpenRow(int id)
{
    // The table name is part of the statement text, since it cannot be a bound parameter; only the
    // id is bound.
    Query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(TableName), {id});
    Query.Open();
}

void TDatedText::SetFields(const QString &title, const QString &text, TDateTime date)
{
    // The client column is written on every post, insert and update alike, from ClientID as it
    // stands at the call.
    if (m_hasClientColumn)
        Query.FieldByName(QStringLiteral("clientid")).SetAsInteger(ClientID);
    Query.FieldByName(QStringLiteral("desc")).SetAsString(title);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("notes")).SetAsString(text);
    // Post stores the row; the query must already be in Append or Edit state, as Insert and Update
    // set it.
    Query.Post();
}

void TDatedText::Insert(const QString &title, const QString &text, TDateTime date)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // An empty result is enough to append to.
    OpenRow(-1);
    Query.Append();
    SetFields(title, text, date);
}

void TDatedText::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    // Eof right after Open means no row has this id; the record is reset rather than keeping the
    // previous row's values.
    if (Query.Eof()) {
        Id = 0;
        Title.clear();
        Text.clear();
        Date = 0;
        return;
    }
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
    Title = Query.FieldByName(QStringLiteral("desc")).AsString();
    Text = Query.FieldByName(QStringLiteral("notes")).AsString();
    Date = Query.FieldByName(QStringLiteral("date")).AsDateTime();
}

void TDatedText::Update(const QString &title, const QString &text, TDateTime date)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // Works on the Id from the last Load; after a Load of a missing row that Id is 0.
    OpenRow(Id);
    Query.Edit();
    SetFields(title, text, date);
}

void TDatedText::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    // An id without a row deletes nothing and raises nothing.
    if (!Query.Eof())
        Query.Delete();
}
