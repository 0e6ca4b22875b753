/*
 * Maps the contact fields to one row of "ocontacts" through the inherited Query. Each public
 * method opens the row it needs, works on it and lets a scope guard close the query on every way
 * out, including an exception. Insert and Update share SetFields, which writes the ten columns and
 * posts, so they differ only in calling Append or Edit first.
 */
#include "contact.h"

#include <QScopeGuard>

TContact::TContact(TConnection &conn)
    : TORecord(conn)
{
}

void TContact::OpenRow(int id)
{
    Query.SetSQL(QStringLiteral("SELECT * FROM ocontacts WHERE id = ?"), {id});
    Query.Open();
}

void TContact::SetFields()
{
    Query.FieldByName(QStringLiteral("Firstname")).SetAsString(Firstname);
    Query.FieldByName(QStringLiteral("Lastname")).SetAsString(Lastname);
    Query.FieldByName(QStringLiteral("Address")).SetAsString(Address);
    // The day alone: a time of day picked with it is dropped.
    Query.FieldByName(QStringLiteral("DOB")).SetAsInteger(int(DateToSerial(SerialToDate(DOB))));
    Query.FieldByName(QStringLiteral("Work")).SetAsString(Work);
    Query.FieldByName(QStringLiteral("Home")).SetAsString(Home);
    Query.FieldByName(QStringLiteral("Mobile")).SetAsString(Mobile);
    Query.FieldByName(QStringLiteral("Fax")).SetAsString(Fax);
    Query.FieldByName(QStringLiteral("Email")).SetAsString(Email);
    Query.FieldByName(QStringLiteral("Notes")).SetAsString(Notes);
    Query.Post();
}

int TContact::Insert()
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // An empty result is enough to append to.
    OpenRow(-1);
    Query.Append();
    SetFields();
    // Read only after SetFields has posted the new row.
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
    return Id;
}

void TContact::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    Id = id;
    // Without a row no field is read: every text becomes empty and DOB becomes 0.
    const bool found = !Query.Eof();
    const auto text = [&](const char *column) {
        return found ? Query.FieldByName(QString::fromLatin1(column)).AsString() : QString();
    };
    Firstname = text("Firstname");
    Lastname = text("Lastname");
    Address = text("Address");
    DOB = found ? Query.FieldByName(QStringLiteral("DOB")).AsInteger() : 0;
    Work = text("Work");
    Home = text("Home");
    Mobile = text("Mobile");
    Fax = text("Fax");
    Email = text("Email");
    Notes = text("Notes");
}

void TContact::Update()
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(Id);
    Query.Edit();
    SetFields();
}

void TContact::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    // An id without a row deletes nothing and raises no error.
    if (!Query.Eof())
        Query.Delete();
}
