#include "reportlist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace {

// Rows measured when the columns are fitted, and the last row, whose id is
// mostly the longest: enough for the texts a list usually holds, few enough
// that a list of a hundred thousand clients fills quickly.
constexpr int FitSampleRows = 300;
// The widest a fitted column gets, unless a third of the view is wider.
constexpr int FitMaxWidth = 300;

}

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
        if (m_rows.at(row).HasId() && m_rows.at(row).Id == id)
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
        return row.HasId() ? QString::number(row.Id) : row.Caption;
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
    // The last column is stretched by StretchLastColumn: the header's own
    // stretch would squeeze it below its texts when the others fill the view.
    header()->setStretchLastSection(false);
    // Selected rows look the same with and without the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
    ConnectRows();
    connect(this, &QTreeView::clicked, this, [this] { Q_EMIT RowClicked(); });
    connect(header(), &QHeaderView::sectionResized, this,
            [this](int column, int, int newWidth) { ColumnResized(column, newWidth); });
}

void TReportList::SetColumns(const QStringList &captions)
{
    {
        const QScopedValueRollback fitting(m_fitting, true);
        m_model.SetColumns(captions);
    }
    m_widthsByHand.fill(0, captions.size());
    FitColumns();
}

void TReportList::Fill(QVector<TReportRow> rows)
{
    const std::optional<int> selected = SelectedId();
    UseModel(&m_model);
    m_model.SetRows(std::move(rows));
    if (selected)
        SelectId(*selected);
}

void TReportList::UseModel(TIdRowsModel *model)
{
    if (model == m_rows)
        return;
    const std::optional<int> selected = SelectedId();
    disconnect(m_rows, nullptr, this, nullptr);
    m_rows = model;
    setModel(model);
    ConnectRows();
    m_widthsByHand.fill(0, model->columnCount());
    FitColumns();
    if (selected)
        SelectId(*selected);
}

void TReportList::ConnectRows()
{
    // A refill resets the model: the id selected before is selected again, and
    // the new texts are measured. Resizes during the reset are the view's own.
    connect(m_rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_selectedBeforeReset = SelectedId();
        m_fitting = true;
    });
    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] {
        m_fitting = false;
        FitColumns();
        if (m_selectedBeforeReset)
            SelectId(*m_selectedBeforeReset);
    });
}

void TReportList::SetMinimumColumnWidths(QVector<int> widths)
{
    m_minimumWidths = std::move(widths);
    FitColumns();
}

void TReportList::SetPlaceholderText(const QString &text)
{
    m_placeholder = text;
    viewport()->update();
}

void TReportList::paintEvent(QPaintEvent *event)
{
    QTreeView::paintEvent(event);
    if (m_placeholder.isEmpty() || m_rows->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    const int margin = fontMetrics().height() / 2;
    painter.drawText(viewport()->rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_placeholder);
}

void TReportList::FitColumns()
{
    const QScopedValueRollback fitting(m_fitting, true);
    ensurePolished();
    const int cap = qMax(FitMaxWidth, viewport()->width() / 3);
    const int last = m_rows->columnCount() - 1;
    for (int column = 0; column < last; ++column) {
        const int byHand = m_widthsByHand.value(column);
        setColumnWidth(column, byHand > 0 ? byHand : qMin(ContentWidth(column), cap));
    }
    m_lastColumnWidth = last >= 0 ? qMin(ContentWidth(last), cap) : 0;
    StretchLastColumn();
}

void TReportList::StretchLastColumn()
{
    const int last = m_rows->columnCount() - 1;
    if (last < 0)
        return;
    int others = 0;
    for (int column = 0; column < last; ++column)
        others += columnWidth(column);
    const QScopedValueRollback fitting(m_fitting, true);
    setColumnWidth(last, qMax(m_lastColumnWidth, viewport()->width() - others));
}

int TReportList::ContentWidth(int column) const
{
    int width = std::max({header()->sectionSizeHint(column), header()->minimumSectionSize(), m_minimumWidths.value(column)});
    // A cell of plain text is as wide as its text and the item's margins on
    // either side. Measured with the font's metrics rather than the
    // delegate's full size hint, the texts of a long list fit quickly.
    // The delegate lays text out in fractions of a pixel and elides what
    // its rounded-up width does not hold, so the width is measured likewise:
    // a rounded-down integer advance can come out a pixel short.
    const QFontMetricsF metrics(font());
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    const auto measure = [&](int row) {
        const QString text = m_rows->data(m_rows->index(row, column), Qt::DisplayRole).toString();
        width = qMax(width, int(std::ceil(metrics.horizontalAdvance(text))) + 1 + margins);
    };
    const int rows = m_rows->rowCount();
    for (int row = 0; row < qMin(rows, FitSampleRows); ++row)
        measure(row);
    if (rows > FitSampleRows)
        measure(rows - 1);
    return width;
}

void TReportList::ColumnResized(int column, int newWidth)
{
    // The stretched last column follows the view; any other column resized
    // outside a fill was resized by the user (or the screen) and stays so.
    if (m_fitting || column + 1 >= m_rows->columnCount() || column >= m_widthsByHand.size())
        return;
    m_widthsByHand[column] = newWidth;
    StretchLastColumn();
}

void TReportList::RemoveSelectedRow()
{
    const QModelIndex current = selectionModel()->currentIndex();
    if (m_rows != &m_model || !selectionModel()->hasSelection() || !current.isValid())
        return;
    m_model.RemoveRowAt(current.row());
    selectionModel()->clear();
}

std::optional<int> TReportList::SelectedId() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    const int row = rows.first().row();
    if (m_rows == &m_model && !m_model.Row(row).HasId())
        return std::nullopt;
    return m_rows->IdAt(row);
}

const TReportRow *TReportList::SelectedRow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty() || m_rows != &m_model)
        return nullptr;
    return &m_model.Row(rows.first().row());
}

void TReportList::SelectId(int id)
{
    const int row = m_rows->RowOfId(id);
    if (row >= 0)
        SelectRow(row);
    else
        selectionModel()->clear();
}

void TReportList::SelectRow(int row)
{
    const QModelIndex index = m_rows->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

QString TReportList::Text(int row, int column) const
{
    return m_rows->data(m_rows->index(row, column), Qt::DisplayRole).toString();
}

void TReportList::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    StretchLastColumn();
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
