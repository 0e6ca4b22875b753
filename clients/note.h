#pragma once

#include "ORecord.h"
#include "datedtext.h"

#include <QList>
#include <QString>

// A titled, dated note: a general note of a client (table "notes") or, for
// client id 0, a note of the organiser (table "onotes", which has no clientid).
class TNote : public TDatedText
{
public:
    TNote(TConnection &conn, int clientId);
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
