/*
 * Dialog for picking a symbol from a Unicode block or a name or code search, limited to what the
 * chosen font can show. The block list, search box and font box all refill the symbol grid through
 * ShowCharacters, which chooses its first symbol; UpdateCharacter keeps m_chosen, the label and OK
 * in step with the current cell of either grid. Accepting moves the symbol to the front of a
 * recent list shared by every dialog in the process. RunSymbolDialog inserts the symbol at the
 * editor's caret as one step.
 */
#include "symboldialog.h"
#include "ui_symboldialog.h"

#include "dialogs.h"
#include "richeditstep.h"
#include "unicodecatalog.h"

#include <QGlyphRun>
#include <QHeaderView>
#include <QPushButton>
#include <QRawFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int Columns = 16;
constexpr int RecentCount = 16;
constexpr int CellSize = 34;
constexpr int SymbolPointSize = 16;
// A search by name lists no more than this.
constexpr int SearchLimit = 1024;

QStringList &Recent()
{
    // Lives for the process, so each dialog starts with the symbols chosen in earlier ones.
    static QStringList recent;
    return recent;
}

QString TextOf(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

// The characters among `codes` that the font, or a font Qt takes in its place
// for characters it lacks, can show: laid out once, the fonts Qt used are
// asked for each character.
QList<char32_t> Showable(const QFont &font, const QList<char32_t> &codes)
{
    QString text;
    for (char32_t code : codes) {
        if (UnicodeCatalog::IsListable(code))
            text += TextOf(code) + u' ';
    }
    if (text.isEmpty())
        return {};
    // All characters go in one line of one layout; the glyph runs then name every font used,
    // fallbacks included, and a code is kept if any of them supports it.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine().setNumColumns(int(text.size()));
    layout.endLayout();
    QList<QRawFont> fonts;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        if (!fonts.contains(run.rawFont()))
            fonts.append(run.rawFont());
    }
    QList<char32_t> showable;
    for (char32_t code : codes) {
        if (UnicodeCatalog::IsListable(code)
            && std::any_of(fonts.begin(), fonts.end(), [code](const QRawFont &raw) { return raw.supportsCharacter(code); }))
            showable.append(code);
    }
    return showable;
}

QTableWidgetItem *SymbolItem(char32_t code, const QFont &font)
{
    auto *item = new QTableWidgetItem(TextOf(code));
    // The code point kept here is what Select matches.
    item->setData(Qt::UserRole, uint(code));
    item->setFont(font);
    item->setTextAlignment(Qt::AlignCenter);
    const QString name = UnicodeCatalog::CharacterName(code);
    item->setToolTip(name.isEmpty() ? UnicodeCatalog::CodeText(code) : UnicodeCatalog::CodeText(code) + u' ' + name);
    return item;
}

void SetUpGrid(QTableWidget *grid)
{
    grid->setColumnCount(Columns);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(CellSize);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(CellSize);
    grid->setMinimumWidth(Columns * CellSize + grid->frameWidth() * 2 + 20);
}

}

TfrmSymbol::TfrmSymbol(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmSymbol>())
{
    m_ui->setupUi(this);
    SetUpGrid(m_ui->tblSymbols);
    SetUpGrid(m_ui->tblRecent);
    m_ui->tblRecent->setRowCount(1);
    m_ui->tblRecent->setFixedHeight(CellSize + m_ui->tblRecent->frameWidth() * 2);
    for (const UnicodeCatalog::TBlock &block : UnicodeCatalog::Blocks())
        m_ui->cmbBlock->addItem(block.Name);

    connect(m_ui->cmbFont, &QFontComboBox::currentFontChanged, this, &TfrmSymbol::FontChanged);
    connect(m_ui->cmbBlock, &QComboBox::activated, this, [this](int block) {
        m_ui->edtSearch->clear();
        FillBlock(block);
    });
    connect(m_ui->edtSearch, &QLineEdit::textChanged, this, &TfrmSymbol::Search);
    for (QTableWidget *grid : {m_ui->tblSymbols, m_ui->tblRecent}) {
        QTableWidget *other = grid == m_ui->tblSymbols ? m_ui->tblRecent : m_ui->tblSymbols;
        // Choosing in one grid clears the other with its signals blocked, so the other's handler
        // does not run.
        connect(grid, &QTableWidget::currentItemChanged, this, [this, other](QTableWidgetItem *item) {
            if (!item)
                return;
            // One symbol is chosen at a time, in the map or in the recent row.
            const QSignalBlocker blocker(other);
            other->clearSelection();
            other->setCurrentItem(nullptr);
            UpdateCharacter(item);
        });
        connect(grid, &QTableWidget::itemDoubleClicked, this, &TfrmSymbol::accept);
    }
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &TfrmSymbol::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);

    FillRecent();
    // Fills both grids for the dialog's own font until a caller sets another.
    SetFont(font());
    m_ui->tblSymbols->setFocus();
}

TfrmSymbol::~TfrmSymbol() = default;

void TfrmSymbol::SetFont(const QFont &font)
{
    // With the box's signal blocked, FontChanged runs once, by the call below, not also through
    // currentFontChanged.
    const QSignalBlocker blocker(m_ui->cmbFont);
    m_ui->cmbFont->setCurrentFont(font);
    FontChanged();
}

QFont TfrmSymbol::ChosenFont() const
{
    return m_ui->cmbFont->currentFont();
}

QString TfrmSymbol::ChosenText() const
{
    return m_chosen;
}

QStringList TfrmSymbol::RecentSymbols()
{
    return Recent();
}

void TfrmSymbol::ClearRecentSymbols()
{
    Recent().clear();
}

void TfrmSymbol::accept()
{
    if (m_chosen.isEmpty())
        return;
    QStringList &recent = Recent();
    // A symbol chosen again moves to the front rather than appearing twice; the list is cut back
    // to RecentCount.
    recent.removeAll(m_chosen);
    recent.prepend(m_chosen);
    while (recent.size() > RecentCount)
        recent.removeLast();
    QDialog::accept();
}

void TfrmSymbol::FillBlock(int block)
{
    const QList<UnicodeCatalog::TBlock> &blocks = UnicodeCatalog::Blocks();
    if (block < 0 || block >= blocks.size())
        return;
    const QSignalBlocker blocker(m_ui->cmbBlock);
    m_ui->cmbBlock->setCurrentIndex(block);
    QList<char32_t> codes;
    // First and Last are both included.
    for (char32_t code = blocks[block].First; code <= blocks[block].Last; ++code)
        codes.append(code);
    ShowCharacters(Showable(ChosenFont(), codes));
    // Set after ShowCharacters, which has just cleared the label through UpdateCharacter.
    if (m_ui->tblSymbols->rowCount() == 0)
        m_ui->lblCharacter->setText(QStringLiteral("This font shows no character of this subset."));
}

void TfrmSymbol::Search()
{
    const QString text = m_ui->edtSearch->text().simplified();
    if (text.isEmpty()) {
        // A name search leaves the block box at -1, so clearing the search returns to block 0.
        FillBlock(std::max(0, m_ui->cmbBlock->currentIndex()));
        return;
    }
    if (const std::optional<char32_t> code = UnicodeCatalog::ParseCode(text)) {
        // A code the font cannot show gets a message and leaves the grid as it was.
        if (Showable(ChosenFont(), {*code}).isEmpty()) {
            m_ui->lblCharacter->setText(
                QStringLiteral("%1 cannot be shown in this font.").arg(UnicodeCatalog::CodeText(*code)));
            return;
        }
        FillBlock(UnicodeCatalog::BlockOf(*code));
        Select(*code);
        return;
    }
    const QSignalBlocker blocker(m_ui->cmbBlock);
    // No block is shown as current while the grid holds search results.
    m_ui->cmbBlock->setCurrentIndex(-1);
    ShowCharacters(Showable(ChosenFont(), UnicodeCatalog::FindByName(text, SearchLimit)));
    if (m_ui->tblSymbols->rowCount() == 0)
        m_ui->lblCharacter->setText(QStringLiteral("No symbol of this font has such a name."));
}

void TfrmSymbol::ShowCharacters(const QList<char32_t> &codes)
{
    QTableWidget *grid = m_ui->tblSymbols;
    const QSignalBlocker blocker(grid);
    grid->clear();
    // Rows round up: 33 codes make 3 rows, the last holding one symbol.
    grid->setRowCount(int((codes.size() + Columns - 1) / Columns));
    QFont font = ChosenFont();
    font.setPointSize(SymbolPointSize);
    for (int i = 0; i < codes.size(); ++i)
        grid->setItem(i / Columns, i % Columns, SymbolItem(codes[i], font));
    // The first symbol shown is chosen, so that OK and Enter insert what is in view.
    {
        const QSignalBlocker recentBlocker(m_ui->tblRecent);
        m_ui->tblRecent->clearSelection();
        m_ui->tblRecent->setCurrentItem(nullptr);
    }
    // With the grid's signals blocked, setting the current cell reaches no handler, so
    // UpdateCharacter is called directly; an empty grid gives it null and disables OK.
    if (!codes.isEmpty())
        grid->setCurrentCell(0, 0);
    UpdateCharacter(grid->item(0, 0));
}

void TfrmSymbol::FillRecent()
{
    QTableWidget *recent = m_ui->tblRecent;
    const QSignalBlocker blocker(recent);
    recent->clearContents();
    QFont font = ChosenFont();
    font.setPointSize(SymbolPointSize);
    const QStringList &symbols = Recent();
    // Each stored string contributes its first code point.
    for (int i = 0; i < symbols.size() && i < RecentCount; ++i)
        recent->setItem(0, i, SymbolItem(symbols[i].toUcs4().value(0), font));
}

void TfrmSymbol::Select(char32_t code)
{
    QTableWidget *grid = m_ui->tblSymbols;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < Columns; ++column) {
            QTableWidgetItem *item = grid->item(row, column);
            if (item && item->data(Qt::UserRole).toUInt() == code) {
                grid->setCurrentItem(item);
                grid->scrollToItem(item);
                UpdateCharacter(item);
                return;
            }
        }
    }
}

void TfrmSymbol::UpdateCharacter(const QTableWidgetItem *item)
{
    m_chosen = item ? item->text() : QString();
    m_ui->lblCharacter->setText(item ? item->toolTip() : QString());
    // Enter still reaches accept, which checks for an empty choice itself.
    m_ui->btnsDialog->button(QDialogButtonBox::Ok)->setEnabled(!m_chosen.isEmpty());
}

void TfrmSymbol::FontChanged()
{
    // The recent row is redrawn in the new font; the grid is refilled for the block, or the search
    // runs again.
    FillRecent();
    if (m_ui->edtSearch->text().simplified().isEmpty())
        FillBlock(std::max(0, m_ui->cmbBlock->currentIndex()));
    else
        Search();
}

std::optional<QString> ChooseSymbol(QWidget *parent, const QFont &font)
{
    TfrmSymbol dialog(parent);
    dialog.SetFont(font);
    if (Dialogs().Exec(dialog) != QDialog::Accepted || dialog.ChosenText().isEmpty())
        return std::nullopt;
    return dialog.ChosenText();
}

bool RunSymbolDialog(QTextEdit *editor)
{
    // Resolved against the document's default font, so a caret with no family of its own compares
    // by the family it shows.
    const QFont caretFont = editor->currentCharFormat().font().resolve(editor->document()->defaultFont());
    TfrmSymbol dialog(editor->window());
    dialog.SetFont(caretFont);
    if (Dialogs().Exec(dialog) != QDialog::Accepted || dialog.ChosenText().isEmpty())
        return false;
    QTextCursor cursor = editor->textCursor();
    QTextCharFormat format = cursor.charFormat();
    const QString family = dialog.ChosenFont().family();
    // The symbol takes the chosen font only where it differs from the caret's.
    if (family != caretFont.family())
        format.setFontFamilies({family});
    {
        // The insertion happens while the step object exists; the caret then moves past the
        // symbol.
        TRichEditStep step(cursor);
        cursor.insertText(dialog.ChosenText(), format);
    }
    editor->setTextCursor(cursor);
    return true;
}
