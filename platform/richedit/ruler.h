#pragma once

#include "rulerstate.h"

#include <QPointer>
#include <QWidget>

class TRichEdit;

// The ruler that stands above the document editor: a centimetre scale of the
// page between its margins, laid over the editor's text column, with the
// caret paragraph's indents and tab stops. Dragging the indent handles or a
// tab stop changes the caret's paragraph (or every selected one) as one undo
// step when the mouse is let go; a click on the scale adds a tab stop of the
// kind the button at the left end shows; a tab stop dragged off the ruler is
// removed. It measures the editor wherever it stands in the window, so the
// marks stand over the text as the editor draws it.
class TRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TRuler(TRichEdit *editor, QWidget *parent = nullptr);

    // The kind of the next tab stop a click adds; the button cycles left,
    // centre, right, decimal.
    QTextOption::TabType NextTabKind() const { return m_nextTabKind; }
    void SetNextTabKind(QTextOption::TabType kind);

    // What the ruler shows now, and where: the ruler x of a length from the
    // caret paragraph's column, and the parts a mouse takes hold of.
    const TRulerState &State() const { return m_state; }
    double XOf(double length) const;
    QRect KindButtonRect() const;
    QRect FirstLineHandleRect() const;
    QRect LeftIndentHandleRect() const;
    // The box under the left indent handle: moves it and the first line together.
    QRect BothIndentsHandleRect() const;
    QRect RightIndentHandleRect() const;
    // The rectangle of the tab stop at that index of State().Tabs.
    QRect TabStopRect(int index) const;
    // Where a click on the scale adds a tab stop: above the tab stops' row.
    int ScaleY() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    enum class TPart { None, KindButton, FirstLine, LeftIndent, BothIndents, RightIndent, Tab, Scale };
    struct TDrag
    {
        TPart Part = TPart::None;
        double Grab = 0;           // pointer x less the handle's x when taken hold of
        int PressY = 0;
        QTextOption::Tab Tab;      // the stop dragged (a new one for a click on the scale)
        QTextOption::Tab Original; // where the stop was before
        bool NewTab = false;
        bool Off = false;          // a tab stop dragged off the ruler
        TRulerState Shown;
    };

    // Measures the editor again; repaints when anything shown changed.
    void Refresh();
    const TRulerState &Shown() const;
    TPart PartAt(const QPoint &point, int *tab) const;
    void Drag(const QPoint &point);
    void Commit();
    QString DragText() const;
    QRect HandleRect(double length, int top, int height) const;

    void PaintScale(QPainter &painter, const TRulerState &state) const;
    void PaintTabs(QPainter &painter, const TRulerState &state) const;
    void PaintHandles(QPainter &painter) const;
    void PaintKindButton(QPainter &painter) const;

    QPointer<TRichEdit> m_editor;
    TRulerState m_state;
    TDrag m_drag;
    QTextOption::TabType m_nextTabKind = QTextOption::LeftTab;
};
