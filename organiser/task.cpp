/*
 * Reads and writes rows of "otodo" through the inherited Query. Each public method opens its row
 * with OpenRow, works on it, and closes Query through a scope guard, including when an exception
 * leaves early. Insert and Update share SetFields, which sets all five columns and posts. Update
 * uses the Id left by an earlier Load.
 */
#include "task.h"

#include <QScopeGuard>

TTask::TTask(TConnection &conn)
    : TORecord(conn)
{
}

void TTask::OpenRow(int id)
{
    Query.SetSQL(QStringLiteral("SELECT * FROM otodo WHERE id = ?"), {id});
    Query.Open();
}

void TTask::SetFields(const QString &priority, const QString &desc, bool completed, TDateTime date,
                      const QString &notes)
{
    Query.FieldByName(QStringLiteral("desc")).SetAsString(desc);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("priority")).SetAsString(priority);
    Query.FieldByName(QStringLiteral("notes")).SetAsString(notes);
    // true is stored as -1 and false as 0, and RefreshTasks counts only -1 as completed.
    Query.FieldByName(QStringLiteral("completed")).SetAsInteger(completed ? -1 : 0);
    Query.Post();
}

void TTask::Insert(const QString &priority, const QString &desc, bool completed, TDateTime date,
                   const QString &notes)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // An empty result is enough to append to.
    OpenRow(-1);
    Query.Append();
    SetFields(priority, desc, completed, date, notes);
}

void TTask::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    // For a missing row every field is reset, so nothing from an earlier Load remains.
    if (Query.Eof()) {
        Id = 0;
        desc.clear();
        notes.clear();
        date = 0;
        priority.clear();
        completed = false;
        return;
    }
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
    desc = Query.FieldByName(QStringLiteral("desc")).AsString();
    notes = Query.FieldByName(QStringLiteral("notes")).AsString();
    date = Query.FieldByName(QStringLiteral("date")).AsDateTime();
    priority = Query.FieldByName(QStringLiteral("priority")).AsString();
    // Any nonzero stored value reads as completed here.
    completed = Query.FieldByName(QStringLiteral("completed")).AsInteger() != 0;
}

void TTask::Update(const QString &priority, const QString &desc, bool completed, TDateTime date,
                   const QString &notes)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(Id);
    Query.Edit();
    SetFields(priority, desc, completed, date, notes);
}

void TTask::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    // A missing id deletes nothing and raises nothing.
    if (!Query.Eof())
        Query.Delete();
}
