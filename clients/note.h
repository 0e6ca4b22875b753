#pragma once

#include "ORecord.h"
#include "datetime.h"

#include <QList>
#include <QString>

// A titled, dated note: a general note of a client (table "notes") or, for
// client id 0, a note of the organiser (table "onotes", which has no clientid).
class TNote : public TORecord
{
public:
    TNote(TConnection &conn, int clientId);

    // Stores a new row; Id is left as it is.
    void Insert(const QString &title, const QString &text, TDateTime date);
    // Reads the row into the record; an id without a row reads as id 0 with
    // empty title and text and date 0.
    void Load(int id);
    // Writes the values over the row of Id (Load comes first). When that row
    // is gone the values are stored as a new row, so nothing typed is lost.
    void Update(const QString &title, const QString &text, TDateTime date);
    // Deletes the row, if there is one.
    void Delete(int id);

    int ClientID = 0;
    QString Text;
    TDateTime Date = 0;
    QString Title;
    // "notes" for a client's note, "onotes" for the organiser's (client id 0); fixed at creation.
    const QString TableName;

private:
    bool HasClientColumn() const;
};

// One row of a notes list, carrying the body so that the selected row's text
// can be shown without another query.
struct TNoteListItem
{
    int Id = 0;
    QString Title;
    TDateTime Date = 0;
    QString Text;

    // The current row of a query over "notes" or "onotes".
    static TNoteListItem FromQuery(TQuery &query);
};
using TNoteListItems = QList<TNoteListItem>;
