// Builds the empty, keyed data file "blank.kdb" from the schema script.
#include "connection.h"
#include "dbContainer.h"
#include "errors.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

// Exit code 2 means wrong usage, 1 means the schema could not be read or applied, and 0 means
// success.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s schema.sql blank.kdb\n", argv[0]);
        return 2;
    }
    QFile schema(QString::fromLocal8Bit(argv[1]));
    if (!schema.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QString target = QString::fromLocal8Bit(argv[2]);
    // Any earlier output is deleted, so the script always runs on a new empty file rather than
    // adding to old tables.
    QFile::remove(target);
    // Create the empty file first: the connection opens existing files only.
    {
        sqlite3 *db = nullptr;
        // sqlite3_open creates the file when it does not exist; it is closed straight away because
        // only the empty file is needed.
        if (sqlite3_open(argv[2], &db) != SQLITE_OK) {
            std::fprintf(stderr, "cannot create %s\n", argv[2]);
            return 1;
        }
        sqlite3_close(db);
    }
    try {
        TConnection conn;
        // The database password is set before the script runs, so the tables are created in a
        // keyed file.
        conn.SetDatabase(target, QByteArray(TdmAccess::DatabasePassword));
        conn.ExecuteScript(QString::fromUtf8(schema.readAll()));
    } catch (const EKavroError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.text()));
        // A file whose script failed part-way is removed, so no half-built blank file is left
        // behind.
        QFile::remove(target);
        return 1;
    }
    return 0;
}
