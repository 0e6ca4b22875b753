#pragma once

#include <QList>
#include <QString>

class TConnection;

// A configurable medical item: a row of "medicalTypes".
struct TMedicalType
{
    int ID = 0;
    QString Name;
};
using TMedicalTypes = QList<TMedicalType>;

// A client's value for one medical item: a row of "medicalDetails".
struct TMedicalItem
{
    int ID = 0;
    int TypeID = 0;
    QString Value;
};
using TMedicalItems = QList<TMedicalItem>;

// A client's medical details: the four fixed values and one value per
// configured item of each kind ("Medical history" and "Other").
class TMedicalInfo
{
public:
    // Fixed values are stored under these negative type ids.
    enum TFixedType { HeightType = -1, WeightType = -2, PhysicianType = -3, NotesType = -4 };

    explicit TMedicalInfo(TConnection &conn);

    // Reads the medical items of both kinds, in the order they were created.
    void LoadTypes();
    // Reads the client's values; each kind gets one entry per type, values in type order.
    void Load(int clientId);
    // Writes every value as the client's row of its type, creating rows that do not exist yet.
    void Save();
    void Clear();

    int ClientID = -1;
    QString Height;
    QString Weight;
    QString Physician;
    TMedicalItems HistoryItems;
    TMedicalItems OtherItems;
    TMedicalTypes HistoryTypes;
    TMedicalTypes OtherTypes;
    QString MedicalNotes;

private:
    TConnection &m_conn;
};
