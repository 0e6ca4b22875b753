#pragma once

#include <QString>

class TConnection;

// The one login account. Logins are on while the table "users" holds a row.
class TUser
{
public:
    explicit TUser(TConnection &conn) : m_conn(conn) {}

    bool LoginsEnabled();
    // True when an account has this user name (letter case aside) and exactly this password;
    // the object then stands for that account.
    bool CheckLogin(const QString &userName, const QString &password);
    // Writes the account of Id, creating it when there is none, and makes it this object's account.
    void Save(const QString &userName, const QString &password);
    // Removes the account of Id, if any; Id becomes -1 and the texts stay.
    void Delete();

    int Id = -1;
    QString UserName;
    QString Password;

private:
    TConnection &m_conn;
};

extern TUser *CurrentUser;
