#pragma once

#include "calendar.h"

#include <QLineEdit>
#include <QScrollArea>
#include <array>
#include <functional>
#include <vector>

class TfmeCalendarTimeSlots;
class TfrmCalendarEditor;
class TRecoverySnapshots;
struct TRecoveryEntry;

// One box of the day view. Its Tag is the index of the appointment it shows
// in the view's Slots, or -1; Row is its row, 1 for "00:00" to 24 for "23:00".
class TTimeSlotEdit : public QLineEdit
{
    Q_OBJECT
public:
    TTimeSlotEdit(TfmeCalendarTimeSlots &frame, int row, QWidget *parent);

    int Tag = -1;
    const int Row;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    TfmeCalendarTimeSlots &m_frame;
};

// The calendar's day view: 24 hour rows, each with its time label and one box
// per appointment that touches the hour. What is typed is stored when a box
// is left: typing into an empty box makes a one-hour appointment, changing
// the text renames it, clearing the box deletes it. A double click opens the
// appointment editor.
class TfmeCalendarTimeSlots : public QScrollArea
{
    Q_OBJECT
public:
    static constexpr int Rows = 24;
    static constexpr int RowHeight = 24;
    static constexpr int BoxLeft = 64;

    explicit TfmeCalendarTimeSlots(TConnection &conn, QWidget *parent = nullptr);
    ~TfmeCalendarTimeSlots() override;

    // Makes `day` the shown date, reloads it and lays out the rows.
    void ShowDay(TDateTime day);
    TDateTime ShownDate() const { return m_shownDate; }
    // Stores the box that has the focus, as leaving it would; nothing when no box has it.
    void CommitFocused();
    // Puts a recovered box's text back on the shown day: into the box of its
    // appointment in its hour, or a free box of that hour when the
    // appointment is gone. The box gets the focus; the text is not stored
    // until the box is left.
    void RestoreBox(const TRecoveryEntry &entry);
    // The day a recovered box was typed on; invalid when the entry lacks it.
    static QDate RecoveredDay(const TRecoveryEntry &entry);
    // Opens the appointment editor on a recovered appointment and stores what it returns.
    void EditRecovered(const TRecoveryEntry &entry);
    // The box whose typed text is not stored yet; none once it is stored.
    TTimeSlotEdit *UnstoredBox() const { return m_typedBox; }

    // Called after each change while the shown day is today; may be unset.
    std::function<void()> OnTodayChanged;

    const TCalendar &Calendar() const { return m_calendar; }

    void TimeSlotEnter(TTimeSlotEdit *box);
    void TimeSlotExit(TTimeSlotEdit *box);
    void TimeSlotDblClick(TTimeSlotEdit *box);
    void TimeSlotEdited(TTimeSlotEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The indexes into Slots of the appointments each hour shows, in Slots order.
    using THourBuckets = std::array<std::vector<int>, Rows>;

    THourBuckets HourBuckets() const;
    void LayOutRows(const THourBuckets &buckets);
    // Moves the row panels under each other, each as high as its boxes need.
    void PlacePanels();
    // The first box of a row without an appointment, made below the others when there is none.
    TTimeSlotEdit *FreeBox(int row);
    // Runs the editor on `slot` and stores what it returns.
    void RunEditor(TfrmCalendarEditor &editor, TCalendarSlot slot);
    TRecoveryEntry TypedBoxEntry() const;
    // The box was stored or emptied: its typed text needs no snapshot.
    void ForgetTyped(const TTimeSlotEdit *box);
    // The start of a box's hour on the shown day.
    TDateTime SlotTime(const TTimeSlotEdit *box) const;
    TCalendarSlot NewAppointment(const TTimeSlotEdit *box) const;
    bool ShowsToday() const;
    void TodayChanged();
    void Commit(TTimeSlotEdit *box);
    TTimeSlotEdit *FocusedBox() const;
    // The k-th extra box of a row (k from 1), made when the row first needs it.
    TTimeSlotEdit *ExtraBox(int row, int k);
    TTimeSlotEdit *MakeBox(int row, const QString &name);
    int BoxWidth() const;

    TCalendar m_calendar;
    TDateTime m_shownDate = 0;
    QWidget *m_content;
    std::array<QWidget *, Rows> m_panels {};
    std::array<TTimeSlotEdit *, Rows> m_boxes {};
    // The extra boxes each row has made so far; those a layout does not use are hidden.
    std::array<std::vector<TTimeSlotEdit *>, Rows> m_extraBoxes;
    std::array<int, Rows> m_extrasShown {};
    // While boxes are laid out, focus moving between them stores nothing.
    bool m_layingOut = false;
    TRecoverySnapshots *m_recovery;
    TTimeSlotEdit *m_typedBox = nullptr;
};
