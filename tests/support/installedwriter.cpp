/*
 * Installs its own recovery writer for the object's lifetime, puts the replaced one back when
 * destroyed, and reads back the entries that reached the data file.
 */
#include "installedwriter.h"

#include "dbContainer.h"
#include "recoverystore.h"

TInstalledWriter::TInstalledWriter(const QString &path)
    : writer(path, TdmAccess::DatabasePassword)
    , previous(InstallRecoveryWriter(&writer))
{
}

TInstalledWriter::~TInstalledWriter()
{
    InstallRecoveryWriter(previous);
}

QList<TRecoveryEntry> TInstalledWriter::Entries(TConnection &conn)
{
    // Flushing first means snapshots still held by the writer are in the file before it is listed.
    writer.Flush();
    return TRecoveryStore(conn).List();
}

TRecoveryEntry TInstalledWriter::OnlyEntry(TConnection &conn)
{
    const QList<TRecoveryEntry> entries = Entries(conn);
    if (entries.size() != 1)
        return {};
    return TRecoveryStore(conn).Read(entries.first().id);
}
