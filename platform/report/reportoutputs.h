#pragma once

#include "reportdocument.h"

#include <QString>

class QPainter;

// The outputs a recorded printout can go to. Each renders the same page
// model, so they all break pages at the same places. File errors throw EFileError.

// The preview window: pages, navigation, zoom and a Print button.
void ShowReportPreview(const TReportDocument &doc);
// The printer, as every printout goes there (pageprinter.h). False when
// nothing was printed: the dialog was cancelled or the printout has no pages.
bool PrintReport(const TReportDocument &doc);
void WriteReportRtf(const TReportDocument &doc, const QString &path);
void WriteReportHtml(const TReportDocument &doc, const QString &path);
void WriteReportPdf(const TReportDocument &doc, const QString &path);

// Draws one page with the painter, whose coordinates are device pixels at
// dotsPerInch (any transform the painter carries applies on top).
void DrawReportPage(QPainter &painter, const TReportPage &page, double dotsPerInch);
