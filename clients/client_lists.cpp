#include "client_lists.h"

#include "client.h"
#include "datetime.h"
#include "note.h"
#include "query.h"

namespace {
QVector<TReportRow> DatedTextRows(TConnection &conn, const QString &sql, int clientId, bool carryText)
{
    TQuery query(conn);
    query.SetSQL(sql, {clientId});
    query.Open();
    QVector<TReportRow> rows;
    for (; !query.Eof(); query.Next()) {
        const TNoteListItem item = TNoteListItem::FromQuery(query);
        rows.append({item.Id, {item.Title, DateTimeText(item.Date)},
                     carryText ? QVariant(item.Text) : QVariant()});
    }
    return rows;
}
}

QVector<TReportRow> SessionRows(TConnection &conn, int clientId)
{
    return DatedTextRows(conn, QStringLiteral("SELECT * FROM sessions WHERE clientid = ?"), clientId, false);
}

QVector<TReportRow> NoteRows(TConnection &conn, int clientId)
{
    return DatedTextRows(conn, QStringLiteral("SELECT * FROM notes WHERE clientid = ?"), clientId, true);
}

std::optional<TReportData> ClientReportData(TConnection &conn, int clientId)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {clientId});
    query.Open();
    if (query.Eof())
        return std::nullopt;
    TReportData data;
    for (const QString &column : query.FieldNames())
        data.Columns.append({column, query.FieldByName(column).Value()});
    const TDateTime dateOfBirth = query.FieldByName(QStringLiteral("dtDOB")).AsDateTime();
    data.Columns.append({QStringLiteral("cfAge"), TClient::AgeText(dateOfBirth)});
    data.Columns.append({QStringLiteral("cfDOB"), ShortDateText(dateOfBirth)});
    return data;
}
