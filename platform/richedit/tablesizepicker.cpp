/*
 * Drives the drop-down table-size grid. Mouse moves and arrow keys feed Highlight, which stores
 * the size, grows the visible grid so one spare row and column stay in view, updates the label and
 * repaints. Growth goes through UpdateGeometry, which fixes the widget's size and tells an open
 * menu to measure it again. Choose closes every menu around the picker before emitting Chosen, and
 * hiding the picker resets the grid for the next opening.
 */
#include "tablesizepicker.h"

#include <QActionEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QWidgetAction>

namespace {
constexpr int Margin = 4;
constexpr int Gap = 2;
}

TTableSizePicker::TTableSizePicker(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("TTableSizePicker"));
    setAccessibleName(QStringLiteral("Table size"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    m_label->setObjectName(QStringLiteral("lblSize"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    Reset();
}

TTableSizePicker *TTableSizePicker::AddToMenu(QMenu *menu)
{
    auto *action = new QWidgetAction(menu);
    auto *picker = new TTableSizePicker;
    action->setDefaultWidget(picker);
    menu->addAction(action);
    return picker;
}

int TTableSizePicker::CellStep() const
{
    // Cells are at least 14 pixels and grow with the font; a font height of 16 gives a step of 18.
    return qMax(14, fontMetrics().height()) + Gap;
}

QRect TTableSizePicker::CellRect(int row, int column) const
{
    const int step = CellStep();
    // Rows and columns are 1-based: with a step of 18, row 2, column 3 sits at (40, 22) and is 16
    // by 16.
    return {Margin + (column - 1) * step, Margin + (row - 1) * step, step - Gap, step - Gap};
}

QSize TTableSizePicker::sizeHint() const
{
    const int step = CellStep();
    const int labelHeight = fontMetrics().height() + 2 * Margin;
    // Measured on the label text of the largest grid, so the widget never has to widen for its
    // label.
    const int labelWidth = fontMetrics().horizontalAdvance(QStringLiteral("30 x 20 Table")) + 2 * Margin;
    // With 8 columns and a step of 18 the grid is 2*4 + 8*18 - 2 = 150 pixels wide, unless the
    // label needs more.
    return {qMax(2 * Margin + m_visibleColumns * step - Gap, labelWidth),
            2 * Margin + m_visibleRows * step - Gap + labelHeight};
}

void TTableSizePicker::Reset()
{
    m_visibleRows = InitialRows;
    m_visibleColumns = InitialColumns;
    Highlight(0, 0);
    UpdateGeometry();
}

QSize TTableSizePicker::SizeAt(const QPoint &point) const
{
    // The top and left margins highlight nothing, so moving into them clears the highlight.
    if (!rect().contains(point) || point.x() < Margin || point.y() < Margin)
        return {0, 0};
    // With a step of 18, x = 40 gives column (40 - 4) / 18 + 1 = 3.
    const int step = CellStep();
    // Below or right of the grid counts as the next row or column, so that the grid grows.
    return {qMin((point.x() - Margin) / step + 1, MaxColumns), qMin((point.y() - Margin) / step + 1, MaxRows)};
}

void TTableSizePicker::Highlight(int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    // One more row and column than highlighted stays in view, up to the largest grid.
    const int visibleRows = qMax(m_visibleRows, qMin(rows + 1, MaxRows));
    const int visibleColumns = qMax(m_visibleColumns, qMin(columns + 1, MaxColumns));
    if (visibleRows != m_visibleRows || visibleColumns != m_visibleColumns) {
        m_visibleRows = visibleRows;
        m_visibleColumns = visibleColumns;
        UpdateGeometry();
    }
    // With nothing highlighted the label reads "Cancel", since a release there chooses nothing.
    m_label->setText(rows > 0 && columns > 0 ? QStringLiteral("%1 x %2 Table").arg(rows).arg(columns)
                                             : QStringLiteral("Cancel"));
    update();
}

void TTableSizePicker::UpdateGeometry()
{
    const QSize size = sizeHint();
    const int labelHeight = fontMetrics().height() + 2 * Margin;
    // Places the label across the strip below the grid.
    m_label->setGeometry(0, size.height() - labelHeight, size.width(), labelHeight);
    // An open menu is measured again only when the grid really grew: a
    // menu that resizes itself while it opens is not drawn on some desktops.
    if (size == this->size() && minimumSize() == size)
        return;
    // Sets minimum and maximum together, so the check above finds them equal on the next call.
    setFixedSize(size);
    // A menu measures its items when an action changes; a grown grid is such a change.
    if (auto *menu = qobject_cast<QMenu *>(parentWidget()); menu && menu->isVisible()) {
        for (QAction *action : menu->actions()) {
            // Only this picker's own action is reported as changed.
            if (auto *own = qobject_cast<QWidgetAction *>(action); own && own->defaultWidget() == this) {
                QActionEvent changed(QEvent::ActionChanged, own);
                QCoreApplication::sendEvent(menu, &changed);
            }
        }
    }
}

void TTableSizePicker::Choose()
{
    const int rows = m_rows;
    const int columns = m_columns;
    // A release or Enter with nothing highlighted chooses nothing and leaves the menu open.
    if (rows <= 0 || columns <= 0)
        return;
    // Hides every enclosing menu, so a picker in a submenu closes the whole chain.
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *menu = qobject_cast<QMenu *>(widget))
            menu->hide();
    }
    Q_EMIT Chosen(rows, columns);
}

void TTableSizePicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (int row = 1; row <= m_visibleRows; ++row) {
        for (int column = 1; column <= m_visibleColumns; ++column) {
            const bool lit = row <= m_rows && column <= m_columns;
            const QRect cell = CellRect(row, column);
            painter.fillRect(cell, palette().color(lit ? QPalette::Highlight : QPalette::Base));
            painter.setPen(palette().color(lit ? QPalette::Dark : QPalette::Mid));
            // Shrunk by one pixel so the outline falls inside the filled cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    }
}

void TTableSizePicker::mouseMoveEvent(QMouseEvent *event)
{
    const QSize size = SizeAt(event->position().toPoint());
    Highlight(size.height(), size.width());
}

void TTableSizePicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Read from the release point, so a click with no move before it still chooses the cell under
    // it.
    const QSize size = SizeAt(event->position().toPoint());
    Highlight(size.height(), size.width());
    Choose();
}

void TTableSizePicker::leaveEvent(QEvent *)
{
    Highlight(0, 0);
}

void TTableSizePicker::keyPressEvent(QKeyEvent *event)
{
    // When nothing is highlighted, Left and Up give 1 x 1.
    const int rows = qMax(m_rows, 1);
    const int columns = qMax(m_columns, 1);
    // The first arrow only lights the first cell.
    const bool none = m_rows == 0 || m_columns == 0;
    switch (event->key()) {
    case Qt::Key_Right:
        Highlight(rows, none ? 1 : qMin(columns + 1, MaxColumns));
        break;
    case Qt::Key_Left:
        Highlight(rows, qMax(columns - 1, 1));
        break;
    case Qt::Key_Down:
        Highlight(none ? 1 : qMin(rows + 1, MaxRows), columns);
        break;
    case Qt::Key_Up:
        Highlight(qMax(rows - 1, 1), columns);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Choose();
        break;
    case Qt::Key_Escape:
        // Nothing is chosen; a menu around the grid closes on the same key.
        Highlight(0, 0);
        // Ignored so that the parent menu also receives the key.
        event->ignore();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TTableSizePicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes focus when shown, so the arrow keys reach the grid at once.
    setFocus(Qt::PopupFocusReason);
}

void TTableSizePicker::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The next opening starts from the first grid again, measured while the menu is closed.
    Reset();
}
