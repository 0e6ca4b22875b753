#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TfrmOrganiser; }

// The organiser section: "Today", the calendar, contacts, tasks and notes.
class TfrmOrganiser : public QWidget
{
    Q_OBJECT
public:
    enum TPage { pgToday, pgCalendar, pgContacts, pgToDo, pgNotes };

    explicit TfrmOrganiser(QWidget *parent = nullptr);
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

    Ui::TfrmOrganiser *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TfrmOrganiser> m_ui;
};
