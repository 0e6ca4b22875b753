#pragma once

#include "rtfparagraph.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextCharFormat>

// One side of a cell or row border as RTF describes it.
struct TRtfBorder {
    bool present = false; // a border word named this side
    qreal width = 0;      // points
    QColor color;         // invalid: automatic
};

enum TRtfSide { RtfLeft, RtfTop, RtfRight, RtfBottom, RtfInnerHorizontal, RtfInnerVertical };

// The definition of one cell, everything before its \cellx.
struct TRtfCellDef {
    int right = 0; // twips from the page's left margin
    bool mergeFirst = false;
    bool mergeNext = false;
    bool verticalFirst = false;
    bool verticalNext = false;
    QTextCharFormat::VerticalAlignment verticalAlignment = QTextCharFormat::AlignNormal;
    TRtfBorder borders[4];
    QColor background;
    QColor shadingFore;   // \clcfpat
    int shading = -1;     // \clshdng, hundredths of a percent
    int padding[4] = {-1, -1, -1, -1}; // \clpadl, \clpadt, \clpadr, \clpadb, twips; -1 not given
};

// The definition of one row (\trowd ... \cellx ...).
struct TRtfRowDef {
    int left = 0;         // twips
    int gap = -1;         // \trgaph, twips; -1 not given
    int padding = -1;     // \trpaddl, twips; -1 not given
    Qt::Alignment alignment = Qt::AlignLeft;
    bool header = false;
    TRtfBorder borders[6]; // table borders: left, top, right, bottom, inner horizontal, inner vertical
    QList<TRtfCellDef> cells;
    TRtfCellDef pending;   // the cell being defined
};

// Our own format of a table, from its private group: what RTF has no word
// for. Where it is present, the table's row borders are only what other
// readers draw of its border.
struct TRtfOwnTableFormat {
    bool present = false;
    int border = 0;            // twips
    QColor borderColor;
    int borderStyle = -1;      // QTextFrameFormat::BorderStyle; -1 not given
    int spacing = 0;           // twips
    bool collapse = true;
    QTextLength width;         // of the whole table; variable: not given
    QList<QTextLength> columns;
    QColor background;         // invalid: none
};

struct TRtfTableCell {
    QList<TRtfParagraph> paragraphs;
};

struct TRtfTableRow {
    TRtfRowDef def;
    QList<TRtfTableCell> cells;
};

// Where each read cell lands in the grid of a QTextTable.
struct TRtfCellPlacement {
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    const TRtfCellDef *def = nullptr;
    QList<const TRtfTableCell *> contents;
};

struct TRtfTableLayout {
    int rows = 0;
    int columns = 0;
    QList<qreal> columnWidths; // points
    QList<TRtfCellPlacement> cells;
};

// A table as it is read, row by row; laid out on a grid once it is complete.
// Rows with different cell edges share one grid: cells span the grid columns
// between their edges, and \clmrg / \clvmrg cells join the cell they continue.
class TRtfTable
{
public:
    TRtfTable(int maxColumns, int maxCells);

    void addParagraph(TRtfParagraph paragraph);
    bool endCell();                       // false: too many cells
    bool endRow(const TRtfRowDef &def);   // false: too many cells
    void finish(const TRtfRowDef &def);   // closes an unfinished row
    bool isEmpty() const { return m_rows.isEmpty() && m_cells.isEmpty() && m_current.paragraphs.isEmpty(); }

    const QList<TRtfTableRow> &rows() const { return m_rows; }
    TRtfTableLayout layout() const;

    QString name;
    QString tag;
    TRtfOwnTableFormat own;

private:
    int m_maxColumns;
    int m_maxCells;
    int m_cellCount = 0;
    QList<TRtfTableRow> m_rows;
    QList<TRtfTableCell> m_cells; // of the row being read
    TRtfTableCell m_current;
};
