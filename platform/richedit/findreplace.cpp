/*
 * Drives a find-and-replace window that stays open beside one editor. Every button first copies
 * the window's text and options into the remembered search (RememberSearch). Search then asks
 * FindInDocument for a match starting at the editor's cursor, and either selects it or reports
 * that there is none. Replace changes the selection only when a forward search from its start
 * lands exactly on it, and then moves on to the next match. Replace All works on the whole
 * document and reports a count. FindNext uses only the remembered text and options, so edits in
 * the window count only after a button is pressed.
 */
#include "findreplace.h"
#include "ui_findreplace.h"

#include "dialogs.h"

#include <QTextEdit>

TfrmFindReplace::TfrmFindReplace(QTextEdit *editor, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmFindReplace>())
    , m_editor(editor)
{
    m_ui->setupUi(this);
    // Not modal: ShowAs opens it with show(), so the editor stays usable while the window is up.
    setModal(false);
    connect(m_ui->btnFindNext, &QPushButton::clicked, this, &TfrmFindReplace::FindClicked);
    connect(m_ui->btnReplace, &QPushButton::clicked, this, &TfrmFindReplace::ReplaceClicked);
    connect(m_ui->btnReplaceAll, &QPushButton::clicked, this, &TfrmFindReplace::ReplaceAllClicked);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The buttons follow the find text as it is typed.
    connect(m_ui->edtFind, &QLineEdit::textChanged, this, &TfrmFindReplace::UpdateControls);
    // Sets the starting state: with an empty find box, all three search buttons are disabled.
    UpdateControls();
}

TfrmFindReplace::~TfrmFindReplace() = default;

void TfrmFindReplace::ShowFind()
{
    ShowAs(false);
}

void TfrmFindReplace::ShowReplace()
{
    ShowAs(true);
}

void TfrmFindReplace::FindNext()
{
    // Until a button has stored a search there is nothing to repeat, so the window opens instead.
    if (m_lastText.isEmpty())
        ShowFind();
    else
        Search(m_lastText, m_lastOptions);
}

void TfrmFindReplace::ShowAs(bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Find"));
    // Find hides the replace label, the replace box and both replace buttons; Replace shows them.
    for (QWidget *widget : {static_cast<QWidget *>(m_ui->lblReplace), static_cast<QWidget *>(m_ui->edtReplace),
                            static_cast<QWidget *>(m_ui->btnReplace), static_cast<QWidget *>(m_ui->btnReplaceAll)})
        widget->setVisible(replace);
    if (m_editor) {
        // A selection of a few words is what the user wants to find; whole paragraphs are not.
        const QString selected = m_editor->textCursor().selectedText();
        // selectedText marks block boundaries with ParagraphSeparator, so a selection over several
        // paragraphs fails this test. An empty or rejected selection keeps the previous find text.
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)
            && !selected.contains(QChar::LineSeparator))
            m_ui->edtFind->setText(selected);
    }
    UpdateControls();
    // Fits the window to the replace row that was just hidden or shown.
    adjustSize();
    show();
    raise();
    activateWindow();
    m_ui->edtFind->setFocus();
    // With all the text selected, typing replaces the previous find text.
    m_ui->edtFind->selectAll();
}

TSearchOptions TfrmFindReplace::Options() const
{
    TSearchOptions options;
    options.MatchCase = m_ui->chkMatchCase->isChecked();
    options.WholeWords = m_ui->chkWholeWords->isChecked();
    // With rbUp ticked, the search runs backward.
    options.Backward = m_ui->rbUp->isChecked();
    return options;
}

void TfrmFindReplace::RememberSearch()
{
    m_lastText = m_ui->edtFind->text();
    m_lastOptions = Options();
}

void TfrmFindReplace::Search(const QString &text, const TSearchOptions &options)
{
    if (!m_editor || text.isEmpty())
        return;
    // The search starts at the editor's current cursor. When nothing is found, the selection stays
    // as it was.
    const QTextCursor found = FindInDocument(*m_editor->document(), text, m_editor->textCursor(), options);
    if (found.isNull()) {
        ShowInformation(QString("Cannot find \"%1\".").arg(text));
        return;
    }
    // Selecting the match makes it the starting point of the next search.
    m_editor->setTextCursor(found);
    m_editor->ensureCursorVisible();
}

bool TfrmFindReplace::SelectionMatches(const QString &text, const TSearchOptions &options) const
{
    const QTextCursor selection = m_editor->textCursor();
    if (!selection.hasSelection())
        return false;
    // The selection matches when a forward search from its start finds exactly it.
    QTextCursor start(selection);
    start.setPosition(selection.selectionStart());
    TSearchOptions forward = options;
    forward.Backward = false;
    const QTextCursor found = FindInDocument(*m_editor->document(), text, start, forward);
    // Both ends must agree. Example: with "cats" selected and "cat" to find, the search returns
    // 0..3 rather than 0..4, so nothing is replaced and the click only finds.
    return !found.isNull() && found.selectionStart() == selection.selectionStart()
           && found.selectionEnd() == selection.selectionEnd();
}

void TfrmFindReplace::FindClicked()
{
    // Stored before searching, so FindNext repeats exactly this search.
    RememberSearch();
    Search(m_lastText, m_lastOptions);
}

void TfrmFindReplace::ReplaceClicked()
{
    if (!m_editor)
        return;
    RememberSearch();
    // On a first click the selection is usually not a match: this click only selects the first
    // match, and the next click replaces it.
    if (SelectionMatches(m_lastText, m_lastOptions)) {
        QTextCursor cursor = m_editor->textCursor();
        ReplaceSelection(cursor, m_ui->edtReplace->text());
        // Hands the cursor back to the editor as ReplaceSelection left it, so the following Search
        // starts from there.
        m_editor->setTextCursor(cursor);
    }
    Search(m_lastText, m_lastOptions);
}

void TfrmFindReplace::ReplaceAllClicked()
{
    if (!m_editor)
        return;
    RememberSearch();
    // Works on the document itself, whatever the cursor is. A count of 0 is also reported.
    const int count = ReplaceAll(*m_editor->document(), m_lastText, m_ui->edtReplace->text(), m_lastOptions);
    ShowInformation(QString("%1 replacement(s) made.").arg(count));
}

void TfrmFindReplace::UpdateControls()
{
    const bool hasText = !m_ui->edtFind->text().isEmpty();
    // m_editor turns null once the editor is destroyed. A read-only editor allows finding but not
    // replacing.
    const bool canEdit = m_editor && !m_editor->isReadOnly();
    m_ui->btnFindNext->setEnabled(hasText);
    m_ui->btnReplace->setEnabled(hasText && canEdit);
    m_ui->btnReplaceAll->setEnabled(hasText && canEdit);
}
