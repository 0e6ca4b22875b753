/*
 * Loads a character format into the Font dialog's controls, remembers what they then show, and
 * later hands back only the properties whose controls differ from that snapshot. SetFormat fills
 * the controls and stores the snapshot in m_shown through Current(), which ChangedFormat compares
 * against. The colour has no control of its own, so it lives in m_color and appears only as the
 * button's swatch and the preview colour. Each control change runs UpdatePreview, and Confirm
 * keeps the dialog open while the size text is not a number within range.
 */
#include "richfontdialog.h"
#include "ui_richfontdialog.h"

#include "dialogs.h"

#include <QColorDialog>
#include <QLineEdit>
#include <QPixmap>

namespace {
// The style list holds Regular, Italic, Bold and Bold Italic in this order.
int StyleIndex(bool bold, bool italic)
{
    // Current() decodes the index with style >= 2 and style % 2, so Bold Italic gives 2 + 1 = 3
    // both ways.
    return (bold ? 2 : 0) + (italic ? 1 : 0);
}

// Confirm's error text repeats these bounds, so change them together.
constexpr double MinimumSize = 1;
constexpr double MaximumSize = 1638;
}

TfrmRichFont::TfrmRichFont(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmRichFont>())
{
    m_ui->setupUi(this);
    connect(m_ui->cmbFamily, &QComboBox::currentTextChanged, this, &TfrmRichFont::UpdatePreview);
    connect(m_ui->cmbStyle, &QComboBox::currentIndexChanged, this, &TfrmRichFont::UpdatePreview);
    connect(m_ui->cmbSize, &QComboBox::currentTextChanged, this, &TfrmRichFont::UpdatePreview);
    for (QCheckBox *box : {m_ui->chkUnderline, m_ui->chkStrikeOut, m_ui->chkOverline, m_ui->chkAllCaps})
        connect(box, &QCheckBox::toggled, this, &TfrmRichFont::UpdatePreview);
    connect(m_ui->btnColor, &QPushButton::clicked, this, &TfrmRichFont::ChooseColor);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &TfrmRichFont::Confirm);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Gives the controls and m_shown a defined state, so ChangedFormat works even if SetFormat is
    // never called; the signals above are already connected, so the preview follows.
    SetFormat(QTextCharFormat());
    m_ui->cmbFamily->setFocus();
}

TfrmRichFont::~TfrmRichFont() = default;

void TfrmRichFont::SetFormat(const QTextCharFormat &format)
{
    const QString family = format.fontFamilies().toStringList().value(0);
    // An empty family skips the search and goes straight to the blank edit text below;
    // MatchFixedString ignores case, so a differently cased name still selects the listed family.
    const int familyIndex = family.isEmpty() ? -1 : m_ui->cmbFamily->findText(family, Qt::MatchFixedString);
    m_ui->cmbFamily->setCurrentIndex(familyIndex);
    // A font that is not installed keeps its name.
    if (familyIndex < 0)
        m_ui->cmbFamily->setEditText(family);

    // Any weight from DemiBold up shows as Bold or Bold Italic, so a DemiBold run left alone still
    // compares equal and is not forced to Bold.
    m_ui->cmbStyle->setCurrentIndex(StyleIndex(format.fontWeight() >= QFont::DemiBold, format.fontItalic()));

    const bool hasSize = format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0;
    // Clearing the index first keeps a list entry from replacing the text; a missing or zero size
    // shows blank.
    m_ui->cmbSize->setCurrentIndex(-1);
    m_ui->cmbSize->setEditText(hasSize ? locale().toString(format.fontPointSize()) : QString());

    // A foreground with no brush leaves m_color invalid, which ChangedFormat and the preview read
    // as "no colour of its own".
    m_color = format.foreground().style() != Qt::NoBrush ? format.foreground().color() : QColor();
    m_ui->chkUnderline->setChecked(format.fontUnderline());
    m_ui->chkStrikeOut->setChecked(format.fontStrikeOut());
    m_ui->chkOverline->setChecked(format.fontOverline());
    m_ui->chkAllCaps->setChecked(format.fontCapitalization() == QFont::AllUppercase);
    // The snapshot holds what the controls display (trimmed family text, locale-formatted size),
    // so merely opening and closing the dialog yields an empty ChangedFormat.
    m_shown = Current();
    UpdatePreview();
}

QTextCharFormat TfrmRichFont::ChangedFormat() const
{
    const TChoice now = Current();
    QTextCharFormat changed;
    // A family blanked by the user is not written, so clearing the field never removes a family.
    if (now.Family != m_shown.Family && !now.Family.isEmpty())
        changed.setFontFamilies({now.Family});
    if (now.Bold != m_shown.Bold)
        changed.setFontWeight(now.Bold ? QFont::Bold : QFont::Normal);
    if (now.Italic != m_shown.Italic)
        changed.setFontItalic(now.Italic);
    if (now.Size != m_shown.Size) {
        // Size text that changed but does not parse sets nothing, for example a size field emptied
        // after showing 12.
        if (const std::optional<double> size = SizeValue())
            changed.setFontPointSize(*size);
    }
    // An invalid colour never removes a colour that is already there.
    if (now.Color != m_shown.Color && now.Color.isValid())
        changed.setForeground(now.Color);
    if (now.Underline != m_shown.Underline)
        changed.setFontUnderline(now.Underline);
    if (now.StrikeOut != m_shown.StrikeOut)
        changed.setFontStrikeOut(now.StrikeOut);
    if (now.Overline != m_shown.Overline)
        changed.setFontOverline(now.Overline);
    if (now.AllCaps != m_shown.AllCaps)
        changed.setFontCapitalization(now.AllCaps ? QFont::AllUppercase : QFont::MixedCase);
    return changed;
}

TfrmRichFont::TChoice TfrmRichFont::Current() const
{
    TChoice choice;
    choice.Family = m_ui->cmbFamily->currentText().trimmed();
    const int style = m_ui->cmbStyle->currentIndex();
    choice.Bold = style >= 2;
    // With no style selected the index is -1; -1 % 2 is -1, so both flags stay false.
    choice.Italic = style % 2 == 1;
    choice.Size = m_ui->cmbSize->currentText().trimmed();
    choice.Color = m_color;
    choice.Underline = m_ui->chkUnderline->isChecked();
    choice.StrikeOut = m_ui->chkStrikeOut->isChecked();
    choice.Overline = m_ui->chkOverline->isChecked();
    choice.AllCaps = m_ui->chkAllCaps->isChecked();
    return choice;
}

std::optional<double> TfrmRichFont::SizeValue() const
{
    const QString text = m_ui->cmbSize->currentText().trimmed();
    bool ok = false;
    // Text the locale rejects is tried again in C locale notation; a number outside 1 to 1638
    // counts as no size.
    double size = locale().toDouble(text, &ok);
    if (!ok)
        size = QLocale::c().toDouble(text, &ok);
    if (!ok || size < MinimumSize || size > MaximumSize)
        return std::nullopt;
    return size;
}

void TfrmRichFont::ChooseColor()
{
    // With no colour set, the picker starts from the palette's text colour.
    QColorDialog dialog(m_color.isValid() ? m_color : palette().color(QPalette::Text), this);
    // A cancelled picker leaves m_color and the preview unchanged.
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    m_color = dialog.currentColor();
    UpdatePreview();
}

void TfrmRichFont::UpdatePreview()
{
    const TChoice choice = Current();
    QFont font = m_ui->lblPreview->font();
    if (!choice.Family.isEmpty())
        font.setFamilies({choice.Family});
    font.setBold(choice.Bold);
    font.setItalic(choice.Italic);
    if (const std::optional<double> size = SizeValue())
        font.setPointSizeF(*size);
    font.setUnderline(choice.Underline);
    font.setStrikeOut(choice.StrikeOut);
    font.setOverline(choice.Overline);
    font.setCapitalization(choice.AllCaps ? QFont::AllUppercase : QFont::MixedCase);
    m_ui->lblPreview->setFont(font);

    // The swatch and preview use the palette's text colour while no colour is chosen, like text
    // without a colour of its own.
    const QColor color = choice.Color.isValid() ? choice.Color : palette().color(QPalette::Text);
    QPalette preview = m_ui->lblPreview->palette();
    preview.setColor(QPalette::WindowText, color);
    m_ui->lblPreview->setPalette(preview);
    QPixmap swatch(16, 16);
    swatch.fill(color);
    m_ui->btnColor->setIcon(QIcon(swatch));
}

void TfrmRichFont::Confirm()
{
    // A blank size is accepted and leaves sizes as they were; only non-empty text must parse.
    // Selecting the text lets the user retype it at once.
    if (!m_ui->cmbSize->currentText().trimmed().isEmpty() && !SizeValue()) {
        ShowError(QStringLiteral("The font size must be a number from 1 to 1638."));
        m_ui->cmbSize->setFocus();
        m_ui->cmbSize->lineEdit()->selectAll();
        return;
    }
    accept();
}
