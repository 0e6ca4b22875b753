/*
 * Keeps the listed client columns in two flat byte buffers, one of the stored texts and one of
 * their case-folded search texts, with a sorted vector of rows holding each client's offsets and
 * lengths into them. Read fills everything in one pass. Matching answers searches from memory, by
 * byte search or by the LIKE matcher. Reload and Remove keep the index in step with single writes.
 * Replaced and removed rows leave dead bytes that CompactWhenWasteful reclaims by copying the live
 * ones afresh.
 */
#include "client_index.h"

#include "casefolding.h"
#include "connection.h"
#include "statement.h"

#include <algorithm>

namespace {

// The id comes first, so the four text columns are 1 to 4 of the statement, in the order of
// TColumn.
const QString ListedColumns = QStringLiteral("SELECT id, ledtFirstName, ledtLastName, memAddress, ledtSchool FROM client");

QString FromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}

TClientIndex TClientIndex::Read(TConnection &conn, const TSqlCondition &condition, const std::atomic_bool *stop)
{
    QString sql = ListedColumns;
    if (!condition.IsEmpty())
        sql += QStringLiteral(" WHERE ") + condition.Sql;
    // A condition may list the clients in any order; the index keeps them by id.
    sql += QStringLiteral(" ORDER BY id");
    TStatement statement(conn.Handle(), sql, condition.Params);
    TClientIndex index;
    while (statement.Step()) {
        // The stop flag is checked only when the count is a multiple of 4096 (0, 4096, 8192 and so
        // on), so checking costs little yet a stop is seen soon.
        if (stop && index.m_rows.size() % 4096 == 0 && stop->load())
            break;
        std::string_view texts[ColumnCount];
        bool nulls[ColumnCount];
        for (int column = 0; column < ColumnCount; ++column) {
            texts[column] = statement.ColumnUtf8(column + 1);
            nulls[column] = statement.ColumnIsNull(column + 1);
        }
        index.m_rows.push_back(index.MakeRow(statement.ColumnInt(0), texts, nulls));
    }
    // The vectors grew while reading; shrinking them gives back the slack left by that growth.
    index.m_rows.shrink_to_fit();
    index.m_text.shrink_to_fit();
    index.m_folded.shrink_to_fit();
    return index;
}

int TClientIndex::PositionOf(int id) const
{
    // Binary search by id; it holds only while m_rows stays ascending, which Read's ORDER BY and
    // Put's sorted insertion keep.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                                        [](const TRow &row, int value) { return row.Id < value; });
    return found != m_rows.end() && found->Id == id ? int(found - m_rows.begin()) : -1;
}

std::string_view TClientIndex::Utf8(const TRow &row, TColumn column) const
{
    size_t start = row.Start;
    // A column starts after the lengths of the columns before it, NULL counting as 0: with lengths
    // {4, -1, 10, 3}, School starts at Start + 14.
    for (int before = 0; before < column; ++before)
        start += size_t(std::max(row.Length[before], 0));
    return std::string_view(m_text).substr(start, size_t(std::max(row.Length[column], 0)));
}

std::string_view TClientIndex::Folded(const TRow &row) const
{
    return std::string_view(m_folded).substr(row.FoldedStart, row.FoldedLength);
}

QString TClientIndex::Text(int position, TColumn column) const
{
    return FromUtf8(Utf8(m_rows[size_t(position)], column));
}

QString TClientIndex::NameText(int position) const
{
    return Text(position, FirstName) + u' ' + Text(position, LastName);
}

QString TClientIndex::AddressLine(int position) const
{
    QString address = Text(position, Address);
    address.replace(u'\r', u' ');
    address.remove(u'\n');
    return address;
}

QVector<int> TClientIndex::AllIds() const
{
    QVector<int> ids;
    ids.reserve(qsizetype(m_rows.size()));
    for (const TRow &row : m_rows)
        ids.append(row.Id);
    return ids;
}

QVector<int> TClientIndex::Matching(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    // A wildcard or a NUL needs the LIKE matcher; any other text takes the byte search below.
    if (utf8.contains('%') || utf8.contains('_') || utf8.contains('\0'))
        return MatchingPattern(text);
    QVector<int> ids;
    if (utf8.isEmpty()) {
        // "%%" matches every text, even an empty one, but no NULL.
        for (const TRow &row : m_rows) {
            // A row whose four columns are all NULL is the only one left out.
            if (std::any_of(std::begin(row.Length), std::end(row.Length), [](qint32 length) { return length >= 0; }))
                ids.append(row.Id);
        }
        return ids;
    }
    // The search text holds the four texts folded, with a NUL between them
    // that no typed text holds, so a match never runs from one into the next.
    const std::string needle = FoldedText(std::string_view(utf8.constData(), size_t(utf8.size())));
    for (const TRow &row : m_rows) {
        // The needle holds no NUL, so it can match only within one column's folded text.
        if (Folded(row).find(needle) != std::string_view::npos)
            ids.append(row.Id);
    }
    return ids;
}

QVector<int> TClientIndex::MatchingPattern(const QString &text) const
{
    // The text is wrapped in "%" so a match may lie anywhere in a column.
    const QByteArray pattern = (u'%' + text + u'%').toUtf8();
    const TLikePattern like(std::string_view(pattern.constData(), size_t(pattern.size())));
    QVector<int> ids;
    for (const TRow &row : m_rows) {
        // The columns lie back to back, so each one starts where the one before ended.
        const char *start = m_text.data() + row.Start;
        for (int column = 0; column < ColumnCount; ++column) {
            const qint32 length = row.Length[column];
            if (length >= 0 && like.Matches(std::string_view(start, size_t(length)))) {
                ids.append(row.Id);
                // One matching column is enough; breaking keeps each id listed once.
                break;
            }
            start += std::max(length, 0);
        }
    }
    return ids;
}

void TClientIndex::Reload(TConnection &conn, int id)
{
    const TClientIndex stored = Read(conn, {QStringLiteral("id = ?"), {id}});
    if (stored.Count() == 0) {
        Remove(id);
        return;
    }
    std::string_view texts[ColumnCount];
    bool nulls[ColumnCount];
    for (int column = 0; column < ColumnCount; ++column) {
        // The texts point into the buffer of `stored`, which lives until MakeRow has copied them
        // into this index.
        const TRow &row = stored.m_rows.front();
        texts[column] = stored.Utf8(row, TColumn(column));
        nulls[column] = row.Length[column] < 0;
    }
    Put(MakeRow(id, texts, nulls));
}

void TClientIndex::Remove(int id)
{
    const int position = PositionOf(id);
    if (position < 0)
        return;
    const TRow &row = m_rows[size_t(position)];
    // The old texts stay in the buffers; only their byte count is noted, for CompactWhenWasteful.
    for (const qint32 length : row.Length)
        m_unusedText += size_t(std::max(length, 0));
    m_unusedText += row.FoldedLength;
    m_rows.erase(m_rows.begin() + position);
    CompactWhenWasteful();
}

TClientIndex::TRow TClientIndex::MakeRow(int id, const std::string_view (&texts)[ColumnCount],
                                         const bool (&nulls)[ColumnCount])
{
    TRow row;
    row.Id = id;
    row.Start = quint32(m_text.size());
    row.FoldedStart = quint32(m_folded.size());
    for (int column = 0; column < ColumnCount; ++column) {
        row.Length[column] = nulls[column] ? -1 : qint32(texts[column].size());
        m_text.append(texts[column]);
        // The NUL goes only between columns: four columns give three separators, even when a
        // column is empty or NULL.
        if (column > 0)
            m_folded += '\0';
        m_folded += FoldedText(texts[column]);
    }
    row.FoldedLength = quint32(m_folded.size() - row.FoldedStart);
    return row;
}

void TClientIndex::Put(TRow row)
{
    const auto place = std::lower_bound(m_rows.begin(), m_rows.end(), row.Id,
                                        [](const TRow &existing, int value) { return existing.Id < value; });
    // An id already present is overwritten in place, its old bytes counted as unused; otherwise
    // the row is inserted at its sorted place.
    if (place != m_rows.end() && place->Id == row.Id) {
        for (const qint32 length : place->Length)
            m_unusedText += size_t(std::max(length, 0));
        m_unusedText += place->FoldedLength;
        *place = row;
    } else {
        m_rows.insert(place, row);
    }
    CompactWhenWasteful();
}

void TClientIndex::CompactWhenWasteful()
{
    // Changed and removed clients leave their old texts behind; once those
    // are half of all, the texts are copied afresh.
    if (m_unusedText < 4096 || m_unusedText * 2 < m_text.size() + m_folded.size())
        return;
    std::string text, folded;
    text.reserve(m_text.size());
    folded.reserve(m_folded.size());
    for (TRow &row : m_rows) {
        const quint32 start = quint32(text.size());
        for (int column = 0; column < ColumnCount; ++column)
            text.append(Utf8(row, TColumn(column)));
        // Start changes only after the append, because Utf8 above reads through the old Start into
        // the old buffer; FoldedStart follows the same order.
        row.Start = start;
        const quint32 foldedStart = quint32(folded.size());
        folded.append(Folded(row));
        row.FoldedStart = foldedStart;
    }
    m_text = std::move(text);
    m_folded = std::move(folded);
    m_unusedText = 0;
}
