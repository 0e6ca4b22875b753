// What the editor inserts at the caret: the client's merge fields, the
// current date and time, the signature, pictures, lines, links, symbols and
// other documents; and the properties of the item at the caret.
#include "document_editor.h"
#include "ui_document_editor.h"

#include "backgrounddialog.h"
#include "client.h"
#include "dialogs.h"
#include "hyperlink_dialog.h"
#include "merge_fields.h"
#include "propfrm.h"
#include "richedit.h"
#include "richediting.h"
#include "richinsertfile.h"
#include "symboldialog.h"

#include <QFile>

void TfrmDocumentEditor::SetUpMergeFields()
{
    // The prompt sits at index 0, so list item i is field i - 1 in MergeListChosen.
    m_ui->cmbMergeFields->addItem(MergeListPrompt);
    for (const TMergeField &field : TMergeField::All())
        m_ui->cmbMergeFields->addItem(field.ListCaption);
    m_ui->cmbMergeFields->setCurrentIndex(0);
    m_ui->cmbMergeFields->setVisible(false);
    connect(m_ui->cmbMergeFields, &QComboBox::activated, this, &TfrmDocumentEditor::MergeListChosen);

    // Menu actions are matched to merge fields by position, so the menu order must follow
    // TMergeField::All().
    const QList<QAction *> actions = m_ui->mnuMergeField->actions();
    for (int index = 0; index < actions.size(); ++index)
        connect(actions[index], &QAction::triggered, this, [this, index] { InsertMergeField(index); });
}

void TfrmDocumentEditor::ConnectInsertCommands()
{
    connect(m_ui->Currentdate1, &QAction::triggered, this,
            [this] { InsertText(CurrentDateText(QDate::currentDate())); });
    connect(m_ui->Currenttime1, &QAction::triggered, this,
            [this] { InsertText(CurrentTimeText(QTime::currentTime())); });
    connect(m_ui->Signature1, &QAction::triggered, this, [this] { InsertText(m_signature); });
    connect(m_ui->actInsertPicture, &QAction::triggered, this, &TfrmDocumentEditor::InsertPicture);
    connect(m_ui->actInsertHyperlink, &QAction::triggered, this, &TfrmDocumentEditor::InsertHyperlink);
    connect(m_ui->actInsertFile, &QAction::triggered, this, [this] { RunInsertFileDialog(m_ui->reEditor); });
    connect(m_ui->actInsertSymbol, &QAction::triggered, this, [this] { RunSymbolDialog(m_ui->reEditor); });
    connect(m_ui->actBackground, &QAction::triggered, this, [this] { RunBackgroundDialog(m_ui->reEditor); });
    connect(m_ui->actObjectProperties, &QAction::triggered, this, &TfrmDocumentEditor::EditObjectProperties);
    // The pop-up menu's Properties item runs the same handler as the menu command.
    connect(m_ui->actPopupProperties, &QAction::triggered, this, &TfrmDocumentEditor::EditObjectProperties);
    connect(m_ui->actInsertHLine, &QAction::triggered, this, [this] {
        QTextCursor cursor = m_ui->reEditor->textCursor();
        // The line goes in at a copy of the caret, and the moved cursor is set back on the editor.
        RichEditing::InsertHorizontalLine(cursor);
        m_ui->reEditor->setTextCursor(cursor);
        m_ui->reEditor->setFocus();
    });
}

void TfrmDocumentEditor::EditObjectProperties()
{
    QTextCursor cursor = m_ui->reEditor->textCursor();
    // Edit returns true when it changed something, and only then is the view repainted.
    if (TfrmProp::Shared().Edit(cursor))
        m_ui->reEditor->viewport()->update();
    m_ui->reEditor->setFocus();
}

void TfrmDocumentEditor::InsertMergeField(int index)
{
    // A general document has no client: its merge fields are never offered.
    if (!m_client || index < 0 || index >= TMergeField::All().size())
        return;
    // The field text is built from the client's Controls and today's date.
    InsertText(TMergeField::All().at(index).Text(m_client->Controls, QDate::currentDate()));
}

void TfrmDocumentEditor::MergeListChosen(int index)
{
    // Index 0 is the prompt and -1 means no item, so neither inserts anything.
    if (index <= 0)
        return;
    InsertMergeField(index - 1);
    // Puts the prompt back, so the list again reads as a prompt, not as the last field used.
    m_ui->cmbMergeFields->setCurrentIndex(0);
    m_ui->reEditor->setFocus();
}

// As if typed: in the style at the caret, over a selection; line breaks of
// any kind start new paragraphs.
void TfrmDocumentEditor::InsertText(const QString &text)
{
    QString lines = text;
    // "\r\n" is replaced first so it becomes one break, not two: "a\r\nb" gives "a\nb", and a lone
    // "\r" also becomes "\n".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Empty text is skipped, so an empty signature does not delete the selected text.
    if (!lines.isEmpty())
        m_ui->reEditor->textCursor().insertText(lines);
    m_ui->reEditor->setFocus();
}

void TfrmDocumentEditor::InsertPicture()
{
    const QString path = Dialogs().OpenFileName(
        QStringLiteral("Insert picture"), QString(),
        QStringLiteral("Pictures (*.png *.jpg *.jpeg *.bmp *.gif);;All files (*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // The message quotes the path and the system's reason for the failure.
        ShowError(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()));
        return;
    }
    QString error;
    // The editor decodes the bytes and fills in error when it cannot insert them.
    if (!m_ui->reEditor->InsertPicture(file.readAll(), &error))
        ShowError(error);
    m_ui->reEditor->setFocus();
}

void TfrmDocumentEditor::InsertHyperlink()
{
    // The selected text fills in the dialog's link text.
    TfrmHyperlink dialog(m_ui->reEditor->textCursor().selectedText(), this);
    // A link is inserted only when accepted with an address; without one the selection stays as it
    // is.
    if (Dialogs().Exec(dialog) == QDialog::Accepted && !dialog.Address().isEmpty()) {
        QTextCursor cursor = m_ui->reEditor->textCursor();
        RichEditing::InsertHyperlink(cursor, dialog.Text(), dialog.Address());
        m_ui->reEditor->setTextCursor(cursor);
    }
    m_ui->reEditor->setFocus();
}
