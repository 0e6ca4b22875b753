#pragma once

#include "reportrow.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <QVector>
#include <optional>


// The rows of a report list, held as plain values so that a list of a
// hundred thousand clients fills without one widget item per row.
class TReportListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void SetColumns(const QStringList &captions);
    void SetRows(QVector<TReportRow> rows);
    void RemoveRowAt(int row);
    const TReportRow &Row(int row) const { return m_rows.at(row); }
    int RowOfId(int id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_captions;
    QVector<TReportRow> m_rows;
};

// A read-only list in report style: whole-row selection of one row, the id
// in the first column, headers that do not sort. The selected row keeps its
// highlight when the list loses the focus. Each fill sizes the columns to
// their texts and the last column takes the rest of the view.
class TReportList : public QTreeView
{
    Q_OBJECT
public:
    explicit TReportList(QWidget *parent = nullptr);

    // Sets the captions; the columns start fitted to them.
    void SetColumns(const QStringList &captions);
    // Replaces the rows and selects again the row of the id selected before, if it is still there.
    void Fill(QVector<TReportRow> rows);
    void Clear() { Fill({}); }
    // Removes the selected row without refilling; afterwards no row is selected.
    void RemoveSelectedRow();

    int RowCount() const { return m_model.rowCount(); }
    std::optional<int> SelectedId() const;
    const TReportRow *SelectedRow() const;
    const TReportRow &Row(int row) const { return m_model.Row(row); }
    void SelectId(int id);
    void SelectRow(int row);
    // The text of a column of a row, the id being column 0.
    QString Text(int row, int column) const;

Q_SIGNALS:
    // A mouse click on a row (not keyboard moves), as the screens react to clicks only.
    void RowClicked();
    // A double click, or Enter on the selected row: once per gesture.
    void RowActivated();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Also called when the viewport alone changes size, as when its scroll bar comes or goes.
    void resizeEvent(QResizeEvent *event) override;

private:
    // Sizes every column but the last to its caption and the texts of the
    // first rows, up to a cap; a column resized by hand keeps its width.
    void FitColumns();
    // The last column reaches the view's edge, and is never narrower than its texts.
    void StretchLastColumn();
    int ContentWidth(int column) const;
    void ColumnResized(int column, int newWidth);

    TReportListModel m_model;
    QVector<int> m_widthsByHand;   // per column; 0 while the column is fitted
    int m_lastColumnWidth = 0;     // the last column's fitted width, before stretching
    bool m_fitting = false;
};
