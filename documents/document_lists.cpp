/*
 * Builds the rows of a client's document list with one query over the letters table. The query
 * filters by client and, optionally, by type. Each record becomes a report row holding the id, the
 * description, the type's name, the category and the date, formatted as the caller asks, with the
 * document's source carried alongside.
 */
#include "document_lists.h"

#include "datetimeformatter.h"
#include "letter.h"
#include "query.h"

QVector<TReportRow> DocumentRows(TConnection &conn, int clientId, int type, TDocumentDateShown dateShown)
{
    // The columns are named so that no document's bytes are read: a client's
    // file may hold hundreds of scans.
    QString sql = QStringLiteral(
        R"(SELECT "id", "desc", "type", "category", "date", "source" FROM "letters" WHERE "clientid" = ?)");
    QVariantList params{clientId};
    // A type of -1 means every type, so the extra condition and its parameter are added only for
    // another value, keeping the placeholders and the parameter list in step.
    if (type != -1) {
        sql += QStringLiteral(R"( AND "type" = ?)");
        params << type;
    }
    TQuery query(conn);
    query.SetSQL(sql, params);
    query.Open();
    // The fields are looked up once before the loop, and the loop reads them again on each record
    // after Next.
    const TField id = query.FieldByName(QStringLiteral("id"));
    const TField desc = query.FieldByName(QStringLiteral("desc"));
    const TField docType = query.FieldByName(QStringLiteral("type"));
    const TField category = query.FieldByName(QStringLiteral("category"));
    const TField date = query.FieldByName(QStringLiteral("date"));
    const TField source = query.FieldByName(QStringLiteral("source"));
    const TDateTimeFormatter formatter;
    QVector<TReportRow> rows;
    // RecordCount only sizes the reservation; the loop itself runs until Eof.
    rows.reserve(query.RecordCount());
    for (; !query.Eof(); query.Next()) {
        const TDateTime when = date.AsDateTime();
        // The source goes into the row's extra data, where the reports panel reads it to tell an
        // imported file (1) from an editor document.
        rows.append({id.AsInteger(),
                     {desc.AsString(), LetterTypeName(docType.AsInteger()), category.AsString(),
                      dateShown == TDocumentDateShown::DateOnly ? formatter.ShortDateText(when)
                                                                : formatter.DateTimeText(when)},
                     source.AsInteger()});
    }
    return rows;
}
