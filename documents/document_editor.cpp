/*
 * Builds and runs the rich-text document window. The constructor wires the ruler, status bar,
 * toolbars and commands, then sets an empty body, today's date and the first type's categories.
 * LoadDocument fills the summary and the body from a TLetter, RestoreRecovered lays a recovery
 * entry over that, and mitSaveClick writes both back through Letter->Update. The editor's modified
 * flag drives the status panel and the close question in MayClose, which reject runs on each
 * close. The snapshot helper is told of each change and is made to forget after a load, a save or
 * a discarded close.
 */
#include "document_editor.h"
#include "ui_document_editor.h"

#include "client.h"
#include "dialogs.h"
#include "errors.h"
#include "findreplace.h"
#include "letter.h"
#include "officeconverter.h"
#include "recoveryentry.h"
#include "recoveryfields.h"
#include "recoverysnapshots.h"
#include "richdecorations.h"
#include "richedit.h"
#include "richpages.h"
#include "ruler.h"

#include <QLabel>
#include <QStatusBar>
#include <QTextDocument>

TfrmDocumentEditor::TfrmDocumentEditor(TConnection &conn, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmDocumentEditor>())
    , m_conn(conn)
    , m_converter(std::make_unique<TOfficeConverter>())
{
    m_ui->setupUi(this);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // The helper gets a callback rather than data, so each snapshot reads the window as it is at
    // that moment through RecoveryEntry.
    m_snapshots = new TRecoverySnapshots(this, [this] { return RecoveryEntry(); });
    // The ruler stands over the text, between the summary panel and the editor.
    m_ruler = new TRuler(m_ui->reEditor, this);
    m_ruler->setObjectName(QStringLiteral("rulEditor"));
    m_ui->layMain->insertWidget(m_ui->layMain->indexOf(m_ui->reEditor), m_ruler);

    SetUpStatusBar();
    SetUpToolbars();
    SetUpFontBoxes();
    SetUpMergeFields();
    ConnectFileCommands();
    ConnectEditCommands();
    ConnectFormatCommands();
    ConnectParagraphCommands();
    ConnectTableCommands();
    ConnectInsertCommands();

    m_ui->cmbDocType->addItems(letterTypes);
    m_ui->cmbDocType->setCurrentIndex(0);
    // Choosing another type reloads the category list, which resets the category to that type's
    // first.
    connect(m_ui->cmbDocType, &QComboBox::activated, this, [this](int type) { FillCategories(type); });
    connect(m_ui->reEditor, &QTextEdit::textChanged, this, &TfrmDocumentEditor::BodyChanged);
    connect(m_ui->reEditor, &QWidget::customContextMenuRequested, this, &TfrmDocumentEditor::ShowPopupMenu);

    ClearEditor();
    const QDateTime now = QDateTime::currentDateTime();
    m_ui->dtDate->setDate(now.date());
    // The date picker holds only a date, so the time of day of now is kept apart and SummaryDate
    // adds it back on save.
    m_timeOfDay = DateTimeToSerial(now) - DateToSerial(now.date());
    FillCategories(0);
    m_ui->reEditor->setFocus();
    // Watched once the window is set up: only what the user changes from here counts.
    m_snapshots->Forget();
    // Only the summary panel's fields are watched here; body changes reach the snapshots through
    // BodyChanged.
    WatchFields(m_ui->pnlSummary, this, [this] { m_snapshots->Changed(); });
}

TfrmDocumentEditor::~TfrmDocumentEditor() = default;

TRichEdit *TfrmDocumentEditor::Editor() const
{
    return m_ui->reEditor;
}

bool TfrmDocumentEditor::IsModified() const
{
    return m_ui->reEditor->document()->isModified();
}

void TfrmDocumentEditor::ClearEditor()
{
    m_ui->reEditor->Clear();
    // The wrap width comes from the document's page setup, so it is refitted whenever the body is
    // replaced.
    FitTextToPage();
    ShowModified(false);
    CharFormatChanged(m_ui->reEditor->currentCharFormat());
    UpdateCommands();
}

// Lines break on screen where they break on paper: the text is as wide as
// the page between its margins, whatever the width of the window.
void TfrmDocumentEditor::FitTextToPage()
{
    const TRichPageSetup setup = TRichPageSetup::OfDocument(*m_ui->reEditor->document());
    const double textMm = setup.PaperMm.width() - setup.MarginsMm.left() - setup.MarginsMm.right();
    m_ui->reEditor->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The text width in millimetres becomes pixels at the rich-format resolution. For example, 210
    // mm paper with 25 mm margins gives 160 mm; at 96 dpi that is 160 / 25.4 × 96 ≈ 604.7, rounded
    // to 605. qMax keeps the width at least 1 when the margins take the whole page.
    m_ui->reEditor->setLineWrapColumnOrWidth(qMax(1, qRound(textMm / 25.4 * RichFormatDpi())));
}

void TfrmDocumentEditor::BodyChanged()
{
    ShowModified(IsModified());
    m_snapshots->Changed();
}

void TfrmDocumentEditor::ShowModified(bool modified)
{
    m_modifiedPanel->setText(modified ? QStringLiteral("Modified") : QString());
}

void TfrmDocumentEditor::SetUpStatusBar()
{
    m_modifiedPanel = new QLabel(this);
    m_modifiedPanel->setObjectName(QStringLiteral("lblModified"));
    m_modifiedPanel->setFixedWidth(200);
    m_stylePanel = new QLabel(this);
    m_stylePanel->setObjectName(QStringLiteral("lblStyle"));
    m_stylePanel->setFixedWidth(200);
    m_ui->sbStatus->addWidget(m_modifiedPanel);
    m_ui->sbStatus->addWidget(m_stylePanel);
}

void TfrmDocumentEditor::LoadDocument(TLetter *letter)
{
    Letter = letter;
    // Merge fields stay off for a general document, whose clientid is 0 or less.
    DisableMergeFields(letter->clientid <= 0);
    const int type = LetterTypeIndex(letter->type);
    m_ui->cmbDocType->setCurrentIndex(type);
    // The categories are refilled for the loaded type before the stored one is picked; a category
    // no longer listed leaves the first one selected.
    FillCategories(type);
    SelectCategory(letter->category);
    const QDate date = SerialToDate(letter->date);
    m_ui->dtDate->setDate(date);
    // The stored serial is split: the picker gets its date and m_timeOfDay keeps the rest, so a
    // save without changing the date writes the same moment back.
    m_timeOfDay = letter->date - DateToSerial(date);
    m_ui->edtDescription->setText(letter->desc);

    QString error;
    const bool read = m_ui->reEditor->LoadNative(letter->file, &error);
    FitTextToPage();
    ShowModified(false);
    CharFormatChanged(m_ui->reEditor->currentCharFormat());
    UpdateCommands();
    // Loading is no change of the user's.
    m_snapshots->Forget();
    // What could be read stays on screen; the row keeps its bytes until the user saves.
    if (!read)
        Dialogs().Message(QStringLiteral("Error"), QStringLiteral("Error"), TMsgIcon::Error, TMsgButtons::Ok);
}

void TfrmDocumentEditor::RestoreRecovered(const TRecoveryEntry &entry)
{
    // Restoring the fields may change the type combo, so the categories are refilled after it.
    RestoreFields(m_ui->pnlSummary, entry.fields);
    // The category is chosen among those of the type put back, as a user would.
    FillCategories(m_ui->cmbDocType->currentIndex());
    SelectCategory(entry.fields.value(m_ui->cmbCat->objectName()).toString());
    bool read = true;
    // An empty body in the entry keeps whatever body is on screen already, loaded or blank.
    if (!entry.body.isEmpty())
        read = m_ui->reEditor->LoadNative(entry.body);
    FitTextToPage();
    // The recovered work is not in the row yet.
    m_ui->reEditor->document()->setModified(true);
    ShowModified(true);
    CharFormatChanged(m_ui->reEditor->currentCharFormat());
    UpdateCommands();
    m_snapshots->Resume(entry.id);
    if (!read)
        Dialogs().Message(QStringLiteral("Error"), QStringLiteral("Error"), TMsgIcon::Error, TMsgButtons::Ok);
}

TRecoveryEntry TfrmDocumentEditor::RecoveryEntry() const
{
    TRecoveryEntry entry;
    entry.kind = RecoveryKind::Document;
    // Without a record, the entry carries client and record 0, which EditRecoveredDocument later
    // treats as a new document.
    entry.clientId = Letter ? Letter->clientid : 0;
    entry.recordId = Letter ? Letter->Id : 0;
    entry.caption = Caption();
    entry.fields = CaptureFields(m_ui->pnlSummary);
    entry.body = m_ui->reEditor->NativeBytes();
    return entry;
}

QString TfrmDocumentEditor::Caption() const
{
    const QString description = m_ui->edtDescription->text().simplified();
    if (!description.isEmpty())
        return description;
    // A blank description (spaces only, after simplified) falls back to the record's id, e.g.
    // "Document 42", or to "New document" before the first save.
    return Letter && Letter->Id > 0 ? QStringLiteral("Document %1").arg(Letter->Id) : QStringLiteral("New document");
}

void TfrmDocumentEditor::SetClient(TClient *client)
{
    m_client = client;
    m_ui->cmbMergeFields->setVisible(client && client->Id > 0);
}

void TfrmDocumentEditor::DisableMergeFields(bool disable)
{
    m_ui->mnuMergeField->setEnabled(!disable);
    m_ui->mnuMergeField->menuAction()->setEnabled(!disable);
    // Disabling hides the merge-field list, but enabling leaves its visibility to SetClient.
    if (disable)
        m_ui->cmbMergeFields->setVisible(false);
}

void TfrmDocumentEditor::FillCategories(int type)
{
    m_ui->cmbCat->clear();
    m_ui->cmbCat->addItems(CategoryNames(TLetter::GetCategories(m_conn, type)));
    // With no categories for the type the index is -1, so the combo shows nothing and Save stores
    // an empty category.
    m_ui->cmbCat->setCurrentIndex(m_ui->cmbCat->count() > 0 ? 0 : -1);
}

void TfrmDocumentEditor::SelectCategory(const QString &category)
{
    // Only an exact, case-sensitive match is selected; otherwise the current choice stays.
    const int index = m_ui->cmbCat->findText(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_ui->cmbCat->setCurrentIndex(index);
}

TDateTime TfrmDocumentEditor::SummaryDate() const
{
    return DateToSerial(m_ui->dtDate->date()) + m_timeOfDay;
}

bool TfrmDocumentEditor::mitSaveClick()
{
    // A save without a description writes nothing and answers false, which MayClose passes on, so
    // the window stays open.
    if (m_ui->edtDescription->text().isEmpty()) {
        ShowError(QStringLiteral("Description is required"));
        return false;
    }
    if (!Letter)
        throw EKavroError(QStringLiteral("The document has no record to be saved in."));
    m_body.clear();
    m_body = m_ui->reEditor->NativeBytes();
    // The type is the combo's index, and the date joins the picker's day with the kept time of
    // day; the empty string and 0 are fixed values this window always passes.
    Letter->Update(m_ui->edtDescription->text(), m_ui->cmbCat->currentText(), QString(),
                   m_ui->cmbDocType->currentIndex(), 0, SummaryDate(), m_body);
    // The body is marked clean and the snapshot dropped only after Update returns; an Update that
    // throws leaves both as they were.
    m_ui->reEditor->document()->setModified(false);
    ShowModified(false);
    m_snapshots->Forget();
    return true;
}

void TfrmDocumentEditor::mitNewClick()
{
    if (Dialogs().Message(QStringLiteral("Empty contents of document?"), QString(), TMsgIcon::Confirmation,
                          TMsgButtons::OkCancel) != TMsgAnswer::Ok)
        return;
    // Emptied as a change of the body: the row keeps the old one until Save.
    const bool wasModified = IsModified();
    // A cursor removes the whole text as one edit on the document, and resetting both formats
    // makes the emptied body start in the default style.
    QTextCursor cursor(m_ui->reEditor->document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setCharFormat(QTextCharFormat());
    // The flag stays set if it was set before, and is otherwise set only if something is left; an
    // unmodified empty body emptied again stays unmodified.
    m_ui->reEditor->document()->setModified(wasModified || !m_ui->reEditor->document()->isEmpty());
    ShowModified(IsModified());
    m_ui->reEditor->setFocus();
}

bool TfrmDocumentEditor::MayClose()
{
    // A change of the summary alone is not kept on closing, so its snapshot goes too.
    if (!IsModified()) {
        m_snapshots->Forget();
        return true;
    }
    switch (Dialogs().Message(QStringLiteral("Save file now?"), QStringLiteral("File was modified"),
                              TMsgIcon::Confirmation, TMsgButtons::YesNoCancel)) {
    case TMsgAnswer::Yes:
        // Yes closes only if the save succeeds; a refused save keeps the window open.
        return mitSaveClick();
    case TMsgAnswer::No:
        m_snapshots->Forget();
        return true;
    default:
        // Cancel, or any other answer, keeps the window and its snapshots.
        return false;
    }
}

void TfrmDocumentEditor::reject()
{
    // Every way out (Exit, Escape, the window's close button) passes the
    // question; a close that is allowed answers Accepted so the list reloads.
    if (MayClose())
        done(QDialog::Accepted);
}
