#include "outputchoice.h"
#include "ui_outputchoice.h"

#include "dialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {
struct TFileKind
{
    const char *extension;
    const char *filter;
};

TFileKind FileKind(TPrintOutput::TKind kind)
{
    switch (kind) {
    case TPrintOutput::RtfFile: return {".rtf", "RTF files (*.rtf)"};
    case TPrintOutput::HtmlFile: return {".html", "HTML files (*.html *.htm)"};
    default: return {".pdf", "PDF files (*.pdf)"};
    }
}
}

TfrmOutputChoice::TfrmOutputChoice(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmOutputChoice>())
{
    m_ui->setupUi(this);
    if (!title.isEmpty())
        setWindowTitle(title);
    for (QRadioButton *button : {m_ui->rbPrinter, m_ui->rbPreview, m_ui->rbPdf, m_ui->rbRtf, m_ui->rbHtml})
        connect(button, &QRadioButton::toggled, this, &TfrmOutputChoice::UpdateControls);
    connect(m_ui->edtFileName, &QLineEdit::textChanged, this, &TfrmOutputChoice::UpdateControls);
    connect(m_ui->btnBrowse, &QPushButton::clicked, this, &TfrmOutputChoice::BrowseFile);
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &TfrmOutputChoice::Confirm);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->edtFileName->setText(QDir::home().filePath(QStringLiteral("printout.pdf")));
    UpdateControls();
}

TfrmOutputChoice::~TfrmOutputChoice() = default;

TPrintOutput TfrmOutputChoice::Output() const
{
    TPrintOutput output;
    if (m_ui->rbPrinter->isChecked())
        output.Kind = TPrintOutput::Printer;
    else if (m_ui->rbPdf->isChecked())
        output.Kind = TPrintOutput::PdfFile;
    else if (m_ui->rbRtf->isChecked())
        output.Kind = TPrintOutput::RtfFile;
    else if (m_ui->rbHtml->isChecked())
        output.Kind = TPrintOutput::HtmlFile;
    else
        output.Kind = TPrintOutput::Preview;
    if (output.Kind == TPrintOutput::PdfFile || output.Kind == TPrintOutput::RtfFile
        || output.Kind == TPrintOutput::HtmlFile)
        output.Path = m_ui->edtFileName->text().trimmed();
    return output;
}

void TfrmOutputChoice::UpdateControls()
{
    const TPrintOutput output = Output();
    const bool toFile = output.Kind == TPrintOutput::PdfFile || output.Kind == TPrintOutput::RtfFile
        || output.Kind == TPrintOutput::HtmlFile;
    m_ui->edtFileName->setEnabled(toFile);
    m_ui->btnBrowse->setEnabled(toFile);
    if (toFile) {
        // The file name follows the chosen kind.
        const QFileInfo info(m_ui->edtFileName->text());
        const QString wanted = QString::fromLatin1(FileKind(output.Kind).extension);
        if (!info.fileName().isEmpty() && !m_ui->edtFileName->text().endsWith(wanted, Qt::CaseInsensitive)) {
            const QString renamed = info.dir().filePath(info.completeBaseName() + wanted);
            const QSignalBlocker block(m_ui->edtFileName);
            m_ui->edtFileName->setText(renamed);
        }
    }
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!toFile || !output.Path.isEmpty());
}

void TfrmOutputChoice::BrowseFile()
{
    const TPrintOutput output = Output();
    const QString path = Dialogs().SaveFileName(windowTitle(), m_ui->edtFileName->text(),
                                                QString::fromLatin1(FileKind(output.Kind).filter));
    if (!path.isEmpty())
        m_ui->edtFileName->setText(path);
}

void TfrmOutputChoice::Confirm()
{
    accept();
}
