#pragma once

#include <QString>

// Made-up data files for the benchmarks, always the same ones: copies of
// blank.kdb filled with plausible clients and their session notes and notes.

// How many clients the seeded data file holds.
constexpr int SeededClientCount = 100'000;
// The seeded client with a long history, and how many session notes and notes it has.
constexpr int HistoryClientId = 50'000;
constexpr int HistoryEntryCount = 1'000;

// The empty data file the build made.
QString BlankPath();

// Copies a file over `to`, leaving it writable by its owner; throws std::runtime_error when it cannot.
void CopyFile(const QString &from, const QString &to);

// Adds `count` made-up children to the client table of `path` (a copy of blank.kdb).
void SeedClients(const QString &path, int count);

// Adds `count` dated session notes and `count` dated notes to the client `clientId` of `path`.
void SeedHistory(const QString &path, int clientId, int count);

// The client given a long history in a data file of `clientCount` clients:
// the one in the middle (HistoryClientId for the usual size).
constexpr int HistoryClientOf(int clientCount) { return clientCount / 2; }

// A data file of `clientCount` clients, client HistoryClientOf(clientCount)
// having HistoryEntryCount session notes and as many notes. It is kept beside
// the benchmark as "clients-<count>.kdb", so it can be opened by hand (with
// the sqlcipher shell and the program's key), and later runs use it again:
// the seeding is always the same. Delete the file to seed it afresh.
QString SeededDatabase(int clientCount = SeededClientCount);

// Runs the sqlcipher shell on the data file at `path`: the program's key, then
// `sql`. Answers the largest resident memory any shell run so far reached, in MB.
double RunSqlcipherShell(const QString &path, const QString &sql);
