#pragma once

#include "datetime.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmTaskEditor; }
class TTask;
class TPrintJob;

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

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmTaskEditor> m_ui;
};
