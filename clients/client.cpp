/*
 * Moves one client row between the bound controls and the "client" table through the record's
 * query, each control standing for the column of its name, and keeps the medical details in step
 * on Clear and Load. Insert, Update and Delete each end by calling the written handler once their
 * statements are done.
 */
#include "client.h"

#include "connection.h"

TClient::TClient(TConnection &conn)
    : TORecord(conn)
    , m_medical(std::make_unique<TMedicalInfo>(conn))
{
}

void TClient::Bind(QWidget *container)
{
    Controls.Collect(container);
}

void TClient::Clear()
{
    Id = -1;
    Controls.ClearAll();
    m_medical->Clear();
}

int TClient::Insert()
{
    // No row has id -1, so this opens the table's fields with no rows, ready for Append.
    Query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = -1"));
    Query.Open();
    Query.Append();
    for (int i = 0; i < Controls.Count(); ++i)
        Query.FieldByName(Controls.Items(i).Name()).SetValue(Controls.Items(i).GetValue());
    Query.Post();
    const int id = Query.FieldByName(QStringLiteral("id")).AsInteger();
    Query.Close();
    Written(id);
    return id;
}

bool TClient::Load(int id)
{
    Query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {id});
    Query.Open();
    if (Query.Eof()) {
        Query.Close();
        return false;
    }
    for (int i = 0; i < Controls.Count(); ++i)
        Controls.Items(i).SetValue(Query.FieldByName(Controls.Items(i).Name()).Value());
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
    Query.Close();
    m_medical->Load(Id);
    return true;
}

void TClient::Update()
{
    Query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {Id});
    Query.Open();
    Query.Edit();
    for (int i = 0; i < Controls.Count(); ++i)
        Query.FieldByName(Controls.Items(i).Name()).SetValue(Controls.Items(i).GetValue());
    Query.Post();
    Query.Close();
    Written(Id);
}

void TClient::Delete()
{
    // The client and everything recorded under it go together or not at all.
    TConnection &conn = Connection();
    TTransaction transaction(conn);
    conn.Execute(QStringLiteral("DELETE FROM client WHERE id = ?"), {Id});
    for (const char *table : {"letters", "sessions", "notes"})
        conn.Execute(QStringLiteral("DELETE FROM %1 WHERE clientid = ?").arg(QLatin1String(table)), {Id});
    // The handler runs only after Commit, so anything it reloads reads the committed state.
    transaction.Commit();
    Written(Id);
}

void TClient::Written(int id) const
{
    if (m_written)
        m_written(id);
}

QString TClient::AgeText(TDateTime dateOfBirth)
{
    return AgeText(SerialToDate(dateOfBirth), QDate::currentDate());
}

QString TClient::AgeText(const QDate &dateOfBirth, const QDate &today)
{
    // Example: born 2000-05-20, today 2024-03-10: the birth month is later, so months is 12 - 2 =
    // 10 and years drops to 23; day 10 is before 20, so months drops to 9, giving "23 Years 9
    // Months".
    int years = today.year() - dateOfBirth.year();
    int months = 0;
    if (dateOfBirth.month() > today.month()) {
        months = 12 - (dateOfBirth.month() - today.month());
        years -= 1;
    } else if (dateOfBirth.month() < today.month()) {
        months = today.month() - dateOfBirth.month();
    }
    // Days compare as plain numbers, whatever the length of the months.
    if (today.day() < dateOfBirth.day()) {
        months -= 1;
        // Same month but an earlier day gives 0 - 1 = -1, which borrows a year: born 2000-03-20,
        // today 2024-03-10 gives "23 Years 11 Months".
        if (months == -1) {
            months = 11;
            years -= 1;
        }
    }
    return QStringLiteral("%1 Years %2 Months").arg(years).arg(months);
}
