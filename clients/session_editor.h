#pragma once

#include "datetime.h"

#include <QDialog>
#include <QTime>
#include <memory>

namespace Ui { class TfrmSessionEditor; }
class TPrintJob;
class TSession;

// Writes, edits and prints one session note. Created for each use; the
// caller stores the values it reads back after "Ok".
class TfrmSessionEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSessionEditor(QWidget *parent = nullptr);
    ~TfrmSessionEditor() override;

    Ui::TfrmSessionEditor *ui() const { return m_ui.get(); }

    void LoadSession(const TSession &session);
    QString GetTitle() const;
    // Lines joined by CR LF.
    QString GetText() const;
    // The date of the date picker with the time of day of the time picker.
    TDateTime GetDateTime() const;

    // Prints the session shown, to the output the user chooses.
    void PrintSession();
    // The printout of the session shown, ready to run.
    TPrintJob SessionPrintJob() const;

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmSessionEditor> m_ui;
    // The time of day the date picker was last given by the program; the
    // printout shows it with the picker's date.
    QTime m_givenTime;
};
