#pragma once

#include <QString>

class TConnection;

// The one login account. Logins are on while the table "users" holds a row.
// The row keeps a salted hash of the password; Password is the text typed at
// the last login or given to the last Save, known only while the program runs.
class TUser
{
public:
    explicit TUser(TConnection &conn) : m_conn(conn) {}

    bool LoginsEnabled();
    // The data file refused the program's own key: from now on a login first
    // opens it with the key its password gives.
    void UnlockWithPassword() { m_unlockWithPassword = true; }
    // True when an account has this user name (letter case aside) and exactly this password;
    // the object then stands for that account. A password still stored as typed
    // is replaced by its hash at such a login. A file locked by the password
    // that opens with it admits any name when it holds no account any more.
    bool CheckLogin(const QString &userName, const QString &password);
    // Writes the account of Id (the password as its hash), creating it when there is none,
    // and makes it this object's account.
    void Save(const QString &userName, const QString &password);
    // Removes the account of Id, if any; Id becomes -1 and the texts stay.
    void Delete();

    int Id = -1;
    QString UserName;
    QString Password;

private:
    bool AdmitWithoutAccount(const QString &password);

    TConnection &m_conn;
    bool m_unlockWithPassword = false;
};

extern TUser *CurrentUser;
