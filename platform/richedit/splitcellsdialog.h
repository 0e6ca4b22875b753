#pragma once

#include <QDialog>
#include <memory>

class QTextCursor;
class QTextEdit;

namespace Ui { class TfrmSplitCells; }

// "Split Cells": how many rows and columns the caret's cell, or each
// selected one, becomes.
class TfrmSplitCells : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSplitCells(QWidget *parent = nullptr);
    ~TfrmSplitCells() override;

    // A merged cell offers its own rows and columns back; a plain one two columns.
    void Load(const QTextCursor &cursor);
    // Splits the cells, one undo step; false outside a table or where one
    // part each leaves nothing to split.
    bool Apply(QTextCursor &cursor) const;

    Ui::TfrmSplitCells *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TfrmSplitCells> m_ui;
};

// Runs the window for the editor's caret and splits on OK; whether it did.
bool RunSplitCellsDialog(QTextEdit *editor);
