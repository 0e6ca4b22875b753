#include "printjob.h"

#include "dialogs.h"
#include "reportcanvas.h"
#include "reportoutputs.h"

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
