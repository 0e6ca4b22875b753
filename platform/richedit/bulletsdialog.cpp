/*
 * Lets the user choose a bullet character, a numbering style or none, and a list level for the
 * paragraphs the editor's cursor targets. Two list widgets on two tabs hold the choices, and each
 * item carries its TListChoice packed into a QVariantList. Picking an item in one list clears the
 * other, so there is a single choice across both pages. Load records the blocks' common choice and
 * level in m_shownChoice and m_shownLevel, with no value when the blocks differ. Apply passes only
 * what differs from these to RichListEditing::SetList. ChooseSymbol, set before the dialog is
 * shown, adds a button for a character of the user's own.
 */
#include "bulletsdialog.h"
#include "ui_bulletsdialog.h"

#include "dialogs.h"
#include "richparagraphcommon.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>

namespace {

using RichListEditing::TListChoice;

// Each of these becomes an item on the bullets page, in this order, after "None".
const QStringList Bullets {QStringLiteral("\u2022"), QStringLiteral("\u25E6"), QStringLiteral("\u25AA"),
                           QStringLiteral("\u2013"), QStringLiteral("\u2713"), QStringLiteral("\u27A2"),
                           QStringLiteral("\u2666"), QStringLiteral("\u2605")};

struct TNumbering
{
    QTextListFormat::Style Style;
    const char *Caption;
};

// The caption of each numbering style shows its first three labels as an example.
const TNumbering Numberings[] = {
    {QTextListFormat::ListDecimal, "1. 2. 3."},   {QTextListFormat::ListLowerAlpha, "a. b. c."},
    {QTextListFormat::ListUpperAlpha, "A. B. C."}, {QTextListFormat::ListLowerRoman, "i. ii. iii."},
    {QTextListFormat::ListUpperRoman, "I. II. III."},
};

constexpr int ChoiceRole = Qt::UserRole;
// Spin value MinLevel - 1, that is 0, stands for levels that differ and is shown blank.
constexpr int MinLevel = 1;
constexpr int MaxLevel = 9;

QVariant ChoiceData(const TListChoice &choice)
{
    // ChoiceFromData reads the values back by the same positions; a missing entry becomes 0 or an
    // empty text.
    return QVariantList {int(choice.Kind), choice.Character, int(choice.Style)};
}

TListChoice ChoiceFromData(const QVariant &data)
{
    const QVariantList values = data.toList();
    return {TListChoice::TKind(values.value(0).toInt()), values.value(1).toString(),
            QTextListFormat::Style(values.value(2).toInt())};
}

QListWidgetItem *AddItem(QListWidget *list, const QString &caption, const TListChoice &choice)
{
    auto *item = new QListWidgetItem(caption, list);
    item->setData(ChoiceRole, ChoiceData(choice));
    item->setSizeHint(QSize(72, 48));
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QListWidgetItem *FindItem(QListWidget *list, const TListChoice &choice)
{
    for (int row = 0; row < list->count(); ++row) {
        // The first item whose unpacked choice equals the one sought is returned.
        if (ChoiceFromData(list->item(row)->data(ChoiceRole)) == choice)
            return list->item(row);
    }
    return nullptr;
}

} // namespace

TfrmBullets::TfrmBullets(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmBullets>())
{
    m_ui->setupUi(this);
    QFont large = m_ui->lstBullets->font();
    // Enlarged so the bullet glyphs are legible; a 10 pt font becomes 16 pt.
    large.setPointSizeF(large.pointSizeF() * 1.6);
    m_ui->lstBullets->setFont(large);

    // Both pages start with a "None" item holding a default choice; ShowChoice looks for a
    // non-number choice on the bullets page, so no list shows the bullets page's "None".
    AddItem(m_ui->lstBullets, QStringLiteral("None"), {});
    for (const QString &bullet : Bullets)
        AddItem(m_ui->lstBullets, bullet, {TListChoice::Bullet, bullet});
    AddItem(m_ui->lstNumbering, QStringLiteral("None"), {});
    for (const TNumbering &numbering : Numberings)
        AddItem(m_ui->lstNumbering, QString::fromUtf8(numbering.Caption),
                {TListChoice::Number, QString(), numbering.Style});

    for (QListWidget *list : {m_ui->lstBullets, m_ui->lstNumbering}) {
        // Chosen by a click or the keyboard: the item a list makes current on
        // getting the focus is not chosen.
        connect(list, &QListWidget::itemSelectionChanged, this, [this, list] {
            const QList<QListWidgetItem *> selected = list->selectedItems();
            if (!selected.isEmpty())
                ItemChosen(list, selected.first());
        });
        // A double click both chooses the item, through the selection change, and closes the
        // dialog with OK.
        connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    }
    connect(m_ui->btnCharacter, &QPushButton::clicked, this, &TfrmBullets::ChooseCharacter);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A null cursor targets no blocks, which shows "None" and level 1.
    Load(QTextCursor());
    m_ui->lstBullets->setFocus();
}

TfrmBullets::~TfrmBullets() = default;

void TfrmBullets::showEvent(QShowEvent *event)
{
    // ChooseSymbol is set after construction, so the button's visibility is decided when the
    // dialog is shown.
    m_ui->btnCharacter->setVisible(bool(ChooseSymbol));
    QDialog::showEvent(event);
}

void TfrmBullets::Load(const QTextCursor &cursor)
{
    const QList<QTextBlock> blocks =
        cursor.isNull() ? QList<QTextBlock>() : RichListEditing::TargetBlocks(cursor);
    // This font is the one ChooseSymbol receives, so the character can be chosen from the font the
    // text uses.
    m_font = cursor.isNull() ? font() : cursor.charFormat().font();
    m_shownChoice = blocks.isEmpty() ? std::optional<TListChoice>(TListChoice())
                                     : RichParagraph::Common<TListChoice>(blocks, RichListEditing::ChoiceOf);
    ShowChoice(m_shownChoice);

    QList<QTextBlock> listed;
    for (const QTextBlock &block : blocks) {
        if (block.textList())
            listed.append(block);
    }
    // Only blocks already in a list count toward the level; with none, level 1 is shown.
    m_shownLevel = listed.isEmpty()
        ? std::optional<int>(MinLevel)
        : RichParagraph::Common<int>(listed, [](const QTextBlock &b) { return b.textList()->format().indent(); });
    if (m_shownLevel)
        m_shownLevel = std::clamp(*m_shownLevel, MinLevel, MaxLevel);
    // Levels that differ show blank: the special value below the range.
    m_ui->spnLevel->setSpecialValueText(m_shownLevel ? QString() : QStringLiteral(" "));
    // The range reaches down to 0 only for differing levels; once the user steps to 1 or more,
    // Level returns that value.
    m_ui->spnLevel->setRange(m_shownLevel ? MinLevel : MinLevel - 1, MaxLevel);
    m_ui->spnLevel->setValue(m_shownLevel.value_or(MinLevel - 1));
}

std::optional<int> TfrmBullets::Level() const
{
    const int level = m_ui->spnLevel->value();
    // The blank value 0 gives no level, so Apply leaves the blocks' levels alone.
    return level >= MinLevel ? std::optional<int>(level) : std::nullopt;
}

QListWidgetItem *TfrmBullets::BulletItem(const QString &character)
{
    const TListChoice choice {TListChoice::Bullet, character};
    // An existing item is reused, so the same character is never listed twice.
    if (QListWidgetItem *item = FindItem(m_ui->lstBullets, choice))
        return item;
    // A character of the user's own joins the page after the others.
    return AddItem(m_ui->lstBullets, character, choice);
}

void TfrmBullets::ShowChoice(const std::optional<TListChoice> &choice)
{
    m_choice = choice;
    QListWidgetItem *item = nullptr;
    if (choice && choice->Kind == TListChoice::Bullet)
        item = BulletItem(choice->Character);
    else if (choice)
        item = FindItem(choice->Kind == TListChoice::Number ? m_ui->lstNumbering : m_ui->lstBullets, *choice);
    for (QListWidget *list : {m_ui->lstBullets, m_ui->lstNumbering}) {
        // Signals are blocked so selecting by code does not run ItemChosen. With no choice,
        // because the blocks differ, neither page has a selection.
        const QSignalBlocker blocker(list);
        list->setCurrentItem(item && item->listWidget() == list ? item : nullptr);
        list->clearSelection();
        if (item && item->listWidget() == list)
            item->setSelected(true);
    }
    m_ui->tabPages->setCurrentWidget(choice && choice->Kind == TListChoice::Number ? m_ui->tabNumbering
                                                                                   : m_ui->tabBullets);
}

void TfrmBullets::ItemChosen(QListWidget *list, QListWidgetItem *item)
{
    if (!item)
        return;
    // The item's packed data is the choice itself; the caption is only for display.
    m_choice = ChoiceFromData(item->data(ChoiceRole));
    // One choice across both pages.
    QListWidget *other = list == m_ui->lstBullets ? m_ui->lstNumbering : m_ui->lstBullets;
    // Blocked so clearing the other list does not emit its selection signal.
    const QSignalBlocker blocker(other);
    other->setCurrentItem(nullptr);
    other->clearSelection();
}

void TfrmBullets::ChooseCharacter()
{
    if (!ChooseSymbol)
        return;
    const std::optional<QString> character = ChooseSymbol(m_font);
    // A cancelled or empty pick leaves the choice as it was.
    if (!character || character->isEmpty())
        return;
    // ShowChoice adds the character as an item if it is new and selects it on the bullets page.
    ShowChoice(TListChoice {TListChoice::Bullet, *character});
}

void TfrmBullets::Apply(QTextCursor &cursor) const
{
    // Only changed parts are passed on: if the user only moves the level from 1 to 2, choice is
    // none and level is 2.
    const std::optional<TListChoice> choice = m_choice != m_shownChoice ? m_choice : std::nullopt;
    const std::optional<int> level = Level() != m_shownLevel ? Level() : std::nullopt;
    // Nothing changed, so the document is not touched.
    if (!choice && !level)
        return;
    RichListEditing::SetList(cursor, RichListEditing::TargetBlocks(cursor), choice, level);
}

bool RunBulletsDialog(QTextEdit *editor, std::function<std::optional<QString>(const QFont &)> chooseSymbol)
{
    TfrmBullets dialog(editor->window());
    dialog.ChooseSymbol = std::move(chooseSymbol);
    QTextCursor cursor = editor->textCursor();
    dialog.Load(cursor);
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return false;
    dialog.Apply(cursor);
    // The editor takes back the cursor that SetList worked through.
    editor->setTextCursor(cursor);
    return true;
}
