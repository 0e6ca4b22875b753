#include "session.h"

#include <QScopeGuard>

TSession::TSession(TConnection &conn, int clientId)
    : TORecord(conn)
    , ClientID(clientId)
{
}

void TSession::Insert(const QString &title, const QString &text, TDateTime date)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // An empty result is enough to append to.
    Query.SetSQL(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {-1});
    Query.Open();
    Query.Append();
    Query.FieldByName(QStringLiteral("clientid")).SetAsInteger(ClientID);
    Query.FieldByName(QStringLiteral("desc")).SetAsString(title);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("notes")).SetAsString(text);
    Query.Post();
}

void TSession::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    Query.SetSQL(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {id});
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

void TSession::Update(const QString &title, const QString &text, TDateTime date)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    Query.SetSQL(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {Id});
    Query.Open();
    Query.Edit();
    Query.FieldByName(QStringLiteral("clientid")).SetAsInteger(ClientID);
    Query.FieldByName(QStringLiteral("desc")).SetAsString(title);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("notes")).SetAsString(text);
    Query.Post();
}

void TSession::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    Query.SetSQL(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {id});
    Query.Open();
    if (!Query.Eof())
        Query.Delete();
}
