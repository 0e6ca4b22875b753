#pragma once

#include "ORecord.h"
#include "OControl.h"
#include "datetime.h"
#include "medical.h"

#include <QDate>
#include <QString>
#include <functional>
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

    // Called with the client's id after each Insert, Update and Delete, the
    // only statements that write the client table, so that what lists the
    // clients can follow.
    void SetWrittenHandler(std::function<void(int id)> handler) { m_written = std::move(handler); }

    TOControls Controls;
    TMedicalInfo &Medical() { return *m_medical; }

private:
    void Written(int id) const;

    std::unique_ptr<TMedicalInfo> m_medical;
    std::function<void(int id)> m_written;
};
