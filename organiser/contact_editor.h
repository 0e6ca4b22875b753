#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class TfrmContactEditor; }
class TContact;
class TEditorRecovery;
struct TRecoveryEntry;
struct TReportData;

// Writes, edits and prints one contact. Created for each use; the caller
// hands the values to a TContact after "Ok" and stores it.
class TfrmContactEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmContactEditor(QWidget *parent = nullptr);
    ~TfrmContactEditor() override;

    Ui::TfrmContactEditor *ui() const { return m_ui.get(); }

    void LoadFrom(const TContact &contact);
    // Shows a recovered contact's values as typed and not yet stored.
    void Restore(const TRecoveryEntry &entry);
    // The caller stored the values: the snapshot of the typed work goes.
    void Stored();
    // Sets the ten fields of the contact from the controls; its Id stays.
    void SaveTo(TContact &contact) const;

    // Prints the contact as shown through the report project's "rptContact".
    void btnPrintClick();
    // The values the printout hands the report, as shown, saved or not.
    TReportData ReportData() const;

    // Cancel, Escape and closing ask before typed changes are thrown away.
    void reject() override;

private:
    void btnNewClientClick();

    std::unique_ptr<Ui::TfrmContactEditor> m_ui;
    // The row shown; 0 for a new contact.
    int m_contactId = 0;
    TEditorRecovery *m_recovery = nullptr;
};
