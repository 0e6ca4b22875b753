#pragma once

#include "recoveryentry.h"
#include "recoverywriter.h"

#include <QList>
#include <QString>

class TConnection;

// A recovery writer on a data file, installed while the object lives, so
// that the windows' snapshots reach the file; and what they left there.
struct TInstalledWriter
{
    explicit TInstalledWriter(const QString &path);
    ~TInstalledWriter();
    TInstalledWriter(const TInstalledWriter &) = delete;
    TInstalledWriter &operator=(const TInstalledWriter &) = delete;

    // The entries in the file once every snapshot given has been written, the latest first.
    QList<TRecoveryEntry> Entries(TConnection &conn);
    // The whole entry when the file holds exactly one; an entry of id 0 otherwise.
    TRecoveryEntry OnlyEntry(TConnection &conn);

    TRecoveryWriter writer;
    TRecoveryWriter *previous;
};
