/*
 * Runs the dialog that picks where a printout goes. Five radio buttons set the kind, and the
 * file-name edit and Browse button count only for the file kinds. The kind is never stored: Output
 * reads it from the buttons each time. Each toggle first adjusts the file name's extension for the
 * kind just chosen (FollowKind), then enables or disables the controls (UpdateControls). Browse
 * and OK run through GuardedConnect, so an exception they throw goes to the error handler instead
 * of passing through signal delivery.
 */
#include "outputchoice.h"
#include "ui_outputchoice.h"

#include "dialogs.h"
#include "guardedconnect.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace {
struct TFileKind
{
    const char *extension;
    const char *filter;
};

// Any kind other than RTF or HTML gets the PDF extension and filter.
TFileKind FileKind(TPrintOutput::TKind kind)
{
    switch (kind) {
    case TPrintOutput::RtfFile: return {".rtf", "RTF files (*.rtf)"};
    case TPrintOutput::HtmlFile: return {".html", "HTML files (*.html *.htm)"};
    default: return {".pdf", "PDF files (*.pdf)"};
    }
}

bool IsFileKind(TPrintOutput::TKind kind)
{
    return kind == TPrintOutput::PdfFile || kind == TPrintOutput::RtfFile || kind == TPrintOutput::HtmlFile;
}

// The name with the extension of the kind: an extension of another kind is
// replaced, any other ending (a dot of the name, no extension) is kept and the
// extension added. A folder without a file name stays as it is.
QString NameForKind(const QString &path, TPrintOutput::TKind kind)
{
    // A path that is empty or ends in a folder separator has no file name and is not touched.
    const QString fileName = QFileInfo(path).fileName();
    if (fileName.isEmpty())
        return path;
    QString base = path;
    for (const QLatin1StringView known : {QLatin1StringView(".pdf"), QLatin1StringView(".rtf"),
                                          QLatin1StringView(".html"), QLatin1StringView(".htm")}) {
        // The size check keeps a name that is nothing but an extension: ".pdf" becomes ".pdf.rtf"
        // for RTF. Other examples: "report.htm" becomes "report.pdf", "report.v2" becomes
        // "report.v2.pdf", and "REPORT.PDF" becomes "REPORT.pdf".
        if (fileName.size() > known.size() && fileName.endsWith(known, Qt::CaseInsensitive)) {
            base.chop(known.size());
            break;
        }
    }
    return base + QString::fromLatin1(FileKind(kind).extension);
}
}

TfrmOutputChoice::TfrmOutputChoice(const QString &title, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmOutputChoice>())
{
    m_ui->setupUi(this);
    if (!title.isEmpty())
        setWindowTitle(title);
    for (QRadioButton *button : {m_ui->rbPrinter, m_ui->rbPreview, m_ui->rbPdf, m_ui->rbRtf, m_ui->rbHtml}) {
        connect(button, &QRadioButton::toggled, this, [this](bool checked) {
            // Both buttons of a change report it; the one turned on speaks for the new kind.
            if (checked)
                FollowKind();
            UpdateControls();
        });
    }
    connect(m_ui->edtFileName, &QLineEdit::textChanged, this, &TfrmOutputChoice::UpdateControls);
    GuardedConnect(m_ui->btnBrowse, &QPushButton::clicked, this, &TfrmOutputChoice::BrowseFile);
    GuardedConnect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &TfrmOutputChoice::Confirm);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_ui->edtFileName->setText(QDir::home().filePath(QStringLiteral("printout.pdf")));
    UpdateControls();
}

TfrmOutputChoice::~TfrmOutputChoice() = default;

TPrintOutput TfrmOutputChoice::Output() const
{
    TPrintOutput output;
    // Preview is what remains when none of the other buttons is checked.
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
    // Only the file kinds carry a path, trimmed, so surrounding spaces never become part of the
    // file name.
    if (IsFileKind(output.Kind))
        output.Path = m_ui->edtFileName->text().trimmed();
    return output;
}

void TfrmOutputChoice::UpdateControls()
{
    const TPrintOutput output = Output();
    const bool toFile = IsFileKind(output.Kind);
    m_ui->edtFileName->setEnabled(toFile);
    m_ui->btnBrowse->setEnabled(toFile);
    // OK is enabled for printer and preview, and for a file kind only when a name is given: a name
    // of spaces alone trims to empty and disables it.
    m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(!toFile || !output.Path.isEmpty());
}

void TfrmOutputChoice::FollowKind()
{
    // Only a change of kind renames the file: what the user types stays as typed.
    const TPrintOutput::TKind kind = Output().Kind;
    // Switching to printer or preview leaves the name alone, so switching back to a file kind
    // finds it again with its extension changed.
    if (IsFileKind(kind))
        m_ui->edtFileName->setText(NameForKind(m_ui->edtFileName->text(), kind));
}

void TfrmOutputChoice::BrowseFile()
{
    const TPrintOutput output = Output();
    // The dialog starts at the current name and filters on the current kind's files.
    const QString path = Dialogs().SaveFileName(windowTitle(), m_ui->edtFileName->text(),
                                                QString::fromLatin1(FileKind(output.Kind).filter));
    // An empty result (the dialog was cancelled) keeps the typed name; a new name fires
    // textChanged, which updates the OK button.
    if (!path.isEmpty())
        m_ui->edtFileName->setText(path);
}

void TfrmOutputChoice::Confirm()
{
    accept();
}
