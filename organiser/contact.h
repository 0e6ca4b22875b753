#pragma once

#include "ORecord.h"
#include "datetime.h"

#include <QString>

// A contact of the organiser's address book: one row of "ocontacts". The
// date of birth is kept as a whole day.
class TContact : public TORecord
{
public:
    explicit TContact(TConnection &conn);

    // Stores the fields as a new row; answers the new id, which becomes Id.
    int Insert();
    // Sets Id and reads the row into the fields; an id without a row reads
    // as empty texts and day 0.
    void Load(int id);
    // Writes the fields over the row of Id. When that row is gone they are
    // stored as a new row, so nothing typed is lost.
    void Update();
    // Deletes the row, if there is one.
    void Delete(int id);

    QString Home;
    QString Fax;
    QString Work;
    QString Lastname;
    QString Notes;
    QString Firstname;
    QString Email;
    QString Address;
    QString Mobile;
    TDateTime DOB = 0;

private:
    // Opens the row of `id` (none for -1) for changing.
    void OpenRow(int id);
    void SetFields();
};
