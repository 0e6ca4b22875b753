#include "printjob.h"

#include "dialogs.h"
#include "pathformessage.h"
#include "reportcanvas.h"
#include "reportoutputs.h"
#include "statusmessage.h"

#include <QDir>

namespace {
// A printout written to a file says where it went and offers to open it. Only
// a program with a window to say it in asks: without one (a screen used on its
// own, a batch run) the file is written quietly.
void ReportFileWritten(const QString &path)
{
    if (!HasStatusSink())
        return;
    ShowStatusMessage(QStringLiteral("Saved the printout to %1").arg(PathForMessage(QDir::toNativeSeparators(path))));
    if (Confirm(QStringLiteral("Would you like to open the exported file?")))
        Dialogs().ShellOpen(path);
}
}

bool TPrintJob::Execute()
{
    const std::optional<TPrintOutput> output = Dialogs().ChoosePrintOutput(Title);
    if (!output)
        return false;

    // One recording for whichever output: they all break pages alike.
    const TReportDocument document = Record();
    switch (output->Kind) {
    case TPrintOutput::Printer:
        return PrintReport(document);
    case TPrintOutput::Preview:
        ShowReportPreview(document);
        break;
    case TPrintOutput::PdfFile:
        WriteReportPdf(document, output->Path);
        break;
    case TPrintOutput::RtfFile:
        WriteReportRtf(document, output->Path);
        break;
    case TPrintOutput::HtmlFile:
        WriteReportHtml(document, output->Path);
        break;
    }
    if (output->Kind != TPrintOutput::Printer && output->Kind != TPrintOutput::Preview)
        ReportFileWritten(output->Path);
    return true;
}

TReportDocument TPrintJob::Record() const
{
    TReportCanvas canvas(PageSize, MarginTop, MarginBottom);
    if (OnPrint)
        OnPrint(canvas);
    TReportDocument document = canvas.TakeDocument();
    document.Title = Title;
    document.PageSize = PageSize;
    return document;
}
