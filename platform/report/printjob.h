#pragma once

#include "reportdocument.h"

#include <QString>
#include <functional>

class TReportCanvas;

// A print job: a page handler that draws through a TReportCanvas, and the
// output the user chooses for it (printer, preview, or a PDF, RTF or HTML file).
class TPrintJob
{
public:
    using TPageHandler = std::function<void(TReportCanvas &)>;

    QString Title;              // job title for the printer queue; may be empty
    double MarginTop = 0.0;     // printer margins, inches
    double MarginBottom = 0.0;
    QSizeF PageSize {8.27, 11.69};
    TPageHandler OnPrint;

    // Asks for the output through the dialog seam, records the pages once and
    // sends them there. A file output is then named in the status message
    // (statusmessage.h) and offered to be opened. False when the user cancelled
    // (the output choice or the printer dialog). File errors throw EFileError.
    bool Execute();

    // Runs the page handler into a fresh page model (what every output renders).
    TReportDocument Record() const;
};
