/*
 * Edits the borders, border colour, padding and background of the selected paragraphs. For each
 * setting, Load shows the value all the blocks share, or a blank or half-ticked state where they
 * differ, and records what it showed. Changed compares the controls with those records and writes
 * only what the user altered into a block format. Apply runs Changed on every paragraph through
 * ApplyToParagraphs, so values that differ between paragraphs and were left alone survive.
 * UpdateControls runs after every change and shows Changed of the caret's paragraph in the
 * preview.
 */
#include "paragraphbordersdialog.h"
#include "ui_paragraphbordersdialog.h"

#include "dialogs.h"
#include "richeditstep.h"
#include "richparagraphcommon.h"
#include "richselection.h"
#include "richtextproperties.h"

#include <QColorDialog>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <cmath>

namespace {

using RichParagraph::Common;

// Ranges in points for the TRichParagraphSpin boxes built in the constructor.
constexpr double MinWidthPt = 0.25;
constexpr double MaxWidthPt = 12;
// The width a side gets when it is switched on without one. Load also shows it for a side that all
// paragraphs have off.
constexpr double DefaultWidthPt = 1;
constexpr double MaxPaddingPt = 72;
const QColor DefaultBackground(230, 230, 230);

// m_ui is declared before m_sides and m_padding, so the form exists when their initialisers take
// its widgets.
std::unique_ptr<Ui::TfrmParagraphBorders> SetUp(QDialog *dialog)
{
    auto ui = std::make_unique<Ui::TfrmParagraphBorders>();
    ui->setupUi(dialog);
    return ui;
}

double Rounded(double value, int decimals)
{
    // Example: Rounded(1.234, 2) has a scale of 100; round(123.4) is 123, giving 1.23. Widths that
    // differ only beyond the shown decimals count as equal.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

QColor BackgroundOf(const QTextBlockFormat &format)
{
    // No property, or a NoBrush background, both mean no background: an invalid colour.
    if (!format.hasProperty(QTextFormat::BackgroundBrush))
        return {};
    const QBrush brush = format.background();
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

// A swatch of the colour on its button; none while there is no colour.
void ShowSwatch(QPushButton *button, const QColor &color)
{
    if (!color.isValid()) {
        button->setIcon(QIcon());
        return;
    }
    QPixmap swatch(16, 16);
    swatch.fill(color);
    button->setIcon(QIcon(swatch));
}

// A box that the paragraphs do not agree on shows half ticked until the user clicks it.
void ShowState(QCheckBox *box, std::optional<bool> on)
{
    box->setTristate(!on.has_value());
    box->setCheckState(!on ? Qt::PartiallyChecked : *on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

TfrmParagraphBorders::TfrmParagraphBorders(QWidget *parent)
    : QDialog(parent)
    , m_ui(SetUp(this))
    , m_sides {TSide {RichText::BorderLeftWidth, m_ui->chkLeft, {m_ui->spnLeftWidth, MinWidthPt, MaxWidthPt}},
               TSide {RichText::BorderTopWidth, m_ui->chkTop, {m_ui->spnTopWidth, MinWidthPt, MaxWidthPt}},
               TSide {RichText::BorderRightWidth, m_ui->chkRight, {m_ui->spnRightWidth, MinWidthPt, MaxWidthPt}},
               TSide {RichText::BorderBottomWidth, m_ui->chkBottom, {m_ui->spnBottomWidth, MinWidthPt, MaxWidthPt}}}
    , m_padding(m_ui->spnPadding, 0, MaxPaddingPt)
{
    for (TSide &side : m_sides) {
        // side is captured by reference. It lives in the m_sides array member, so its address
        // stays valid for the dialog's lifetime.
        connect(side.Check, &QCheckBox::stateChanged, this, [this, &side] { SideToggled(side); });
        connect(side.Width.Box(), &QDoubleSpinBox::valueChanged, this, &TfrmParagraphBorders::UpdateControls);
    }
    connect(m_ui->spnPadding, &QDoubleSpinBox::valueChanged, this, &TfrmParagraphBorders::UpdateControls);
    connect(m_ui->chkBackground, &QCheckBox::stateChanged, this, [this] {
        // Ticked without a colour: a pale grey, until the user chooses another.
        if (m_ui->chkBackground->checkState() == Qt::Checked && !m_background.isValid())
            m_background = DefaultBackground;
        UpdateControls();
    });
    connect(m_ui->btnColor, &QPushButton::clicked, this, &TfrmParagraphBorders::ChooseBorderColor);
    connect(m_ui->btnBackground, &QPushButton::clicked, this, &TfrmParagraphBorders::ChooseBackground);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A null cursor loads plain defaults and records them as shown, so a window used before a real
    // Load still compares against something definite.
    Load(QTextCursor());
    m_ui->chkLeft->setFocus();
}

TfrmParagraphBorders::~TfrmParagraphBorders() = default;

void TfrmParagraphBorders::Load(const QTextCursor &cursor)
{
    const QList<QTextBlock> blocks = cursor.isNull() ? QList<QTextBlock>() : RichSelection::Blocks(cursor);
    // Without blocks, known holds one invalid block that reads as an empty format. Common then
    // yields definite defaults rather than blanks.
    const QList<QTextBlock> known = blocks.isEmpty() ? QList<QTextBlock>{QTextBlock()} : blocks;
    const auto format = [](const QTextBlock &block) { return block.isValid() ? block.blockFormat() : QTextBlockFormat(); };
    m_sample = blocks.isEmpty() ? QTextBlockFormat() : cursor.blockFormat();

    for (TSide &side : m_sides) {
        // Negative widths count as 0, meaning off. Example: one paragraph has a 1.5 pt left border
        // and another has none; Common gives nothing, and the box shows half ticked with a blank
        // width.
        const std::optional<double> width = Common<double>(known, [&](const QTextBlock &b) {
            return Rounded(std::max(0.0, format(b).doubleProperty(side.Property)), 2);
        });
        ShowState(side.Check, width ? std::optional<bool>(*width > 0) : std::nullopt);
        // A side that all paragraphs have off still shows 1 pt, so ticking it starts from a width.
        side.Width.Show(!width ? std::nullopt : *width > 0 ? width : std::optional<double>(DefaultWidthPt));
        // Changed compares against this state to tell whether the user touched the box.
        side.Shown = side.Check->checkState();
    }
    const std::optional<QColor> color = Common<QColor>(known, [&](const QTextBlock &b) {
        return format(b).colorProperty(RichText::BorderColor);
    });
    // Mixed colours give an invalid m_color, which Changed never writes.
    m_color = color ? *color : QColor();
    if (color && !color->isValid())
        m_color = QColor(Qt::black);   // the colour the borders are drawn in without one
    m_shownColor = m_color;
    // Padding is compared at one decimal, as the box shows it.
    m_padding.Show(Common<double>(known, [&](const QTextBlock &b) {
        return Rounded(std::max(0.0, format(b).doubleProperty(RichText::BorderPadding)), 1);
    }));

    const std::optional<QColor> background = Common<QColor>(known, [&](const QTextBlock &b) { return BackgroundOf(format(b)); });
    // A shared colour ticks the box, a shared absence unticks it, and a mix half-ticks it.
    ShowState(m_ui->chkBackground, background ? std::optional<bool>(background->isValid()) : std::nullopt);
    m_background = background ? *background : QColor();
    m_shownBackground = m_background;
    m_shownBackgroundState = m_ui->chkBackground->checkState();
    UpdateControls();
}

void TfrmParagraphBorders::SideToggled(TSide &side)
{
    // A side switched on needs a width.
    if (side.Check->checkState() == Qt::Checked && !side.Width.Value())
        side.Width.Box()->setValue(DefaultWidthPt);
    UpdateControls();
}

void TfrmParagraphBorders::ChooseBorderColor()
{
    // Cancelling keeps the previous colour.
    QColorDialog dialog(m_color.isValid() ? m_color : QColor(Qt::black), this);
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    m_color = dialog.currentColor();
    UpdateControls();
}

void TfrmParagraphBorders::ChooseBackground()
{
    QColorDialog dialog(m_background.isValid() ? m_background : QColor(Qt::white), this);
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    m_background = dialog.currentColor();
    // A colour picked here is meant to be applied, so the box is ticked as well.
    m_ui->chkBackground->setCheckState(Qt::Checked);
    UpdateControls();
}

void TfrmParagraphBorders::UpdateControls()
{
    for (TSide &side : m_sides)
        side.Width.Box()->setEnabled(side.Check->checkState() == Qt::Checked);
    ShowSwatch(m_ui->btnColor, m_color);
    // The background swatch shows only while the box is ticked.
    ShowSwatch(m_ui->btnBackground, m_ui->chkBackground->checkState() == Qt::Checked ? m_background : QColor());
    m_ui->wdgPreview->SetFormat(Changed(m_sample));
}

QTextBlockFormat TfrmParagraphBorders::Changed(const QTextBlockFormat &original) const
{
    QTextBlockFormat format = original;
    for (const TSide &side : m_sides) {
        const Qt::CheckState state = side.Check->checkState();
        // Neither the box nor the width was touched, so each paragraph keeps its own width. A
        // half-ticked box also falls through both branches below.
        if (state == side.Shown && !side.Width.Changed())
            continue;
        if (state == Qt::Checked)
            format.setProperty(side.Property, side.Width.Value().value_or(DefaultWidthPt));
        else if (state == Qt::Unchecked)
            format.clearProperty(side.Property);
    }
    // An invalid colour (mixed and never chosen) or an unchanged one leaves each paragraph's
    // colour alone.
    if (m_color.isValid() && m_color != m_shownColor)
        format.setProperty(RichText::BorderColor, m_color);
    if (const std::optional<double> padding = m_padding.Changed())
        format.setProperty(RichText::BorderPadding, *padding);

    const Qt::CheckState background = m_ui->chkBackground->checkState();
    // Both the state and the colour are compared, so a new colour with the box already ticked is
    // still applied. A half-ticked box writes nothing.
    if (background != m_shownBackgroundState || m_background != m_shownBackground) {
        if (background == Qt::Checked && m_background.isValid())
            format.setBackground(m_background);
        else if (background == Qt::Unchecked)
            format.clearBackground();
    }
    return format;
}

void TfrmParagraphBorders::Apply(QTextCursor &cursor) const
{
    // ApplyToParagraphs hands each paragraph's own format to Changed.
    RichParagraph::ApplyToParagraphs(cursor, [this](const QTextBlockFormat &format) { return Changed(format); });
}

bool RunParagraphBordersDialog(QTextEdit *editor)
{
    return RichParagraph::RunOnSelection<TfrmParagraphBorders>(editor);
}
