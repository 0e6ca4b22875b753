// The editor's toolbar bands, the table-size picker under "Insert Table" and
// the editor's pop-up menu.
#include "document_editor.h"
#include "ui_document_editor.h"

#include "richedit.h"
#include "richtableediting.h"
#include "tablesizepicker.h"
#include "toolicon.h"

#include <QMenu>
#include <QToolButton>

namespace {

// Pairs a toolbar action with a theme icon name and a text glyph used by ToolIcon.
struct TIconOf
{
    QAction *Action;
    // An empty string gives no theme name, as for the table, paragraph-mark and colour buttons.
    const char *Theme;
    const char *Glyph;
};

}

void TfrmDocumentEditor::SetUpToolbars()
{
    const QList<TIconOf> icons{
        {m_ui->mitNew, "document-new", "N"},
        {m_ui->mitOpen, "document-open", "O"},
        {m_ui->mitSave, "document-save", "S"},
        {m_ui->mitSaveAs, "document-save-as", "E"},
        {m_ui->actPrintPreview, "document-print-preview", "Pv"},
        {m_ui->actQuickPrint, "document-print", "P"},
        {m_ui->actFind, "edit-find", "F"},
        {m_ui->actReplace, "edit-find-replace", "R"},
        {m_ui->actCut, "edit-cut", "X"},
        {m_ui->actCopy, "edit-copy", "C"},
        {m_ui->actPaste, "edit-paste", "V"},
        {m_ui->actUndo, "edit-undo", "\u21B6"},
        {m_ui->actRedo, "edit-redo", "\u21B7"},
        {m_ui->actInsertPicture, "insert-image", "Pic"},
        {m_ui->actInsertTableButton, "", "\u25A6"},
        {m_ui->actInsertHyperlink, "insert-link", "URL"},
        {m_ui->actShowParagraphMarks, "", "\u00B6"},
        {m_ui->actFont, "font-select", "Aa"},
        {m_ui->actBold, "format-text-bold", "B"},
        {m_ui->actItalic, "format-text-italic", "I"},
        {m_ui->actUnderline, "format-text-underline", "U"},
        {m_ui->actStrikeOut, "format-text-strikethrough", "S"},
        {m_ui->actOverline, "", "O\u0305"},
        {m_ui->actGrowFontOnePoint, "", "A+"},
        {m_ui->actShrinkFontOnePoint, "", "A-"},
        {m_ui->actTextColor, "", "A"},
        {m_ui->actTextBackColor, "", "ab"},
        {m_ui->actAlignLeft, "format-justify-left", "L"},
        {m_ui->actAlignCenter, "format-justify-center", "C"},
        {m_ui->actAlignRight, "format-justify-right", "R"},
        {m_ui->actJustify, "format-justify-fill", "J"},
        {m_ui->actBullets, "", "\u2022"},
        {m_ui->actNumbering, "", "1."},
        {m_ui->actDecreaseIndent, "format-indent-less", "\u21E4"},
        {m_ui->actIncreaseIndent, "format-indent-more", "\u21E5"},
        {m_ui->actFillColor, "color-select", "\u25A7"},
    };
    for (const TIconOf &icon : icons)
        icon.Action->setIcon(ToolIcon(QString::fromLatin1(icon.Theme), QString::fromUtf8(icon.Glyph)));

    // Insert Table shows the size picker under its button; a chosen size
    // puts a table of that many rows and columns at the caret.
    auto *tableMenu = new QMenu(this);
    TTableSizePicker *picker = TTableSizePicker::AddToMenu(tableMenu);
    // The picker reports the rows and columns chosen in its grid.
    connect(picker, &TTableSizePicker::Chosen, this, [this](int rows, int columns) {
        QTextCursor cursor = m_ui->reEditor->textCursor();
        RichTableEditing::InsertTable(cursor, rows, columns);
        m_ui->reEditor->setTextCursor(cursor);
        m_ui->reEditor->setFocus();
        // Refreshes the enabled state of the commands now that the caret is inside a table.
        UpdateCommands();
    });
    // The menu is attached only if the main toolbar made a QToolButton for the action;
    // InstantPopup opens the picker on a single click.
    if (auto *button = qobject_cast<QToolButton *>(m_ui->tbMain->widgetForAction(m_ui->actInsertTableButton))) {
        button->setMenu(tableMenu);
        button->setPopupMode(QToolButton::InstantPopup);
        button->setObjectName(QStringLiteral("btnInsertTable"));
    }
}

void TfrmDocumentEditor::ShowPopupMenu(const QPoint &position)
{
    TRichEdit *editor = m_ui->reEditor;
    // The menu is built anew each time on the stack and destroyed once exec returns.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("pmEditor"));
    QAction *cut = menu.addAction(m_ui->actCut->text(), editor, &QTextEdit::cut);
    QAction *copy = menu.addAction(m_ui->actCopy->text(), editor, &QTextEdit::copy);
    QAction *paste = menu.addAction(m_ui->actPaste->text(), editor, &QTextEdit::paste);
    // Cut and Copy need a selection, and Paste needs the editor to accept the clipboard's content.
    cut->setEnabled(editor->textCursor().hasSelection());
    copy->setEnabled(editor->textCursor().hasSelection());
    paste->setEnabled(editor->canPaste());
    menu.addSeparator();
    // The shared Properties action runs EditObjectProperties.
    menu.addAction(m_ui->actPopupProperties);
    // The position arrives in viewport coordinates and is mapped to screen coordinates for exec.
    menu.exec(editor->viewport()->mapToGlobal(position));
}
