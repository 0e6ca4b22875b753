#pragma once

#include "connection.h"

#include <QString>
#include <QTemporaryDir>

// A fresh copy of "blank.kdb" in a temporary folder, with a connection to it.
class TTestDatabase
{
public:
    TTestDatabase();

    QString Folder() const { return m_dir.path() + u'/'; }
    QString Path() const { return Folder() + QStringLiteral("KAVRO.kdb"); }
    TConnection conn;

    // Where the build placed the blank data file.
    static QString BlankPath();

private:
    QTemporaryDir m_dir;
};

// How many rows a table holds, and its highest id (0 when empty).
int RowCount(TConnection &conn, const QString &table);
int LastId(TConnection &conn, const QString &table);
