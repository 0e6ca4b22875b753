#include "user.h"

#include "connection.h"
#include "datafilekey.h"
#include "passwordhash.h"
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
    // A wrong password never opens the file, so it never changes it either.
    if (m_unlockWithPassword && !m_conn.TryKey(PasswordDataFileKey(password)))
        return false;
    // The name is a bound value, so a name with quotes in it is simply not found.
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM users WHERE username = ?"), {userName});
    query.Open();
    if (query.Eof())
        return m_unlockWithPassword && !LoginsEnabled() && AdmitWithoutAccount(password);
    const QString stored = query.FieldByName(QStringLiteral("password")).AsString();
    const bool hashed = IsPasswordHash(stored);
    if (hashed ? !VerifyPassword(stored, password) : stored != password)
        return false;
    Id = query.FieldByName(QStringLiteral("id")).AsInteger();
    UserName = query.FieldByName(QStringLiteral("username")).AsString();
    // The object keeps what was typed, so that the options can show it; the file never holds it.
    Password = password;
    // A password stored as typed by an earlier version gets its hash at its first login.
    if (!hashed) {
        query.Edit();
        query.FieldByName(QStringLiteral("password")).SetAsString(HashPassword(password));
        query.Post();
    }
    return true;
}

void TUser::Save(const QString &userName, const QString &password)
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM users WHERE id = ?"), {Id});
    query.Open();
    query.Edit();
    query.FieldByName(QStringLiteral("username")).SetAsString(userName);
    query.FieldByName(QStringLiteral("password")).SetAsString(HashPassword(password));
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

bool TUser::AdmitWithoutAccount(const QString &password)
{
    // The password proved itself by opening the file; without an account it
    // would otherwise lock the practice out of its own records.
    Id = -1;
    UserName.clear();
    Password = password;
    return true;
}
