// The pictures of the organiser's pages.
#include "guidescreenshots.h"

#include "calendar_timeslots.h"
#include "main.h"
#include "organiser.h"
#include "reportlist.h"
#include "startup.h"
#include "ui_organiser.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

namespace {
constexpr QSize MainWindowSize(870, 640);

void ExpectRows(const TReportList &list, int rows, const char *what)
{
    if (list.RowCount() != rows)
        throw std::runtime_error(QStringLiteral("%1 lists %2 rows, not %3").arg(QLatin1String(what)).arg(list.RowCount()).arg(rows).toStdString());
}
}

void TGuideScreenshots::OrganiserToday()
{
    TfrmMain &main = *m_startup->MainWindow();
    main.ShowOrganiser();
    Ui::TfrmOrganiser &ui = *main.frmOrganiser()->ui();
    ExpectRows(*ui.lvTodayCalendar, 3, "Today's appointments");
    ExpectRows(*ui.lvTodayTodo, 3, "Today's open tasks");
    Take(main, QStringLiteral("organiser-today.png"), MainWindowSize);
}

void TGuideScreenshots::OrganiserCalendar()
{
    TfrmMain &main = *m_startup->MainWindow();
    main.ShowOrganiserPage(TfrmOrganiser::pgCalendar);
    TfrmOrganiser &organiser = *main.frmOrganiser();
    TfmeCalendarTimeSlots &dayView = *organiser.fmeCalendarTimeSlots1();
    main.activateWindow();
    (void)QTest::qWaitForWindowActive(&main, 1000);

    // Ava's session is typed into the empty 15:00 box, which makes a
    // one-hour appointment when the box is left.
    QApplication::processEvents();
    auto *box = dayView.findChild<TTimeSlotEdit *>(QStringLiteral("Edit16"));
    if (!box || box->Tag != -1)
        throw std::runtime_error("the day view has no free box at 15:00");
    QTest::mouseClick(box, Qt::LeftButton);
    box->insert(QStringLiteral("Ava Cohen \u2014 session"));
    organiser.ui()->mcCalendar->setFocus();
    QApplication::processEvents();
    // Where the window had no focus to lose, the box is left as losing it would.
    if (dayView.UnstoredBox() == box)
        dayView.TimeSlotExit(box);
    if (dayView.UnstoredBox() || dayView.Calendar().Count() != 4)
        throw std::runtime_error("Ava Cohen's session was not stored from the day view");

    auto *eight = dayView.findChild<TTimeSlotEdit *>(QStringLiteral("Edit9"));
    if (!eight)
        throw std::runtime_error("the day view has no 08:00 row");
    organiser.ui()->mcCalendar->clearFocus();
    main.setFocus();
    // Scrolled once the page has its final size. At the main window's size
    // the view ends before 08:00 can reach the top: it goes as far as it can,
    // down to the last hour, with 08:00 near the top.
    QApplication::processEvents();
    QScrollBar &scroll = *dayView.verticalScrollBar();
    scroll.setValue(qMin(eight->parentWidget()->y(), scroll.maximum()));
    if (eight->parentWidget()->y() < scroll.value()
        || eight->parentWidget()->y() + eight->height() > scroll.value() + dayView.viewport()->height())
        throw std::runtime_error("the day view does not show 08:00");
    Take(main, QStringLiteral("organiser-calendar.png"), MainWindowSize);
}

void TGuideScreenshots::OrganiserToDo()
{
    TfrmMain &main = *m_startup->MainWindow();
    main.ShowOrganiserPage(TfrmOrganiser::pgToDo);
    Ui::TfrmOrganiser &ui = *main.frmOrganiser()->ui();
    const int all = ui.cmbShowTasks->findText(QStringLiteral("All"));
    ui.cmbShowTasks->setCurrentIndex(all);
    ui.lvTodo->clearSelection();
    ExpectRows(*ui.lvTodo, 5, "The To do page");
    Take(main, QStringLiteral("organiser-todo.png"), MainWindowSize);
}

void TGuideScreenshots::OrganiserContacts()
{
    TfrmMain &main = *m_startup->MainWindow();
    main.ShowOrganiserPage(TfrmOrganiser::pgContacts);
    Ui::TfrmOrganiser &ui = *main.frmOrganiser()->ui();
    ExpectRows(*ui.lvContacts, 4, "The Contacts page");
    if (!ui.edtFindContact->text().isEmpty())
        throw std::runtime_error("the Find box is not empty");
    Take(main, QStringLiteral("organiser-contacts.png"), MainWindowSize);
}
