/*
 * Drives the organiser's Today and Calendar pages through Qt Test against a fresh test database.
 * Each test builds a TFixture, inserts ocalendar or otodo rows with SQL, opens the frame, and then
 * checks both the widgets' texts and the stored rows. TScriptedDialogs answers for modal editors,
 * message boxes and the print output choice, so a test queues handlers or answers before the click
 * that opens them. Printouts are checked twice: once from the recorded report document's text
 * items, fonts and positions, and once from the text read back from a PDF written through the
 * print button. The cleanup slot fails any test that leaves a top-level window visible.
 */
#include "calendar_editor.h"
#include "calendar_timeslots.h"
#include "datetime.h"
#include "editor_recovery.h"
#include "organiser.h"
#include "pdftext.h"
#include "printjob.h"
#include "query.h"
#include "reportlist.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_calendar_editor.h"
#include "ui_organiser.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// A mid-month day, so that the days around it stand once in the month calendar.
const QDate ShownDay(2025, 6, 11);

// The system's current date, read at each call. The Today list and the calendar's first selection
// are compared against this day.
QDate Today()
{
    return QDate::currentDate();
}

// Turns a date plus an hour and minute into the serial TDateTime stored in startdate and enddate,
// with seconds at zero. At(today, 9) is 09:00:00 today, and At(today.addDays(1), 0) is the next
// midnight.
TDateTime At(const QDate &date, int hour, int minute = 0)
{
    return DateTimeToSerial(QDateTime(date, QTime(hour, minute)));
}

// The date and time texts of the lists under the tests' locale (English, United Kingdom).
QString DateText(const QDate &date)
{
    // This is the date part only. The lists add " hh:mm:ss" unless the time is exactly midnight,
    // as the rows of todayListsWhatStartsToday expect.
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// The organiser over a fresh data file, shown and active as the user sees it.
struct TFixture
{
    // Owns the data file. Members are destroyed in reverse order, so the frame that uses db.conn
    // goes first and the database last.
    TTestDatabase db;
    // Records each dialog request and supplies the queued exec handlers, message answers and print
    // outputs. Tests read Requests and Messages() after acting.
    TScriptedDialogs dialogs;
    // Null until Open. It is destroyed with the fixture at the end of each test, before cleanup
    // checks that no window is left visible.
    std::unique_ptr<TfrmOrganiser> frame;

    // The frame reads its lists when it is made: rows added before are listed.
    void Open()
    {
        // Built on the fixture's connection. Rows inserted after this call reach the lists only
        // through a refresh, as the tests do with RefreshTodayAppointments.
        frame = std::make_unique<TfrmOrganiser>(db.conn);
        // A fixed size for the layout checks: column widths, the Subject column that takes the
        // rest, and button positions.
        frame->resize(900, 650);
        frame->show();
        frame->activateWindow();
        // Focus checks such as TypeInto's QVERIFY(hasFocus) depend on an active window. A failure
        // here only warns, so the test goes on and fails at its own checks.
        if (!QTest::qWaitForWindowActive(frame.get()))
            qWarning("the organiser did not become active");
    }
    Ui::TfrmOrganiser &ui() { return *frame->ui(); }
    TfmeCalendarTimeSlots &dayView() { return *frame->fmeCalendarTimeSlots1(); }
    // Finds the day view's slot editor named "Edit<row>". The tests map row n to the hour starting
    // at (n-1):00: box 1 is 00:00, box 10 is 09:00, box 11 is 10:00 and box 15 is 14:00. Returns
    // null when there is no such child.
    TTimeSlotEdit *Box(int row) { return dayView().findChild<TTimeSlotEdit *>(QStringLiteral("Edit%1").arg(row)); }

    // Inserts directly with SQL rather than through the frame, with clientid 0 and the reminder
    // off. The frame therefore sees the row only if it was added before Open or after a refresh.
    // Returns the new id from LastInsertId.
    int AddAppointment(const QString &subject, TDateTime start, TDateTime end, const QString &client = {})
    {
        db.conn.Execute(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, enddate, "
                                       "showreminder, remindertme, notes) VALUES (?, ?, 0, ?, ?, 0, 0, '')"),
                        {subject, client, start, end});
        return int(db.conn.LastInsertId());
    }
    int AddTask(const QString &desc, const QString &priority, TDateTime due)
    {
        // desc and date are quoted because they are identifiers. completed 0 makes the task open.
        db.conn.Execute(QStringLiteral("INSERT INTO otodo (\"desc\", \"date\", priority, completed, notes) "
                                       "VALUES (?, ?, ?, 0, '')"),
                        {desc, due, priority});
        return int(db.conn.LastInsertId());
    }
    // The stored appointments as "subject dd/MM hh:mm-hh:mm", by start and id.
    QStringList Stored()
    {
        // Orders by start and then by id, so rows with equal starts come out in insert order. For
        // example, "Typed" on 11 June from 09:00 to 10:00 reads "Typed 11/06 09:00-10:00".
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM ocalendar ORDER BY startdate, id"));
        query.Open();
        QStringList rows;
        for (; !query.Eof(); query.Next()) {
            const QDateTime start = SerialToDateTime(query.FieldByName(QStringLiteral("startdate")).AsFloat());
            const QDateTime end = SerialToDateTime(query.FieldByName(QStringLiteral("enddate")).AsFloat());
            rows << QStringLiteral("%1 %2-%3").arg(query.FieldByName(QStringLiteral("subject")).AsString(),
                                                   start.toString(QStringLiteral("dd/MM hh:mm")),
                                                   end.toString(QStringLiteral("hh:mm")));
        }
        return rows;
    }

    // The "Today" appointments as the user reads them, a row as "start|finish|subject".
    QStringList TodayRows()
    {
        const TReportList *list = ui().lvTodayCalendar;
        QStringList rows;
        for (int row = 0; row < list->RowCount(); ++row)
            rows << list->Text(row, 0) + u'|' + list->Text(row, 1) + u'|' + list->Text(row, 2);
        return rows;
    }
    QStringList TodaySubjects()
    {
        QStringList subjects;
        for (int row = 0; row < ui().lvTodayCalendar->RowCount(); ++row)
            subjects << ui().lvTodayCalendar->Text(row, 2);
        return subjects;
    }
    void DoubleClickRow(TReportList *list, int row)
    {
        // A single click on column 1's centre selects the row first. The double-click then lands
        // on the same point, as a user's would.
        const QRect rect = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
};

// The placeholder row as TodayRows renders it: only the Start column has text.
const QString NoAppointments = QStringLiteral("No Appointments||");

void TypeInto(TTimeSlotEdit *box, const QString &text)
{
    // Focus comes first. The tests then store the typed text by moving focus away with Tab, by
    // changing the day, or by StoreFocusedSlot.
    box->setFocus(Qt::MouseFocusReason);
    QVERIFY(box->hasFocus());
    // selectAll makes the keys replace a subject already in the box, so "Renamed" typed over
    // "Review" stores "Renamed", not "ReviewRenamed".
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Every text a printout recorded, page after page, in the order printed.
QStringList PrintedTexts(const TReportDocument &document)
{
    QStringList texts;
    // Flattens every page's text items in print order and drops fonts and positions. Tests that
    // check those read Items directly.
    for (const TReportPage &page : document.Pages) {
        for (const TTextItem &item : page.Items)
            texts << item.Text;
    }
    return texts;
}

} // namespace

class TestOrganiser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function. Any top-level window still visible, such as a dialog left
    // open, fails the test and names the window by its objectName.
    void cleanup()
    {
        for (const QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void todayAndCalendarPagesAsShown()
    {
        TFixture f;
        f.Open();
        auto &ui = f.ui();
        QCOMPARE(ui.GroupBox1->title(), QStringLiteral("Appointments"));
        QVERIFY(ui.lvTodayCalendar->isVisible());
        QStringList headers;
        for (int column = 0; column < 3; ++column)
            headers << ui.lvTodayCalendar->model()->headerData(column, Qt::Horizontal).toString();
        QCOMPARE(headers, (QStringList{QStringLiteral("Start"), QStringLiteral("Finish"), QStringLiteral("Subject")}));
        QCOMPARE(ui.lvTodayCalendar->columnWidth(0), 120);
        QCOMPARE(ui.lvTodayCalendar->columnWidth(1), 120);
        // "Print" at the top right of the appointments, above the list.
        QVERIFY(ui.Button2->isVisible());
        QCOMPARE(ui.Button2->text().remove(u'&'), QStringLiteral("Print"));
        // Both rectangles are mapped into GroupBox1's coordinates so they compare in one frame.
        // The button must be above the list, and its right edge must lie within 20 pixels of the
        // list's.
        const QRect print(ui.Button2->mapTo(ui.GroupBox1, QPoint()), ui.Button2->size());
        const QRect list(ui.lvTodayCalendar->mapTo(ui.GroupBox1, QPoint()), ui.lvTodayCalendar->size());
        QVERIFY(print.bottom() < list.top());
        QVERIFY(print.right() > list.right() - 20);
        QCOMPARE(ui.splToday->sizes().first(), 193);

        // Shown first, since the checks below read the laid-out geometry of widgets on that page.
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        QCOMPARE(ui.PageControl1->tabText(TfrmOrganiser::pgCalendar), QStringLiteral("Calendar"));
        QCOMPARE(ui.pnlDate->height(), 41);
        QVERIFY(ui.lblDate->font().bold());
        QCOMPARE(ui.lblDate->font().pixelSize(), 16);
        QCOMPARE(ui.lblDate->alignment(), Qt::AlignCenter);
        QCOMPARE(ui.Button1->text().remove(u'&'), QStringLiteral("Print day"));
        // The heading is centred over the width left of the button.
        QCOMPARE(ui.lblDate->x(), 0);
        // The heading starts at the panel's left and ends before the button, so centring it
        // centres it over that width only.
        QVERIFY(ui.lblDate->geometry().right() < ui.Button1->x());
        QVERIFY(ui.Button1->geometry().right() > ui.pnlDate->width() - 20);
        QCOMPARE(ui.mcCalendar->width(), 197);
        QCOMPARE(ui.mcCalendar->selectedDate(), Today());
        TfmeCalendarTimeSlots &view = f.dayView();
        QVERIFY(view.isVisible());
        // The day view lies wholly to the left of the month calendar, measured in TabSheet2's
        // coordinates.
        QVERIFY(view.geometry().right() < ui.mcCalendar->mapTo(ui.TabSheet2, QPoint()).x());
        QVERIFY(view.height() > ui.mcCalendar->height());
        QCOMPARE(SerialToDate(view.ShownDate()), Today());
        // qt_calendar_navigationbar is QCalendarWidget's title bar. The test checks its background
        // colour, and checks that its button text uses the calendar's window text colour.
        const auto *title = ui.mcCalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
        QVERIFY(title);
        QCOMPARE(title->palette().color(title->backgroundRole()), QColor(166, 202, 240));
        QCOMPARE(title->palette().color(QPalette::ButtonText), ui.mcCalendar->palette().color(QPalette::WindowText));
    }

    // Each row pairs a date with the default locale in force. The German row expects the same
    // English heading, so the month name must not follow QLocale's default.
    void theHeadingNamesTheDayInEnglish_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("heading");
        const QLocale british(QLocale::English, QLocale::UnitedKingdom);
        QTest::newRow("two-digit day") << QDate(2024, 3, 5) << british << QStringLiteral("05 March 2024");
        QTest::newRow("long month name") << QDate(2023, 9, 30) << british << QStringLiteral("30 September 2023");
        QTest::newRow("on a German desktop") << QDate(2024, 3, 5) << QLocale(QLocale::German, QLocale::Germany)
                                             << QStringLiteral("05 March 2024");
    }
    void theHeadingNamesTheDayInEnglish()
    {
        QFETCH(QDate, date);
        QFETCH(QLocale, locale);
        QFETCH(QString, heading);
        // The default locale is saved and put back by a scope guard, so a failing QCOMPARE, which
        // returns early, still restores it for later tests.
        const QLocale before;
        QLocale::setDefault(locale);
        auto restore = qScopeGuard([&before] { QLocale::setDefault(before); });
        TFixture f;
        f.Open();
        // One call moves the month calendar, the heading and the day view together, as the three
        // checks show.
        f.frame->SetCalendarDate(date);
        QCOMPARE(f.ui().mcCalendar->selectedDate(), date);
        QCOMPARE(f.ui().lblDate->text(), heading);
        QCOMPARE(SerialToDate(f.dayView().ShownDate()), date);
    }

    // What is listed is what starts from today's midnight to a second before
    // the next, whatever its end; the time is left out at exactly midnight.
    void todayListsWhatStartsToday_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("listed");
        const QDate today = Today();
        const QString day = DateText(today);
        // -1 marks a row with nothing inserted, because the test skips AddAppointment for a
        // negative start.
        QTest::newRow("none") << -1.0 << -1.0 << NoAppointments;
        // Starting exactly at midnight, the Start column shows the date alone while Finish keeps
        // its 01:00:00.
        QTest::newRow("at exactly midnight") << At(today, 0) << At(today, 1)
                                             << day + QStringLiteral("|") + day + QStringLiteral(" 01:00:00|Visit");
        QTest::newRow("late, ending tomorrow")
            << At(today, 23, 30) << At(today.addDays(1), 0, 30)
            << day + QStringLiteral(" 23:30:00|") + DateText(today.addDays(1)) + QStringLiteral(" 00:30:00|Visit");
        // This appointment began before midnight, so it is left out of Today even though it ends
        // today.
        QTest::newRow("began yesterday") << At(today.addDays(-1), 23) << At(today, 1) << NoAppointments;
        QTest::newRow("starts at the next midnight") << At(today.addDays(1), 0) << At(today.addDays(1), 1)
                                                     << NoAppointments;
    }
    void todayListsWhatStartsToday()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, listed);
        TFixture f;
        if (start >= 0)
            f.AddAppointment(QStringLiteral("Visit"), start, end);
        f.Open();
        // The placeholder counts as the single listed row when nothing qualifies.
        QCOMPARE(f.TodayRows(), QStringList{listed});
    }

    void todayListsByStartInColumnsWideEnough()
    {
        TFixture f;
        const QDate today = Today();
        // The list starts with its placeholder; the day's appointments come later.
        f.Open();
        f.AddAppointment(QStringLiteral("Afternoon"), At(today, 14), At(today, 15));
        f.AddAppointment(QStringLiteral("Morning"), At(today, 9), At(today, 10));
        f.AddAppointment(QStringLiteral("Tomorrow"), At(today.addDays(1), 8), At(today.addDays(1), 9));
        // The rows were inserted after Open, so only this refresh lists them. Inserting 14:00
        // before 09:00 checks that the list sorts by start, not by id. Tomorrow's 08:00 row must
        // not appear.
        f.frame->RefreshTodayAppointments();
        QCOMPARE(f.TodaySubjects(), (QStringList{QStringLiteral("Morning"), QStringLiteral("Afternoon")}));
        // A date and time is never cut, whatever the desktop's font: the list
        // draws it in fractions of a pixel between the item's margins.
        TReportList *list = f.ui().lvTodayCalendar;
        const QFontMetricsF metrics(list->font());
        // One focus-frame margin plus one pixel on each side. The Start and Finish columns must
        // fit the first row's text advance, rounded up, plus these margins, and must be at least
        // 120 wide.
        const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int column : {0, 1}) {
            QVERIFY(list->columnWidth(column) >= 120);
            QVERIFY(list->columnWidth(column) >= std::ceil(metrics.horizontalAdvance(list->Text(0, column))) + margins);
        }
        // The Subject column takes whatever the viewport leaves after the two date columns.
        QCOMPARE(list->columnWidth(2), list->viewport()->width() - list->columnWidth(0) - list->columnWidth(1));
    }

    void anAppointmentFromYesterdayIsInTheDayViewOnly()
    {
        TFixture f;
        f.AddAppointment(QStringLiteral("Night shift"), At(Today().addDays(-1), 23), At(Today(), 1));
        f.Open();
        QCOMPARE(f.TodayRows(), QStringList{NoAppointments});
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        // The appointment runs from 23:00 yesterday to 01:00 today. Box 1 (00:00) shows it, and
        // box 2 (01:00) does not, because the appointment ends exactly as that slot begins.
        QCOMPARE(f.Box(1)->text(), QStringLiteral("Night shift"));
        QCOMPARE(f.Box(2)->text(), QString());
    }

    void thePlaceholderOpensNothing()
    {
        TFixture f;
        f.Open();
        TReportList *list = f.ui().lvTodayCalendar;
        // All three ways to open a row are tried: a mouse double-click, Return, and the slot
        // called directly. None may raise an editor or a message for the placeholder.
        f.DoubleClickRow(list, 0);
        QTest::keyClick(list, Qt::Key_Return);
        f.frame->lvTodayCalendarDblClick();
        QVERIFY(f.dialogs.Requests.isEmpty());
        QCOMPARE(f.TodayRows(), QStringList{NoAppointments});
    }

    // The day view reports its changes to today at once; those to another day leave "Today" alone.
    void dayViewChangesRefreshTodayOnlyForToday_data()
    {
        QTest::addColumn<int>("dayOffset");
        QTest::addColumn<int>("row");   // of the box typed into; 11 is 10:00, where the appointment is
        QTest::addColumn<QStringList>("listed");
        // "Renamed" is typed over "Review" in the 10:00 box. Today then lists "Written behind" at
        // 08:00 before it, which shows the whole list was read again from the data.
        QTest::newRow("renaming today's") << 0 << 11 << QStringList{QStringLiteral("Written behind"), QStringLiteral("Renamed")};
        // Row 15 is the empty 14:00 slot, so a new appointment is stored and listed after 10:00's
        // "Review".
        QTest::newRow("a new one today") << 0 << 15
                                         << QStringList{QStringLiteral("Written behind"), QStringLiteral("Review"),
                                                        QStringLiteral("Renamed")};
        // Tomorrow's change leaves Today as it was opened: the placeholder row, whose subject
        // column is empty.
        QTest::newRow("renaming tomorrow's") << 1 << 11 << QStringList{QStringLiteral("")};
    }
    void dayViewChangesRefreshTodayOnlyForToday()
    {
        QFETCH(int, dayOffset);
        QFETCH(int, row);
        QFETCH(QStringList, listed);
        TFixture f;
        const QDate day = Today().addDays(dayOffset);
        f.AddAppointment(QStringLiteral("Review"), At(day, 10), At(day, 11));
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.frame->SetCalendarDate(day);
        // Written by someone else: only a refresh shows it.
        f.AddAppointment(QStringLiteral("Written behind"), At(Today(), 8), At(Today(), 9));

        TypeInto(f.Box(row), QStringLiteral("Renamed"));
        // Tab takes focus out of the box, which stores the text. The Stored check confirms the row
        // is kept on the intended day before Today is read.
        QTest::keyClick(f.Box(row), Qt::Key_Tab);
        QVERIFY(f.Stored().join(u',').contains(QStringLiteral("Renamed %1").arg(day.toString(QStringLiteral("dd/MM")))));
        QCOMPARE(f.TodaySubjects(), listed);
    }

    void editingFromToday_data()
    {
        QTest::addColumn<QString>("button");        // pressed in the editor
        QTest::addColumn<QString>("subject");       // typed first, when not empty
        QTest::addColumn<bool>("calendarOnToday");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("stored");    // subjects, by start and id
        QTest::addColumn<QString>("dayView");       // the 09:00 box
        const QString review = QStringLiteral("Review");
        const QString moved = QStringLiteral("Moved on");
        QTest::newRow("Ok") << "btnOk" << moved << true << QStringList{moved} << QStringList{moved} << moved;
        QTest::newRow("Cancel") << "btnCancel" << moved << true << QStringList{review} << QStringList{review} << review;
        // Delete removes the only appointment. No rows are stored, and Today falls back to the
        // placeholder with its empty subject.
        QTest::newRow("Delete") << "Button1" << QString() << true << QStringList{QString()} << QStringList{} << QString();
        // Button3 starts another appointment. "Review" keeps its subject, "Moved on" is stored as
        // a second row, and the 09:00 box still shows "Review".
        QTest::newRow("New appointment") << "Button3" << moved << true << QStringList{review, moved}
                                         << QStringList{review, moved} << review;
        // The day view keeps showing its own day.
        QTest::newRow("Ok, calendar on another day") << "btnOk" << moved << false << QStringList{moved}
                                                     << QStringList{moved} << QString();
    }
    void editingFromToday()
    {
        QFETCH(QString, button);
        QFETCH(QString, subject);
        QFETCH(bool, calendarOnToday);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, stored);
        QFETCH(QString, dayView);
        TFixture f;
        // The client "Mia" is set so the check below can confirm the editor loaded the client
        // field too.
        const int id = f.AddAppointment(QStringLiteral("Review"), At(Today(), 9), At(Today(), 10), QStringLiteral("Mia"));
        f.Open();
        // The calendar is moved three days ahead, so the day view shows another day and its 09:00
        // box stays empty.
        if (!calendarOnToday)
            f.frame->SetCalendarDate(Today().addDays(3));

        QString opened;
        // The handler runs when the frame executes the editor modally. It records what the editor
        // loaded, acts as the user, and returns the dialog's result as exec would.
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &editor = static_cast<TfrmCalendarEditor &>(dialog);
            opened = QString::number(editor.AppointmentId) + u'|' + editor.ui()->edtSubject->text() + u'|'
                + editor.ui()->edtClient->text();
            // "New appointment" clears the subject for the next one, which "Ok" then stores.
            const bool another = button == QStringLiteral("Button3");
            if (another)
                editor.ui()->Button3->click();
            if (!subject.isEmpty())
                editor.ui()->edtSubject->setText(subject);
            // Found by object name: btnOk after Button3, otherwise the button named by the data
            // row.
            editor.findChild<QPushButton *>(another ? QStringLiteral("btnOk") : button)->click();
            return editor.result();
        };
        f.DoubleClickRow(f.ui().lvTodayCalendar, 0);
        QCOMPARE(opened, QStringLiteral("%1|Review|Mia").arg(id));
        QStringList storedSubjects;
        for (const QString &row : f.Stored())
            storedSubjects << row.section(u' ', 0, -3);
        QCOMPARE(storedSubjects, stored);
        QCOMPARE(f.TodaySubjects(), listed);
        // Box 10 is the 09:00 slot where "Review" sits.
        QCOMPARE(f.Box(10)->text(), dayView);
        // Cancel after typing asks before the typed subject goes; the scripted answer is Yes.
        QStringList asked;
        for (const TScriptedDialogs::TRequest &message : f.dialogs.Messages())
            asked << message.text;
        // Only Cancel raises a message, and it raises exactly that question.
        QCOMPARE(asked, button == u"btnCancel" ? QStringList{DiscardTypedChangesQuestion} : QStringList());
    }

    // Another day shown while a box holds typed text: the text is stored for
    // the day it was typed on, however the day changes.
    void typedTextStaysWithItsDay_data()
    {
        QTest::addColumn<QString>("how");
        // "click" finds the next day's cell in the month grid, "arrow" presses Right in the grid,
        // and "program" calls SetCalendarDate.
        QTest::newRow("a click on the day") << "click";
        QTest::newRow("an arrow key in the calendar") << "arrow";
        QTest::newRow("the program choosing the day") << "program";
    }
    void typedTextStaysWithItsDay()
    {
        QFETCH(QString, how);
        TFixture f;
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.frame->SetCalendarDate(ShownDay);
        TypeInto(f.Box(10), QStringLiteral("Typed"));
        // Typing alone stores nothing, so any stored row below comes from the day change.
        QVERIFY(f.Stored().isEmpty());

        const QDate next = ShownDay.addDays(1);
        // qt_calendar_calendarview is the QTableView inside QCalendarWidget that draws the month
        // grid.
        auto *view = f.ui().mcCalendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(view);
        if (how == QStringLiteral("click")) {
            QModelIndex cell;
            // The outer loop stops at the row where the cell was found. The text compared is the
            // day number, 12 for the next day.
            for (int row = 0; row < view->model()->rowCount() && !cell.isValid(); ++row) {
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    const QModelIndex index = view->model()->index(row, column);
                    if (index.data().toString() == QString::number(next.day()))
                        cell = index;
                }
            }
            QVERIFY(cell.isValid());
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
        } else if (how == QStringLiteral("arrow")) {
            view->setFocus(Qt::TabFocusReason);
            // Right in the focused grid moves the selection from 11 to 12 June.
            QTest::keyClick(view, Qt::Key_Right);
        } else {
            f.frame->SetCalendarDate(next);
        }
        QCOMPARE(f.ui().mcCalendar->selectedDate(), next);
        // The text is stored on 11/06 at 09:00, the day it was typed on and box 10's hour, not on
        // the newly shown 12/06. Box 10 is then empty for the new day.
        QCOMPARE(f.Stored(), QStringList{QStringLiteral("Typed 11/06 09:00-10:00")});
        QCOMPARE(SerialToDate(f.dayView().ShownDate()), next);
        QCOMPARE(f.Box(10)->text(), QString());
        QCOMPARE(f.ui().lblDate->text(), QStringLiteral("12 June 2025"));
    }

    void storeFocusedSlotStoresTheTypedBox()
    {
        TFixture f;
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.frame->SetCalendarDate(ShownDay);
        TypeInto(f.Box(15), QStringLiteral("Phone call"));
        // As the main window does when it closes.
        f.frame->StoreFocusedSlot();
        // Box 15 is the 14:00 slot, which gives a 14:00 to 15:00 appointment.
        QCOMPARE(f.Stored(), QStringList{QStringLiteral("Phone call 11/06 14:00-15:00")});
    }

    void dayPrintout_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("withAppointment");
        QTest::addColumn<QStringList>("printed");
        const QString heading = QStringLiteral("11 June 2025");
        // The fourth printed text begins with these 22 spaces. With no client, the text is only
        // the spaces.
        const QString spaces(22, u' ');
        QTest::newRow("no appointment") << QString() << false << QStringList{heading};
        QTest::newRow("without a client") << QString() << true
                                          << QStringList{heading, QStringLiteral("09:00 - 10:30"),
                                                         QStringLiteral("  Sensory review"), spaces};
        QTest::newRow("with a client") << QStringLiteral("Noah Peters") << true
                                       << QStringList{heading, QStringLiteral("09:00 - 10:30"),
                                                      QStringLiteral("  Sensory review"),
                                                      spaces + QStringLiteral("Client:  Noah Peters")};
    }
    void dayPrintout()
    {
        QFETCH(QString, client);
        QFETCH(bool, withAppointment);
        QFETCH(QStringList, printed);
        TFixture f;
        f.Open();
        if (withAppointment)
            f.AddAppointment(QStringLiteral("Sensory review"), At(ShownDay, 9), At(ShownDay, 10, 30), client);
        // Another day's appointment is not printed.
        f.AddAppointment(QStringLiteral("Elsewhere"), At(ShownDay.addDays(1), 9), At(ShownDay.addDays(1), 10));
        f.frame->SetCalendarDate(ShownDay);

        // Record() returns the report as a TReportDocument of pages of text items with font and
        // position, without a printer.
        const TReportDocument document = f.frame->rvsCalendarDay().Record();
        QCOMPARE(PrintedTexts(document), printed);
        const TTextItem &heading = document.Pages.first().Items.first();
        QCOMPARE(heading.Font, (TReportFont{QStringLiteral("Arial"), 14, true}));
        // The heading is centred: its midpoint is within 0.01 of half the page width.
        QVERIFY(qAbs(heading.X + heading.Width / 2 - document.PageSize.width() / 2) < 0.01);
        if (withAppointment) {
            const QList<TTextItem> &items = document.Pages.first().Items;
            QVERIFY(items[1].Font.Bold);
            QVERIFY(!items[2].Font.Bold);
            // The client line starts at X 0.5, the same left edge todayPrintout expects for its
            // first task column, and it lies below the bold time line.
            QCOMPARE(items[3].X, 0.5);
            QVERIFY(items[3].Top > items[1].Top);
        }

        // "Print day" goes through the output choice.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("day.pdf"));
        // Queued before the click, this answers the print output choice with a PDF path, so the
        // printout lands in a file that PageTexts reads back.
        f.dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.ui().Button1->click();
        const QStringList pages = PageTexts(path);
        QCOMPARE(pages.size(), 1);
        // The recorded texts are joined and their whitespace collapsed by simplified(). The line
        // of spaces therefore vanishes and the comparison ignores line breaks.
        QCOMPARE(pages.first(), printed.join(u' ').simplified());
    }

    void todayPrintout_data()
    {
        QTest::addColumn<bool>("withRows");
        QTest::addColumn<QStringList>("printed");
        const QString heading = QStringLiteral("Today - ") + DateText(Today());
        const QString day = DateText(Today());
        QTest::newRow("placeholders") << false
                                      << QStringList{heading, QStringLiteral("Appointments"), QStringLiteral("No Appointments"),
                                                     QStringLiteral("Tasks"), QStringLiteral("Todo"), QStringLiteral("Priority"),
                                                     QStringLiteral("Due date"), QStringLiteral("No Tasks")};
        QTest::newRow("rows") << true
                              << QStringList{heading, QStringLiteral("Appointments"),
                                             u' ' + day + QStringLiteral(" 09:00:00 - ") + day + QStringLiteral(" 10:00:00"),
                                             QStringLiteral("  Sensory review"), QStringLiteral("Tasks"),
                                             QStringLiteral("Todo"), QStringLiteral("Priority"), QStringLiteral("Due date"),
                                             QStringLiteral("Order forms"), QStringLiteral("High"), QStringLiteral("03/03/2024")};
    }
    void todayPrintout()
    {
        QFETCH(bool, withRows);
        QFETCH(QStringList, printed);
        TFixture f;
        if (withRows) {
            f.AddAppointment(QStringLiteral("Sensory review"), At(Today(), 9), At(Today(), 10));
            f.AddTask(QStringLiteral("Order forms"), QStringLiteral("High"), DateToSerial(QDate(2024, 3, 3)));
        }
        f.Open();
        const TReportDocument document = f.frame->rvsToday().Record();
        QCOMPARE(PrintedTexts(document), printed);
        const QList<TTextItem> &items = document.Pages.first().Items;
        QCOMPARE(items.first().Font, (TReportFont{QStringLiteral("Arial"), 14, true}));
        QVERIFY(qAbs(items.first().X + items.first().Width / 2 - document.PageSize.width() / 2) < 0.01);
        if (withRows) {
            // Item 2 is the bold time line and item 3 the plain subject under it.
            QVERIFY(items[2].Font.Bold);
            QVERIFY(!items[3].Font.Bold);
            // The tasks' columns: half the printable width, then a quarter each.
            const double width = document.PageSize.width() - 1.0;
            QCOMPARE(items[8].X, 0.5);
            QVERIFY(qAbs(items[9].X - (0.5 + width / 2)) < 0.01);
            QVERIFY(qAbs(items[10].X - (0.5 + width * 3 / 4)) < 0.01);
            // Item 7 is the bold "Due date" header, and items 8 to 10 are the plain task row.
            QVERIFY(items[7].Font.Bold);
            QVERIFY(!items[8].Font.Bold);
        }

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("today.pdf"));
        f.dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        // Button2 is the Today page's Print. That page is current after Open, so no ShowPage is
        // needed.
        f.ui().Button2->click();
        QCOMPARE(PageTexts(path), QStringList{printed.join(u' ').simplified()});
    }
};

KAVRO_TEST_MAIN(TestOrganiser)
#include "tst_organiser.moc"
