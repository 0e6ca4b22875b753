/*
 * Shows the current paragraph's indents and tab stops above a rich text editor and lets the user
 * drag them. Refresh rebuilds a TRulerState from the editor whenever the cursor, contents, layout,
 * horizontal scroll, size or position change, and it repaints only when no drag is running. A
 * press asks PartAt what lies under the pointer and starts a TDrag whose Shown state is a preview.
 * Each move recomputes that preview from the last refreshed state, and the release hands the
 * change to RulerEditing on the editor's cursor. Painting and hit-testing read Shown(), so the
 * handles follow the preview while a drag runs.
 */
#include "ruler.h"

#include "richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <cmath>

namespace {

// About 37.8 document units to a centimetre; both the scale and Centimetres divide by it.
constexpr double UnitsPerCm = 96 / 2.54;

// Rows of the ruler from the top, in pixels: the first line handle above the
// scale's band, numbers in the band's upper part, tab stops in its lower part
// beside the left and right indent handles, the box that moves both indents below.
constexpr int RulerHeight = 34;
constexpr int BandTop = 8;
constexpr int BandBottom = 25;
constexpr int NumbersBottom = 18;
constexpr int LowerHandleTop = 19;
// Handle boxes are 2*5+1 = 11 px wide and tab boxes 2*4+1 = 9 px wide, each centred on its x.
constexpr int HandleHalfWidth = 5;
constexpr int TabHalfWidth = 4;
constexpr int TabTop = 18;

// A length in the locale's number format with two decimals; for example, 75.6 units gives 75.6 /
// 37.8 = "2.00 cm".
QString Centimetres(double length)
{
    return QLocale().toString(length / UnitsPerCm, 'f', 2) + QStringLiteral(" cm");
}

QString KindText(QTextOption::TabType kind)
{
    switch (kind) {
    case QTextOption::CenterTab: return QObject::tr("Center tab");
    case QTextOption::RightTab: return QObject::tr("Right tab");
    case QTextOption::DelimiterTab: return QObject::tr("Decimal tab");
    default: return QObject::tr("Left tab");
    }
}

// The kind button cycles Left, Center, Right, Decimal and back to Left; any other kind goes to
// Left.
QTextOption::TabType NextKind(QTextOption::TabType kind)
{
    switch (kind) {
    case QTextOption::LeftTab: return QTextOption::CenterTab;
    case QTextOption::CenterTab: return QTextOption::RightTab;
    case QTextOption::RightTab: return QTextOption::DelimiterTab;
    default: return QTextOption::LeftTab;
    }
}

QTextOption::Tab NewTab(double position, QTextOption::TabType kind)
{
    // A decimal tab aligns on the first character of the locale's decimal point; the other kinds
    // get a null delimiter.
    const QChar delimiter = kind == QTextOption::DelimiterTab ? QLocale().decimalPoint().at(0) : QChar();
    return QTextOption::Tab(position, kind, delimiter);
}

// The mark of a tab stop's kind, standing on (x, bottom).
void PaintTabMark(QPainter &painter, double x, double bottom, QTextOption::TabType kind)
{
    // The mark's stem is 6 px tall. Its foot points left for a right tab, both ways for a centre
    // tab and right for a left tab, and a decimal tab adds a dot.
    const double top = bottom - 6;
    painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    switch (kind) {
    case QTextOption::RightTab:
        painter.drawLine(QPointF(x - TabHalfWidth, bottom), QPointF(x, bottom));
        break;
    case QTextOption::CenterTab:
        painter.drawLine(QPointF(x - TabHalfWidth, bottom), QPointF(x + TabHalfWidth, bottom));
        break;
    case QTextOption::DelimiterTab:
        painter.drawLine(QPointF(x - TabHalfWidth, bottom), QPointF(x + TabHalfWidth, bottom));
        painter.drawRect(QRectF(x + 2, bottom - 4, 1, 1));
        break;
    default:
        painter.drawLine(QPointF(x, bottom), QPointF(x + TabHalfWidth, bottom));
        break;
    }
}

} // namespace

TRuler::TRuler(TRichEdit *editor, QWidget *parent)
    : QWidget(parent)
    , m_editor(editor)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Filtering the editor and its viewport catches their resizes, moves and shows, which shift
    // the origin or the width the ruler shows.
    editor->installEventFilter(this);
    editor->viewport()->installEventFilter(this);
    connect(editor, &QTextEdit::cursorPositionChanged, this, &TRuler::Refresh);
    connect(editor->document(), &QTextDocument::contentsChanged, this, &TRuler::Refresh);
    connect(editor->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
            this, &TRuler::Refresh);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TRuler::Refresh);
    Refresh();
}

void TRuler::SetNextTabKind(QTextOption::TabType kind)
{
    // Repaints only the button's box, and only when the kind really changes.
    if (kind == m_nextTabKind)
        return;
    m_nextTabKind = kind;
    update(KindButtonRect());
}

// Lengths are measured from the text's left edge; adding the shown Origin turns one into a widget
// x.
double TRuler::XOf(double length) const
{
    return Shown().Origin + length;
}

QRect TRuler::KindButtonRect() const
{
    return QRect(1, BandTop - 1, 15, BandBottom - BandTop + 2);
}

QRect TRuler::HandleRect(double length, int top, int height) const
{
    const int x = qRound(XOf(length));
    return QRect(x - HandleHalfWidth, top, 2 * HandleHalfWidth + 1, height);
}

QRect TRuler::FirstLineHandleRect() const
{
    // The first-line handle sits above the band, in rows 0 to 7.
    return HandleRect(Shown().FirstLineStart(), 0, BandTop);
}

QRect TRuler::LeftIndentHandleRect() const
{
    // The lower handles fill rows 19 to 25, the tab-stop half of the band.
    return HandleRect(Shown().LeftIndent, LowerHandleTop, BandBottom - LowerHandleTop + 1);
}

QRect TRuler::BothIndentsHandleRect() const
{
    // The box that moves both indents fills the rows below the band, 26 to 32.
    return HandleRect(Shown().LeftIndent, BandBottom + 1, RulerHeight - BandBottom - 2);
}

QRect TRuler::RightIndentHandleRect() const
{
    return HandleRect(Shown().RightIndentStart(), LowerHandleTop, BandBottom - LowerHandleTop + 1);
}

QRect TRuler::TabStopRect(int index) const
{
    const TRulerState &state = Shown();
    // Tab positions are relative to the left indent. With a left indent of 37.8 and a tab at 75.6,
    // the stop is drawn at XOf(113.4).
    const int x = qRound(XOf(state.LeftIndent + state.Tabs.at(index).position));
    return QRect(x - TabHalfWidth, TabTop, 2 * TabHalfWidth + 1, BandBottom - TabTop + 1);
}

int TRuler::ScaleY() const
{
    return BandTop + 3;
}

QSize TRuler::sizeHint() const
{
    return QSize(400, RulerHeight);
}

QSize TRuler::minimumSizeHint() const
{
    return QSize(60, RulerHeight);
}

bool TRuler::event(QEvent *event)
{
    if (event->type() == QEvent::Show)
        Refresh();
    // While dragging, mouseMoveEvent shows the value instead, so hover tips are skipped. Answering
    // true consumes the event, and an empty text hides a stale tip.
    if (event->type() == QEvent::ToolTip && m_drag.Part == TPart::None) {
        const auto *help = static_cast<QHelpEvent *>(event);
        int tab = -1;
        QString text;
        switch (PartAt(help->pos(), &tab)) {
        case TPart::KindButton: text = KindText(m_nextTabKind); break;
        case TPart::FirstLine: text = tr("First line indent"); break;
        case TPart::LeftIndent: text = tr("Left indent"); break;
        case TPart::BothIndents: text = tr("Left indent and first line"); break;
        case TPart::RightIndent: text = tr("Right indent"); break;
        // The index comes from Shown().Tabs, which is m_state when no drag is running.
        case TPart::Tab: text = KindText(m_state.Tabs.at(tab).type); break;
        default: break;
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

bool TRuler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // The editor's geometry changes its origin and visible width.
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
        Refresh();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TRuler::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Refresh();
}

void TRuler::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Refresh();
}

void TRuler::Refresh()
{
    if (!m_editor)
        return;
    const TRulerState state = TRulerState::Of(*m_editor, *this);
    // Comparing states skips needless repaints. During a drag the base state is still updated but
    // not drawn, and Drag measures from it.
    if (state == m_state)
        return;
    m_state = state;
    if (m_drag.Part == TPart::None)
        update();
}

const TRulerState &TRuler::Shown() const
{
    return m_drag.Part == TPart::None ? m_state : m_drag.Shown;
}

TRuler::TPart TRuler::PartAt(const QPoint &point, int *tab) const
{
    // Handles lie over the button and the tab stops: they win.
    if (FirstLineHandleRect().contains(point))
        return TPart::FirstLine;
    if (LeftIndentHandleRect().contains(point))
        return TPart::LeftIndent;
    if (BothIndentsHandleRect().contains(point))
        return TPart::BothIndents;
    if (RightIndentHandleRect().contains(point))
        return TPart::RightIndent;
    for (int index = 0; index < Shown().Tabs.size(); ++index) {
        // When tab boxes overlap, the lowest index wins. Only this branch writes *tab.
        if (TabStopRect(index).contains(point)) {
            *tab = index;
            return TPart::Tab;
        }
    }
    if (KindButtonRect().contains(point))
        return TPart::KindButton;
    // Any other point inside the band, rows 8 to 25, counts as the scale, where a click adds a
    // tab.
    if (point.y() >= BandTop && point.y() <= BandBottom)
        return TPart::Scale;
    return TPart::None;
}

void TRuler::mousePressEvent(QMouseEvent *event)
{
    // A second button pressed during a drag is ignored.
    if (event->button() != Qt::LeftButton || !m_editor || m_drag.Part != TPart::None)
        return;
    const QPoint point = event->position().toPoint();
    int tab = -1;
    const TPart part = PartAt(point, &tab);
    // A document that cannot be edited shows its indents but keeps them.
    if (m_editor->isReadOnly() && part != TPart::KindButton)
        return;
    TDrag drag;
    drag.Part = part;
    drag.PressY = point.y();
    // The preview starts as the current state, so it is valid before the first Drag.
    drag.Shown = m_state;
    switch (part) {
    case TPart::None:
        return;
    case TPart::KindButton:
        SetNextTabKind(NextKind(m_nextTabKind));
        return;
    case TPart::Scale: {
        // A click on the scale becomes the drag of a new tab, but only where TakesTabAt accepts
        // that position.
        const double at = point.x() - m_state.Origin;
        if (!m_state.TakesTabAt(at))
            return;
        drag.Part = TPart::Tab;
        drag.NewTab = true;
        drag.Tab = NewTab(m_state.TabPositionAt(at), m_nextTabKind);
        // Grab is the pointer's distance from the mark, so the mark keeps that offset under the
        // pointer. Pressing at x=123 on a tab at x=120 gives Grab 3, and a later move to 150 puts
        // the tab at 147.
        drag.Grab = point.x() - XOf(m_state.LeftIndent + drag.Tab.position);
        break;
    }
    case TPart::Tab:
        drag.Tab = m_state.Tabs.at(tab);
        drag.Original = drag.Tab;
        drag.Grab = point.x() - XOf(m_state.LeftIndent + drag.Tab.position);
        break;
    case TPart::FirstLine:
        drag.Grab = point.x() - XOf(m_state.FirstLineStart());
        break;
    case TPart::LeftIndent:
    case TPart::BothIndents:
        drag.Grab = point.x() - XOf(m_state.LeftIndent);
        break;
    case TPart::RightIndent:
        drag.Grab = point.x() - XOf(m_state.RightIndentStart());
        break;
    }
    m_drag = drag;
    // Running Drag at once makes a new tab appear as soon as the button goes down.
    Drag(point);
}

void TRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (m_drag.Part == TPart::None)
        return;
    Drag(event->position().toPoint());
    const QString text = DragText();
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, this);
}

void TRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_drag.Part == TPart::None)
        return;
    Drag(event->position().toPoint());
    Commit();
}

void TRuler::Drag(const QPoint &point)
{
    // Every With* builds the preview from the refreshed state, not from the last preview, so moves
    // never add up.
    const double at = point.x() - m_drag.Grab - m_state.Origin;
    switch (m_drag.Part) {
    case TPart::FirstLine: m_drag.Shown = m_state.WithFirstLine(at); break;
    case TPart::LeftIndent: m_drag.Shown = m_state.WithLeftIndent(at); break;
    case TPart::BothIndents: m_drag.Shown = m_state.WithBothIndents(at); break;
    case TPart::RightIndent: m_drag.Shown = m_state.WithRightIndent(at); break;
    case TPart::Tab: {
        // A tab pulled more than the ruler's height (34 px) above or below the press point is off.
        // The preview drops it, and Commit removes it.
        m_drag.Off = std::abs(point.y() - m_drag.PressY) > height();
        m_drag.Tab.position = m_state.TabPositionAt(at);
        m_drag.Shown = m_state;
        QList<QTextOption::Tab> &tabs = m_drag.Shown.Tabs;
        // An existing tab is replaced by its moved copy. A new tab has no original to remove.
        if (!m_drag.NewTab)
            tabs.removeOne(m_drag.Original);
        if (!m_drag.Off)
            tabs.append(m_drag.Tab);
        break;
    }
    default:
        break;
    }
    update();
}

void TRuler::Commit()
{
    // m_drag is reset before editing, so the Refresh calls triggered by the edit repaint with the
    // real state.
    const TDrag drag = m_drag;
    m_drag = TDrag();
    QToolTip::hideText();
    QTextCursor cursor = m_editor->textCursor();
    using RulerEditing::TIndent;
    switch (drag.Part) {
    case TPart::FirstLine:
        // A handle released where it started makes no edit.
        if (drag.Shown.FirstLineIndent != m_state.FirstLineIndent)
            RulerEditing::SetIndents(cursor, drag.Shown, {TIndent::FirstLine});
        break;
    case TPart::LeftIndent:
        if (drag.Shown.LeftIndent != m_state.LeftIndent)
            RulerEditing::SetIndents(cursor, drag.Shown, {TIndent::Left, TIndent::FirstLine});
        break;
    case TPart::BothIndents:
        if (drag.Shown.LeftIndent != m_state.LeftIndent)
            RulerEditing::SetIndents(cursor, drag.Shown, {TIndent::Left});
        break;
    case TPart::RightIndent:
        if (drag.Shown.RightIndent != m_state.RightIndent)
            RulerEditing::SetIndents(cursor, drag.Shown, {TIndent::Right});
        break;
    case TPart::Tab:
        // A new tab pulled off is dropped, an existing one pulled off is removed by its old
        // position, and a moved one is moved from that position; an unmoved tab is left alone.
        if (drag.NewTab) {
            if (!drag.Off)
                RulerEditing::AddTab(cursor, drag.Tab);
        } else if (drag.Off) {
            RulerEditing::RemoveTab(cursor, drag.Original.position);
        } else if (drag.Tab.position != drag.Original.position) {
            RulerEditing::MoveTab(cursor, drag.Original.position, drag.Tab);
        }
        break;
    default:
        break;
    }
    // Refresh skips the repaint when nothing changed, so update is still needed to clear the
    // preview.
    Refresh();
    update();
}

QString TRuler::DragText() const
{
    const TRulerState &state = m_drag.Shown;
    switch (m_drag.Part) {
    case TPart::FirstLine: return tr("First line indent: %1").arg(Centimetres(state.FirstLineIndent));
    case TPart::LeftIndent:
    case TPart::BothIndents: return tr("Left indent: %1").arg(Centimetres(state.LeftIndent));
    case TPart::RightIndent: return tr("Right indent: %1").arg(Centimetres(state.RightIndent));
    case TPart::Tab:
        // A tab's value is measured from the text's left edge, indent included. A tab pulled off
        // shows nothing, which hides the tip.
        return m_drag.Off ? QString() : tr("Tab stop: %1").arg(Centimetres(state.LeftIndent + m_drag.Tab.position));
    default: return {};
    }
}

void TRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const TRulerState &state = Shown();
    // Handles are painted last so they cover the tabs, matching PartAt's order.
    painter.fillRect(rect(), palette().window());
    PaintScale(painter, state);
    PaintKindButton(painter);
    PaintTabs(painter, state);
    PaintHandles(painter);
}

void TRuler::PaintScale(QPainter &painter, const TRulerState &state) const
{
    const QRectF band(0, BandTop, width(), BandBottom - BandTop);
    painter.fillRect(band, palette().mid());
    const double start = XOf(0);
    // The base-coloured stretch marks the text width, starting at the text's left edge; the rest
    // of the band stays mid-coloured.
    painter.fillRect(QRectF(start, BandTop, state.PageTextWidth, band.height()), palette().base());

    // Numbers every centimetre, ticks every quarter of one.
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    painter.setPen(palette().color(QPalette::Text));
    const double quarter = UnitsPerCm / 4;
    const double middle = (BandTop + NumbersBottom) / 2.0;
    // The 0.01 keeps the last quarter's tick when rounding puts it just past the width. Step 4
    // draws "1" centred at 1 cm, even steps draw 5 px ticks and odd steps 2 px ticks.
    for (int step = 1; step * quarter <= state.PageTextWidth + 0.01; ++step) {
        const double x = XOf(step * quarter);
        // Ticks scrolled out of the widget are skipped, though counting goes on.
        if (x < 0 || x > width())
            continue;
        if (step % 4 == 0) {
            const QRectF box(x - 10, BandTop, 20, NumbersBottom - BandTop);
            painter.drawText(box, Qt::AlignCenter, QString::number(step / 4));
        } else {
            const double half = step % 2 == 0 ? 2.5 : 1;
            painter.drawLine(QPointF(x, middle - half), QPointF(x, middle + half));
        }
    }

    // The default tab stops under the band.
    painter.setPen(palette().color(QPalette::Dark));
    // The default stops count from the left indent and are drawn as 2 px ticks just under the
    // band.
    for (double at : state.DefaultTabs()) {
        const double x = XOf(state.LeftIndent + at);
        painter.drawLine(QPointF(x, BandBottom + 1), QPointF(x, BandBottom + 3));
    }
}

void TRuler::PaintTabs(QPainter &painter, const TRulerState &state) const
{
    painter.setPen(QPen(palette().color(QPalette::Text), 2));
    // Marks stand on row 23, so their 6 px stems reach into the tab half of the band.
    for (const QTextOption::Tab &tab : state.Tabs)
        PaintTabMark(painter, XOf(state.LeftIndent + tab.position), BandBottom - 2, tab.type);
}

void TRuler::PaintHandles(QPainter &painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Text));
    painter.setBrush(palette().button());
    const auto triangle = [&](const QRect &box, bool down) {
        // Adding 0.5 centres the tip on the middle pixel column of the 11 px box.
        const double x = box.center().x() + 0.5;
        QPolygonF shape;
        if (down)
            shape << QPointF(box.left(), box.top()) << QPointF(box.right() + 1, box.top()) << QPointF(x, box.bottom());
        else
            shape << QPointF(box.left(), box.bottom()) << QPointF(box.right() + 1, box.bottom()) << QPointF(x, box.top());
        painter.drawPolygon(shape);
    };
    // Only the first-line triangle points down, at the band below it.
    triangle(FirstLineHandleRect(), true);
    triangle(LeftIndentHandleRect(), false);
    triangle(RightIndentHandleRect(), false);
    // Insetting by half a pixel keeps the 1 px outline inside the box's pixels.
    painter.drawRect(QRectF(BothIndentsHandleRect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TRuler::PaintKindButton(QPainter &painter) const
{
    const QRect box = KindButtonRect();
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().button());
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(palette().color(QPalette::ButtonText), 2));
    // The button shows the mark of the kind the next new tab will get.
    PaintTabMark(painter, box.center().x(), box.bottom() - 4, m_nextTabKind);
}
