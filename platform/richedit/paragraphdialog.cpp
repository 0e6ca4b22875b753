/*
 * Edits the alignment, indents, spacing before and after, and line spacing of the selected
 * paragraphs. Load uses Common to reduce each setting over the selected blocks to one shared
 * value, or to blank (index -1 for the lists); lengths are rounded to the box's decimals, and what
 * was shown is remembered. Changed writes into a block format only the settings the user moved
 * away from that, and Apply runs it on every paragraph through ApplyToParagraphs. Indents are in
 * centimetres and spacing and line height in points, converted with QtUnitsPerCm and
 * QtUnitsPerPoint. The first line's lower bound depends on the left indent, so
 * UpdateFirstLineRange runs whenever the left indent changes.
 */
#include "paragraphdialog.h"
#include "ui_paragraphdialog.h"

#include "dialogs.h"
#include "richeditstep.h"
#include "richparagraphcommon.h"
#include "richselection.h"
#include "richtextproperties.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

using RichParagraph::Common;
using RichParagraph::QtUnitsPerCm;
using RichParagraph::QtUnitsPerPoint;

// Ranges of the TRichParagraphSpin boxes: indents in cm, spacing and line height in points.
constexpr double MaxIndentCm = 15;
constexpr double MaxSpacingPt = 200;
constexpr double MinLineHeightPt = 1;
constexpr double MaxLineHeightPt = 500;
// Entry i of the line spacing list is Factors[i]. LineSpacingIndex searches this array, and
// Changed reads it with at().
constexpr std::array<double, 3> Factors {1.0, 1.5, 2.0};
// Ordered like AlignmentIndex's results 0 to 3, which are also the alignment list's entries.
constexpr std::array<Qt::Alignment::Int, 4> Alignments {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                        Qt::AlignJustify};

// m_ui is declared before the spin members, so the form exists before their initialisers read its
// boxes.
std::unique_ptr<Ui::TfrmParagraph> SetUp(QDialog *dialog)
{
    auto ui = std::make_unique<Ui::TfrmParagraph>();
    ui->setupUi(dialog);
    return ui;
}

int AlignmentIndex(const QTextBlockFormat &format)
{
    // Centre is tested first, and AlignTrailing counts as right. Left, leading or no alignment all
    // give 0.
    const Qt::Alignment alignment = format.alignment();
    if (alignment & Qt::AlignHCenter)
        return 1;
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return 2;
    if (alignment & Qt::AlignJustify)
        return 3;
    return 0;
}

// The entry of the line spacing list, or -1 for a spacing it does not offer
// (a minimum height read from RTF, a factor of our own).
int LineSpacingIndex(const QTextBlockFormat &format)
{
    // A fixed height is "Exactly", whatever factor is also stored.
    if (format.lineHeightType() == QTextBlockFormat::FixedHeight)
        return TfrmParagraph::Exactly;
    double factor = 1.0;
    // The editor's own factor property wins over Qt's line height. Example: ProportionalHeight 150
    // gives factor 1.5, which is index 1. Any other type, such as a minimum height, gives -1.
    if (format.hasProperty(RichText::LineSpacingFactor))
        factor = format.doubleProperty(RichText::LineSpacingFactor);
    else if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        factor = format.lineHeight() / 100.0;
    else if (format.lineHeightType() != QTextBlockFormat::SingleHeight)
        return -1;
    // The tolerance accepts 1.499 as 1.5. A factor of 1.25 matches nothing and gives -1.
    const auto found = std::find_if(Factors.begin(), Factors.end(),
                                    [factor](double known) { return std::abs(known - factor) < 0.01; });
    return found == Factors.end() ? -1 : int(found - Factors.begin());
}

// A length as the box shows it: rounded to its decimals, so that showing alone changes nothing.
double Cm(double units)
{
    // Two decimals: 1.2345 cm becomes 1.23.
    return std::round(units / QtUnitsPerCm * 100) / 100;
}

double Points(double units)
{
    // One decimal, as the spacing boxes show it.
    return std::round(units / QtUnitsPerPoint * 10) / 10;
}

} // namespace

TfrmParagraph::TfrmParagraph(QWidget *parent)
    : QDialog(parent)
    , m_ui(SetUp(this))
    , m_left(m_ui->spnLeftIndent, 0, MaxIndentCm)
    , m_right(m_ui->spnRightIndent, 0, MaxIndentCm)
    , m_firstLine(m_ui->spnFirstLine, 0, MaxIndentCm)
    , m_before(m_ui->spnSpaceBefore, 0, MaxSpacingPt)
    , m_after(m_ui->spnSpaceAfter, 0, MaxSpacingPt)
    , m_lineHeight(m_ui->spnLineHeight, MinLineHeightPt, MaxLineHeightPt)
{
    // A new left indent moves the lowest first-line indent allowed.
    connect(m_ui->spnLeftIndent, &QDoubleSpinBox::valueChanged, this, &TfrmParagraph::UpdateFirstLineRange);
    connect(m_ui->cmbLineSpacing, &QComboBox::currentIndexChanged, this, &TfrmParagraph::LineSpacingChosen);
    connect(m_ui->btnsDialog, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->btnsDialog, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A null cursor shows a plain paragraph: everything 0, left aligned, single spacing.
    Load(QTextCursor());
    m_ui->cmbAlignment->setFocus();
}

TfrmParagraph::~TfrmParagraph() = default;

void TfrmParagraph::Load(const QTextCursor &cursor)
{
    const QList<QTextBlock> blocks = cursor.isNull() ? QList<QTextBlock>() : RichSelection::Blocks(cursor);
    // Without paragraphs (a window made before Load) the boxes show a plain paragraph.
    const auto common = [&blocks](auto lengthOf) {
        // No blocks gives 0 for every length. Otherwise mixed values give nothing, which shows as
        // a blank box.
        return blocks.isEmpty() ? std::optional<double>(0)
                                : Common<double>(blocks, [&](const QTextBlock &b) { return lengthOf(b.blockFormat()); });
    };

    // Mixed alignments give -1, and setCurrentIndex(-1) leaves the list blank.
    m_shownAlignment = Common<int>(blocks, [](const QTextBlock &b) { return AlignmentIndex(b.blockFormat()); })
                           .value_or(blocks.isEmpty() ? 0 : -1);
    m_ui->cmbAlignment->setCurrentIndex(m_shownAlignment);

    // The smallest left indent in the selection. It starts at the maximum so that min works, and
    // it stands in for a blank left box.
    m_leastLeft = blocks.isEmpty() ? 0 : MaxIndentCm;
    for (const QTextBlock &block : blocks)
        m_leastLeft = std::min(m_leastLeft, Cm(block.blockFormat().leftMargin()));
    m_left.Show(common([](const QTextBlockFormat &f) { return Cm(f.leftMargin()); }));
    m_right.Show(common([](const QTextBlockFormat &f) { return Cm(f.rightMargin()); }));
    // The range is set before the first line is shown, so the shown value is not cut to the
    // previous range. Example: left 2 cm and first line -1 cm gives a range of -2 to 15 first, and
    // -1 fits.
    UpdateFirstLineRange();
    m_firstLine.Show(common([](const QTextBlockFormat &f) { return Cm(f.textIndent()); }));
    m_before.Show(common([](const QTextBlockFormat &f) { return Points(f.topMargin()); }));
    m_after.Show(common([](const QTextBlockFormat &f) { return Points(f.bottomMargin()); }));

    m_shownLineSpacing = Common<int>(blocks, [](const QTextBlock &b) { return LineSpacingIndex(b.blockFormat()); })
                             .value_or(blocks.isEmpty() ? 0 : -1);
    m_ui->cmbLineSpacing->setCurrentIndex(m_shownLineSpacing);
    const std::optional<double> height = Common<double>(blocks, [](const QTextBlock &b) {
        const QTextBlockFormat f = b.blockFormat();
        // Only fixed heights count. Any other line height, or a mix with fixed ones, leaves the
        // box blank.
        return f.lineHeightType() == QTextBlockFormat::FixedHeight ? Points(f.lineHeight()) : -1.0;
    });
    m_lineHeight.Show(height && *height > 0 ? height : std::nullopt);
    EnableLineHeight();
}

void TfrmParagraph::UpdateFirstLineRange()
{
    // The first line may start left of the others, but never left of the page's margin.
    const double left = m_left.Value().value_or(m_leastLeft);
    m_firstLine.SetRange(-left, MaxIndentCm);
}

void TfrmParagraph::LineSpacingChosen()
{
    // "Exactly" needs a height: a line of 12 point text as a start.
    if (m_ui->cmbLineSpacing->currentIndex() == Exactly && !m_lineHeight.Value())
        m_ui->spnLineHeight->setValue(12);
    EnableLineHeight();
}

void TfrmParagraph::EnableLineHeight()
{
    const bool exactly = m_ui->cmbLineSpacing->currentIndex() == Exactly;
    m_ui->spnLineHeight->setEnabled(exactly);
    m_ui->lblLineHeight->setEnabled(exactly);
}

QTextBlockFormat TfrmParagraph::Changed(const QTextBlockFormat &original) const
{
    QTextBlockFormat format = original;
    const int alignment = m_ui->cmbAlignment->currentIndex();
    // A blank list (-1) or an unchanged choice keeps each paragraph's alignment.
    if (alignment >= 0 && alignment != m_shownAlignment)
        format.setAlignment(Qt::Alignment(Alignments.at(alignment)));
    const std::optional<double> left = m_left.Changed();
    const std::optional<double> first = m_firstLine.Changed();
    if (left)
        format.setLeftMargin(*left * QtUnitsPerCm);
    if (const std::optional<double> right = m_right.Changed())
        format.setRightMargin(*right * QtUnitsPerCm);
    if (first)
        format.setTextIndent(*first * QtUnitsPerCm);
    // A first line left of the paragraph's new left indent moves in with it.
    if (left || first)
        format.setTextIndent(std::max(format.textIndent(), -format.leftMargin()));
    if (const std::optional<double> before = m_before.Changed())
        format.setTopMargin(*before * QtUnitsPerPoint);
    if (const std::optional<double> after = m_after.Changed())
        format.setBottomMargin(*after * QtUnitsPerPoint);

    const int spacing = m_ui->cmbLineSpacing->currentIndex();
    if (spacing == Exactly) {
        const std::optional<double> height = m_lineHeight.Value();
        // Written when "Exactly" was newly chosen or the height was edited; a blank height writes
        // nothing. The factor is dropped so that it no longer describes the paragraph.
        if (height && (spacing != m_shownLineSpacing || m_lineHeight.Changed())) {
            format.setLineHeight(*height * QtUnitsPerPoint, QTextBlockFormat::FixedHeight);
            format.clearProperty(RichText::LineSpacingFactor);
        }
    } else if (spacing >= 0 && spacing != m_shownLineSpacing) {
        // As the toolbar's line spacing sets it.
        const double factor = Factors.at(spacing);
        // Example: 1.5 becomes a proportional height of 150 plus the factor property. A blank or
        // unchanged list writes nothing.
        format.setLineHeight(factor * 100, QTextBlockFormat::ProportionalHeight);
        format.setProperty(RichText::LineSpacingFactor, factor);
    }
    return format;
}

void TfrmParagraph::Apply(QTextCursor &cursor) const
{
    // ApplyToParagraphs hands each paragraph's own format to Changed.
    RichParagraph::ApplyToParagraphs(cursor, [this](const QTextBlockFormat &format) { return Changed(format); });
}

bool RunParagraphDialog(QTextEdit *editor)
{
    return RichParagraph::RunOnSelection<TfrmParagraph>(editor);
}
