// The editor's Edit, Paragraph and Table commands, and which of them the
// caret's place allows.
#include "document_editor.h"
#include "ui_document_editor.h"

#include "bulletsdialog.h"
#include "dialogs.h"
#include "findreplace.h"
#include "inserttabledialog.h"
#include "paragraphbordersdialog.h"
#include "paragraphdialog.h"
#include "pastespecial.h"
#include "richedit.h"
#include "richediting.h"
#include "richtableediting.h"
#include "richtextproperties.h"
#include "splitcellsdialog.h"
#include "symboldialog.h"
#include "tablepropertiesdialog.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QTextList>

namespace {

// Runs a command on the editor's cursor and gives the cursor back, so the
// caret and selection follow what the command did.
template<typename Command>
void OnCursor(TRichEdit *editor, Command command)
{
    QTextCursor cursor = editor->textCursor();
    command(cursor);
    // The command works on a copy of the cursor, so setting it back is what moves the caret and
    // the selection to where the command left them.
    editor->setTextCursor(cursor);
    // Focus goes back to the text after a toolbar or menu click has taken it.
    editor->setFocus();
}

}

void TfrmDocumentEditor::ConnectEditCommands()
{
    TRichEdit *editor = m_ui->reEditor;
    // The standard edit actions go straight to QTextEdit's slots; the signals connected further
    // down keep their enabled state in step.
    connect(m_ui->actUndo, &QAction::triggered, editor, &QTextEdit::undo);
    connect(m_ui->actRedo, &QAction::triggered, editor, &QTextEdit::redo);
    connect(m_ui->actCut, &QAction::triggered, editor, &QTextEdit::cut);
    connect(m_ui->actCopy, &QAction::triggered, editor, &QTextEdit::copy);
    connect(m_ui->actPaste, &QAction::triggered, editor, &QTextEdit::paste);
    connect(m_ui->actSelectAll, &QAction::triggered, editor, &QTextEdit::selectAll);
    connect(m_ui->actPasteSpecial, &QAction::triggered, this, [this, editor] {
        const QList<TPasteFormat> formats = editor->PasteFormats();
        // Paste Special does nothing when the clipboard offers no format the editor can paste.
        if (formats.isEmpty())
            return;
        TfrmPasteSpecial dialog(formats, this);
        // Only an accepted choice pastes; focus goes back to the text either way.
        if (Dialogs().Exec(dialog) == QDialog::Accepted)
            editor->PasteAs(dialog.ChosenFormat());
        editor->setFocus();
    });

    // The three actions below share this one find/replace window, parented to this window; m_find
    // is a QPointer, so it reads null if that window is deleted first.
    m_find = new TfrmFindReplace(editor, this);
    connect(m_ui->actFind, &QAction::triggered, m_find, &TfrmFindReplace::ShowFind);
    connect(m_ui->actFindNext, &QAction::triggered, m_find, &TfrmFindReplace::FindNext);
    connect(m_ui->actReplace, &QAction::triggered, m_find, &TfrmFindReplace::ShowReplace);

    connect(m_ui->actCharCase, &QAction::triggered, this,
            [editor] { OnCursor(editor, RichEditing::CycleCharacterCase); });
    connect(m_ui->actInsertPageBreak, &QAction::triggered, this,
            [editor] { OnCursor(editor, RichEditing::InsertPageBreak); });
    connect(m_ui->actRemovePageBreak, &QAction::triggered, this,
            [editor] { OnCursor(editor, [](QTextCursor &c) { RichEditing::RemovePageBreak(c); }); });

    // These follow the editor's own change signals; UpdateCommands sets the same four flags again
    // on each caret move.
    connect(editor, &QTextEdit::undoAvailable, m_ui->actUndo, &QAction::setEnabled);
    connect(editor, &QTextEdit::redoAvailable, m_ui->actRedo, &QAction::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, m_ui->actCut, &QAction::setEnabled);
    connect(editor, &QTextEdit::copyAvailable, m_ui->actCopy, &QAction::setEnabled);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TfrmDocumentEditor::CursorMoved);
    // A clipboard change re-runs UpdateCommands, so Paste and Paste Special follow what can be
    // pasted now.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TfrmDocumentEditor::UpdateCommands);
}

void TfrmDocumentEditor::ConnectParagraphCommands()
{
    TRichEdit *editor = m_ui->reEditor;
    // The four alignment actions share an exclusive group, so checking one unchecks the others;
    // UpdateCommands sets the check from the caret's paragraph.
    auto *alignments = new QActionGroup(this);
    const QList<QPair<QAction *, Qt::Alignment>> aligns{
        {m_ui->actAlignLeft, Qt::AlignLeft}, {m_ui->actAlignCenter, Qt::AlignHCenter},
        {m_ui->actAlignRight, Qt::AlignRight}, {m_ui->actJustify, Qt::AlignJustify}};
    for (const auto &[action, alignment] : aligns) {
        alignments->addAction(action);
        connect(action, &QAction::triggered, this, [editor, alignment] {
            OnCursor(editor, [alignment](QTextCursor &c) { RichEditing::SetAlignment(c, alignment); });
        });
    }
    connect(m_ui->actBullets, &QAction::triggered, this, [this, editor] {
        OnCursor(editor, [](QTextCursor &c) { RichEditing::ToggleList(c, QTextListFormat::ListDisc); });
        // Toggling a list changes which of Bullets and Numbering is checked, so the command states
        // are refreshed right away.
        UpdateCommands();
    });
    connect(m_ui->actNumbering, &QAction::triggered, this, [this, editor] {
        OnCursor(editor, [](QTextCursor &c) { RichEditing::ToggleList(c, QTextListFormat::ListDecimal); });
        UpdateCommands();
    });
    connect(m_ui->actWordWrap, &QAction::triggered, this, [this, editor] {
        OnCursor(editor, RichEditing::ToggleWordWrap);
        // The word-wrap check comes from the caret's paragraph, so it is read again after the
        // toggle.
        UpdateCommands();
    });
    connect(m_ui->actDecreaseIndent, &QAction::triggered, this,
            [editor] { OnCursor(editor, [](QTextCursor &c) { RichEditing::ChangeIndent(c, -1); }); });
    connect(m_ui->actIncreaseIndent, &QAction::triggered, this,
            [editor] { OnCursor(editor, [](QTextCursor &c) { RichEditing::ChangeIndent(c, +1); }); });

    // The three line-spacing factors form a second exclusive group.
    auto *spacings = new QActionGroup(this);
    const QList<QPair<QAction *, double>> factors{
        {m_ui->actSingleSpacing, 1.0}, {m_ui->act15Spacing, 1.5}, {m_ui->actDoubleSpacing, 2.0}};
    for (const auto &[action, factor] : factors) {
        spacings->addAction(action);
        connect(action, &QAction::triggered, this, [editor, factor] {
            OnCursor(editor, [factor](QTextCursor &c) { RichEditing::SetLineSpacing(c, factor); });
        });
    }
    connect(m_ui->actParagraph, &QAction::triggered, this, [this, editor] {
        RunParagraphDialog(editor);
        // The paragraph dialog may change alignment, spacing or lists, all shown by checked
        // actions, hence the refresh.
        UpdateCommands();
    });
    // Borders are not among the states UpdateCommands shows, so no refresh follows.
    connect(m_ui->actParagraphBorders, &QAction::triggered, this, [editor] { RunParagraphBordersDialog(editor); });
    connect(m_ui->actBulletsNumbering, &QAction::triggered, this, [this, editor] {
        // The bullets dialog gets a callback to the symbol picker, parented to this window, for
        // choosing a bullet character in a given font.
        RunBulletsDialog(editor, [this](const QFont &font) { return ChooseSymbol(this, font); });
        UpdateCommands();
    });
    connect(m_ui->actParagraphColor, &QAction::triggered, this, &TfrmDocumentEditor::ChooseParagraphColor);
    // Paragraph colour and Fill colour are two entries for the same command.
    connect(m_ui->actFillColor, &QAction::triggered, this, &TfrmDocumentEditor::ChooseParagraphColor);
    connect(m_ui->actBackgroundColor, &QAction::triggered, this, &TfrmDocumentEditor::ChooseDocumentColor);
}

void TfrmDocumentEditor::ConnectTableCommands()
{
    using namespace RichTableEditing;
    TRichEdit *editor = m_ui->reEditor;
    // Each table command runs on the cursor and then refreshes the command states, since a table
    // edit can change whether the caret is in a table or whether cells can be merged.
    const auto command = [this, editor](QAction *action, auto run) {
        connect(action, &QAction::triggered, this, [this, editor, run] {
            OnCursor(editor, [run](QTextCursor &c) { run(c); });
            UpdateCommands();
        });
    };
    command(m_ui->actInsertColumnLeft, [](QTextCursor &c) { InsertColumn(c, false); });
    command(m_ui->actInsertColumnRight, [](QTextCursor &c) { InsertColumn(c, true); });
    command(m_ui->actInsertRowAbove, [](QTextCursor &c) { InsertRow(c, false); });
    command(m_ui->actInsertRowBelow, [](QTextCursor &c) { InsertRow(c, true); });
    // Deleting rows, columns or the table can take the caret out of any table; the refresh
    // afterwards then disables these actions.
    command(m_ui->actDeleteRows, [](QTextCursor &c) { DeleteRows(c); });
    command(m_ui->actDeleteColumns, [](QTextCursor &c) { DeleteColumns(c); });
    command(m_ui->actDeleteTable, [](QTextCursor &c) { DeleteTable(c); });
    command(m_ui->actMergeCells, [](QTextCursor &c) { MergeCells(c); });
    command(m_ui->actSelectTable, [](QTextCursor &c) { SelectInTable(c, TTableSelection::Table); });
    command(m_ui->actSelectColumns, [](QTextCursor &c) { SelectInTable(c, TTableSelection::Columns); });
    command(m_ui->actSelectRows, [](QTextCursor &c) { SelectInTable(c, TTableSelection::Rows); });
    command(m_ui->actSelectCell, [](QTextCursor &c) { SelectInTable(c, TTableSelection::Cell); });
    command(m_ui->actCellAlignTop, [](QTextCursor &c) { AlignCellContents(c, TCellAlignment::Top); });
    command(m_ui->actCellAlignMiddle, [](QTextCursor &c) { AlignCellContents(c, TCellAlignment::Middle); });
    command(m_ui->actCellAlignBottom, [](QTextCursor &c) { AlignCellContents(c, TCellAlignment::Bottom); });
    command(m_ui->actCellAlignDefault, [](QTextCursor &c) { AlignCellContents(c, TCellAlignment::Default); });
    command(m_ui->actCellBorderLeft, [](QTextCursor &c) { SetCellBorders(c, TCellBorder::Left); });
    command(m_ui->actCellBorderTop, [](QTextCursor &c) { SetCellBorders(c, TCellBorder::Top); });
    command(m_ui->actCellBorderRight, [](QTextCursor &c) { SetCellBorders(c, TCellBorder::Right); });
    command(m_ui->actCellBorderBottom, [](QTextCursor &c) { SetCellBorders(c, TCellBorder::Bottom); });
    command(m_ui->actCellBorderAll, [](QTextCursor &c) { SetCellBorders(c, TCellBorder::All); });
    command(m_ui->actCellBorderNone, [](QTextCursor &c) { SetCellBorders(c, TCellBorder::None); });
    // These three commands open dialogs that take the editor rather than a cursor, so they skip
    // OnCursor and restore focus themselves.
    for (const auto &[action, run] : {std::pair{m_ui->actInsertTable, &RunInsertTableDialog},
                                      std::pair{m_ui->actSplitCells, &RunSplitCellsDialog},
                                      std::pair{m_ui->actTableProperties, &RunTablePropertiesDialog}}) {
        // The structured binding is copied into a named capture (run = run), because C++17 lambdas
        // cannot capture a structured binding by name.
        connect(action, &QAction::triggered, this, [this, editor, run = run] {
            run(editor);
            editor->setFocus();
            UpdateCommands();
        });
    }
    // Grid lines and paragraph marks follow the checked state of their toggles, so they switch off
    // as well as on.
    connect(m_ui->actShowGridLines, &QAction::toggled, editor, &TRichEdit::SetShowGridLines);
    connect(m_ui->actShowParagraphMarks, &QAction::toggled, editor, &TRichEdit::SetShowParagraphMarks);
}

void TfrmDocumentEditor::CursorMoved()
{
    // Each caret move re-evaluates the commands, so table and paragraph states always match the
    // cell and paragraph under the caret.
    UpdateCommands();
}

void TfrmDocumentEditor::UpdateCommands()
{
    TRichEdit *editor = m_ui->reEditor;
    const QTextCursor cursor = editor->textCursor();
    // Outside a table, every table-editing action and the Select, Align and Borders submenus are
    // disabled; Insert Table is not in the list and stays usable anywhere.
    const bool inTable = RichTableEditing::InTable(cursor);
    for (QAction *action : {m_ui->actInsertColumnLeft, m_ui->actInsertColumnRight, m_ui->actInsertRowAbove,
                            m_ui->actInsertRowBelow, m_ui->actDeleteRows, m_ui->actDeleteColumns,
                            m_ui->actDeleteTable, m_ui->actSplitCells, m_ui->actTableProperties})
        action->setEnabled(inTable);
    for (QMenu *menu : {m_ui->mnuTableSelect, m_ui->mnuCellAlign, m_ui->mnuCellBorders})
        menu->menuAction()->setEnabled(inTable);
    // Merge Cells is judged separately by CanMergeCells, and Remove Page Break only where
    // HasPageBreak finds one at the cursor.
    m_ui->actMergeCells->setEnabled(RichTableEditing::CanMergeCells(cursor));
    m_ui->actRemovePageBreak->setEnabled(RichEditing::HasPageBreak(cursor));
    m_ui->actPaste->setEnabled(editor->canPaste());
    // Paste follows canPaste, while Paste Special needs at least one of the editor's own paste
    // formats.
    m_ui->actPasteSpecial->setEnabled(!editor->PasteFormats().isEmpty());
    // The signals only report changes, so these lines set the right state at once, e.g. when
    // ClearEditor or LoadDocument calls this on a fresh body.
    m_ui->actUndo->setEnabled(editor->document()->isUndoAvailable());
    m_ui->actRedo->setEnabled(editor->document()->isRedoAvailable());
    m_ui->actCut->setEnabled(cursor.hasSelection());
    m_ui->actCopy->setEnabled(cursor.hasSelection());

    const Qt::Alignment alignment = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    m_ui->actAlignCenter->setChecked(alignment == Qt::AlignHCenter);
    m_ui->actAlignRight->setChecked(alignment == Qt::AlignRight);
    m_ui->actJustify->setChecked(alignment == Qt::AlignJustify);
    // Only the horizontal bits count. Left is checked for anything that is not center, right or
    // justify, so a paragraph with no alignment set shows as left.
    m_ui->actAlignLeft->setChecked(!(alignment & (Qt::AlignHCenter | Qt::AlignRight | Qt::AlignJustify)));
    const QTextList *list = cursor.currentList();
    // A list checks Bullets or Numbering only when IsSameKindOfList matches disc or decimal; a
    // list matching neither leaves both unchecked.
    m_ui->actBullets->setChecked(list && RichEditing::IsSameKindOfList(list->format(), QTextListFormat::ListDisc));
    m_ui->actNumbering->setChecked(list && RichEditing::IsSameKindOfList(list->format(), QTextListFormat::ListDecimal));
    m_ui->actWordWrap->setChecked(RichEditing::WordWrap(cursor));
    // The factor is read from a custom block property; an absent property reads as 0, which like
    // any value other than 1.5 or 2.0 checks Single.
    const double spacing = cursor.blockFormat().doubleProperty(RichText::LineSpacingFactor);
    m_ui->act15Spacing->setChecked(qFuzzyCompare(spacing, 1.5));
    m_ui->actDoubleSpacing->setChecked(qFuzzyCompare(spacing, 2.0));
    m_ui->actSingleSpacing->setChecked(!m_ui->act15Spacing->isChecked() && !m_ui->actDoubleSpacing->isChecked());
}
