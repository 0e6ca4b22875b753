#include "calendar_timeslots.h"

#include "calendar_editor.h"
#include "dialogs.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QScopeGuard>

namespace {

constexpr int FirstTop = 16;
constexpr int RightGap = 12;    // the boxes keep this distance to the right edge
constexpr int BoxHeight = 21;
const QColor FocusColour(166, 202, 240);

constexpr double OneHour = 1.0 / 24;
constexpr double OneSecond = 1.0 / 86400;

void Paint(QLineEdit *box, bool focused)
{
    const QPalette standard = QApplication::palette(box);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, focused ? FocusColour : standard.color(QPalette::Base));
    palette.setColor(QPalette::Text, standard.color(QPalette::Text));
    box->setPalette(palette);
}

QString HourText(int row)
{
    return QStringLiteral("%1:00").arg(row - 1, 2, 10, QLatin1Char('0'));
}

} // namespace

TTimeSlotEdit::TTimeSlotEdit(TfmeCalendarTimeSlots &frame, int row, QWidget *parent)
    : QLineEdit(parent)
    , Row(row)
    , m_frame(frame)
{
    setFrame(false);
    setAutoFillBackground(true);
    setAccessibleName(HourText(row));
}

void TTimeSlotEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    m_frame.TimeSlotEnter(this);
}

void TTimeSlotEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A context menu or another window taking over does not leave the box:
    // the focus comes back to it.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_frame.TimeSlotExit(this);
}

void TTimeSlotEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    m_frame.TimeSlotDblClick(this);
}

TfmeCalendarTimeSlots::TfmeCalendarTimeSlots(TConnection &conn, QWidget *parent)
    : QScrollArea(parent)
    , m_calendar(conn)
    , m_content(new QWidget)
{
    setObjectName(QStringLiteral("fmeCalendarTimeSlots"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    resize(426, 609);

    QFont labelFont;
    labelFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    labelFont.setPixelSize(19);
    labelFont.setBold(true);

    // Each row's label and boxes stand on a panel of their own, one row high
    // and growing by a row for each extra box: laying out moves the panels,
    // and Qt, when a box is shown or hidden, only looks among its row.
    for (int row = 1; row <= Rows; ++row) {
        auto *panel = new QWidget(m_content);
        panel->setObjectName(QStringLiteral("pnlRow%1").arg(row));
        panel->setGeometry(0, FirstTop + (row - 1) * RowHeight, 426, RowHeight);
        m_panels[row - 1] = panel;
        auto *label = new QLabel(HourText(row), panel);
        label->setObjectName(QStringLiteral("Label%1").arg(row));
        label->setFont(labelFont);
        label->setGeometry(8, 0, 51, 24);
        TTimeSlotEdit *box = MakeBox(row, QStringLiteral("Edit%1").arg(row));
        box->setGeometry(BoxLeft, 0, 350, BoxHeight);
        m_boxes[row - 1] = box;
    }
    m_content->setMinimumHeight(FirstTop + Rows * RowHeight);
    m_content->installEventFilter(this);
    setWidget(m_content);
}

TfmeCalendarTimeSlots::~TfmeCalendarTimeSlots()
{
    // The boxes go first, while the store is still there, and store nothing
    // as the focus leaves them.
    m_layingOut = true;
    delete takeWidget();
}

TTimeSlotEdit *TfmeCalendarTimeSlots::MakeBox(int row, const QString &name)
{
    auto *box = new TTimeSlotEdit(*this, row, m_panels[row - 1]);
    box->setObjectName(name);
    return box;
}

TTimeSlotEdit *TfmeCalendarTimeSlots::ExtraBox(int row, int k)
{
    std::vector<TTimeSlotEdit *> &extras = m_extraBoxes[row - 1];
    if (k <= int(extras.size()))
        return extras[k - 1];
    TTimeSlotEdit *box = MakeBox(row, QStringLiteral("Edit%1_%2").arg(row).arg(k));
    // Tab goes through a row's boxes from the top down.
    setTabOrder(k == 1 ? m_boxes[row - 1] : extras.back(), box);
    extras.push_back(box);
    return box;
}

int TfmeCalendarTimeSlots::BoxWidth() const
{
    return std::max(40, m_content->width() - BoxLeft - RightGap);
}

bool TfmeCalendarTimeSlots::eventFilter(QObject *watched, QEvent *event)
{
    // The boxes stretch with the right edge of the frame.
    if (watched == m_content && event->type() == QEvent::Resize) {
        const int width = BoxWidth();
        for (int row = 1; row <= Rows; ++row) {
            QWidget *panel = m_panels[row - 1];
            panel->resize(m_content->width(), panel->height());
            m_boxes[row - 1]->resize(width, BoxHeight);
            for (TTimeSlotEdit *box : m_extraBoxes[row - 1])
                box->resize(width, BoxHeight);
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TfmeCalendarTimeSlots::ShowDay(TDateTime day)
{
    // A box that has the focus may be laid out anew: the frame holds the focus
    // meanwhile and gives it back to the box when it still shows.
    TTimeSlotEdit *focused = FocusedBox();
    {
        m_layingOut = true;
        auto endLayout = qScopeGuard([this] { m_layingOut = false; });
        if (focused)
            setFocus(Qt::OtherFocusReason);
        m_calendar.LoadDay(day);
        m_shownDate = day;
        LayOutRows(HourBuckets());
    }
    if (focused && focused->isVisible())
        focused->setFocus(Qt::OtherFocusReason);
}

TfmeCalendarTimeSlots::THourBuckets TfmeCalendarTimeSlots::HourBuckets() const
{
    // An appointment fills the hours from its start to a second before its
    // end, cut to the shown day, so one that ends on the hour leaves that
    // hour free.
    const QDate shown = SerialToDate(m_shownDate);
    THourBuckets buckets;
    for (int i = 0; i < m_calendar.Count(); ++i) {
        const TCalendarSlot &slot = m_calendar.Slots[i];
        const TSerialParts start = SplitSerial(slot.startdate);
        const TSerialParts last = SplitSerial(slot.enddate - OneSecond);
        if (start.Date > shown || last.Date < shown)
            continue;
        const int firstHour = start.Date < shown ? 0 : start.Time.hour();
        const int lastHour = last.Date > shown ? Rows - 1 : last.Time.hour();
        for (int hour = firstHour; hour <= lastHour; ++hour)
            buckets[hour].push_back(i);
    }
    return buckets;
}

void TfmeCalendarTimeSlots::LayOutRows(const THourBuckets &buckets)
{
    m_content->setUpdatesEnabled(false);
    auto endUpdates = qScopeGuard([this] { m_content->setUpdatesEnabled(true); });
    const int width = BoxWidth();
    int y = FirstTop;
    for (int row = 1; row <= Rows; ++row) {
        const std::vector<int> &bucket = buckets[row - 1];
        TTimeSlotEdit *box = m_boxes[row - 1];
        box->Tag = bucket.empty() ? -1 : bucket.front();
        box->setText(bucket.empty() ? QString() : m_calendar.Slots[bucket.front()].subject);
        box->setCursorPosition(0);

        // Each further appointment of the hour gets a box of its own below the first.
        const int extras = std::max(0, int(bucket.size()) - 1);
        for (int k = 1; k <= extras; ++k) {
            TTimeSlotEdit *extra = ExtraBox(row, k);
            extra->Tag = bucket[k];
            extra->setText(m_calendar.Slots[bucket[k]].subject);
            extra->setCursorPosition(0);
            extra->setGeometry(BoxLeft, k * RowHeight, width, BoxHeight);
            extra->show();
        }
        // Boxes of an earlier layout that this one does not use.
        for (int k = extras + 1; k <= m_extrasShown[row - 1]; ++k) {
            TTimeSlotEdit *extra = m_extraBoxes[row - 1][k - 1];
            extra->hide();
            extra->Tag = -1;
            extra->clear();
        }
        m_extrasShown[row - 1] = extras;

        const int height = (extras + 1) * RowHeight;
        m_panels[row - 1]->setGeometry(0, y, m_content->width(), height);
        y += height;
    }
    m_content->setMinimumHeight(y);
}

TTimeSlotEdit *TfmeCalendarTimeSlots::FocusedBox() const
{
    // The window's focus widget, also while another window is active.
    auto *box = qobject_cast<TTimeSlotEdit *>(window()->focusWidget());
    return box && m_content->isAncestorOf(box) && box->isVisible() ? box : nullptr;
}

void TfmeCalendarTimeSlots::CommitFocused()
{
    if (TTimeSlotEdit *box = FocusedBox())
        Commit(box);
}

TDateTime TfmeCalendarTimeSlots::SlotTime(const TTimeSlotEdit *box) const
{
    return DateToSerial(SerialToDate(m_shownDate)) + (box->Row - 1) * OneHour;
}

TCalendarSlot TfmeCalendarTimeSlots::NewAppointment(const TTimeSlotEdit *box) const
{
    TCalendarSlot slot;
    slot.startdate = SlotTime(box);
    slot.enddate = slot.startdate + OneHour;
    return slot;
}

bool TfmeCalendarTimeSlots::ShowsToday() const
{
    return SerialToDate(m_shownDate) == QDate::currentDate();
}

void TfmeCalendarTimeSlots::TodayChanged()
{
    if (ShowsToday() && OnTodayChanged)
        OnTodayChanged();
}

void TfmeCalendarTimeSlots::TimeSlotEnter(TTimeSlotEdit *box)
{
    Paint(box, true);
}

void TfmeCalendarTimeSlots::TimeSlotExit(TTimeSlotEdit *box)
{
    if (m_layingOut) {
        Paint(box, false);
        return;
    }
    Commit(box);
}

void TfmeCalendarTimeSlots::Commit(TTimeSlotEdit *box)
{
    Paint(box, false);
    // An empty box without an appointment changes nothing.
    if (box->text().isEmpty() && box->Tag == -1)
        return;
    // The tag changes only once the database took the change.
    if (box->text().isEmpty()) {
        if (box->Tag >= 0)
            m_calendar.Delete(m_calendar.Slots[box->Tag].id);
        box->Tag = -1;
    } else if (box->Tag == -1) {
        TCalendarSlot slot = NewAppointment(box);
        slot.subject = box->text();
        box->Tag = m_calendar.Insert(slot);
    } else {
        TCalendarSlot slot = m_calendar.Slots[box->Tag];
        slot.subject = box->text();
        // When the row was deleted meanwhile it is stored anew; the other
        // boxes of the appointment then write to that new row.
        slot.id = m_calendar.Update(slot);
        m_calendar.Slots[box->Tag] = slot;
    }
    TodayChanged();
}

void TfmeCalendarTimeSlots::TimeSlotDblClick(TTimeSlotEdit *box)
{
    // What was typed is stored first, so the editor opens on it.
    if (!box->text().isEmpty())
        Commit(box);
    TCalendarSlot slot = box->Tag == -1 ? NewAppointment(box) : m_calendar.Slots[box->Tag];

    TfrmCalendarEditor editor(slot, window());
    if (Dialogs().Exec(editor) == QDialog::Accepted) {
        editor.SaveTo(slot);
        if (slot.subject.isEmpty()) {
            // A new appointment is simply not stored.
            if (slot.id >= 0)
                m_calendar.Delete(slot.id);
        } else if (slot.id == -1) {
            m_calendar.Insert(slot);
        } else {
            m_calendar.Update(slot);
        }
        ShowDay(m_shownDate);
    }
    TodayChanged();
}
