/*
 * TRecoveryStore keeps entries in the "recovery" table, one row per id. The field map is
 * serialised with QDataStream, behind a mark, and the body is stored as given. List and Read share
 * one header query, which joins the client for its current name. Any row whose format differs from
 * Format, or whose fields fail to decode, is returned marked unreadable.
 */
#include "recoverystore.h"

#include "connection.h"
#include "statement.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>

namespace {

// The fields' bytes start with this mark, so that damage shows as such.
constexpr quint32 FieldsMark = 0x4B52ECu;

// Only a format above the program's own counts as newer. A lower or garbled one counts as damage.
QString UnreadableFormat(int format)
{
    return format > TRecoveryStore::Format
               ? QStringLiteral("Written by a newer version of KAVRO")
               : QStringLiteral("Damaged");
}

// The column numbers follow HeaderColumns: id 0, format 1, kind 2, clientid 3, recordid 4, caption
// 5, savedat 6, client name 7.
TRecoveryEntry HeaderOf(TStatement &row)
{
    TRecoveryEntry entry;
    entry.id = row.Column(0).toLongLong();
    entry.kind = row.Column(2).toString();
    entry.clientId = row.Column(3).toLongLong();
    entry.recordId = row.Column(4).toLongLong();
    entry.caption = row.Column(5).toString();
    entry.savedAt = row.Column(6).toDouble();
    entry.clientName = row.Column(7).toString();
    const int format = row.Column(1).toInt();
    if (format != TRecoveryStore::Format) {
        entry.readable = false;
        entry.problem = UnreadableFormat(format);
    }
    return entry;
}

// The entry's own columns, then the client's name as it stands now.
const QString HeaderColumns = QStringLiteral(
    "r.\"id\", r.\"format\", r.\"kind\", r.\"clientid\", r.\"recordid\", r.\"caption\", r.\"savedat\", "
    "trim(coalesce(c.\"ledtFirstName\", '') || ' ' || coalesce(c.\"ledtLastName\", ''))");
const QString HeaderSource = QStringLiteral(
    "\"recovery\" r LEFT JOIN \"client\" c ON r.\"clientid\" <> 0 AND c.\"id\" = r.\"clientid\"");

}

qint64 TRecoveryStore::NewId()
{
    // 53 bits keep the key exact wherever it passes through a double.
    return qint64(QRandomGenerator::global()->bounded(quint64(1) << 53)) + 1;
}

void TRecoveryStore::Write(const TRecoveryEntry &entry)
{
    // INSERT OR REPLACE lets every later snapshot with the same id overwrite the earlier row.
    TStatement(m_conn.Handle(),
               QStringLiteral("INSERT OR REPLACE INTO \"recovery\" (\"id\", \"format\", \"kind\", \"clientid\", "
                              "\"recordid\", \"caption\", \"fields\", \"body\", \"savedat\") "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {entry.id, Format, entry.kind, entry.clientId, entry.recordId, entry.caption,
                EncodeFields(entry.fields), entry.body, entry.savedAt})
        .Step();
}

void TRecoveryStore::Remove(qint64 id)
{
    TStatement(m_conn.Handle(), QStringLiteral("DELETE FROM \"recovery\" WHERE \"id\" = ?"), {id}).Step();
}

bool TRecoveryStore::IsEmpty()
{
    TStatement statement(m_conn.Handle(), QStringLiteral("SELECT 1 FROM \"recovery\" LIMIT 1"));
    return !statement.Step();
}

QList<TRecoveryEntry> TRecoveryStore::List()
{
    // Newest first, with the id as a tie-break so that equal times keep a stable order.
    TStatement rows(m_conn.Handle(), QStringLiteral("SELECT %1 FROM %2 ORDER BY r.\"savedat\" DESC, r.\"id\"")
                                         .arg(HeaderColumns, HeaderSource));
    QList<TRecoveryEntry> entries;
    while (rows.Step())
        entries.append(HeaderOf(rows));
    return entries;
}

TRecoveryEntry TRecoveryStore::Read(qint64 id)
{
    TStatement row(m_conn.Handle(), QStringLiteral("SELECT %1, r.\"fields\", r.\"body\" FROM %2 WHERE r.\"id\" = ?")
                                        .arg(HeaderColumns, HeaderSource),
                   {id});
    // An id with no row gives a default entry, whose id is 0.
    if (!row.Step())
        return {};
    TRecoveryEntry entry = HeaderOf(row);
    if (!entry.readable)
        return entry;
    // Fields that fail to decode count as damage, because this row's format already matched.
    if (!DecodeFields(row.Column(8).toByteArray(), &entry.fields)) {
        entry.readable = false;
        entry.problem = UnreadableFormat(Format);
        entry.fields.clear();
        return entry;
    }
    entry.body = row.Column(9).toByteArray();
    return entry;
}

QByteArray TRecoveryStore::EncodeFields(const QVariantMap &fields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream version is fixed so that the bytes read back the same way whichever Qt version
    // writes them.
    out.setVersion(QDataStream::Qt_6_4);
    out << FieldsMark << fields;
    return bytes;
}

bool TRecoveryStore::DecodeFields(const QByteArray &bytes, QVariantMap *fields)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    in >> mark;
    if (mark != FieldsMark)
        return false;
    QVariantMap read;
    in >> read;
    // Trailing bytes also count as damage. On any failure the caller's map is left untouched.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    *fields = read;
    return true;
}
