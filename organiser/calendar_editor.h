#pragma once

#include "calendar.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmCalendarEditor; }
class TEditorRecovery;
class TPrintJob;
class TTypingLimit;
struct TRecoveryEntry;

// Edits and prints one appointment. It never touches the database: the
// caller reads the values back with SaveTo after "Ok" and stores, updates or
// deletes from them. An empty subject after "Ok" asks the caller to delete
// the appointment; an AppointmentId of -1 asks it to store a new one.
class TfrmCalendarEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCalendarEditor(const TCalendarSlot &slot, QWidget *parent = nullptr);
    ~TfrmCalendarEditor() override;

    Ui::TfrmCalendarEditor *ui() const { return m_ui.get(); }

    void LoadFrom(const TCalendarSlot &slot);
    // Sets the id, subject, client, client id, notes, start and end of `slot`;
    // its reminder fields stay as they were. Throws EKavroError naming a time
    // box's text that is no time of day.
    void SaveTo(TCalendarSlot &slot) const;
    // Shows a recovered appointment's values as typed and not yet stored;
    // AppointmentId stays as loaded.
    void Restore(const TRecoveryEntry &entry);
    // The start date of a recovered appointment; invalid when the entry lacks it.
    static QDate RecoveredDay(const TRecoveryEntry &entry);
    // The caller stored (or deleted) the appointment: the snapshot of the typed work goes.
    void Stored();

    int AppointmentId = -1;

    // Prints the appointment as the window shows it, to the output the user chooses.
    void PrintAppointment();
    // The printout of the values shown, ready to run.
    TPrintJob AppointmentPrintJob() const;

    // Cancel, Escape and closing ask before typed changes are thrown away.
    void reject() override;

private:
    void btnOkClick();
    void Button1Click();
    void Button3Click();

    std::unique_ptr<Ui::TfrmCalendarEditor> m_ui;
    TTypingLimit *m_subjectLimit = nullptr;
    TTypingLimit *m_clientLimit = nullptr;
    // The client record the appointment is linked to; kept with the client's
    // name and handed back unchanged.
    int m_clientId = 0;
    TEditorRecovery *m_recovery = nullptr;
};
