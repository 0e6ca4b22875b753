#pragma once

#include <QString>

struct sqlite3;

// The schema version of resources/schema.sql, kept in "PRAGMA user_version".
constexpr int SchemaVersion = 4;

// Brings a data file made by an older program up to SchemaVersion, one
// numbered step after the other, all in one transaction. A file that is
// already current is only read; a file without a schema (version 0) is left
// as it is, and so is an older file that cannot be written. A file of a newer
// program is refused with NewerFileMessage and never changed. Throws
// EDatabaseError.
void UpgradeSchema(sqlite3 *db);

// Why a data file of a newer program (its schema version given) is not opened.
QString NewerFileMessage(int version);
