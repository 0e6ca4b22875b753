/*
 * Tests the day view, which shows one row per hour with a label and an editable box, fills the
 * boxes from the ocalendar table and writes back when a box is left. Each test builds a TFixture
 * holding a fresh test database, scripted dialogs and a shown view on that connection. StoreRow
 * inserts rows directly, ShowDay lays out a day, and the test then reads back box positions, texts
 * and Tag values, or the table itself through StoredRows. Boxes are found by object name: EditN is
 * hour N-1, and EditN_k is the k-th extra box added below hour N-1 when appointments overlap
 * there. Tag matches a position in Calendar().Slots, or -1 for an empty box.
 */
#include "calendar_editor.h"
#include "calendar_timeslots.h"
#include "query.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_calendar_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QScrollBar>
#include <QtTest>

namespace {

// The shown day of these tests.
const QDate ShownDate(2025, 6, 11);
// Serial of midnight on the shown day; the tests pass Day + 0.4 or Day + 0.8 and still get this
// day, so ShowDay uses only the date part.
const TDateTime Day = DateToSerial(ShownDate);

TDateTime At(int dayOffset, int hour, int minute = 0, int second = 0)
{
    return DateTimeToSerial(QDateTime(ShownDate.addDays(dayOffset), QTime(hour, minute, second)));
}

// Inserts a full row with client text, clientid 5, the reminder on at 0.01 day before the start,
// and notes, then returns its new id from LastId.
int StoreRow(TConnection &conn, const QString &subject, TDateTime start, TDateTime end)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, enddate, "
                                "showreminder, remindertme, notes) VALUES (?, ?, 5, ?, ?, 1, ?, ?)"),
                 {subject, QStringLiteral("Mia"), start, end, start - 0.01, QStringLiteral("Notes")});
    query.ExecSQL();
    return LastId(conn, QStringLiteral("ocalendar"));
}

// The stored rows as "subject start-end", ordered by start, times as dd hh:mm.
QStringList StoredRows(TConnection &conn)
{
    TQuery query(conn);
    // Ordering by start, then id, keeps rows with equal starts in insertion order, so expected
    // lists stay stable.
    query.SetSQL(QStringLiteral("SELECT * FROM ocalendar ORDER BY startdate, id"));
    query.Open();
    QStringList rows;
    for (; !query.Eof(); query.Next()) {
        const QDateTime start = SerialToDateTime(query.FieldByName(QStringLiteral("startdate")).AsFloat());
        const QDateTime end = SerialToDateTime(query.FieldByName(QStringLiteral("enddate")).AsFloat());
        rows << QStringLiteral("%1 %2-%3").arg(query.FieldByName(QStringLiteral("subject")).AsString(),
                                               start.toString(QStringLiteral("dd hh:mm")),
                                               end.toString(QStringLiteral("dd hh:mm")));
    }
    return rows;
}

// Where a label or box stands in the frame's scrolling area.
QRect InView(const TfmeCalendarTimeSlots &view, const QWidget *widget)
{
    // Maps the widget's top-left into the scroll area's content widget, so positions do not change
    // with scrolling.
    return QRect(widget->mapTo(view.widget(), QPoint(0, 0)), widget->size());
}

int Top(const TfmeCalendarTimeSlots &view, const QString &name)
{
    return InView(view, view.findChild<QWidget *>(name)).y();
}

TTimeSlotEdit *Box(const TfmeCalendarTimeSlots &view, const QString &name)
{
    return view.findChild<TTimeSlotEdit *>(name);
}

// Row N is the box of hour N-1, so Box(view, 16) is the 15:00 box.
TTimeSlotEdit *Box(const TfmeCalendarTimeSlots &view, int row)
{
    return Box(view, QStringLiteral("Edit%1").arg(row));
}

// What the user sees: every visible box with a text, as "name=text", from the top down.
QStringList ShownBoxes(const TfmeCalendarTimeSlots &view)
{
    QList<TTimeSlotEdit *> boxes = view.findChildren<TTimeSlotEdit *>();
    // Boxes hidden from an earlier layout and empty boxes are dropped before sorting by vertical
    // position.
    boxes.removeIf([](TTimeSlotEdit *box) { return !box->isVisible() || box->text().isEmpty(); });
    std::sort(boxes.begin(), boxes.end(), [&view](auto *a, auto *b) { return InView(view, a).y() < InView(view, b).y(); });
    QStringList shown;
    for (TTimeSlotEdit *box : boxes)
        shown << box->objectName() + u'=' + box->text();
    return shown;
}

void Leave(TTimeSlotEdit *box)
{
    // Tab moves focus to the next box; leaving a box is what makes the view store its text.
    QTest::keyClick(box, Qt::Key_Tab);
}

void TypeInto(TTimeSlotEdit *box, const QString &text)
{
    // selectAll makes typed text replace the old text; an empty text is typed as Delete on that
    // selection.
    box->setFocus(Qt::MouseFocusReason);
    QVERIFY(box->hasFocus());
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}

// A shown view of its own data file, with scripted dialogs.
struct TFixture
{
    TTestDatabase db;
    TScriptedDialogs dialogs;
    // Members are built in order, so the database exists before the view takes its connection, and
    // the view is destroyed first.
    TfmeCalendarTimeSlots view {db.conn};
    int todayChanges = 0;

    TFixture()
    {
        // Counts each call so todayChanged can check exactly how many reports arrived.
        view.OnTodayChanged = [this] { ++todayChanges; };
        view.show();
        // Focus and Tab only behave when the window is active; failing to activate only warns, so
        // the checks that follow report the failure.
        view.activateWindow();
        if (!QTest::qWaitForWindowActive(&view))
            qWarning("the view did not become active");
    }
    // Hiding the view lets cleanup find no visible window.
    ~TFixture() { view.hide(); }
};

// The Base colour a focused box takes.
const QColor SkyBlue(166, 202, 240);

} // namespace

class TestCalendarTimeSlots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // On an empty day, row r puts its label at (8, 16 + 24 * (r - 1)), 51 by 24, and its box at x
    // 64, 350 by 21, frameless; for example Label10, showing 09:00, sits at y 232.
    void emptyDayShowsTheHours()
    {
        TFixture f;
        f.view.ShowDay(Day);
        for (int row = 1; row <= 24; ++row) {
            auto *label = f.view.findChild<QLabel *>(QStringLiteral("Label%1").arg(row));
            QVERIFY(label);
            QVERIFY(label->isVisible());
            // Row 1 shows 00:00 and row 24 shows 23:00.
            QCOMPARE(label->text(), QStringLiteral("%1:00").arg(row - 1, 2, 10, QLatin1Char('0')));
            QCOMPARE(InView(f.view, label), QRect(8, 16 + (row - 1) * 24, 51, 24));
            QVERIFY(label->font().bold());
            QCOMPARE(label->font().pixelSize(), 19);
            TTimeSlotEdit *box = Box(f.view, row);
            QVERIFY(box->isVisible());
            QVERIFY(box->isEnabled());
            QVERIFY(!box->hasFrame());
            QCOMPARE(InView(f.view, box), QRect(64, 16 + (row - 1) * 24, 350, 21));
            QCOMPARE(box->text(), QString());
            QCOMPARE(box->Tag, -1);
        }
        // The boxes stretch with the frame.
        f.view.resize(626, 609);
        // Widening the frame to 626 makes the boxes 550 wide, so they follow the frame's width.
        QTRY_COMPARE(Box(f.view, 24)->width(), 550);
    }

    // Which rows an appointment fills on the shown day.
    void rowsAnAppointmentFills_data()
    {
        // Hour h is filled when the appointment overlaps the span from h:00 up to but not
        // including h+1:00 on the shown day. A zero-length appointment fills nothing, half a
        // minute is enough, and times outside the day are clipped: 23:00 to 01:00 the next day
        // fills only hour 23.
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QList<int>>("hours");
        QList<int> allDay;
        for (int hour = 0; hour < 24; ++hour)
            allDay << hour;
        QTest::newRow("09:00 to 11:00") << At(0, 9) << At(0, 11) << QList<int>{9, 10};
        QTest::newRow("09:30 to 10:15") << At(0, 9, 30) << At(0, 10, 15) << QList<int>{9, 10};
        QTest::newRow("10:00 to 10:00") << At(0, 10) << At(0, 10) << QList<int>{};
        QTest::newRow("10:00 to 10:00:30") << At(0, 10) << At(0, 10, 0, 30) << QList<int>{10};
        QTest::newRow("from 22:00 the day before to 03:00") << At(-1, 22) << At(0, 3) << QList<int>{0, 1, 2};
        QTest::newRow("from 23:00 to 01:00 the day after") << At(0, 23) << At(1, 1) << QList<int>{23};
        QTest::newRow("from 23:00 to midnight") << At(0, 23) << At(1, 0) << QList<int>{23};
        QTest::newRow("from the day before to the day after") << At(-1, 9) << At(1, 9) << allDay;
        QTest::newRow("the whole day") << At(0, 0) << At(1, 0) << allDay;
        // Loaded with the day, as they touch its bounds, but not on it.
        QTest::newRow("ends at the day's midnight") << At(-1, 23) << At(0, 0) << QList<int>{};
        QTest::newRow("starts at the next midnight") << At(1, 0) << At(1, 1) << QList<int>{};
        QTest::newRow("nothing at the day's midnight") << At(0, 0) << At(0, 0) << QList<int>{};
    }

    void rowsAnAppointmentFills()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QList<int>, hours);
        TFixture f;
        StoreRow(f.db.conn, QStringLiteral("Visit"), start, end);
        f.view.ShowDay(Day + 0.4);
        QStringList expected;
        for (const int hour : hours)
            expected << QStringLiteral("Edit%1=Visit").arg(hour + 1);
        QCOMPARE(ShownBoxes(f.view), expected);
        for (const int hour : hours)
            QCOMPARE(Box(f.view, hour + 1)->Tag, 0);
        // Rows stay 24 px apart.
        QCOMPARE(Top(f.view, QStringLiteral("Label24")), 16 + 23 * 24);
    }

    // First takes hour 14 in Edit15. Second also needs hour 14, so it gets the extra box Edit15_1
    // 24 px below, and then the free hour-15 box Edit16. The extra box pushes every row below it
    // down 24 px: Label16 sits at 16 + 16 * 24 instead of 16 + 15 * 24, while Label14 above it
    // stays put. Both of Second's boxes carry Tag 1.
    void extraBoxesPushTheRowsBelowDown()
    {
        TFixture f;
        StoreRow(f.db.conn, QStringLiteral("First"), At(0, 14), At(0, 15));
        StoreRow(f.db.conn, QStringLiteral("Second"), At(0, 14, 30), At(0, 15, 30));
        StoreRow(f.db.conn, QStringLiteral("Later"), At(0, 17), At(0, 18));
        f.view.ShowDay(Day);
        QCOMPARE(ShownBoxes(f.view), (QStringList{QStringLiteral("Edit15=First"), QStringLiteral("Edit15_1=Second"),
                                                  QStringLiteral("Edit16=Second"), QStringLiteral("Edit18=Later")}));
        TTimeSlotEdit *extra = Box(f.view, QStringLiteral("Edit15_1"));
        QCOMPARE(InView(f.view, extra), InView(f.view, Box(f.view, 15)).translated(0, 24));
        QCOMPARE(extra->Tag, 1);
        QCOMPARE(Box(f.view, 16)->Tag, 1);
        QCOMPARE(Top(f.view, QStringLiteral("Label14")), 16 + 13 * 24);
        QCOMPARE(Top(f.view, QStringLiteral("Label16")), 16 + 16 * 24);
        QCOMPARE(Top(f.view, QStringLiteral("Edit24")), 16 + 24 * 24);
        // Anchored like the first boxes.
        f.view.resize(626, 609);
        QTRY_COMPARE(extra->width(), Box(f.view, 15)->width());
    }

    // The boxes of an earlier layout never show again; they are kept for later layouts.
    void reLayoutHidesOldBoxes()
    {
        TFixture f;
        for (int i = 0; i < 3; ++i)
            StoreRow(f.db.conn, QStringLiteral("Busy %1").arg(i), At(0, 14), At(0, 15));
        StoreRow(f.db.conn, QStringLiteral("Quiet"), At(1, 14), At(1, 15));
        f.view.ShowDay(Day);
        QCOMPARE(ShownBoxes(f.view).size(), 3);
        f.view.ShowDay(Day + 1);
        QCOMPARE(ShownBoxes(f.view), QStringList{QStringLiteral("Edit15=Quiet")});
        for (const QString name : {QStringLiteral("Edit15_1"), QStringLiteral("Edit15_2")}) {
            QVERIFY(!Box(f.view, name)->isVisible());
            QCOMPARE(Box(f.view, name)->Tag, -1);
        }
        QCOMPARE(Top(f.view, QStringLiteral("Label16")), 16 + 15 * 24);

        f.view.ShowDay(Day);
        QCOMPARE(ShownBoxes(f.view).size(), 3);
        for (int k = 1; k <= 2; ++k)
            QCOMPARE(f.view.findChildren<TTimeSlotEdit *>(QStringLiteral("Edit15_%1").arg(k)).size(), 1);
    }

    void tabScrollsTheBoxIntoSight()
    {
        TFixture f;
        // Ten appointments in hour 6 add nine extra boxes, pushing later rows down 216 px, so row
        // 24 starts outside the viewport and Tab into it must scroll.
        for (int i = 0; i < 10; ++i)
            StoreRow(f.db.conn, QStringLiteral("Morning %1").arg(i), At(0, 6), At(0, 7));
        f.view.ShowDay(Day);
        QCOMPARE(f.view.verticalScrollBar()->value(), 0);
        Box(f.view, 23)->setFocus(Qt::MouseFocusReason);
        Leave(Box(f.view, 23));
        QVERIFY(Box(f.view, 24)->hasFocus());
        // The visible part of the content widget, in content coordinates, to compare with InView.
        const QRect shown(f.view.widget()->mapFrom(f.view.viewport(), QPoint(0, 0)), f.view.viewport()->size());
        QVERIFY(f.view.verticalScrollBar()->value() > 0);
        QVERIFY2(shown.contains(InView(f.view, Box(f.view, 24))),
                 qPrintable(QStringLiteral("%1 px shown from %2").arg(InView(f.view, Box(f.view, 24)).y()).arg(shown.y())));
    }

    // Only the focused box is painted in the focus colour; leaving restores the application's Base
    // and Text colours.
    void focusedBoxIsSkyBlue()
    {
        TFixture f;
        f.view.ShowDay(Day);
        const QColor standard = QApplication::palette().color(QPalette::Base);
        Box(f.view, 5)->setFocus(Qt::MouseFocusReason);
        QCOMPARE(Box(f.view, 5)->palette().color(QPalette::Base), SkyBlue);
        Leave(Box(f.view, 5));
        QVERIFY(Box(f.view, 6)->hasFocus());
        QCOMPARE(Box(f.view, 5)->palette().color(QPalette::Base), standard);
        QCOMPARE(Box(f.view, 5)->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
        QCOMPARE(Box(f.view, 6)->palette().color(QPalette::Base), SkyBlue);
    }

    // Typing alone stores nothing. Leaving stores a one-hour appointment at the box's hour with
    // empty client and notes, clientid 0, the reminder off and remindertme 0, and the box gets Tag
    // 0 as the first slot.
    void typingIntoAnEmptyBoxStoresAnHour()
    {
        TFixture f;
        f.view.ShowDay(Day + 0.8);
        TTimeSlotEdit *box = Box(f.view, 16);
        TypeInto(box, QStringLiteral("Handwriting"));
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocalendar")), 0);
        Leave(box);
        QCOMPARE(StoredRows(f.db.conn), QStringList{QStringLiteral("Handwriting 11 15:00-11 16:00")});
        QCOMPARE(box->Tag, 0);

        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM ocalendar"));
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("client")).AsString(), QString());
        QCOMPARE(query.FieldByName(QStringLiteral("notes")).AsString(), QString());
        QCOMPARE(query.FieldByName(QStringLiteral("clientid")).AsInteger(), 0);
        QCOMPARE(query.FieldByName(QStringLiteral("showreminder")).AsInteger(), 0);
        QCOMPARE(query.FieldByName(QStringLiteral("remindertme")).AsFloat(), 0.0);
        QCOMPARE(query.FieldByName(QStringLiteral("startdate")).AsFloat(), At(0, 15));
    }

    // Only the subject changes. The other stored fields are kept apart from remindertme, which the
    // test expects to read 0.0 afterwards. The in-memory slot is renamed too.
    void changingABoxRenamesItsAppointment()
    {
        TFixture f;
        const int id = StoreRow(f.db.conn, QStringLiteral("Old"), At(0, 9), At(0, 11));
        f.view.ShowDay(Day);
        TypeInto(Box(f.view, 10), QStringLiteral("New"));
        Leave(Box(f.view, 10));
        QCOMPARE(StoredRows(f.db.conn), QStringList{QStringLiteral("New 11 09:00-11 11:00")});
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM ocalendar WHERE id = ?"), {id});
        query.Open();
        QVERIFY(!query.Eof());
        QCOMPARE(query.FieldByName(QStringLiteral("client")).AsString(), QStringLiteral("Mia"));
        QCOMPARE(query.FieldByName(QStringLiteral("clientid")).AsInteger(), 5);
        QCOMPARE(query.FieldByName(QStringLiteral("notes")).AsString(), QStringLiteral("Notes"));
        QCOMPARE(query.FieldByName(QStringLiteral("showreminder")).AsInteger(), 1);
        QCOMPARE(query.FieldByName(QStringLiteral("remindertme")).AsFloat(), 0.0);
        QCOMPARE(f.view.Calendar().Slots[0].subject, QStringLiteral("New"));
        // The view is not laid out again: the other hour shows the old text until the next day is shown.
        QCOMPARE(Box(f.view, 11)->text(), QStringLiteral("Old"));
        // Renaming raises no dialog request.
        QVERIFY(f.dialogs.Requests.isEmpty());
    }

    // Clearing deletes without asking; typing into the box again makes a new appointment at its hour.
    void clearingABoxDeletes_data()
    {
        // Two appointments share 14:00. Clearing either box deletes only that box's appointment.
        // Typing Again into the same box appends a new slot after the two loaded at 0 and 1, hence
        // Tag 2.
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("left");
        QTest::newRow("first box") << "Edit15" << "Second 11 14:00-11 15:00";
        QTest::newRow("extra box") << "Edit15_1" << "First 11 14:00-11 15:00";
    }

    void clearingABoxDeletes()
    {
        QFETCH(QString, box);
        QFETCH(QString, left);
        TFixture f;
        StoreRow(f.db.conn, QStringLiteral("First"), At(0, 14), At(0, 15));
        StoreRow(f.db.conn, QStringLiteral("Second"), At(0, 14), At(0, 15));
        f.view.ShowDay(Day);
        TTimeSlotEdit *edit = Box(f.view, box);
        TypeInto(edit, QString());
        Leave(edit);
        QCOMPARE(StoredRows(f.db.conn), QStringList{left});
        QCOMPARE(edit->Tag, -1);
        QVERIFY(f.dialogs.Requests.isEmpty());

        TypeInto(edit, QStringLiteral("Again"));
        Leave(edit);
        QCOMPARE(StoredRows(f.db.conn), (QStringList{left, QStringLiteral("Again 11 14:00-11 15:00")}));
        QCOMPARE(edit->Tag, 2);
    }

    // The other box of a cleared appointment stores it anew once, however often it is left.
    void leavingTheRestOfADeletedAppointmentStoresItOnce()
    {
        // Long fills Edit10 and Edit11. Clearing Edit10 deletes the row, yet Edit11 still shows
        // Long; leaving Edit11 stores it again with its original times, and later leaves add no
        // further copies.
        TFixture f;
        StoreRow(f.db.conn, QStringLiteral("Long"), At(0, 9), At(0, 11));
        f.view.ShowDay(Day);
        TypeInto(Box(f.view, 10), QString());
        Leave(Box(f.view, 10));
        QVERIFY(Box(f.view, 11)->hasFocus());
        QCOMPARE(StoredRows(f.db.conn), QStringList());
        Leave(Box(f.view, 11));
        QCOMPARE(StoredRows(f.db.conn), QStringList{QStringLiteral("Long 11 09:00-11 11:00")});
        for (int i = 0; i < 2; ++i) {
            Box(f.view, 11)->setFocus(Qt::MouseFocusReason);
            Leave(Box(f.view, 11));
        }
        QCOMPARE(StoredRows(f.db.conn), QStringList{QStringLiteral("Long 11 09:00-11 11:00")});
    }

    // Leaving a box that was empty and stays empty writes nothing.
    void emptyBoxLeftStoresNothing()
    {
        TFixture f;
        f.view.ShowDay(Day);
        Box(f.view, 3)->setFocus(Qt::MouseFocusReason);
        Leave(Box(f.view, 3));
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocalendar")), 0);
    }

    // CommitFocused stores the focused box as if it had been left; with nothing typed it writes
    // nothing.
    void commitFocusedStoresTheBoxBeingTyped()
    {
        TFixture f;
        f.view.ShowDay(Day);
        f.view.CommitFocused();
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocalendar")), 0);
        TypeInto(Box(f.view, 12), QStringLiteral("Typed"));
        f.view.CommitFocused();
        QCOMPARE(StoredRows(f.db.conn), QStringList{QStringLiteral("Typed 11 11:00-11 12:00")});
        QCOMPARE(Box(f.view, 12)->Tag, 0);
    }

    // The box keeps its text and tag when the database refuses the change.
    void databaseErrorOnLeavingABox()
    {
        TFixture f;
        f.view.ShowDay(Day);
        {
            TQuery query(f.db.conn);
            // With the table renamed, the next write fails, and the error text is expected to name
            // the table.
            query.SetSQL(QStringLiteral("ALTER TABLE ocalendar RENAME TO ocalendar_away"));
            query.ExecSQL();
        }
        TTimeSlotEdit *box = Box(f.view, 8);
        TypeInto(box, QStringLiteral("Refused"));
        Leave(box);
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY2(f.dialogs.Messages().first().text.contains(QStringLiteral("ocalendar")),
                 qPrintable(f.dialogs.Messages().first().text));
        QCOMPARE(box->text(), QStringLiteral("Refused"));
        // Tag stays -1 because no appointment was stored for the box.
        QCOMPARE(box->Tag, -1);
    }

    void doubleClickOpensTheEditor_data()
    {
        QTest::addColumn<bool>("stored");        // the row holds an appointment before
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("rows");   // stored afterwards
        QTest::addColumn<QStringList>("shown");  // boxes with text afterwards
        // Made runs from 08:00 to 10:30 and so fills hours 8, 9 and 10: Edit9 to Edit11.
        const QString stored = QStringLiteral("Stored 11 08:00-11 09:00");
        QTest::newRow("empty box, Cancel") << false << "cancel" << QStringList() << QStringList();
        QTest::newRow("empty box, Ok") << false << "ok"
                                       << QStringList{QStringLiteral("Made 11 08:00-11 10:30")}
                                       << QStringList{QStringLiteral("Edit9=Made"), QStringLiteral("Edit10=Made"),
                                                      QStringLiteral("Edit11=Made")};
        QTest::newRow("empty box, Delete") << false << "delete" << QStringList() << QStringList();
        QTest::newRow("stored, Cancel") << true << "cancel" << QStringList{stored}
                                        << QStringList{QStringLiteral("Edit9=Stored")};
        QTest::newRow("stored, Ok") << true << "ok" << QStringList{QStringLiteral("Made 11 08:00-11 10:30")}
                                    << QStringList{QStringLiteral("Edit9=Made"), QStringLiteral("Edit10=Made"),
                                                   QStringLiteral("Edit11=Made")};
        QTest::newRow("stored, Delete") << true << "delete" << QStringList() << QStringList();
        // With New appointment, the stored row stays and Made is added. It overlaps hour 8, so it
        // takes the extra box Edit9_1.
        QTest::newRow("stored, New appointment")
            << true << "new" << QStringList{stored, QStringLiteral("Made 11 08:00-11 10:30")}
            << QStringList{QStringLiteral("Edit9=Stored"), QStringLiteral("Edit9_1=Made"),
                           QStringLiteral("Edit10=Made"), QStringLiteral("Edit11=Made")};
    }

    void doubleClickOpensTheEditor()
    {
        QFETCH(bool, stored);
        QFETCH(QString, action);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, shown);
        TFixture f;
        if (stored)
            StoreRow(f.db.conn, QStringLiteral("Stored"), At(0, 8), At(0, 9));
        f.view.ShowDay(Day);

        QString opened;
        // The scripted dialogs call this instead of running the modal loop and use its return
        // value as the dialog's result. It records what the editor showed on opening, then acts as
        // the row asks.
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            // The cast relies on the calendar editor being the dialog that opens.
            auto &editor = static_cast<TfrmCalendarEditor &>(dialog);
            const auto *ui = editor.ui();
            opened = QStringLiteral("%1|%2 %3|%4 %5").arg(ui->edtSubject->text(),
                ui->dtStartDate->date().toString(Qt::ISODate), ui->cmbStartTime->currentText(),
                ui->dtEndDate->date().toString(Qt::ISODate), ui->cmbEndTime->currentText());
            if (action == u"cancel")
                return int(QDialog::Rejected);
            if (action == u"delete") {
                ui->Button1->click();
                return editor.result();
            }
            if (action == u"new")
                ui->Button3->click();
            ui->edtSubject->setText(QStringLiteral("Made"));
            ui->cmbEndTime->setCurrentText(QStringLiteral("10:30"));
            ui->btnOk->click();
            return editor.result();
        };
        // Box 9 is the 08:00 row; an empty box opens the editor on that hour for one hour.
        QTest::mouseDClick(Box(f.view, 9), Qt::LeftButton);
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(f.dialogs.Requests.first().title, QStringLiteral("Calendar entry"));
        QCOMPARE(opened, QStringLiteral("%1|2025-06-11 08:00|2025-06-11 09:00").arg(stored ? "Stored" : ""));
        QCOMPARE(StoredRows(f.db.conn), rows);
        // The boxes afterwards show the table's state, so the view is laid out again after the
        // editor closes.
        QCOMPARE(ShownBoxes(f.view), shown);
    }

    // A subject typed but not yet stored is stored first, and the editor shows it.
    void doubleClickAfterTyping()
    {
        TFixture f;
        StoreRow(f.db.conn, QStringLiteral("Old"), At(0, 8), At(0, 9));
        f.view.ShowDay(Day);
        TypeInto(Box(f.view, 9), QStringLiteral("Renamed"));
        TypeInto(Box(f.view, 12), QStringLiteral("Fresh"));
        QString subject;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            subject = static_cast<TfrmCalendarEditor &>(dialog).ui()->edtSubject->text();
            return int(QDialog::Rejected);
        };
        QTest::mouseDClick(Box(f.view, 12), Qt::LeftButton);
        QCOMPARE(subject, QStringLiteral("Fresh"));
        QCOMPARE(StoredRows(f.db.conn), (QStringList{QStringLiteral("Renamed 11 08:00-11 09:00"),
                                                     QStringLiteral("Fresh 11 11:00-11 12:00")}));
    }

    // The owner hears of every change to today, and of nothing else.
    void todayChanged_data()
    {
        QTest::addColumn<bool>("today");
        QTest::newRow("today") << true;
        QTest::newRow("another day") << false;
    }

    // When the shown day is today, storing, deleting and closing the editor each count as one
    // report, a cancelled editor included; on another day none are reported.
    void todayChanged()
    {
        QFETCH(bool, today);
        TFixture f;
        f.view.ShowDay(today ? NowSerial() : Day);
        QCOMPARE(f.todayChanges, 0);
        // Leaving an empty box changes nothing.
        Box(f.view, 3)->setFocus(Qt::MouseFocusReason);
        Leave(Box(f.view, 3));
        QCOMPARE(f.todayChanges, 0);
        TypeInto(Box(f.view, 5), QStringLiteral("Typed"));
        Leave(Box(f.view, 5));
        QCOMPARE(f.todayChanges, today ? 1 : 0);
        TypeInto(Box(f.view, 5), QString());
        Leave(Box(f.view, 5));
        QCOMPARE(f.todayChanges, today ? 2 : 0);
        QTest::mouseDClick(Box(f.view, 7), Qt::LeftButton);   // Cancel
        QCOMPARE(f.todayChanges, today ? 3 : 0);
        // Typed was stored and then cleared, and the cancelled editor stored nothing, so the table
        // ends empty.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocalendar")), 0);

        // Unset, nothing is called.
        f.view.OnTodayChanged = nullptr;
        TypeInto(Box(f.view, 6), QStringLiteral("Quiet"));
        Leave(Box(f.view, 6));
        QCOMPARE(f.todayChanges, today ? 3 : 0);
    }

    void cleanup()
    {
        // Runs after every test and waits until no top-level window is visible, so a view or
        // editor left open fails the test that left it.
        QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](QWidget *w) { return w->isVisible(); }));
    }
};

KAVRO_TEST_MAIN(TestCalendarTimeSlots)
#include "tst_calendartimeslots.moc"
