/*
 * Reads the rows of a client's session notes and notes, and the client's printout data, each
 * through a query of its own with nothing taken from widgets. Sessions and notes share
 * DatedTextRows, which differs between them only in whether the "notes" column is read into each
 * row's third value.
 */
#include "client_lists.h"

#include "client.h"
#include "datetime.h"
#include "datetimeformatter.h"
#include "query.h"

namespace {
QVector<TReportRow> DatedTextRows(TConnection &conn, const QString &sql, int clientId, bool carryText)
{
    TQuery query(conn);
    query.SetSQL(sql, {clientId});
    query.Open();
    // The fields and the locale's formats are looked up once: a client may
    // have years of weekly sessions.
    const TField id = query.FieldByName(QStringLiteral("id"));
    const TField title = query.FieldByName(QStringLiteral("desc"));
    const TField date = query.FieldByName(QStringLiteral("date"));
    const std::optional<TField> text =
        carryText ? std::optional(query.FieldByName(QStringLiteral("notes"))) : std::nullopt;
    const TDateTimeFormatter formatter;
    QVector<TReportRow> rows;
    // Reserving the query's record count spares the vector repeated growth over many rows.
    rows.reserve(query.RecordCount());
    for (; !query.Eof(); query.Next()) {
        rows.append({id.AsInteger(), {title.AsString(), formatter.DateTimeText(date.AsDateTime())},
                     text ? QVariant(text->AsString()) : QVariant()});
    }
    return rows;
}
}

// The session list reads no bodies: a year of session notes is a lot of text
// that the list never shows.
QVector<TReportRow> SessionRows(TConnection &conn, int clientId)
{
    return DatedTextRows(conn, QStringLiteral(R"(SELECT "id", "desc", "date" FROM "sessions" WHERE "clientid" = ?)"),
                         clientId, false);
}

QVector<TReportRow> NoteRows(TConnection &conn, int clientId)
{
    return DatedTextRows(conn,
                         QStringLiteral(R"(SELECT "id", "desc", "date", "notes" FROM "notes" WHERE "clientid" = ?)"),
                         clientId, true);
}

std::optional<TReportData> ClientReportData(TConnection &conn, int clientId)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {clientId});
    query.Open();
    // An id with no row gives nothing rather than a row of empty values.
    if (query.Eof())
        return std::nullopt;
    TReportData data;
    // The row's own columns come first, in the query's order; cfAge and cfDOB follow, both derived
    // from dtDOB.
    for (const QString &column : query.FieldNames())
        data.Columns.append({column, query.FieldByName(column).Value()});
    const TDateTime dateOfBirth = query.FieldByName(QStringLiteral("dtDOB")).AsDateTime();
    data.Columns.append({QStringLiteral("cfAge"), TClient::AgeText(dateOfBirth)});
    data.Columns.append({QStringLiteral("cfDOB"), ShortDateText(dateOfBirth)});
    return data;
}
