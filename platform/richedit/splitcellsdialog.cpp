/*
 * Dialog that asks how many rows and columns to split table cells into, and the function that runs
 * it on an editor's caret, splitting on OK.
 */
#include "splitcellsdialog.h"
#include "ui_splitcellsdialog.h"

#include "dialogs.h"
#include "richtableediting.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

TfrmSplitCells::TfrmSplitCells(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmSplitCells>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->spnRows->setFocus();
}

TfrmSplitCells::~TfrmSplitCells() = default;

void TfrmSplitCells::Load(const QTextCursor &cursor)
{
    const QTextTable *table = cursor.currentTable();
    if (!table)
        return;
    const QTextTableCell cell = table->cellAt(cursor.position());
    // A merged cell proposes its own span, e.g. 2 rows by 3 columns gives 2 and 3; a plain cell
    // proposes 1 by 2.
    const bool merged = cell.rowSpan() > 1 || cell.columnSpan() > 1;
    m_ui->spnRows->setValue(merged ? cell.rowSpan() : 1);
    m_ui->spnColumns->setValue(merged ? cell.columnSpan() : 2);
    m_ui->spnRows->selectAll();
}

bool TfrmSplitCells::Apply(QTextCursor &cursor) const
{
    const int rows = m_ui->spnRows->value();
    const int columns = m_ui->spnColumns->value();
    // One row by one column splits nothing, so the table is left alone.
    if (rows * columns <= 1)
        return false;
    return RichTableEditing::SplitCells(cursor, rows, columns);
}

bool RunSplitCellsDialog(QTextEdit *editor)
{
    QTextCursor cursor = editor->textCursor();
    if (!RichTableEditing::InTable(cursor))
        return false;
    TfrmSplitCells dialog(editor->window());
    dialog.Load(cursor);
    if (Dialogs().Exec(dialog) != QDialog::Accepted || !dialog.Apply(cursor))
        return false;
    // The editor takes the cursor the split moved.
    editor->setTextCursor(cursor);
    return true;
}
