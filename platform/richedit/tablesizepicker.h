#pragma once

#include <QWidget>

class QLabel;
class QMenu;

// The grid that drops down under the "Insert Table" button: hovering (or the
// arrow keys) highlights rows x columns from the top left, a click (or Enter)
// chooses that size. The grid starts at 8 columns x 10 rows and grows as the
// highlight reaches its edge, up to 20 x 30. Escape, or a click outside the
// menu, chooses nothing.
//
// In a tool button's drop-down menu:
//     auto *menu = new QMenu(button);
//     TTableSizePicker *picker = TTableSizePicker::AddToMenu(menu);
//     connect(picker, &TTableSizePicker::Chosen, editor, ...);
//     button->setMenu(menu);
//     button->setPopupMode(QToolButton::MenuButtonPopup);
// A choice closes the menu before Chosen is emitted.
class TTableSizePicker : public QWidget
{
    Q_OBJECT
public:
    static constexpr int InitialColumns = 8;
    static constexpr int InitialRows = 10;
    static constexpr int MaxColumns = 20;
    static constexpr int MaxRows = 30;

    explicit TTableSizePicker(QWidget *parent = nullptr);

    // A new picker as the content of `menu`, owned by it.
    static TTableSizePicker *AddToMenu(QMenu *menu);

    // The highlighted size; 0 x 0 when nothing is highlighted.
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    // The size of the grid shown.
    int VisibleRows() const { return m_visibleRows; }
    int VisibleColumns() const { return m_visibleColumns; }
    // Where the cell of a 1-based row and column is drawn.
    QRect CellRect(int row, int column) const;
    // Back to the first grid with nothing highlighted.
    void Reset();

    QSize sizeHint() const override;

Q_SIGNALS:
    void Chosen(int rows, int columns);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int CellStep() const;
    // The rows and columns up to the point, or 0 x 0 outside the grid's reach.
    QSize SizeAt(const QPoint &point) const;
    void Highlight(int rows, int columns);
    void Choose();
    void UpdateGeometry();

    QLabel *m_label = nullptr;
    int m_rows = 0;
    int m_columns = 0;
    int m_visibleRows = InitialRows;
    int m_visibleColumns = InitialColumns;
};
