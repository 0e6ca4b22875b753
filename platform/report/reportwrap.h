#pragma once

#include "reportfonts.h"

#include <QStringList>

struct TWrappedLine
{
    QString Text;
    double Width = 0;   // inches
};

// Breaks a memo text into the lines that fit a column `width` inches wide:
// at blanks, and within a word only when the word alone is wider than the
// column. The text's own line breaks (CR LF, LF or CR) and its empty lines
// are kept; a line break at the very end adds no line. A tab counts as four
// blanks. Blanks where a line is broken are dropped; nothing else is.
QList<TWrappedLine> WrapReportText(const QString &text, double width, const TReportFontMetrics &metrics);

// The longest start of `text` (in whole characters) that fits `width` inches.
QString ClipReportText(const QString &text, double width, const TReportFontMetrics &metrics);
