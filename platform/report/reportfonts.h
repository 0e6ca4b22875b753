#pragma once

#include "reportdocument.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>

// The resolution at which printouts are measured, whatever the screen or
// printer: the preview, the printer and the files all get the same layout.
constexpr double ReportMeasureDpi = 1200.0;

// The installed family that draws a font name the printouts use. Arial,
// Times New Roman and MS Sans Serif (and their usual kin) map to the
// metric-compatible Liberation fonts when the named font is not installed.
QString ReportFontFamily(const QString &name);

// The font that draws `font` on a device with the given logical resolution
// when the painter's coordinates are at dotsPerInch.
QFont ReportQFont(const TReportFont &font, double dotsPerInch = ReportMeasureDpi,
                  double deviceDpi = ReportMeasureDpi);

// Text extents of one report font, in inches, measured at ReportMeasureDpi.
class TReportFontMetrics
{
public:
    explicit TReportFontMetrics(const TReportFont &font);

    double Width(const QString &text) const;
    double Ascent() const;
    double LineHeight() const;   // ascent, descent and the font's line gap

private:
    QFontMetricsF m_metrics;
    // Memos measure the same words over and over.
    mutable QHash<QString, double> m_wordWidths;
};
