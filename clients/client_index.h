#pragma once

#include "sqlcondition.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <string_view>
#include <vector>

class TConnection;

// The clients as the search list shows them, held in memory so that a search
// or the whole list never waits for the data file: each client's id and its
// first name, last name, address and school, in the order of their ids (the
// order in which the data file lists them).
//
// The texts are kept as the data file stores them (UTF-8, NULL apart from
// empty), so a search over them finds exactly what the same LIKE over the
// table finds, case folded for every letter. Beside them each client has its
// search text: the four texts case folded, so that a search without
// wildcards is a plain byte search. The records screen keeps it
// current: the client record reports every row it writes.
class TClientIndex
{
public:
    enum TColumn { FirstName, LastName, Address, School, ColumnCount };

    TClientIndex() = default;

    // Reads the listed columns of every client the condition selects (all
    // for an empty one) in one statement, so the index is one consistent
    // picture of the table. Throws EDatabaseError. Stops early, with part of
    // the clients, once `stop` is set from another thread.
    static TClientIndex Read(TConnection &conn, const TSqlCondition &condition = {},
                             const std::atomic_bool *stop = nullptr);

    int Count() const { return int(m_rows.size()); }
    int IdAt(int position) const { return m_rows[size_t(position)].Id; }
    // The position of the client with the id; -1 when the index has none.
    int PositionOf(int id) const;

    // The stored text of a column; empty for NULL.
    QString Text(int position, TColumn column) const;
    // What the list shows: first and last name with a blank between; the
    // address on one line, each line break shown as one blank.
    QString NameText(int position) const;
    QString AddressLine(int position) const;

    // The ids of all clients, in order.
    QVector<int> AllIds() const;
    // The ids of the clients whose first name, last name, address or school
    // matches the LIKE pattern "%<text>%": "%" and "_" in the text stay
    // wildcards, case is folded for every letter, NULL matches nothing.
    QVector<int> Matching(const QString &text) const;

    // Reads the client's row again after it was written: added, changed, or
    // removed from the index when the data file no longer has it.
    void Reload(TConnection &conn, int id);
    void Remove(int id);

private:
    struct TRow
    {
        int Id = 0;
        quint32 Start = 0;              // where its texts begin in m_text, one after the other
        qint32 Length[ColumnCount] {};  // -1 for NULL
        quint32 FoldedStart = 0;        // its search text in m_folded
        quint32 FoldedLength = 0;
    };

    std::string_view Utf8(const TRow &row, TColumn column) const;
    std::string_view Folded(const TRow &row) const;
    QVector<int> MatchingPattern(const QString &text) const;
    // Appends the texts of a row to m_text and answers the row describing them.
    TRow MakeRow(int id, const std::string_view (&texts)[ColumnCount], const bool (&nulls)[ColumnCount]);
    void Put(TRow row);
    void CompactWhenWasteful();

    std::vector<TRow> m_rows;   // ascending by id
    std::string m_text;         // the texts of every row, back to back
    std::string m_folded;       // the search texts of every row, back to back
    size_t m_unusedText = 0;    // bytes of m_text and m_folded no row refers to any more
};
