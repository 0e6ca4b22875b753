#pragma once

#include "idrowsmodel.h"
#include "reportrow.h"

#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <QVector>
#include <optional>


// The rows of a report list, held as plain values so that a list of a
// hundred thousand clients fills without one widget item per row.
class TReportListModel : public TIdRowsModel
{
    Q_OBJECT
public:
    using TIdRowsModel::TIdRowsModel;

    void SetColumns(const QStringList &captions);
    void SetRows(QVector<TReportRow> rows);
    void RemoveRowAt(int row);
    const TReportRow &Row(int row) const { return m_rows.at(row); }
    int IdAt(int row) const override { return m_rows.at(row).Id; }
    int RowOfId(int id) const override;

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
//
// The list holds its rows itself (Fill), or shows a model of the screen's
// (UseModel) that computes them on demand; either way a refill selects again
// the row of the id selected before.
class TReportList : public QTreeView
{
    Q_OBJECT
public:
    explicit TReportList(QWidget *parent = nullptr);

    // Sets the captions; the columns start fitted to them.
    void SetColumns(const QStringList &captions);
    // Replaces the rows and selects again the row of the id selected before,
    // if it is still there. The list goes back to holding its rows itself.
    void Fill(QVector<TReportRow> rows);
    // Shows the rows of a model the caller keeps alive; the columns are the model's.
    void UseModel(TIdRowsModel *model);
    // Widths the first columns never fall below, whatever their texts.
    void SetMinimumColumnWidths(QVector<int> widths);
    // The text the empty list shows, such as what it is waiting for; empty for none.
    void SetPlaceholderText(const QString &text);
    QString PlaceholderText() const { return m_placeholder; }
    void Clear() { Fill({}); }
    // Removes the selected row without refilling; afterwards no row is selected.
    void RemoveSelectedRow();

    int RowCount() const { return m_rows->rowCount(); }
    // The selected row's id; none when no row is selected or the row is a placeholder.
    std::optional<int> SelectedId() const;
    // The selected row of the rows the list holds itself; none while it shows a model of the screen's.
    const TReportRow *SelectedRow() const;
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
    void paintEvent(QPaintEvent *event) override;

private:
    // Sizes every column but the last to its caption and the texts of the
    // first rows, up to a cap; a column resized by hand keeps its width.
    void FitColumns();
    // The last column reaches the view's edge, and is never narrower than its texts.
    void StretchLastColumn();
    int ContentWidth(int column) const;
    void ColumnResized(int column, int newWidth);
    void ConnectRows();

    TReportListModel m_model;
    TIdRowsModel *m_rows = &m_model;        // the rows shown: m_model or the screen's
    QVector<int> m_minimumWidths;
    std::optional<int> m_selectedBeforeReset;
    QString m_placeholder;
    QVector<int> m_widthsByHand;   // per column; 0 while the column is fitted
    int m_lastColumnWidth = 0;     // the last column's fitted width, before stretching
    bool m_fitting = false;
};
