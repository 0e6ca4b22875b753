#pragma once

#include "printoutput.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmOutputChoice; }

// The small dialog every printout starts with: printer, preview, or a PDF, RTF or HTML file.
class TfrmOutputChoice : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmOutputChoice(const QString &title, QWidget *parent = nullptr);
    ~TfrmOutputChoice() override;

    TPrintOutput Output() const;
    Ui::TfrmOutputChoice *ui() const { return m_ui.get(); }

private:
    void UpdateControls();
    // Gives the file name the extension of the kind just chosen.
    void FollowKind();
    void BrowseFile();
    void Confirm();

    std::unique_ptr<Ui::TfrmOutputChoice> m_ui;
};
