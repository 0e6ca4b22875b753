#pragma once

#include "pagepreview.h"
#include "reportdocument.h"

// The print preview of a printout: its recorded pages, with a Print button
// for the system print dialog. Titled after the printout.
class TfrmPrintPreview : public TfrmPagePreview
{
    Q_OBJECT
public:
    explicit TfrmPrintPreview(const TReportDocument &doc, QWidget *parent = nullptr);
};
