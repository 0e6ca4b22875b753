#include "user.h"

#include "query.h"

TUser *CurrentUser = nullptr;

bool TUser::LoginsEnabled()
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM users"));
    query.Open();
    return !query.Eof();
}

bool TUser::CheckLogin(const QString &userName, const QString &password)
{
    // The name is a bound value, so a name with quotes in it is simply not found.
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM users WHERE username = ?"), {userName});
    query.Open();
    if (query.Eof())
        return false;
    if (query.FieldByName(QStringLiteral("password")).AsString() != password)
        return false;
    Id = query.FieldByName(QStringLiteral("id")).AsInteger();
    UserName = query.FieldByName(QStringLiteral("username")).AsString();
    Password = query.FieldByName(QStringLiteral("password")).AsString();
    return true;
}

void TUser::Save(const QString &userName, const QString &password)
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM users WHERE id = ?"), {Id});
    query.Open();
    query.Edit();
    query.FieldByName(QStringLiteral("username")).SetAsString(userName);
    query.FieldByName(QStringLiteral("password")).SetAsString(password);
    query.Post();
    Id = query.FieldByName(QStringLiteral("id")).AsInteger();
    UserName = userName;
    Password = password;
}

void TUser::Delete()
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM users WHERE id = ?"), {Id});
    query.Open();
    if (!query.Eof())
        query.Delete();
    Id = -1;
}
