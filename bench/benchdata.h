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

// A data file of SeededClientCount clients, client HistoryClientId having
// HistoryEntryCount session notes and as many notes. It is built on the first
// call in a process and kept beside the benchmark as "clients-100000.kdb", so
// it can be opened by hand afterwards (with the sqlcipher shell and the program's key).
QString SeededDatabase();
