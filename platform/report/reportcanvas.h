#pragma once

#include "reportdocument.h"

#include <QStringList>
#include <memory>

class TReportFontMetrics;

// The drawing operations a printout's page handler uses. Every call is
// recorded into a TReportDocument; nothing is drawn on a device here.
// The cursor (XPos, YPos) is the top-left corner of the current line, in inches.
class TReportCanvas
{
public:
    // pageSize in inches; marginTop and marginBottom are the printer margins
    // that bound the printable area from above and below.
    TReportCanvas(QSizeF pageSize, double marginTop, double marginBottom);
    ~TReportCanvas();
    TReportCanvas(const TReportCanvas &) = delete;
    TReportCanvas &operator=(const TReportCanvas &) = delete;

    void SetLeftMargin(double x);
    double LeftMargin() const;
    double RightMargin() const;           // the printable area's right edge, mirrored from the left margin
    double PageWidth() const;
    double PageHeight() const;
    double PrintableTop() const;          // marginTop
    double PrintableBottom() const;       // page height minus marginBottom

    void GotoXY(double x, double y);
    double XPos() const;
    double YPos() const;

    // Setting a font resets bold.
    void SetFont(const QString &name, double size);
    void SetBold(bool bold);
    TReportFont Font() const;
    double LineHeight() const;            // of the current font, inches

    // Text at the cursor; the cursor moves right by its width. A tab
    // character in the text moves on to the next tab stop, as Tab() does.
    void Print(const QString &text);
    // Text centred on x, on the current line; the cursor does not move.
    void PrintCenter(const QString &text, double x);
    // Moves the cursor to the next tab stop (every half inch from the left margin).
    void Tab();
    // Down by the current line height, back to the left margin; a new page when the next line does not fit.
    void NewLine();
    // Pages are created by what is printed on them: a new page that stays
    // blank at the end of the printout is not part of the document.
    void NewPage();

    // Word-wrapped text in the column x1..x2, starting on the current line;
    // fills down to the bottom of the printable area and continues at the top
    // of new pages while text remains. Afterwards the cursor is on the line after the text
    // (at the left margin, on a new page when that line does not fit). An empty
    // text prints nothing and leaves the cursor where it was.
    void PrintMemo(const QString &text, double x1, double x2);
    // The same, portioned in blocks of at most blockHeight inches. Text that
    // reaches the bottom of the printable area continues at the top of a new
    // page, so no line is ever printed off the paper.
    void PrintMemoBlocks(const QString &text, double x1, double x2, double blockHeight);

    // Columns as fractions of the printable width (left margin to right
    // margin), each following the previous; PrintRow prints one cell per column
    // on the current line, left-aligned, clipped to its column, then a new line.
    // Cells beyond the last column are not printed; without columns the cells
    // share the printable width equally.
    void SetTableColumns(const QList<double> &fractions);
    void PrintRow(const QStringList &cells);

    // The recorded pages (at least one page once anything was printed).
    const TReportDocument &Document() const;
    TReportDocument TakeDocument();

private:
    struct TState;
    std::unique_ptr<TState> d;

    const TReportFontMetrics &Metrics() const;   // of the current font
    // Records text with its left edge at x on the current line; answers its width.
    double AddText(double x, const QString &text);
    double AddText(double x, const QString &text, double width);
    // Down one line; a new page when the next line would not fit.
    void MoveToNextLine();
    void PrintMemoLines(const QString &text, double x1, double x2, bool breakPages);
};
