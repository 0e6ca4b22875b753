#pragma once

struct sqlite3;

// The schema version of resources/schema.sql, kept in "PRAGMA user_version".
constexpr int SchemaVersion = 3;

// Brings a data file made by an older program up to SchemaVersion, one
// numbered step after the other, all in one transaction. A file that is
// already current is only read; a file without a schema (version 0) and a
// file of a newer program are left as they are, and so is a file that cannot
// be written. Throws EDatabaseError.
void UpgradeSchema(sqlite3 *db);
