#pragma once

#include "datetime.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmTaskEditor; }
class TEditorRecovery;
class TTask;
class TPrintJob;
struct TRecoveryEntry;

// Writes, edits and prints one task. Created for each use; the caller reads
// the values back after "Ok" and stores them.
class TfrmTaskEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTaskEditor(QWidget *parent = nullptr);
    ~TfrmTaskEditor() override;

    Ui::TfrmTaskEditor *ui() const { return m_ui.get(); }

    void LoadFrom(const TTask &task);
    // Shows a recovered task's values as typed and not yet stored.
    void Restore(const TRecoveryEntry &entry);
    // The caller stored the values: the snapshot of the typed work goes.
    void Stored();

    QString Priority() const;
    QString TaskText() const;
    bool Completed() const;
    // The due date with the time of day the picker keeps.
    TDateTime DueDate() const;
    // Lines joined by CR LF.
    QString Notes() const;

    // Prints the task shown, to the output the user chooses.
    void btnPrintClick();
    // The printout of the task shown, ready to run.
    TPrintJob TaskPrintJob() const;

    // Cancel, Escape and closing ask before typed changes are thrown away.
    void reject() override;

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmTaskEditor> m_ui;
    // The row shown; 0 for a new task.
    int m_taskId = 0;
    TEditorRecovery *m_recovery = nullptr;
};
