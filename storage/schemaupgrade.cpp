#include "schemaupgrade.h"

#include "errors.h"
#include "statement.h"

#include <sqlite3.h>

#include <iterator>

namespace {

int UserVersion(sqlite3 *db)
{
    TStatement statement(db, QStringLiteral("PRAGMA user_version"));
    return statement.Step() ? statement.Column(0).toInt() : 0;
}

// Version 1 to 2: the index on the last name goes. The program's NOCASE folds
// every letter while other SQLite tools fold A to Z only, so an index over a
// NOCASE column is ordered differently by each; one written by either would
// mislead the other. Searches read the whole client table in any case.
void DropTextIndexes(sqlite3 *db)
{
    TStatement(db, QStringLiteral("DROP INDEX IF EXISTS \"client_lastname\"")).Step();
}

// Version 2 to 3: the index over the length of appointments, which lets the
// day's appointments be read through the start index.
void AddAppointmentSpanIndex(sqlite3 *db)
{
    TStatement(db, QStringLiteral("CREATE INDEX IF NOT EXISTS \"ocalendar_span\" ON \"ocalendar\" "
                                  "(\"enddate\" - \"startdate\")")).Step();
}

// Version 3 to 4: the recovery table, where editing windows keep snapshots of
// unsaved work until it is saved or discarded. Its text is the one in
// resources/schema.sql.
void AddRecoveryTable(sqlite3 *db)
{
    TStatement(db, QStringLiteral("CREATE TABLE IF NOT EXISTS \"recovery\" ("
                                  "\"id\" INTEGER PRIMARY KEY, "
                                  "\"format\" INTEGER NOT NULL, "
                                  "\"kind\" TEXT, "
                                  "\"clientid\" INTEGER NOT NULL DEFAULT 0, "
                                  "\"recordid\" INTEGER NOT NULL DEFAULT 0, "
                                  "\"caption\" TEXT, "
                                  "\"fields\" BLOB, "
                                  "\"body\" BLOB, "
                                  "\"savedat\" REAL)")).Step();
}

// The step that upgrades version n to n + 1 is Steps[n - 1].
using TUpgradeStep = void (*)(sqlite3 *);
constexpr TUpgradeStep Steps[] = {DropTextIndexes, AddAppointmentSpanIndex, AddRecoveryTable};
static_assert(std::size(Steps) == SchemaVersion - 1);

}

QString NewerFileMessage(int version)
{
    return QStringLiteral("This data file was written by a newer version of KAVRO (data file version %1; "
                          "this program reads up to version %2). It has not been changed. "
                          "Open it with the newer version of KAVRO.").arg(version).arg(SchemaVersion);
}

void UpgradeSchema(sqlite3 *db)
{
    const int version = UserVersion(db);
    if (version > SchemaVersion)
        throw EDatabaseError(NewerFileMessage(version));
    if (version < 1 || version == SchemaVersion)
        return;
    // A file that cannot be written is read as it is: it still opens, and
    // start-up tells the user that changes cannot be saved to it.
    if (sqlite3_db_readonly(db, "main") == 1)
        return;

    // Taking the write lock first, and reading the version again under it, lets
    // only one of two programs opening the same old file upgrade it.
    TStatement(db, QStringLiteral("BEGIN IMMEDIATE")).Step();
    try {
        const int current = UserVersion(db);
        if (current >= 1) {
            for (int step = current; step < SchemaVersion; ++step)
                Steps[step - 1](db);
            if (current < SchemaVersion)
                TStatement(db, QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion)).Step();
        }
        TStatement(db, QStringLiteral("COMMIT")).Step();
    } catch (...) {
        try {
            TStatement(db, QStringLiteral("ROLLBACK")).Step();
        } catch (...) {
            // A failed rollback leaves nothing more to undo here.
        }
        throw;
    }
}
