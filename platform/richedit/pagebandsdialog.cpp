#include "pagebandsdialog.h"
#include "ui_pagebandsdialog.h"

#include "dialogs.h"
#include "nativeformat.h"
#include "richedit.h"
#include "richpagebands.h"
#include "richtextproperties.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace {

void LoadBand(TRichEdit *editor, const QTextDocument &doc, TPageBandKind kind, TPageBandPages pages)
{
    if (const auto band = RichPageBand(doc, kind, pages))
        editor->LoadNative(NativeBytes(*band));
    else
        editor->Clear();
}

}

TPageBandsDialog::TPageBandsDialog(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TPageBandsDialog>())
{
    m_ui->setupUi(this);
    m_lastEditor = m_ui->redtHeader;
    for (TRichEdit *editor : {m_ui->redtHeader, m_ui->redtFooter, m_ui->redtFirstHeader, m_ui->redtFirstFooter}) {
        editor->installEventFilter(this);
        // Typing or moving the caret in a box counts as working in it, also
        // where the window never had the keyboard focus.
        connect(editor, &QTextEdit::cursorPositionChanged, this, [this, editor] { m_lastEditor = editor; });
        // A header or footer is a few lines: the boxes stay small.
        editor->setMinimumHeight(60);
        editor->SetShowPageBreaks(false);
    }
    connect(m_ui->btnPageNumber, &QPushButton::clicked, this,
            [this] { InsertPageField(int(RichText::TPageField::PageNumber)); });
    connect(m_ui->btnPageCount, &QPushButton::clicked, this,
            [this] { InsertPageField(int(RichText::TPageField::PageCount)); });
    connect(m_ui->chkTitlePage, &QCheckBox::toggled, this, &TPageBandsDialog::UpdateControls);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateControls();
}

TPageBandsDialog::~TPageBandsDialog() = default;

void TPageBandsDialog::Load(const QTextDocument &doc)
{
    LoadBand(m_ui->redtHeader, doc, TPageBandKind::Header, TPageBandPages::All);
    LoadBand(m_ui->redtFooter, doc, TPageBandKind::Footer, TPageBandPages::All);
    LoadBand(m_ui->redtFirstHeader, doc, TPageBandKind::Header, TPageBandPages::First);
    LoadBand(m_ui->redtFirstFooter, doc, TPageBandKind::Footer, TPageBandPages::First);
    m_ui->chkTitlePage->setChecked(IsRichTitlePage(doc));
    UpdateControls();
    m_lastEditor = m_ui->redtHeader;
}

bool TPageBandsDialog::Apply(QTextDocument &doc) const
{
    // The bands are put together on a scratch page layout first, so that OK
    // without a change leaves no undo step and no modified document.
    const QTextFrameFormat before = doc.rootFrame()->frameFormat();
    QTextDocument scratch;
    scratch.rootFrame()->setFrameFormat(before);
    SetRichPageBand(scratch, TPageBandKind::Header, TPageBandPages::All, m_ui->redtHeader->document());
    SetRichPageBand(scratch, TPageBandKind::Footer, TPageBandPages::All, m_ui->redtFooter->document());
    // Without a title page the first page's bands are kept as they are, so
    // turning the check box off and on again loses nothing.
    const bool titlePage = m_ui->chkTitlePage->isChecked();
    if (titlePage) {
        SetRichPageBand(scratch, TPageBandKind::Header, TPageBandPages::First, m_ui->redtFirstHeader->document());
        SetRichPageBand(scratch, TPageBandKind::Footer, TPageBandPages::First, m_ui->redtFirstFooter->document());
    }
    SetRichTitlePage(scratch, titlePage);
    const QTextFrameFormat after = scratch.rootFrame()->frameFormat();
    if (after == before)
        return false;
    QTextCursor step(&doc);
    step.beginEditBlock();
    doc.rootFrame()->setFrameFormat(after);
    step.endEditBlock();
    return true;
}

bool TPageBandsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *editor = qobject_cast<TRichEdit *>(watched))
            m_lastEditor = editor;
    }
    return QDialog::eventFilter(watched, event);
}

void TPageBandsDialog::InsertPageField(int field)
{
    TRichEdit *editor = m_lastEditor;
    if (!editor->isEnabled())
        editor = m_ui->redtHeader;
    QTextCharFormat format = editor->currentCharFormat();
    format.setProperty(RichText::PageField, field);
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(field == int(RichText::TPageField::PageCount) ? PageCountText() : PageNumberText(), format);
    editor->setTextCursor(cursor);
    // What is typed next is text again, not part of the field.
    format.clearProperty(RichText::PageField);
    editor->setCurrentCharFormat(format);
    editor->setFocus();
}

void TPageBandsDialog::UpdateControls()
{
    m_ui->gbFirstPage->setEnabled(m_ui->chkTitlePage->isChecked());
}

bool RunPageBandsDialog(QTextEdit *editor)
{
    TPageBandsDialog dialog(editor->window());
    dialog.Load(*editor->document());
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    const bool changed = dialog.Apply(*editor->document());
    editor->viewport()->update();
    return changed;
}
