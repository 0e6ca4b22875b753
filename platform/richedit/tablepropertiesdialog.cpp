/*
 * Backs the Table Properties window. Load reads the caret's table format and the selected cells
 * into the controls, folding each cell value through TCommon so that cells which differ show
 * "mixed", and then snapshots the controls in m_shown. Apply takes a fresh snapshot with Current
 * and writes only what differs from m_shown, so untouched and still-mixed values never overwrite
 * the document. Colours are held in m_colors, one slot per button, and change only through
 * SetColor, so each button shows the value held. RunTablePropertiesDialog runs the steps in the
 * order Load, exec, Apply.
 */
#include "tablepropertiesdialog.h"
#include "ui_tablepropertiesdialog.h"

#include "dialogs.h"
#include "richeditstep.h"
#include "richtableediting.h"
#include "rtfunits.h"
#include "tablewidth.h"

#include <QColorDialog>
#include <QPixmap>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextTable>

#include <cmath>

using RichTableEditing::TCellBorder;

namespace {

// Gives the order of index 0 to 3 in every per-side array: the side boxes, the TCommon arrays and
// the colour slots LeftSide plus index all run left, top, right, bottom.
constexpr TCellBorder SideOrder[] = {TCellBorder::Left, TCellBorder::Top, TCellBorder::Right, TCellBorder::Bottom};
const QString MixedText = QStringLiteral("mixed");

// Lengths the window shows in points to a tenth.
double Points(double qtUnits)
{
    // Rounds to the tenth the boxes show: 0.75 points becomes round(7.5) = 8 tenths, so 0.8.
    return std::round(RtfUnits::PointsFromQtUnits(qtUnits) * 10) / 10;
}

// A box whose cells differ shows "mixed" on a value just below its range.
void ShowValue(QDoubleSpinBox *box, double value, bool mixed)
{
    // For a mixed value the minimum drops one step below zero and the value is set to that
    // minimum, so the box shows the special text; Current then reads a negative number. Otherwise
    // the text is cleared and the minimum goes back to 0, so a real 0 does not display as "mixed".
    box->setSpecialValueText(mixed ? MixedText : QString());
    box->setMinimum(mixed ? -box->singleStep() : 0);
    box->setValue(mixed ? box->minimum() : value);
}

int AlignmentIndex(Qt::Alignment alignment)
{
    // AlignCenter contains AlignHCenter, so the centre is tested first; a table that is neither
    // centred nor right-aligned, a justified one included, shows as left.
    if (alignment & Qt::AlignHCenter)
        return 1;
    return alignment & Qt::AlignRight ? 2 : 0;
}

// Indexed by the combo boxes' current index, these undo AlignmentIndex and VerticalIndex.
constexpr Qt::Alignment Alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
constexpr QTextCharFormat::VerticalAlignment VerticalAlignments[] = {
    QTextCharFormat::AlignTop, QTextCharFormat::AlignMiddle, QTextCharFormat::AlignBottom};

int VerticalIndex(QTextCharFormat::VerticalAlignment alignment)
{
    // Any alignment other than middle or bottom, including normal and baseline, shows as top.
    switch (alignment) {
    case QTextCharFormat::AlignMiddle: return 1;
    case QTextCharFormat::AlignBottom: return 2;
    default: return 0;
    }
}

QColor BrushColor(const QBrush &brush)
{
    // A brush with no pattern counts as no colour and comes back as an invalid QColor, which the
    // window shows as "None".
    return brush.style() != Qt::NoBrush ? brush.color() : QColor();
}

// One value over the selected cells, and whether they differ in it.
template <typename T>
struct TCommon
{
    T Value{};
    bool Mixed = false;
    bool Seen = false;

    // Keeps the first value it sees; a later unequal value only sets Mixed. For example, 1.0, 1.0,
    // 2.0 gives Value 1.0 with Mixed true. With no Add at all, Value stays default and Mixed stays
    // false.
    void Add(const T &value)
    {
        if (Seen && !(value == Value))
            Mixed = true;
        if (!Seen)
            Value = value;
        Seen = true;
    }
};

} // namespace

TfrmTableProperties::TfrmTableProperties(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmTableProperties>())
{
    m_ui->setupUi(this);
    // TColorSlot values index this array, so the list must keep the enum's order.
    m_colorButtons = {m_ui->btnBorderColor,     m_ui->btnTableBackground, m_ui->btnCellBackground,
                      m_ui->btnLeftBorderColor, m_ui->btnTopBorderColor,  m_ui->btnRightBorderColor,
                      m_ui->btnBottomBorderColor};
    for (int slot = 0; slot < Slots; ++slot) {
        connect(m_colorButtons[slot], &QPushButton::clicked, this, [this, slot] { ChooseColor(TColorSlot(slot)); });
        // Every slot starts as "None", so each button has text even before a Load.
        SetColor(TColorSlot(slot), {});
    }
    connect(m_ui->btnTableNoBackground, &QPushButton::clicked, this, [this] { SetColor(TableBackground, {}); });
    connect(m_ui->btnCellNoBackground, &QPushButton::clicked, this, [this] { SetColor(CellBackground, {}); });
    for (QRadioButton *button : {m_ui->rbAutoWidth, m_ui->rbPercentWidth, m_ui->rbFixedWidth})
        connect(button, &QRadioButton::toggled, this, &TfrmTableProperties::UpdateControls);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Percent is the default width kind when Load finds no table or is never called.
    m_ui->rbPercentWidth->setChecked(true);
    UpdateControls();
    // Snapshots the defaults, so an Apply without a Load compares against what the window opened
    // with.
    m_shown = Current();
}

TfrmTableProperties::~TfrmTableProperties() = default;

void TfrmTableProperties::Load(const QTextCursor &cursor)
{
    const QTextTable *table = cursor.currentTable();
    // Without a table the pages are disabled and the controls keep their defaults.
    m_ui->tabPages->setEnabled(table != nullptr);
    if (!table)
        return;
    const QTextTableFormat format = table->format();

    const QTextLength width = format.width();
    // Checked first so that it stays the choice when the width is neither a percentage nor fixed.
    m_ui->rbAutoWidth->setChecked(true);
    if (width.type() == QTextLength::PercentageLength) {
        m_ui->rbPercentWidth->setChecked(true);
        m_ui->spnPercentWidth->setValue(qRound(width.rawValue()));
    } else if (width.type() == QTextLength::FixedLength) {
        m_ui->rbFixedWidth->setChecked(true);
        // Fixed widths are stored in Qt units: 378 units divided by 96/2.54 gives about 10.0 cm.
        m_ui->spnFixedWidth->setValue(width.rawValue() / QtUnitsPerCm);
    }
    m_ui->cmbAlignment->setCurrentIndex(AlignmentIndex(format.alignment()));
    m_ui->spnBorderWidth->setValue(Points(format.border()));
    const QColor border = BrushColor(format.borderBrush());
    // A border brush with no colour shows as black.
    SetColor(TableBorder, {border.isValid() ? border : QColor(Qt::black)});
    m_ui->spnSpacing->setValue(Points(format.cellSpacing()));
    m_ui->spnPadding->setValue(Points(format.cellPadding()));
    SetColor(TableBackground, {BrushColor(format.background())});

    TCommon<QColor> background;
    TCommon<int> vertical;
    std::array<TCommon<double>, 4> widths;
    std::array<TCommon<QColor>, 4> colors;
    for (const QTextTableCell &cell : RichTableEditing::SelectedCells(cursor)) {
        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        background.Add(BrushColor(cellFormat.background()));
        vertical.Add(VerticalIndex(cellFormat.verticalAlignment()));
        for (int side = 0; side < 4; ++side) {
            // Rounded to a tenth like Points, so widths of 1.04 and 0.96 both count as 1.0 and do
            // not make the side mixed.
            widths[side].Add(std::round(RichTableEditing::CellBorderWidth(cellFormat, SideOrder[side], *table) * 10) / 10);
            colors[side].Add(RichTableEditing::CellBorderColor(cellFormat, SideOrder[side], *table));
        }
    }
    SetColor(CellBackground, {background.Value, background.Mixed});
    // An index of -1 leaves the combo empty, and Current reports it back as -1, meaning mixed.
    m_ui->cmbVerticalAlignment->setCurrentIndex(vertical.Mixed ? -1 : vertical.Value);
    QDoubleSpinBox *const sides[] = {m_ui->spnLeftBorder, m_ui->spnTopBorder, m_ui->spnRightBorder, m_ui->spnBottomBorder};
    for (int side = 0; side < 4; ++side) {
        ShowValue(sides[side], widths[side].Value, widths[side].Mixed);
        SetColor(TColorSlot(LeftSide + side), {colors[side].Value, colors[side].Mixed});
    }
    UpdateControls();
    // Taken after every control is filled, so only the user's later edits count as changes in
    // Apply.
    m_shown = Current();
}

bool TfrmTableProperties::Apply(QTextCursor &cursor) const
{
    QTextTable *table = cursor.currentTable();
    if (!table)
        return false;
    // now holds what the controls show on OK; was holds what Load left in them.
    const TChoice now = Current();
    const TChoice &was = m_shown;

    QTextTableFormat format = table->format();
    const QTextTableFormat before = format;
    // The width counts as changed only if its kind changed or the value of the chosen kind
    // changed; editing the percent box while fixed is chosen changes nothing.
    const bool widthChanged = now.WidthKind != was.WidthKind || (now.WidthKind == 1 && now.Percent != was.Percent)
                              || (now.WidthKind == 2 && now.FixedCm != was.FixedCm);
    if (widthChanged) {
        if (now.WidthKind == 0) {
            // As wide as the text: the columns lose their widths too.
            format.clearProperty(QTextFormat::FrameWidth);
            format.clearColumnWidthConstraints();
        } else {
            // TableWidth takes both values and uses only the one that the kind selects.
            format.setWidth(TableWidth(now.WidthKind == 2, now.Percent, now.FixedCm));
        }
    }
    if (now.Alignment != was.Alignment)
        format.setAlignment(Alignments[now.Alignment]);
    if (now.BorderWidth != was.BorderWidth) {
        format.setBorder(RtfUnits::QtUnitsFromPoints(now.BorderWidth));
        // A positive width on a table whose style is unset or None also gets a solid style, so the
        // new width has a style to draw with; a zero width leaves the style alone.
        if (now.BorderWidth > 0 && (!format.hasProperty(QTextFormat::FrameBorderStyle)
                                    || format.borderStyle() == QTextFrameFormat::BorderStyle_None))
            format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    }
    if (now.Colors[TableBorder] != was.Colors[TableBorder])
        format.setBorderBrush(now.Colors[TableBorder].Color);
    if (now.Spacing != was.Spacing)
        format.setCellSpacing(RtfUnits::QtUnitsFromPoints(now.Spacing));
    if (now.Padding != was.Padding)
        format.setCellPadding(RtfUnits::QtUnitsFromPoints(now.Padding));
    // An invalid colour means None, so the background is removed rather than set.
    if (now.Colors[TableBackground] != was.Colors[TableBackground]) {
        if (now.Colors[TableBackground].Color.isValid())
            format.setBackground(now.Colors[TableBackground].Color);
        else
            format.clearBackground();
    }

    const TColorChoice &background = now.Colors[CellBackground];
    // A colour slot still mixed is skipped; choosing any colour or None clears Mixed, because
    // ChooseColor and the None buttons store a choice without it.
    const bool backgroundChanged = background != was.Colors[CellBackground] && !background.Mixed;
    // A value of -1 is the combo left empty while mixed.
    const bool verticalChanged = now.VerticalAlignment != was.VerticalAlignment && now.VerticalAlignment >= 0;
    std::array<bool, 4> widthSet{}, colorSet{};
    bool sidesChanged = false;
    for (int side = 0; side < 4; ++side) {
        // A negative width is the mixed value that ShowValue put in the box, so that side is left
        // alone.
        widthSet[side] = now.Sides[side] != was.Sides[side] && now.Sides[side] >= 0;
        const TColorChoice &color = now.Colors[LeftSide + side];
        colorSet[side] = color != was.Colors[LeftSide + side] && !color.Mixed;
        sidesChanged = sidesChanged || widthSet[side] || colorSet[side];
    }
    // Compares whole formats, so setting a value to what it already was does not count as a
    // change.
    const bool tableChanged = format != before;
    // With nothing to write, no step is created and the caller leaves the editor's cursor alone.
    if (!tableChanged && !backgroundChanged && !verticalChanged && !sidesChanged)
        return false;

    // Created only after the check above, so an Apply that changes nothing never creates one.
    TRichEditStep step(cursor);
    if (tableChanged)
        table->setFormat(format);
    for (QTextTableCell cell : RichTableEditing::SelectedCells(cursor)) {
        QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        if (backgroundChanged) {
            if (background.Color.isValid())
                cellFormat.setBackground(background.Color);
            else
                cellFormat.clearBackground();
        }
        if (verticalChanged)
            cellFormat.setVerticalAlignment(VerticalAlignments[now.VerticalAlignment]);
        for (int side = 0; side < 4; ++side) {
            if (!widthSet[side] && !colorSet[side])
                continue;
            const TCellBorder which = SideOrder[side];
            // A side changed only in colour keeps each cell's own width, and one changed only in
            // width keeps each cell's own colour. Cells with red and blue left borders stay red
            // and blue when only the width is set.
            const double width =
                widthSet[side] ? now.Sides[side] : RichTableEditing::CellBorderWidth(cellFormat, which, *table);
            const QColor color = colorSet[side] ? now.Colors[LeftSide + side].Color
                                                : RichTableEditing::CellBorderColor(cellFormat, which, *table);
            RichTableEditing::SetCellBorder(cellFormat, which, width, color);
        }
        // cellFormat is a local copy, so the changes reach the document only here.
        cell.setFormat(cellFormat);
    }
    return true;
}

TfrmTableProperties::TChoice TfrmTableProperties::Current() const
{
    TChoice choice;
    // Fixed wins over percent and percent wins over automatic, giving 2, 1 or 0 as
    // TChoice.WidthKind expects.
    choice.WidthKind = m_ui->rbFixedWidth->isChecked() ? 2 : m_ui->rbPercentWidth->isChecked() ? 1 : 0;
    choice.Percent = m_ui->spnPercentWidth->value();
    choice.FixedCm = m_ui->spnFixedWidth->value();
    // Clamped to 0 so that an empty combo still indexes Alignments.
    choice.Alignment = std::max(0, m_ui->cmbAlignment->currentIndex());
    choice.BorderWidth = m_ui->spnBorderWidth->value();
    choice.Spacing = m_ui->spnSpacing->value();
    choice.Padding = m_ui->spnPadding->value();
    choice.VerticalAlignment = m_ui->cmbVerticalAlignment->currentIndex();
    choice.Sides = {m_ui->spnLeftBorder->value(), m_ui->spnTopBorder->value(), m_ui->spnRightBorder->value(),
                    m_ui->spnBottomBorder->value()};
    // Colours come from m_colors, not from the buttons, so mixed and None carry through to the
    // comparison.
    choice.Colors = m_colors;
    return choice;
}

void TfrmTableProperties::ChooseColor(TColorSlot slot)
{
    const QColor shown = m_colors[slot].Color;
    // A slot set to None opens the colour dialog on white.
    QColorDialog dialog(shown.isValid() ? shown : QColor(Qt::white), this);
    // Cancelling leaves the slot as it was.
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    SetColor(slot, {dialog.currentColor()});
}

void TfrmTableProperties::SetColor(TColorSlot slot, const TColorChoice &choice)
{
    m_colors[slot] = choice;
    QPushButton *button = m_colorButtons[slot];
    // Mixed and None show text only, with no swatch.
    if (choice.Mixed || !choice.Color.isValid()) {
        button->setIcon(QIcon());
        button->setText(choice.Mixed ? MixedText : QStringLiteral("None"));
        return;
    }
    QPixmap swatch(16, 16);
    swatch.fill(choice.Color);
    button->setIcon(QIcon(swatch));
    // QColor::name gives the #rrggbb form, for example "#ff0000".
    button->setText(choice.Color.name());
}

void TfrmTableProperties::UpdateControls()
{
    // The box of a width kind that is not chosen is disabled but keeps its value, which Apply
    // ignores.
    m_ui->spnPercentWidth->setEnabled(m_ui->rbPercentWidth->isChecked());
    m_ui->spnFixedWidth->setEnabled(m_ui->rbFixedWidth->isChecked());
}

bool RunTablePropertiesDialog(QTextEdit *editor)
{
    // The cursor is a copy; Apply edits the document through it, and setting it back afterwards
    // brings the editor's caret and selection in line with it.
    QTextCursor cursor = editor->textCursor();
    if (!RichTableEditing::InTable(cursor))
        return false;
    TfrmTableProperties dialog(editor->window());
    dialog.Load(cursor);
    // Cancel, and an OK that changes nothing, both answer false and leave the caret alone.
    if (Dialogs().Exec(dialog) != QDialog::Accepted || !dialog.Apply(cursor))
        return false;
    editor->setTextCursor(cursor);
    return true;
}
