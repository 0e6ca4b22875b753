#include "calendar_timeslots.h"

#include "calendar_editor.h"
#include "dialogs.h"
#include "recoveryentry.h"
#include "recoverysnapshots.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {

constexpr int FirstTop = 16;
constexpr int RightGap = 12;    // the boxes keep this distance to the right edge
constexpr int BoxHeight = 21;
const QColor FocusColour(166, 202, 240);

constexpr double OneHour = 1.0 / 24;
constexpr double OneSecond = 1.0 / 86400;

// How much of a box's text the list of recovered work shows.
constexpr int CaptionWords = 8;

// The names of a box's values in its recovery entry.
const QString TextField = QStringLiteral("text");
const QString DayField = QStringLiteral("day");
const QString HourField = QStringLiteral("hour");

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

QString FirstWords(const QString &text, int count)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return text.split(spaces, Qt::SkipEmptyParts).mid(0, count).join(u' ');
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
    // Typing only: texts the layout sets are stored already.
    connect(this, &QLineEdit::textEdited, this, [this] { m_frame.TimeSlotEdited(this); });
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
    , m_recovery(new TRecoverySnapshots(this, [this] { return TypedBoxEntry(); }))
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
    }
    PlacePanels();
}

void TfmeCalendarTimeSlots::PlacePanels()
{
    int y = FirstTop;
    for (int row = 1; row <= Rows; ++row) {
        const int height = (m_extrasShown[row - 1] + 1) * RowHeight;
        m_panels[row - 1]->setGeometry(0, y, m_content->width(), height);
        y += height;
    }
    m_content->setMinimumHeight(y);
}

TTimeSlotEdit *TfmeCalendarTimeSlots::FreeBox(int row)
{
    TTimeSlotEdit *first = m_boxes[row - 1];
    if (first->Tag == -1)
        return first;
    for (int k = 1; k <= m_extrasShown[row - 1]; ++k) {
        if (m_extraBoxes[row - 1][k - 1]->Tag == -1)
            return m_extraBoxes[row - 1][k - 1];
    }
    // Until the next layout, which drops it again when nothing was stored from it.
    const int k = ++m_extrasShown[row - 1];
    TTimeSlotEdit *extra = ExtraBox(row, k);
    extra->Tag = -1;
    extra->clear();
    extra->setGeometry(BoxLeft, k * RowHeight, BoxWidth(), BoxHeight);
    extra->show();
    PlacePanels();
    return extra;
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

void TfmeCalendarTimeSlots::TimeSlotEdited(TTimeSlotEdit *box)
{
    // One box is typed in at a time: leaving a box stores it before the next one takes keys.
    m_typedBox = box;
    m_recovery->Changed();
}

TRecoveryEntry TfmeCalendarTimeSlots::TypedBoxEntry() const
{
    TRecoveryEntry entry;
    entry.kind = RecoveryKind::DayBox;
    if (!m_typedBox)
        return entry;
    const QString text = m_typedBox->text();
    if (m_typedBox->Tag >= 0)
        entry.recordId = std::max(m_calendar.Slots[m_typedBox->Tag].id, 0);
    entry.caption = FirstWords(text, CaptionWords);
    entry.fields = {{TextField, text},
                    {DayField, SerialToDate(m_shownDate)},
                    {HourField, m_typedBox->Row - 1}};
    return entry;
}

void TfmeCalendarTimeSlots::Commit(TTimeSlotEdit *box)
{
    Paint(box, false);
    // An empty box without an appointment changes nothing.
    if (box->text().isEmpty() && box->Tag == -1) {
        ForgetTyped(box);
        return;
    }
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
    // Stored: its typed text needs no snapshot. A failed store (thrown above) keeps it.
    ForgetTyped(box);
    TodayChanged();
}

void TfmeCalendarTimeSlots::ForgetTyped(const TTimeSlotEdit *box)
{
    if (box != m_typedBox)
        return;
    m_recovery->Forget();
    m_typedBox = nullptr;
}

void TfmeCalendarTimeSlots::TimeSlotDblClick(TTimeSlotEdit *box)
{
    // What was typed is stored first, so the editor opens on it.
    if (!box->text().isEmpty())
        Commit(box);
    const TCalendarSlot slot = box->Tag == -1 ? NewAppointment(box) : m_calendar.Slots[box->Tag];
    TfrmCalendarEditor editor(slot, window());
    RunEditor(editor, slot);
}

void TfmeCalendarTimeSlots::EditRecovered(const TRecoveryEntry &entry)
{
    // The appointment as stored now, for what the editor does not show
    // (its reminder); one deleted meanwhile is stored as a new row.
    TCalendarSlot slot;
    if (entry.recordId > 0)
        m_calendar.LoadById(int(entry.recordId), slot);
    TfrmCalendarEditor editor(slot, window());
    editor.Restore(entry);
    RunEditor(editor, slot);
}

void TfmeCalendarTimeSlots::RunEditor(TfrmCalendarEditor &editor, TCalendarSlot slot)
{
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
        editor.Stored();
        ShowDay(m_shownDate);
    }
    TodayChanged();
}

QDate TfmeCalendarTimeSlots::RecoveredDay(const TRecoveryEntry &entry)
{
    return entry.fields.value(DayField).toDate();
}

void TfmeCalendarTimeSlots::RestoreBox(const TRecoveryEntry &entry)
{
    const int row = std::clamp(entry.fields.value(HourField).toInt() + 1, 1, Rows);
    // The box of its appointment in that hour; the appointment may have moved or gone.
    TTimeSlotEdit *box = nullptr;
    if (entry.recordId > 0) {
        QList<TTimeSlotEdit *> boxes {m_boxes[row - 1]};
        for (int k = 1; k <= m_extrasShown[row - 1]; ++k)
            boxes << m_extraBoxes[row - 1][k - 1];
        for (TTimeSlotEdit *candidate : boxes) {
            if (candidate->Tag >= 0 && m_calendar.Slots[candidate->Tag].id == entry.recordId)
                box = candidate;
        }
    }
    if (!box)
        box = FreeBox(row);
    box->setFocus(Qt::OtherFocusReason);
    box->setText(entry.fields.value(TextField).toString());
    m_typedBox = box;
    m_recovery->Resume(entry.id);
}
