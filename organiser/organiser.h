#pragma once

#include "calendar.h"
#include "query.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace Ui { class TfrmOrganiser; }
struct TRecoveryEntry;
class TConnection;
class TfmeCalendarTimeSlots;
class TPrintJob;
class TReportCanvas;
class TReportList;
class TTodayAppointmentsModel;

// The organiser section: "Today", the calendar, contacts, tasks and notes.
class TfrmOrganiser : public QWidget
{
    Q_OBJECT
public:
    enum TPage { pgToday, pgCalendar, pgContacts, pgToDo, pgNotes };

    explicit TfrmOrganiser(TConnection &conn, QWidget *parent = nullptr);
    ~TfrmOrganiser() override;

    void ShowPage(int page);
    int CurrentPage() const;
    // Shows that day in the month calendar and the day view.
    void SetCalendarDate(const QDate &date);
    // Opens the window of a recovered organiser entry: the appointment, task,
    // contact or note editor, or the day of a day-view box on the calendar,
    // its recovered work in place and marked as not yet saved.
    void OpenRecovered(const TRecoveryEntry &entry);

    // Entry points of the main window's "File" > "New" menu.
    void NewContact();
    void NewTask();
    void NewNote();
    // Both store the day-view box that has the keyboard focus, as if the user
    // had left it; the main window calls StoreFocusedSlot when it closes.
    void StoreFocusedSlot();
    void CommitFocused();

    // Refill the lists; an empty filter lists every contact. The task refresh
    // also fills the open tasks of the "Today" page.
    void RefreshContacts(const QString &filter);
    void RefreshTasks();
    void RefreshNotes();
    // Refills the "Today" appointments: those that start today, whatever their end.
    void RefreshTodayAppointments();

    // "Today" page: its appointments and its printout.
    void lvTodayCalendarDblClick();
    void Button2Click();
    TPrintJob rvsToday();
    // "Calendar" page: the day chosen in the month calendar and its printout.
    void mcCalendarClick();
    void Button1Click();
    TPrintJob rvsCalendarDay();

    // "Contacts" page.
    void btnContactFindClick();
    void btnContactClearClick();
    void btnNewContactClick();
    void btnEditContactClick();
    void btnPrintContactClick();
    void btnDeleteContactClick();
    // "To do" page and the tasks of "Today".
    void cmbShowTasksChange();
    void btnNewToDoItemClick();
    void btnEditToDoItemClick();
    void btnPrintToDoItemClick();
    void btnDeleteToDoItemClick();
    void lvTodayTodoDblClick();
    // "Notes" page.
    void lvNotesClick();
    void btnNewNoteClick();
    void btnEditNoteClick();
    void btnPrintNoteClick();
    void btnDeleteNoteClick();

    Ui::TfrmOrganiser *ui() const { return m_ui.get(); }
    TfmeCalendarTimeSlots *fmeCalendarTimeSlots1() const { return m_dayView; }

private:
    void SetUpPages();
    void ConnectPages();
    void SetUpToday();
    void SetUpCalendar();
    void rvsTodayPrint(TReportCanvas &canvas) const;
    void rvsCalendarDayPrint(TReportCanvas &canvas);
    // The id of the list's selected row, or a message that none is selected.
    static std::optional<int> SelectedId(const TReportList &list);
    // Open the editor on the row of `id` (0 for a new one), with recovered
    // values shown over it where given, and store what it returns.
    void EditTask(int id, const TRecoveryEntry *recovered = nullptr);
    void EditContact(int id, const TRecoveryEntry *recovered = nullptr);
    void EditNote(int id, const TRecoveryEntry *recovered = nullptr);
    // The id when the table still has that row, else 0: a recovered row
    // deleted meanwhile is stored anew.
    int ExistingRow(const QString &table, qint64 id);

    std::unique_ptr<Ui::TfrmOrganiser> m_ui;
    TConnection &m_conn;
    // The list queries of every page.
    TQuery m_query;
    // Edits the "Today" appointments and prints the day; the day view has a store of its own.
    TCalendar m_calendar;
    TTodayAppointmentsModel *m_todayAppointments = nullptr;
    TfmeCalendarTimeSlots *m_dayView = nullptr;
};
