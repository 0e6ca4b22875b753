// The editor's file commands: opening and exporting files, the page setup
// and printing.
#include "document_editor.h"
#include "ui_document_editor.h"

#include "dialogs.h"
#include "errors.h"
#include "nativelayout.h"
#include "nativereader.h"
#include "officeconverter.h"
#include "pageprinter.h"
#include "recoverysnapshots.h"
#include "richedit.h"
#include "richpages.h"
#include "richprint.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"
#include "savefile.h"
#include "trvpdf.h"
#include "waitcursor.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTextFrame>

namespace {

// A file our own readers or writers could not handle; the user sees "Error".
struct EUnreadableFile {};

// KavroFilter is the first entry of both OpenFilter and ExportFilter, so FilterIndex gives 0 for
// it, and callers treat entry 0 as the program's own document format.
const QString KavroFilter = QStringLiteral("KAVRO document files (*.kvd)");
// PDF appears only in ExportFilter, as its second entry; this is why mitSaveAsClick sends entry 1
// to ExportPdf and shifts the converter's entries down by two.
const QString PdfFilter = QStringLiteral("PDF (*.pdf)");

void ShowFileError()
{
    // Title and text are the same fixed word, because EUnreadableFile carries no message of its
    // own.
    Dialogs().Message(QStringLiteral("Error"), QStringLiteral("Error"), TMsgIcon::Error, TMsgButtons::Ok);
}

// The entry of a filter list that the user chose; failing that, the entry
// whose patterns fit the file's extension; failing that, the first.
int FilterIndex(const QString &filter, const QString &chosen, const QString &path)
{
    // The position of an entry in this list is the number that mitOpenClick and mitSaveAsClick map
    // to a reader or writer.
    const QStringList entries = filter.split(QStringLiteral(";;"));
    // indexOf needs an exact text match, so a chosen entry that is not spelled exactly like one in
    // the list falls through to the extension test.
    const int index = entries.indexOf(chosen);
    if (index >= 0)
        return index;
    // Only the path side is lower-cased: "Report.PDF" gives "*.pdf", which matches "PDF (*.pdf)"
    // but would not match a pattern written in capitals.
    const QString suffix = QStringLiteral("*.") + QFileInfo(path).suffix().toLower();
    for (int i = 0; i < entries.size(); ++i) {
        // Takes the text after the last '(' and drops its final character, the ')': "PDF (*.pdf)"
        // gives "*.pdf".
        const QString patterns = entries[i].section(QLatin1Char('('), -1).chopped(1);
        // Patterns are split on single spaces, so "Pictures (*.png *.jpg)" is tested as "*.png"
        // and then "*.jpg".
        if (patterns.split(QLatin1Char(' ')).contains(suffix))
            return i;
    }
    // No match falls back to entry 0, which makes an unknown file a KAVRO document.
    return 0;
}

// ".kvd" for "KAVRO document files (*.kvd)": the first pattern's extension.
QString DefaultSuffix(const QString &entry)
{
    // Parses the entry the same way FilterIndex does. "Pictures (*.png *.jpg)" gives ".png", and a
    // first pattern such as "*" gives an empty string, so no extension is added.
    const QString patterns = entry.section(QLatin1Char('('), -1).chopped(1);
    const QString first = patterns.section(QLatin1Char(' '), 0, 0);
    return first.startsWith(QStringLiteral("*.")) ? first.mid(1) : QString();
}

}

void TfrmDocumentEditor::ConnectFileCommands()
{
    connect(m_ui->mitNew, &QAction::triggered, this, &TfrmDocumentEditor::mitNewClick);
    connect(m_ui->mitOpen, &QAction::triggered, this, &TfrmDocumentEditor::mitOpenClick);
    connect(m_ui->mitSave, &QAction::triggered, this, &TfrmDocumentEditor::mitSaveClick);
    connect(m_ui->mitSaveAs, &QAction::triggered, this, &TfrmDocumentEditor::mitSaveAsClick);
    connect(m_ui->actPageSetup, &QAction::triggered, this, &TfrmDocumentEditor::PageSetup);
    connect(m_ui->actPrintPreview, &QAction::triggered, this, &TfrmDocumentEditor::PrintPreview);
    connect(m_ui->actPrint, &QAction::triggered, this, [this] {
        // This is a lambda because PrintRichDocument takes the document rather than acting as a
        // slot of this window.
        PrintRichDocument(*m_ui->reEditor->document());
    });
    connect(m_ui->actQuickPrint, &QAction::triggered, this, &TfrmDocumentEditor::QuickPrint);
    connect(m_ui->mitExit, &QAction::triggered, this, &QWidget::close);
}

QString TfrmDocumentEditor::OpenFilter() const
{
    // The converter's import entries follow the single KAVRO entry, so the converter's own index
    // is entry - 1.
    return KavroFilter + QStringLiteral(";;") + m_converter->ImportFilter();
}

QString TfrmDocumentEditor::ExportFilter() const
{
    // The converter's export entries follow KAVRO and PDF, so the converter's own index is entry -
    // 2.
    return KavroFilter + QStringLiteral(";;") + PdfFilter + QStringLiteral(";;") + m_converter->ExportFilter();
}

void TfrmDocumentEditor::mitOpenClick()
{
    const QString filter = OpenFilter();
    // The native entry is preselected, and the dialog writes the user's choice back through the
    // pointer.
    QString chosen = KavroFilter;
    const QString path = Dialogs().OpenFileName(QStringLiteral("Import document"), QString(), filter, &chosen);
    if (path.isEmpty())
        return;
    TRichEdit *editor = m_ui->reEditor;
    // The editor is cleared before reading, so a failed read leaves an empty document, not the old
    // one.
    editor->Clear();
    const int entry = FilterIndex(filter, chosen, path);
    try {
        // The wait cursor lives only inside the try block, so stack unwinding restores the normal
        // cursor before any error dialog appears.
        const TWaitCursor wait;
        if (entry == 0)
            ReadKavroFile(path);
        else
            m_converter->Import(entry - 1, path, *editor->document());
    } catch (const EFileError &error) {
        Dialogs().Message(error.text(), QStringLiteral("Error"), TMsgIcon::Error, TMsgButtons::Ok);
    } catch (const EUnreadableFile &) {
        ShowFileError();
    }
    // The body was replaced: it differs from the row whatever was read.
    FitTextToPage();
    // Clearing the undo stacks keeps the user from undoing back into the Clear or into the
    // previous document.
    editor->document()->clearUndoRedoStacks();
    editor->document()->setModified(true);
    ShowModified(true);
    // Refreshes the font boxes and toggle buttons from the format at the caret in the new content.
    CharFormatChanged(editor->currentCharFormat());
    UpdateCommands();
    editor->setFocus();
}

// A KAVRO document file is Rich Text Format; one written in the program's
// own format (its first bytes say so) is read as that.
void TfrmDocumentEditor::ReadKavroFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened is reported only as the generic "Error", with no
    // operating-system reason.
    if (!file.open(QIODevice::ReadOnly))
        throw EUnreadableFile();
    const QByteArray bytes = file.readAll();
    TRichEdit *editor = m_ui->reEditor;
    // Native files are recognised by their leading bytes, whatever their extension; every other
    // file is read as RTF.
    if (bytes.startsWith(NativeLayout::Magic.toByteArray())) {
        if (!editor->LoadNative(bytes))
            throw EUnreadableFile();
        return;
    }
    // The RTF reader takes a QIODevice, so the bytes already read are wrapped in a buffer instead
    // of opening the file a second time.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    if (!reader.read(&buffer, editor->document()))
        throw EUnreadableFile();
}

void TfrmDocumentEditor::mitSaveAsClick()
{
    const QString filter = ExportFilter();
    QString chosen = KavroFilter;
    QString path = Dialogs().SaveFileName(QStringLiteral("Export document"), QString(), filter, &chosen);
    if (path.isEmpty())
        return;
    // The index is found before an extension is added, so a typed ".pdf" can select the PDF entry
    // when the chosen entry matches nothing.
    const int entry = FilterIndex(filter, chosen, path);
    // A name typed without an extension takes the one of the chosen file type.
    if (QFileInfo(path).suffix().isEmpty())
        path += DefaultSuffix(filter.split(QStringLiteral(";;")).value(entry));
    try {
        const TWaitCursor wait;
        // Entry 0 is written as RTF, entry 1 as PDF, and every later entry by the converter.
        if (entry == 0)
            WriteKavroFile(path);
        else if (entry == 1)
            ExportPdf(path);
        else
            m_converter->Export(entry - 2, path, *m_ui->reEditor->document());
    } catch (const EFileError &error) {
        Dialogs().Message(error.text(), QStringLiteral("Error"), TMsgIcon::Error, TMsgButtons::Ok);
    } catch (const EUnreadableFile &) {
        ShowFileError();
    }
    m_ui->reEditor->setFocus();
}

void TfrmDocumentEditor::WriteKavroFile(const QString &path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TRtfWriter writer;
    // The RTF is written to memory first, so a writer failure throws before the file on disk is
    // touched.
    if (!writer.write(&buffer, m_ui->reEditor->document()))
        throw EUnreadableFile();
    // Written whole or not at all: a failed export leaves no half file behind.
    SaveWholeFile(path, buffer.data());
}

void TfrmDocumentEditor::ExportPdf(const QString &path)
{
    TRichViewPDF pdf;
    pdf.AutoLaunch = true;
    pdf.CreateOutlines = true;
    TNativeReader reader;
    // The PDF is built from the editor's native bytes, read into the exporter's own view, not from
    // the QTextDocument directly.
    if (!reader.Read(m_ui->reEditor->NativeBytes(), &pdf.RichView()))
        throw EUnreadableFile();
    pdf.Export(path);
    // Warnings are shown one by one after the file has been exported.
    for (const QString &warning : pdf.Warnings())
        ShowWarning(warning);
}

void TfrmDocumentEditor::PageSetup()
{
    QTextDocument *doc = m_ui->reEditor->document();
    // The current page setup is read from properties on the document's root frame.
    const TRichPageSetup setup = TRichPageSetup::OfDocument(*doc);
    QPrinter printer;
    // Example: PaperMm of 210×297 in landscape is passed as 297×210, together with the Landscape
    // orientation.
    const QSizeF paper = setup.IsLandscape() ? setup.PaperMm.transposed() : setup.PaperMm;
    printer.setPageLayout(QPageLayout(QPageSize(paper, QPageSize::Millimeter),
                                      setup.IsLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      setup.MarginsMm, QPageLayout::Millimeter));
    QPageSetupDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPageSetup"));
    if (Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    const QPageLayout layout = printer.pageLayout();
    // Points are converted to millimetres: A4 portrait at 595×842 pt gives about 209.9×297.0 mm.
    // The size follows orientation, so in landscape the width is the larger value.
    const QSizeF chosen = layout.fullRectPoints().size() * 25.4 / 72.0;
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    // Every page property is set on a copy of the root frame format, and the copy is written back
    // as a whole at 224.
    QTextFrameFormat format = doc->rootFrame()->frameFormat();
    format.setProperty(RichText::PageWidthMm, chosen.width());
    format.setProperty(RichText::PageHeightMm, chosen.height());
    format.setProperty(RichText::PageMarginLeftMm, margins.left());
    format.setProperty(RichText::PageMarginTopMm, margins.top());
    format.setProperty(RichText::PageMarginRightMm, margins.right());
    format.setProperty(RichText::PageMarginBottomMm, margins.bottom());
    format.setProperty(RichText::PageLandscape, layout.orientation() == QPageLayout::Landscape);
    doc->rootFrame()->setFrameFormat(format);
    // Reflows the text to the new page width and margins.
    FitTextToPage();
    // The page layout is saved with the body, so it counts as a change.
    doc->setModified(true);
    ShowModified(true);
    // Tells the recovery snapshots that the document changed.
    m_snapshots->Changed();
}

void TfrmDocumentEditor::PrintPreview()
{
    PreviewRichDocument(*m_ui->reEditor->document());
}

void TfrmDocumentEditor::QuickPrint()
{
    // Paginates with the page setup stored on the document itself, with no dialog.
    const TRichPages pages(*m_ui->reEditor->document(), TRichPageSetup::OfDocument(*m_ui->reEditor->document()));
    PrintPagesAtOnce(pages);
}

void TfrmDocumentEditor::PrintDocument()
{
    PreviewRichDocument(*m_ui->reEditor->document());
}
