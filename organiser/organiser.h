#pragma once

#include "query.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace Ui { class TfrmOrganiser; }
class TConnection;
class TReportList;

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
    void SetCalendarDate(const QDate &date);

    // Entry points of the main window's "File" > "New" menu.
    void NewContact();
    void NewTask();
    void NewNote();
    // Stores the day-view box that has the keyboard focus, as if the user had left it.
    void StoreFocusedSlot();

    // Refill the lists; an empty filter lists every contact. The task refresh
    // also fills the open tasks of the "Today" page.
    void RefreshContacts(const QString &filter);
    void RefreshTasks();
    void RefreshNotes();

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

private:
    void SetUpPages();
    void ConnectPages();
    // The id of the list's selected row, or a message that none is selected.
    static std::optional<int> SelectedId(const TReportList &list);
    void EditTask(int id);

    std::unique_ptr<Ui::TfrmOrganiser> m_ui;
    TConnection &m_conn;
    // The list queries of every page.
    TQuery m_query;
};
