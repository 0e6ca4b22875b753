#pragma once

#include "ORecord.h"
#include "OControl.h"
#include "datetime.h"
#include "medical.h"

#include <QDate>
#include <QString>
#include <memory>

class QWidget;

// A client: one row of "client", moved to and from the controls of the
// client details page through the form binding (a control's name is its column).
class TClient : public TORecord
{
public:
    explicit TClient(TConnection &conn);

    // Binds the data-entry controls found in the container (the client details page).
    void Bind(QWidget *container);

    // Forgets the loaded client: id -1, controls emptied, medical details cleared.
    void Clear();
    // Stores what the controls show as a new row and answers its id; the record's id is unchanged.
    int Insert();
    // Shows the stored client in the controls and loads its medical details;
    // an id without a row changes nothing. False in that case.
    bool Load(int id);
    // Writes what the controls show over the row of the record's id.
    void Update();
    // Deletes the client with its documents, session notes and notes; medical rows stay.
    void Delete();

    // The age on `today` of someone born on `dateOfBirth`: "<years> Years <months> Months".
    static QString AgeText(TDateTime dateOfBirth);
    static QString AgeText(const QDate &dateOfBirth, const QDate &today);

    TOControls Controls;
    TMedicalInfo &Medical() { return *m_medical; }

private:
    std::unique_ptr<TMedicalInfo> m_medical;
};
