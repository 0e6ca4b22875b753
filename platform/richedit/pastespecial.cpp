/*
 * Runs the "Paste Special" chooser. It lists one row per offered format, in the order given, so a
 * row index is also an index into m_formats. Double-clicking a row accepts the dialog. OK is
 * enabled only while a row is selected.
 */
#include "pastespecial.h"
#include "ui_pastespecial.h"

#include <QPushButton>

TfrmPasteSpecial::TfrmPasteSpecial(const QList<TPasteFormat> &formats, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmPasteSpecial>())
    , m_formats(formats)
{
    m_ui->setupUi(this);
    for (TPasteFormat format : formats)
        m_ui->lstFormats->addItem(PasteFormatCaption(format));
    // An empty list leaves no row selected, which keeps OK disabled.
    if (!formats.isEmpty())
        m_ui->lstFormats->setCurrentRow(0);
    connect(m_ui->lstFormats, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(m_ui->lstFormats, &QListWidget::currentRowChanged, this, &TfrmPasteSpecial::UpdateControls);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->lstFormats->setFocus();
    // Row 0 was selected before currentRowChanged was connected, so the OK state has to be set
    // here once.
    UpdateControls();
}

TfrmPasteSpecial::~TfrmPasteSpecial() = default;

TPasteFormat TfrmPasteSpecial::ChosenFormat() const
{
    const int row = m_ui->lstFormats->currentRow();
    if (row >= 0 && row < m_formats.size())
        return m_formats.at(row);
    // With no row selected this returns the first format; with an empty list it returns PlainText.
    return m_formats.value(0, TPasteFormat::PlainText);
}

void TfrmPasteSpecial::UpdateControls()
{
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_ui->lstFormats->currentRow() >= 0);
}
