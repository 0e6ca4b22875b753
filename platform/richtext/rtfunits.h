#pragma once

#include <algorithm>

// Lengths between RTF and our documents. RTF counts in twips (1/1440 inch).
// Qt's own lengths in a document (margins, indents, tab positions, column
// widths, cell padding, picture sizes) are laid out as 1/96 inch, so one is
// 15 twips; our own properties (paragraph border widths and padding, line
// widths) are in points, 20 twips. The reader and the writer share these, so
// what one writes the other reads back at the same size.
namespace RtfUnits {

constexpr double TwipsPerQtUnit = 15.0;
constexpr double TwipsPerPoint = 20.0;
constexpr double TwipsPerMm = 1440.0 / 25.4;
// Lengths beyond 22 inches (a page) in either direction are clamped on reading.
constexpr int MaxTwips = 31680;

inline int ClampTwips(int twips)
{
    return std::clamp(twips, -MaxTwips, MaxTwips);
}

inline double QtUnitsFromTwips(int twips)
{
    return ClampTwips(twips) / TwipsPerQtUnit;
}

inline double PointsFromTwips(int twips)
{
    return ClampTwips(twips) / TwipsPerPoint;
}

// A width in points as Qt lays it out (cell borders, which Qt draws itself).
inline double QtUnitsFromPoints(double points)
{
    return points * TwipsPerPoint / TwipsPerQtUnit;
}

inline double PointsFromQtUnits(double units)
{
    return units * TwipsPerQtUnit / TwipsPerPoint;
}

} // namespace RtfUnits
