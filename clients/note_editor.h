#pragma once

#include "datetime.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmNoteEditor; }
class TNote;
class TPrintJob;

// Writes, edits and prints one note of a client or of the organiser.
// Created for each use; the caller stores the values it reads back after "Ok".
class TfrmNoteEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNoteEditor(QWidget *parent = nullptr);
    ~TfrmNoteEditor() override;

    Ui::TfrmNoteEditor *ui() const { return m_ui.get(); }

    void LoadNote(const TNote &note);
    QString GetTitle() const;
    // Lines joined by CR LF.
    QString GetText() const;
    // The loaded note's date; for a new note (date 0) the date and time of the call.
    TDateTime GetDate() const;

    // Prints the note shown, to the output the user chooses.
    void PrintNote();
    // The printout of the note shown, ready to run.
    TPrintJob NotePrintJob() const;

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmNoteEditor> m_ui;
    TDateTime m_date = 0;
};
