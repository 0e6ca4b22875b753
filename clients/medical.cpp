/*
 * Loads and stores a client's medical details: the configurable item types, the four fixed values
 * under negative type ids, and one value per type of each kind. The constructor reads the types
 * first, because Load sizes the two item lists from them. Save writes whatever the fixed fields
 * and item lists hold for ClientID, inside one transaction.
 */
#include "medical.h"

#include "connection.h"
#include "query.h"

#include <QHash>

TMedicalInfo::TMedicalInfo(TConnection &conn)
    : m_conn(conn)
{
    LoadTypes();
}

void TMedicalInfo::LoadTypes()
{
    TQuery query(m_conn);
    // Kind 0 fills HistoryTypes and kind 1 fills OtherTypes; types stored with any other kind
    // value are never read.
    for (int kind = 0; kind <= 1; ++kind) {
        query.SetSQL(QStringLiteral("SELECT * FROM medicalTypes WHERE type = ? ORDER BY id ASC"), {kind});
        query.Open();
        TMedicalTypes types;
        for (; !query.Eof(); query.Next())
            types << TMedicalType{query.FieldByName(QStringLiteral("id")).AsInteger(),
                                  query.FieldByName(QStringLiteral("name")).AsString()};
        (kind == 0 ? HistoryTypes : OtherTypes) = types;
    }
}

void TMedicalInfo::Clear()
{
    // A ClientID of -1 stands for no client loaded; Load sets the real id right after clearing.
    ClientID = -1;
    Height.clear();
    Weight.clear();
    Physician.clear();
    MedicalNotes.clear();
    HistoryItems.clear();
    OtherItems.clear();
}

void TMedicalInfo::Load(int clientId)
{
    Clear();
    ClientID = clientId;
    // Each list starts with one default item (ID 0, TypeID 0, empty value) per type; a slot with
    // no stored row keeps that default.
    HistoryItems = TMedicalItems(HistoryTypes.size());
    OtherItems = TMedicalItems(OtherTypes.size());

    // Values of items that no longer exist are left out; the fixed values have negative ids.
    TQuery query(m_conn);
    // The LEFT JOIN keeps the fixed values, whose negative ids match no type, while the WHERE
    // drops details whose type row is gone. Ordering by typeID puts the fixed values first and
    // then the items in type id order, the same order in which LoadTypes read the types.
    query.SetSQL(QStringLiteral(
                     "SELECT d.id, d.typeID, t.type, d.value FROM medicalDetails d "
                     "LEFT JOIN medicalTypes t ON (t.id = d.typeID) "
                     "WHERE ((t.id = d.typeID) OR (d.typeID < 0)) AND d.clientID = ? "
                     "ORDER BY d.typeID, t.type"),
                 {clientId});
    query.Open();
    int nextHistory = 0;
    int nextOther = 0;
    for (; !query.Eof(); query.Next()) {
        const int typeId = query.FieldByName(QStringLiteral("typeID")).AsInteger();
        const QString value = query.FieldByName(QStringLiteral("value")).AsString();
        // Fixed values are recognised by their id; every other row is a configured item.
        switch (typeId) {
        case NotesType: MedicalNotes = value; break;
        case PhysicianType: Physician = value; break;
        case WeightType: Weight = value; break;
        case HeightType: Height = value; break;
        default: {
            const TMedicalItem item{query.FieldByName(QStringLiteral("id")).AsInteger(), typeId, value};
            // More rows of a kind than types can only come from outside changes; they are ignored.
            if (query.FieldByName(QStringLiteral("type")).AsInteger() == 0) {
                if (nextHistory < HistoryItems.size())
                    HistoryItems[nextHistory++] = item;
            } else if (nextOther < OtherItems.size()) {
                OtherItems[nextOther++] = item;
            }
            break;
        }
        }
    }
}

void TMedicalInfo::Save()
{
    // Fixed values come first, then the items in list order; if two entries share a TypeID, the
    // later value ends up in the single row of that type.
    QList<QPair<int, QString>> values = {
        {HeightType, Height}, {WeightType, Weight}, {PhysicianType, Physician}, {NotesType, MedicalNotes}};
    for (const TMedicalItem &item : HistoryItems)
        values << qMakePair(item.TypeID, item.Value);
    for (const TMedicalItem &item : OtherItems)
        values << qMakePair(item.TypeID, item.Value);

    // Each value updates the client's row of its type or creates it, so saving
    // twice never duplicates a row. All values are stored together or not at all.
    TTransaction transaction(m_conn);
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT id, typeID FROM medicalDetails WHERE clientID = ?"), {ClientID});
    query.Open();
    QHash<int, int> rowOfType;
    for (; !query.Eof(); query.Next()) {
        const int typeId = query.FieldByName(QStringLiteral("typeID")).AsInteger();
        // Only the first row returned for a type is updated; any further rows of that type are
        // left unchanged.
        if (!rowOfType.contains(typeId))
            rowOfType.insert(typeId, query.FieldByName(QStringLiteral("id")).AsInteger());
    }
    // The query is closed before the writes, which run on the connection directly.
    query.Close();
    for (const auto &[typeId, value] : values) {
        if (rowOfType.contains(typeId)) {
            m_conn.Execute(QStringLiteral("UPDATE medicalDetails SET value = ? WHERE id = ?"),
                           {value, rowOfType.value(typeId)});
        } else {
            m_conn.Execute(QStringLiteral("INSERT INTO medicalDetails (typeID, clientID, value) VALUES (?, ?, ?)"),
                           {typeId, ClientID, value});
            // Recorded so that a second value of the same type in this save updates the row just
            // inserted instead of inserting another.
            rowOfType.insert(typeId, int(m_conn.LastInsertId()));
        }
    }
    // Commit comes only after every write has been issued.
    transaction.Commit();
}
