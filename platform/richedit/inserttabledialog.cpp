/*
 * Collects the new table's rows, columns, width, border and cell padding. Insert builds a
 * QTextTableFormat from them and leaves the insertion to RichTableEditing::InsertTable.
 * RunInsertTableDialog runs the window modally, and only after OK does it insert at a copy of the
 * editor's cursor. It then sets the copy back, so the caret ends in the table's first cell.
 */
#include "inserttabledialog.h"
#include "ui_inserttabledialog.h"

#include "dialogs.h"
#include "richtableediting.h"
#include "rtfunits.h"
#include "tablewidth.h"

#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

TfrmInsertTable::TfrmInsertTable(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmInsertTable>())
{
    m_ui->setupUi(this);
    // All three radio buttons are connected, so only the spin box of the chosen kind of width can
    // be edited.
    for (QRadioButton *button : {m_ui->rbAutoWidth, m_ui->rbPercentWidth, m_ui->rbFixedWidth})
        connect(button, &QRadioButton::toggled, this, &TfrmInsertTable::UpdateControls);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    UpdateControls();
    m_ui->spnRows->setFocus();
    m_ui->spnRows->selectAll();
}

TfrmInsertTable::~TfrmInsertTable() = default;

QTextTable *TfrmInsertTable::Insert(QTextCursor &cursor) const
{
    const int rows = m_ui->spnRows->value();
    const int columns = m_ui->spnColumns->value();
    QTextTableFormat format = RichTableEditing::NewTableFormat(columns);
    // Automatic width removes any frame width and column constraints from the base format.
    if (m_ui->rbAutoWidth->isChecked()) {
        // Columns as wide as their text: nothing fixed at all.
        format.clearProperty(QTextFormat::FrameWidth);
        format.clearColumnWidthConstraints();
    } else {
        // Both spin values are passed; the first argument tells TableWidth whether the table has a
        // fixed width.
        format.setWidth(TableWidth(m_ui->rbFixedWidth->isChecked(), m_ui->spnPercentWidth->value(),
                                   m_ui->spnFixedWidth->value()));
    }
    const double border = m_ui->spnBorder->value();
    format.setBorder(RtfUnits::QtUnitsFromPoints(border));
    // A border of 0 points also drops the border style, so no border line is drawn.
    if (border <= 0)
        format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellPadding(RtfUnits::QtUnitsFromPoints(m_ui->spnPadding->value()));
    QTextTable *table = RichTableEditing::InsertTable(cursor, rows, columns, format);
    // If InsertTable returns null, the cursor stays where it was.
    if (table)
        cursor = table->cellAt(0, 0).firstCursorPosition();
    return table;
}

void TfrmInsertTable::UpdateControls()
{
    m_ui->spnPercentWidth->setEnabled(m_ui->rbPercentWidth->isChecked());
    m_ui->spnFixedWidth->setEnabled(m_ui->rbFixedWidth->isChecked());
}

bool RunInsertTableDialog(QTextEdit *editor)
{
    TfrmInsertTable dialog(editor->window());
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    QTextCursor cursor = editor->textCursor();
    // A failed insertion counts as not done, and the editor's cursor is not moved.
    if (!dialog.Insert(cursor))
        return false;
    editor->setTextCursor(cursor);
    return true;
}
