#pragma once

#include <QDialog>
#include <memory>

class QTextCursor;
class QTextEdit;
class QTextTable;

namespace Ui { class TfrmInsertTable; }

// "Insert Table": the new table's rows and columns, its width (automatic,
// a share of the page or fixed), border and cell padding.
class TfrmInsertTable : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmInsertTable(QWidget *parent = nullptr);
    ~TfrmInsertTable() override;

    // The table as chosen in place of the cursor's selection, one undo step;
    // the cursor ends in its first cell.
    QTextTable *Insert(QTextCursor &cursor) const;

    Ui::TfrmInsertTable *ui() const { return m_ui.get(); }

private:
    void UpdateControls();

    std::unique_ptr<Ui::TfrmInsertTable> m_ui;
};

// Runs the window over the editor and inserts the table on OK; whether it did.
bool RunInsertTableDialog(QTextEdit *editor);
