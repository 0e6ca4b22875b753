#include "note.h"

#include <QScopeGuard>

namespace {
QString TableFor(int clientId)
{
    return clientId != 0 ? QStringLiteral("notes") : QStringLiteral("onotes");
}
}

TNote::TNote(TConnection &conn, int clientId)
    : TORecord(conn)
    , ClientID(clientId)
    , TableName(TableFor(clientId))
{
}

bool TNote::HasClientColumn() const
{
    return TableName == u"notes";
}

void TNote::Insert(const QString &title, const QString &text, TDateTime date)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // An empty result is enough to append to.
    Query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(TableName), {-1});
    Query.Open();
    Query.Append();
    if (HasClientColumn())
        Query.FieldByName(QStringLiteral("clientid")).SetAsInteger(ClientID);
    Query.FieldByName(QStringLiteral("desc")).SetAsString(title);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("notes")).SetAsString(text);
    Query.Post();
}

void TNote::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    Query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(TableName), {id});
    Query.Open();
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

void TNote::Update(const QString &title, const QString &text, TDateTime date)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    Query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(TableName), {Id});
    Query.Open();
    Query.Edit();
    if (HasClientColumn())
        Query.FieldByName(QStringLiteral("clientid")).SetAsInteger(ClientID);
    Query.FieldByName(QStringLiteral("desc")).SetAsString(title);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("notes")).SetAsString(text);
    Query.Post();
}

void TNote::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    Query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(TableName), {id});
    Query.Open();
    if (!Query.Eof())
        Query.Delete();
}

TNoteListItem TNoteListItem::FromQuery(TQuery &query)
{
    TNoteListItem item;
    item.Id = query.FieldByName(QStringLiteral("id")).AsInteger();
    item.Title = query.FieldByName(QStringLiteral("desc")).AsString();
    item.Date = query.FieldByName(QStringLiteral("date")).AsDateTime();
    item.Text = query.FieldByName(QStringLiteral("notes")).AsString();
    return item;
}
