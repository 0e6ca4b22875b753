#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// A printout as recorded pages: every output (printer, preview, PDF, RTF,
// HTML) renders this one model, so all of them break pages at the same places.
// Lengths are in inches from the page's top-left corner.

struct TReportFont
{
    QString Name = QStringLiteral("Arial");
    double Size = 10.0;   // points
    bool Bold = false;

    bool operator==(const TReportFont &) const = default;
};

// One run of text on one line. (X, Top) is the top-left corner of its line box;
// Width and Height are the measured extent of the text.
struct TTextItem
{
    double X = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    double Baseline = 0;   // distance from Top to the baseline
    QString Text;
    TReportFont Font;
};

struct TReportPage
{
    QList<TTextItem> Items;   // in the order they were printed
};

struct TReportDocument
{
    QString Title;                     // the job title; may be empty
    QSizeF PageSize {8.27, 11.69};     // A4 portrait, inches
    QList<TReportPage> Pages;

    bool IsEmpty() const { return Pages.isEmpty(); }
};
