#include "reportlist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

void TReportListModel::SetColumns(const QStringList &captions)
{
    beginResetModel();
    m_captions = captions;
    endResetModel();
}

void TReportListModel::SetRows(QVector<TReportRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void TReportListModel::RemoveRowAt(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int TReportListModel::RowOfId(int id) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).Id == id)
            return row;
    }
    return -1;
}

int TReportListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TReportListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_captions.size());
}

QVariant TReportListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const TReportRow &row = m_rows.at(index.row());
    if (index.column() == 0)
        return QString::number(row.Id);
    return row.Texts.value(index.column() - 1);
}

QVariant TReportListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_captions.value(section);
    return {};
}

TReportList::TReportList(QWidget *parent)
    : QTreeView(parent)
    , m_model(this)
{
    setModel(&m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(true);
    // Selected rows look the same with and without the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    connect(this, &QTreeView::clicked, this, [this] { Q_EMIT RowClicked(); });
}

void TReportList::SetColumns(const QStringList &captions)
{
    m_model.SetColumns(captions);
    for (int column = 0; column + 1 < captions.size(); ++column)
        setColumnWidth(column, column == 0 ? 70 : 160);
}

void TReportList::Fill(QVector<TReportRow> rows)
{
    const std::optional<int> remembered = SelectedId();
    m_model.SetRows(std::move(rows));
    if (remembered)
        SelectId(*remembered);
}

void TReportList::RemoveSelectedRow()
{
    const QModelIndex current = selectionModel()->currentIndex();
    if (!selectionModel()->hasSelection() || !current.isValid())
        return;
    m_model.RemoveRowAt(current.row());
    selectionModel()->clear();
}

std::optional<int> TReportList::SelectedId() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return m_model.Row(rows.first().row()).Id;
}

const TReportRow *TReportList::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    return &m_model.Row(rows.first().row());
}

void TReportList::SelectId(int id)
{
    const int row = m_model.RowOfId(id);
    if (row >= 0)
        SelectRow(row);
    else
        selectionModel()->clear();
}

void TReportList::SelectRow(int row)
{
    const QModelIndex index = m_model.index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

QString TReportList::Text(int row, int column) const
{
    return m_model.data(m_model.index(row, column), Qt::DisplayRole).toString();
}

void TReportList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The view's own activated signal also fires on a double click; the
    // screens listen to RowActivated alone, so a row opens once.
    QTreeView::mouseDoubleClickEvent(event);
    Q_EMIT RowActivated();
}

void TReportList::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && SelectedId()) {
        event->accept();
        Q_EMIT RowActivated();
        return;
    }
    QTreeView::keyPressEvent(event);
}
