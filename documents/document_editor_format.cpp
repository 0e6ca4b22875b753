// The editor's character formatting: the Font menu, the font name and size
// boxes that follow the caret, and the colours.
#include "document_editor.h"
#include "ui_document_editor.h"

#include "dialogs.h"
#include "pagebandsdialog.h"
#include "richedit.h"
#include "richediting.h"
#include "richfontdialog.h"
#include "richtextproperties.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextFrame>
#include <QToolButton>

#include <functional>
#include <optional>

namespace {

// These sizes are offered for scalable fonts, for families the font database does not know, and
// for any font that lists no sizes.
const QList<int> StandardSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Enter in a font box applies the size box's entry and goes no further, so
// it never reaches the dialog as its default key.
class TFontBoxKeys : public QObject
{
public:
    // The box becomes the filter's parent, so the filter is deleted together with its box.
    TFontBoxKeys(QObject *parent, std::function<void()> apply) : QObject(parent), m_apply(std::move(apply)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both the main Return key and the keypad Enter key are caught.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_apply();
                // Returning true consumes the key, so neither the combo box nor the dialog sees
                // it.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
};

// The number of the text style at the caret: the index of its character
// format among the document's formats.
int StyleNumber(const QTextCursor &cursor)
{
    const QTextBlock block = cursor.block();
    // Converts the caret's position in the document into an offset within its block.
    const int position = cursor.position() - block.position();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const int start = fragment.position() - block.position();
        // A fragment claims a caret that sits at its end but not one at its start. With fragments
        // "ab" (0–2) and "cd" (2–4), a caret at 2 gives "ab", the format that typing would
        // continue.
        if (position > start && position <= start + fragment.length())
            return fragment.charFormatIndex();
    }
    // A caret at offset 0, or in an empty block, matches no fragment and takes the block's own
    // format index.
    return block.charFormatIndex();
}

}

void TfrmDocumentEditor::SetUpFontBoxes()
{
    // The family list is filled once, at setup.
    m_ui->cmbFont->addItems(QFontDatabase::families());
    const auto sizeKeys = [this] { ApplyFontSize(); };
    // The filter goes on both the combo box and its line edit, because key presses reach the line
    // edit while it has focus.
    for (QComboBox *box : {m_ui->cmbFont, m_ui->cmbFontSize}) {
        auto *keys = new TFontBoxKeys(box, sizeKeys);
        box->installEventFilter(keys);
        box->lineEdit()->installEventFilter(keys);
    }
    // activated fires only when the user picks an item, so the programmatic changes in
    // CharFormatChanged do not apply a font.
    connect(m_ui->cmbFont, &QComboBox::activated, this, &TfrmDocumentEditor::ApplyFontName);
    connect(m_ui->cmbFontSize, &QComboBox::activated, this, &TfrmDocumentEditor::ApplyFontSize);
    // Leaving a box applies what was typed into it, and only that.
    connect(m_ui->cmbFont->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // setEditText resets the line edit's modified flag, so only text the user typed counts
        // here.
        if (m_ui->cmbFont->lineEdit()->isModified())
            ApplyFontName();
    });
    connect(m_ui->cmbFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (m_ui->cmbFontSize->lineEdit()->isModified())
            ApplyFontSize();
    });
    connect(m_ui->reEditor, &QTextEdit::currentCharFormatChanged, this, &TfrmDocumentEditor::CharFormatChanged);
}

void TfrmDocumentEditor::ConnectFormatCommands()
{
    TRichEdit *editor = m_ui->reEditor;
    // Each handler fills an empty format with just one property, so merging it changes only that
    // attribute and leaves the others at the caret as they are.
    const auto toggle = [this](QAction *action, auto set) {
        connect(action, &QAction::triggered, this, [this, set](bool on) {
            QTextCharFormat format;
            set(format, on);
            ApplyCharFormat(format);
        });
    };
    // Turning bold off sets Normal weight, not whatever weight the text had before.
    toggle(m_ui->actBold, [](QTextCharFormat &f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    toggle(m_ui->actItalic, [](QTextCharFormat &f, bool on) { f.setFontItalic(on); });
    toggle(m_ui->actUnderline, [](QTextCharFormat &f, bool on) { f.setFontUnderline(on); });
    toggle(m_ui->actStrikeOut, [](QTextCharFormat &f, bool on) { f.setFontStrikeOut(on); });
    toggle(m_ui->actOverline, [](QTextCharFormat &f, bool on) { f.setFontOverline(on); });
    toggle(m_ui->actAllCaps, [](QTextCharFormat &f, bool on) {
        f.setFontCapitalization(on ? QFont::AllUppercase : QFont::MixedCase);
    });
    const QList<QPair<QAction *, RichEditing::TFontStep>> steps{
        {m_ui->actShrinkFont, RichEditing::TFontStep::Shrink},
        {m_ui->actGrowFont, RichEditing::TFontStep::Grow},
        {m_ui->actShrinkFontOnePoint, RichEditing::TFontStep::ShrinkOnePoint},
        {m_ui->actGrowFontOnePoint, RichEditing::TFontStep::GrowOnePoint}};
    for (const auto &[action, step] : steps) {
        connect(action, &QAction::triggered, this, [this, editor, step] {
            QTextCursor cursor = editor->textCursor();
            // The step is applied to a copy of the cursor, which is then set back so the editor
            // shows the result.
            RichEditing::ChangeFontSize(cursor, step);
            editor->setTextCursor(cursor);
            // Refreshes the size box and toggles from the format that is now at the caret.
            CharFormatChanged(editor->currentCharFormat());
            editor->setFocus();
        });
    }
    connect(m_ui->actFont, &QAction::triggered, this, &TfrmDocumentEditor::ChooseFont);
    connect(m_ui->actTextColor, &QAction::triggered, this, [this] { ChooseTextColor(false); });
    connect(m_ui->actTextBackColor, &QAction::triggered, this, [this] { ChooseTextColor(true); });
    connect(m_ui->actHeaderFooter, &QAction::triggered, this, [this, editor] {
        // The document is marked modified only when the dialog reports a change.
        if (RunPageBandsDialog(editor)) {
            editor->document()->setModified(true);
            ShowModified(true);
        }
        editor->setFocus();
    });
}

void TfrmDocumentEditor::ApplyCharFormat(const QTextCharFormat &format)
{
    TRichEdit *editor = m_ui->reEditor;
    QTextCursor cursor = editor->textCursor();
    // First merges the format into the selected text, then into the editor's current format, so
    // with no selection the text typed next takes the format.
    RichEditing::MergeCharFormat(cursor, format);
    editor->setTextCursor(cursor);
    editor->mergeCurrentCharFormat(format);
    editor->setFocus();
}

void TfrmDocumentEditor::CharFormatChanged(const QTextCharFormat &format)
{
    // While m_guard is set, ApplyFontName and ApplyFontSize return at once, so updating the boxes
    // here cannot apply a format back to the text.
    m_guard = true;
    m_stylePanel->setText(QStringLiteral("Style : %1").arg(StyleNumber(m_ui->reEditor->textCursor())));
    const QFont font = format.font();
    // Uses the first listed family, or the font's own family when none is listed.
    const QString family = format.fontFamilies().toStringList().value(0, font.family());
    // MatchFixedString makes the lookup case-insensitive; a family not in the list is just shown
    // as text.
    const int index = m_ui->cmbFont->findText(family, Qt::MatchFixedString);
    if (index >= 0)
        m_ui->cmbFont->setCurrentIndex(index);
    else
        m_ui->cmbFont->setEditText(family);
    // The size list is refilled before the size is picked, so it belongs to this family.
    FillSizes(family);
    // A point size of 0 means none is set, so the font's size is used; qRound turns 10.5 into 11.
    const int size = qRound(format.fontPointSize() > 0 ? format.fontPointSize() : font.pointSizeF());
    const int sizeIndex = m_ui->cmbFontSize->findText(QString::number(size));
    if (sizeIndex >= 0)
        m_ui->cmbFontSize->setCurrentIndex(sizeIndex);
    else
        m_ui->cmbFontSize->setEditText(QString::number(size));

    // setChecked does not emit triggered, so syncing these toggles applies no format.
    m_ui->actBold->setChecked(font.bold());
    m_ui->actItalic->setChecked(font.italic());
    m_ui->actUnderline->setChecked(font.underline());
    m_ui->actStrikeOut->setChecked(font.strikeOut());
    m_ui->actOverline->setChecked(font.overline());
    m_ui->actAllCaps->setChecked(font.capitalization() == QFont::AllUppercase);
    m_guard = false;
}

void TfrmDocumentEditor::FillSizes(const QString &family)
{
    // Bitmap fonts offer only the sizes they have; scalable or unknown families get the standard
    // list.
    QList<int> sizes = QFontDatabase::isSmoothlyScalable(family) || !QFontDatabase::hasFamily(family)
                           ? StandardSizes
                           : QFontDatabase::pointSizes(family);
    if (sizes.isEmpty())
        sizes = StandardSizes;
    // clear() also wipes the edit text, so what the user typed is saved and put back at 433.
    const QString typed = m_ui->cmbFontSize->currentText();
    m_ui->cmbFontSize->clear();
    for (int size : sizes)
        m_ui->cmbFontSize->addItem(QString::number(size));
    m_ui->cmbFontSize->setEditText(typed);
}

void TfrmDocumentEditor::ApplyFontName()
{
    QComboBox *box = m_ui->cmbFont;
    const QString name = box->currentIndex() >= 0 && box->currentText() == box->itemText(box->currentIndex())
                             ? box->itemText(box->currentIndex())
                             : box->currentText();
    if (m_guard)
        return;
    // The guard makes any ApplyFontSize reached while the size list is rebuilt return early.
    m_guard = true;
    FillSizes(name);
    m_guard = false;
    // The name is looked up case-insensitively; an unknown family just beeps and changes nothing.
    const int index = box->findText(name, Qt::MatchFixedString);
    if (index < 0) {
        QApplication::beep();
    } else {
        box->setCurrentIndex(index);
        QTextCharFormat format;
        // The family is applied with the list's own spelling, not with what was typed.
        format.setFontFamilies(QStringList{box->itemText(index)});
        ApplyCharFormat(format);
    }
    // The flag is cleared before focus returns to the editor, so the editingFinished that leaving
    // the box causes does not apply the name a second time.
    box->lineEdit()->setModified(false);
    m_ui->reEditor->setFocus();
}

void TfrmDocumentEditor::ApplyFontSize()
{
    if (m_guard)
        return;
    bool isNumber = false;
    // Surrounding spaces are allowed, but "12.5" or "abc" fails toInt and beeps, as do zero and
    // negative sizes.
    const int size = m_ui->cmbFontSize->currentText().trimmed().toInt(&isNumber);
    if (!isNumber || size <= 0) {
        QApplication::beep();
    } else {
        QTextCharFormat format;
        format.setFontPointSize(size);
        ApplyCharFormat(format);
    }
    m_ui->cmbFontSize->lineEdit()->setModified(false);
    m_ui->reEditor->setFocus();
}

void TfrmDocumentEditor::ChooseFont()
{
    TfrmRichFont dialog(this);
    // The dialog starts from the caret's format, and only what it reports as changed is merged.
    dialog.SetFormat(m_ui->reEditor->currentCharFormat());
    if (Dialogs().Exec(dialog) == QDialog::Accepted)
        ApplyCharFormat(dialog.ChangedFormat());
    m_ui->reEditor->setFocus();
}

namespace {

// The colour dialog, with the toolbar button that called it held down meanwhile.
std::optional<QColor> AskColor(QWidget *parent, QAction *caller, const QColor &initial)
{
    // With no valid starting colour, the dialog opens on black.
    QColorDialog dialog(initial.isValid() ? initial : QColor(Qt::black), parent);
    dialog.setObjectName(QStringLiteral("dlgColor"));
    QToolButton *button = nullptr;
    // If several tool buttons carry the action, the last one found is held down.
    for (QObject *object : caller->associatedObjects())
        if (auto *tool = qobject_cast<QToolButton *>(object))
            button = tool;
    if (button)
        button->setDown(true);
    const int result = Dialogs().Exec(dialog);
    if (button)
        button->setDown(false);
    if (result != QDialog::Accepted)
        return std::nullopt;
    // Falls back to currentColor when selectedColor is not valid.
    return dialog.selectedColor().isValid() ? dialog.selectedColor() : dialog.currentColor();
}

}

void TfrmDocumentEditor::ChooseTextColor(bool background)
{
    TRichEdit *editor = m_ui->reEditor;
    const QTextCharFormat current = editor->currentCharFormat();
    QAction *caller = background ? m_ui->actTextBackColor : m_ui->actTextColor;
    const std::optional<QColor> color =
        AskColor(this, caller, background ? current.background().color() : current.foreground().color());
    if (color) {
        QTextCursor cursor = editor->textCursor();
        if (background)
            RichEditing::SetTextBackground(cursor, *color);
        else
            RichEditing::SetTextColor(cursor, *color);
        editor->setTextCursor(cursor);
    }
    editor->setFocus();
}

void TfrmDocumentEditor::ChooseParagraphColor()
{
    TRichEdit *editor = m_ui->reEditor;
    const std::optional<QColor> color =
        AskColor(this, m_ui->actFillColor, editor->textCursor().blockFormat().background().color());
    if (color) {
        QTextCursor cursor = editor->textCursor();
        RichEditing::SetParagraphBackground(cursor, *color);
        editor->setTextCursor(cursor);
    }
    editor->setFocus();
}

void TfrmDocumentEditor::ChooseDocumentColor()
{
    QTextDocument *doc = m_ui->reEditor->document();
    QTextFrameFormat format = doc->rootFrame()->frameFormat();
    const std::optional<QColor> color =
        AskColor(this, m_ui->actBackgroundColor, format.property(RichText::DocumentBackgroundColor).value<QColor>());
    if (!color)
        return;
    // The root frame change is made inside one edit block on a cursor of the document.
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    format.setProperty(RichText::DocumentBackgroundColor, *color);
    doc->rootFrame()->setFrameFormat(format);
    cursor.endEditBlock();
    doc->setModified(true);
    ShowModified(true);
    // Repaints the visible area so the new background shows at once.
    m_ui->reEditor->viewport()->update();
}
