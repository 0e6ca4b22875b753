#pragma once

#include "ORecord.h"
#include "datetime.h"

#include <QString>

// A titled, dated text in a table of its own kind (session notes, notes):
// the row's columns "desc", "notes" and "date", and "clientid" where the
// table has one.
class TDatedText : public TORecord
{
public:
    // Stores a new row; Id is left as it is.
    void Insert(const QString &title, const QString &text, TDateTime date);
    // Reads the row into the record; an id without a row reads as id 0 with
    // empty title and text and date 0.
    void Load(int id);
    // Writes the values (and ClientID, where the table has it) over the row
    // of Id (Load comes first). When that row is gone the values are stored
    // as a new row, so nothing typed is lost.
    void Update(const QString &title, const QString &text, TDateTime date);
    // Deletes the row, if there is one.
    void Delete(int id);

    int ClientID = 0;
    QString Text;
    TDateTime Date = 0;
    QString Title;
    // The table the record lives in; fixed at creation.
    const QString TableName;

protected:
    TDatedText(TConnection &conn, int clientId, const QString &tableName, bool hasClientColumn);

private:
    // Opens the row of `id` (none for -1) for changing.
    void OpenRow(int id);
    void SetFields(const QString &title, const QString &text, TDateTime date);

    const bool m_hasClientColumn;
};
