#pragma once

#include "pasteformat.h"

#include <QDialog>
#include <QList>
#include <memory>

namespace Ui { class TfrmPasteSpecial; }

// "Paste Special": the user picks one of the forms the clipboard holds.
// Callers run it through Dialogs().Exec and paste ChosenFormat() on OK.
class TfrmPasteSpecial : public QDialog
{
    Q_OBJECT
public:
    // The formats as AvailablePasteFormats answers them; the first is selected.
    explicit TfrmPasteSpecial(const QList<TPasteFormat> &formats, QWidget *parent = nullptr);
    ~TfrmPasteSpecial() override;

    // The selected format; the first one offered when nothing is selected.
    TPasteFormat ChosenFormat() const;

    Ui::TfrmPasteSpecial *ui() const { return m_ui.get(); }

private:
    void UpdateControls();

    std::unique_ptr<Ui::TfrmPasteSpecial> m_ui;
    QList<TPasteFormat> m_formats;
};
