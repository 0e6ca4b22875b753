#include "reportfonts.h"

#include <QFontDatabase>
#include <QImage>

namespace {

struct TFontSubstitute
{
    const char *Name;
    const char *Family;
};

// Names used by printouts (and documents written on other systems), each
// with the installed font of the same metrics.
const TFontSubstitute Substitutes[] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

// Lets every QFont of the program (rich text, the outputs' own widgets)
// find the same fonts; fontconfig knows some of these names, not all.
void RegisterSubstitutes()
{
    static const bool registered = [] {
        for (const TFontSubstitute &substitute : Substitutes) {
            const QString name = QString::fromLatin1(substitute.Name);
            if (!QFontDatabase::hasFamily(name))
                QFont::insertSubstitution(name, QString::fromLatin1(substitute.Family));
        }
        return true;
    }();
    Q_UNUSED(registered);
}

// A paint device that only carries the measuring resolution.
const QImage &MeasureDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(ReportMeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

}

QString ReportFontFamily(const QString &name)
{
    RegisterSubstitutes();
    if (QFontDatabase::hasFamily(name))
        return name;
    for (const TFontSubstitute &substitute : Substitutes) {
        const QString family = QString::fromLatin1(substitute.Family);
        if (name.compare(QLatin1String(substitute.Name), Qt::CaseInsensitive) == 0
            && QFontDatabase::hasFamily(family))
            return family;
    }
    return name;
}

QFont ReportQFont(const TReportFont &font, double dotsPerInch, double deviceDpi)
{
    QFont result(ReportFontFamily(font.Name));
    // Points are scaled so that the text has its size in the painter's coordinates.
    result.setPointSizeF(font.Size * dotsPerInch / deviceDpi);
    result.setBold(font.Bold);
    // Unhinted outlines keep advances proportional at every resolution.
    result.setHintingPreference(QFont::PreferNoHinting);
    result.setStyleStrategy(QFont::PreferOutline);
    return result;
}

TReportFontMetrics::TReportFontMetrics(const TReportFont &font)
    : m_metrics(ReportQFont(font), &MeasureDevice())
{
}

double TReportFontMetrics::Width(const QString &text) const
{
    constexpr qsizetype WordLength = 32;
    if (text.size() > WordLength)
        return m_metrics.horizontalAdvance(text) / ReportMeasureDpi;
    auto cached = m_wordWidths.constFind(text);
    if (cached != m_wordWidths.constEnd())
        return *cached;
    const double width = m_metrics.horizontalAdvance(text) / ReportMeasureDpi;
    m_wordWidths.insert(text, width);
    return width;
}

double TReportFontMetrics::Ascent() const
{
    return m_metrics.ascent() / ReportMeasureDpi;
}

double TReportFontMetrics::LineHeight() const
{
    return m_metrics.lineSpacing() / ReportMeasureDpi;
}
