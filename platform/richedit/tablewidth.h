#pragma once

#include <QTextLength>

// A table's width as the table windows offer it: a share of the page in
// percent or a fixed width in centimetres, which the document keeps in Qt's
// 1/96 inch.
inline constexpr double QtUnitsPerCm = 96 / 2.54;

inline QTextLength TableWidth(bool fixed, int percent, double centimetres)
{
    return fixed ? QTextLength(QTextLength::FixedLength, centimetres * QtUnitsPerCm)
                 : QTextLength(QTextLength::PercentageLength, percent);
}
