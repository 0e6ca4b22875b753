/*
 * Tests TCalendar, the appointment store over the ocalendar table. StoreRow and StoredRow reach
 * the table with plain SQL, so stored data is checked apart from the class. Times are day serials,
 * whole days plus a fraction of a day, built by At as offsets from one fixed day. LoadDay fills
 * Slots with the appointments touching one day in start order, and Insert, Update, Delete and
 * LoadById write or read single rows; the tests pin down which of these change Slots. A seeded
 * random table is compared with an unindexed reference query, and a renamed table checks that the
 * store works again after database errors.
 */
#include "calendar.h"
#include "errors.h"
#include "query.h"
#include "testdatabase.h"

#include <QtTest>
#include <algorithm>
#include <random>

namespace {

// The shown day of these tests, and times on it as day serials.
const TDateTime Day = DateToSerial(QDate(2025, 6, 11));

TDateTime At(int dayOffset, int hour, int minute = 0)
{
    // Minutes over 1440 give the fraction of a day, so At(0, 9, 30) is Day + 570/1440, about Day +
    // 0.395833, and At(-1, 22) is 22:00 the day before.
    return Day + dayOffset + (hour * 60 + minute) / 1440.0;
}

// A row stored without the class under test.
int StoreRow(TConnection &conn, const QString &subject, TDateTime start, TDateTime end)
{
    // Reminder off with time 0, empty client and client id 0: only the subject and times vary.
    TQuery query(conn);
    query.SetSQL(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, enddate, "
                                "showreminder, remindertme, notes) VALUES (?, '', 0, ?, ?, 0, 0, '')"),
                 {subject, start, end});
    query.ExecSQL();
    return LastId(conn, QStringLiteral("ocalendar"));
}

// The stored row as it is, or nothing when there is none.
std::optional<TCalendarSlot> StoredRow(TConnection &conn, int id)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM ocalendar WHERE id = ?"), {id});
    query.Open();
    // Eof straight after Open means no row has that id.
    if (query.Eof())
        return std::nullopt;
    TCalendarSlot slot;
    slot.id = query.FieldByName(QStringLiteral("id")).AsInteger();
    slot.subject = query.FieldByName(QStringLiteral("subject")).AsString();
    slot.clientid = query.FieldByName(QStringLiteral("clientid")).AsInteger();
    slot.client = query.FieldByName(QStringLiteral("client")).AsString();
    slot.startdate = query.FieldByName(QStringLiteral("startdate")).AsFloat();
    slot.enddate = query.FieldByName(QStringLiteral("enddate")).AsFloat();
    // The flag is stored as an integer; any non-zero value reads as true.
    slot.showreminder = query.FieldByName(QStringLiteral("showreminder")).AsInteger() != 0;
    slot.remindertme = query.FieldByName(QStringLiteral("remindertme")).AsFloat();
    slot.notes = query.FieldByName(QStringLiteral("notes")).AsString();
    return slot;
}

QString Describe(const TCalendarSlot &s)
{
    // Strings are compared instead of structs so a failure prints every field. Times have six
    // decimals, well below one minute (about 0.000694 of a day). The two-string arg fills %2 and
    // %3 in one pass, so a percent sign in the subject is never taken as a marker.
    return QStringLiteral("id %1, \"%2\", client \"%3\" (%4), %5 to %6, reminder %7 at %8, notes \"%9\"")
        .arg(s.id).arg(s.subject, s.client).arg(s.clientid).arg(s.startdate, 0, 'f', 6)
        .arg(s.enddate, 0, 'f', 6).arg(s.showreminder).arg(s.remindertme, 0, 'f', 6).arg(s.notes);
}

// An appointment with every field set to something other than its default.
TCalendarSlot FullSlot()
{
    // Quotes, a semicolon, a percent sign, letters beyond ASCII and a CR LF make any field lost or
    // altered by SQL or text handling show up. The id 4242 is never the one the store assigns.
    TCalendarSlot slot;
    slot.id = 4242;
    slot.subject = QStringLiteral("Assessment \"fine motor\"; it's 100% booked");
    slot.clientid = 17;
    slot.client = QStringLiteral("Zoë Ångström");
    slot.startdate = At(0, 9, 30);
    slot.enddate = At(0, 10, 15);
    slot.showreminder = true;
    slot.remindertme = At(0, 9, 0);
    slot.notes = QStringLiteral("Bring the\r\nbalance board");
    return slot;
}

QStringList Subjects(const TCalendar &calendar)
{
    QStringList subjects;
    // Subjects come in Slots order, so tests can check ordering through them.
    for (const TCalendarSlot &slot : calendar.Slots)
        subjects << slot.subject;
    return subjects;
}

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDayReadThroughTheIndexMatchesTheThreeConditions_data()
    {
        QTest::addColumn<bool>("withLongAndBackwardRows");
        QTest::newRow("appointments of an hour or two") << false;
        QTest::newRow("with a term-long entry and one ending before it starts") << true;
    }

    void theDayReadThroughTheIndexMatchesTheThreeConditions()
    {
        // Whatever the table holds, the day holds exactly the rows that start
        // in it, end in it or run across its start, read in start order.
        QFETCH(bool, withLongAndBackwardRows);
        TTestDatabase db;
        // A fixed seed gives the same 400 rows on every run, so a failure repeats.
        std::mt19937 random(611);
        // Starts spread over 20 days either side of Day, with lengths of up to six hours.
        std::uniform_int_distribution<int> minute(-20 * 1440, 20 * 1440);
        std::uniform_int_distribution<int> length(0, 6 * 60);
        for (int i = 0; i < 400; ++i) {
            const TDateTime start = Day + minute(random) / 1440.0;
            StoreRow(db.conn, QStringLiteral("A%1").arg(i), start, start + length(random) / 1440.0);
        }
        if (withLongAndBackwardRows) {
            // Term covers every tested day. The two backward rows end before they start, which
            // BETWEEN never matches, so only a day holding their start or their end brings them
            // in.
            StoreRow(db.conn, QStringLiteral("Term"), At(-90, 9), At(60, 17));
            StoreRow(db.conn, QStringLiteral("Backward"), At(3, 10), At(0, 10));
            StoreRow(db.conn, QStringLiteral("Backward into the day"), At(-1, 23), At(-2, 1));
        }
        TCalendar calendar(db.conn);
        // Offsets of ±22 days cover every start within ±20 days and the six-hour tails past them,
        // plus empty days at both ends.
        for (int offset = -22; offset <= 22; ++offset) {
            TQuery plain(db.conn);
            // NOT INDEXED makes SQLite scan the whole table, so the reference does not depend on
            // any index. Both bounds are inclusive, so a row touching midnight belongs to both
            // days.
            plain.SetSQL(QStringLiteral("SELECT id FROM ocalendar NOT INDEXED WHERE "
                                        "(startdate >= ? AND startdate <= ?) OR (enddate >= ? AND enddate <= ?) OR "
                                        "(? BETWEEN startdate AND enddate) ORDER BY startdate, id"),
                         {Day + offset, Day + offset + 1, Day + offset, Day + offset + 1, Day + offset});
            plain.Open();
            QList<int> expected;
            for (; !plain.Eof(); plain.Next())
                expected << plain.FieldByName(QStringLiteral("id")).AsInteger();
            // Asking with noon must give the same day as asking with midnight.
            calendar.LoadDay(Day + offset + 0.5);
            QList<int> loaded;
            TDateTime previous = -1e9;
            for (const TCalendarSlot &slot : calendar.Slots) {
                loaded << slot.id;
                QVERIFY(slot.startdate >= previous);
                previous = slot.startdate;
            }
            // Ids are compared sorted, because rows with equal starts may come in either order,
            // while start order was checked above.
            std::sort(expected.begin(), expected.end());
            std::sort(loaded.begin(), loaded.end());
            QCOMPARE(loaded, expected);
        }
    }


    void dayWithoutAppointmentsIsEmpty()
    {
        TTestDatabase db;
        StoreRow(db.conn, QStringLiteral("Yesterday"), At(-1, 9), At(-1, 10));
        TCalendar calendar(db.conn);
        calendar.LoadDay(Day - 1);
        // The loaded day counts its slot, so the empty result next is not a failure to read at
        // all.
        QCOMPARE(calendar.Count(), 1);
        calendar.LoadDay(Day);
        QCOMPARE(calendar.Count(), 0);
        QVERIFY(calendar.Slots.isEmpty());
    }

    // Which appointments touch the shown day; the argument's time of day plays no part.
    void loadDayTakesWhatTouchesTheDay_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("within the day") << At(0, 9) << At(0, 10) << true;
        QTest::newRow("from 22:00 the day before to 02:00") << At(-1, 22) << At(0, 2) << true;
        QTest::newRow("from 23:00 to 01:00 the day after") << At(0, 23) << At(1, 1) << true;
        QTest::newRow("from the day before to the day after") << At(-1, 12) << At(1, 12) << true;
        QTest::newRow("across a whole week") << At(-3, 0) << At(4, 0) << true;
        // Both ends of the day are inclusive: a start at the next midnight or an end at this
        // midnight still counts, a minute beyond does not.
        QTest::newRow("starts at midnight at the start") << At(0, 0) << At(0, 1) << true;
        QTest::newRow("starts at midnight at the end") << At(1, 0) << At(1, 1) << true;
        QTest::newRow("ends at midnight at the start") << At(-1, 23) << At(0, 0) << true;
        QTest::newRow("ends a minute before the day") << At(-1, 22) << At(-1, 23, 59) << false;
        QTest::newRow("starts a minute after the day") << At(1, 0, 1) << At(1, 2) << false;
        QTest::newRow("the day before") << At(-1, 9) << At(-1, 10) << false;
        QTest::newRow("the day after") << At(1, 9) << At(1, 10) << false;
    }

    void loadDayTakesWhatTouchesTheDay()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(bool, loaded);
        TTestDatabase db;
        const int id = StoreRow(db.conn, QStringLiteral("Appointment"), start, end);
        TCalendar calendar(db.conn);
        // 0.99 of a day is about 23:45; the same rows must come back whatever time of day is
        // passed.
        for (const double timeOfDay : {0.0, 0.5, 0.99}) {
            calendar.LoadDay(Day + timeOfDay);
            QCOMPARE(calendar.Count(), loaded ? 1 : 0);
            if (loaded)
                QCOMPARE(calendar.Slots.first().id, id);
        }
    }

    void loadDayOrdersByStart()
    {
        TTestDatabase db;
        StoreRow(db.conn, QStringLiteral("Afternoon"), At(0, 14), At(0, 15));
        StoreRow(db.conn, QStringLiteral("Overnight"), At(-1, 22), At(0, 2));
        StoreRow(db.conn, QStringLiteral("Morning"), At(0, 9), At(0, 10));
        StoreRow(db.conn, QStringLiteral("Late"), At(0, 23), At(1, 1));
        StoreRow(db.conn, QStringLiteral("Morning too"), At(0, 9), At(0, 11));
        TCalendar calendar(db.conn);
        calendar.LoadDay(Day);
        const QStringList subjects = Subjects(calendar);
        QCOMPARE(subjects.size(), 5);
        // Overnight began the day before, so it comes first. The two 9:00 starts tie and may come
        // in either order.
        QCOMPARE(subjects.first(), QStringLiteral("Overnight"));
        QCOMPARE(subjects.mid(3), (QStringList{QStringLiteral("Afternoon"), QStringLiteral("Late")}));
        QVERIFY(subjects.mid(1, 2).contains(QStringLiteral("Morning")));
        QVERIFY(subjects.mid(1, 2).contains(QStringLiteral("Morning too")));
    }

    void loadDayReplacesSlots()
    {
        TTestDatabase db;
        StoreRow(db.conn, QStringLiteral("Today"), At(0, 9), At(0, 10));
        StoreRow(db.conn, QStringLiteral("Tomorrow"), At(1, 9), At(1, 10));
        TCalendar calendar(db.conn);
        calendar.LoadDay(Day);
        // The inserted appointment is on Day, so loading Day + 1 must drop it with the earlier
        // slots rather than append to them.
        calendar.Insert(FullSlot());
        calendar.LoadDay(Day + 1);
        QCOMPARE(Subjects(calendar), QStringList{QStringLiteral("Tomorrow")});
    }

    // Every field comes back as it was stored, whichever way it is read.
    void everyFieldRoundTrips()
    {
        TTestDatabase db;
        TCalendar calendar(db.conn);
        const TCalendarSlot slot = FullSlot();
        // Insert answers the index of the new slot in Slots, which carries the assigned id.
        const int index = calendar.Insert(slot);
        const int id = calendar.Slots[index].id;

        TCalendarSlot expected = slot;
        expected.id = id;
        const std::optional<TCalendarSlot> stored = StoredRow(db.conn, id);
        QVERIFY(stored);
        QCOMPARE(Describe(*stored), Describe(expected));

        TCalendarSlot byId;
        // LoadById fills the caller's slot from the table.
        calendar.LoadById(id, byId);
        QCOMPARE(Describe(byId), Describe(expected));

        // A second calendar reads from the table only, so nothing held in the first can make this
        // pass.
        TCalendar other(db.conn);
        other.LoadDay(Day);
        QCOMPARE(other.Count(), 1);
        QCOMPARE(Describe(other.Slots.first()), Describe(expected));
    }

    void insertAppendsAndAnswersTheIndex()
    {
        TTestDatabase db;
        TCalendar calendar(db.conn);
        calendar.LoadDay(Day);
        // On an empty day the new slot is at index 0, and the store assigns its own id instead of
        // keeping 4242.
        QCOMPARE(calendar.Insert(FullSlot()), 0);
        QCOMPARE(calendar.Slots[0].id, LastId(db.conn, QStringLiteral("ocalendar")));
        QVERIFY(calendar.Slots[0].id != FullSlot().id);

        // This row is stored past the calendar, so Slots holds it only after the reload: two
        // slots, the inserted one and Earlier.
        StoreRow(db.conn, QStringLiteral("Earlier"), At(0, 7), At(0, 8));
        calendar.LoadDay(Day);
        QCOMPARE(calendar.Count(), 2);
        TCalendarSlot second = FullSlot();
        second.subject = QStringLiteral("Second");
        // The new slot takes the last index, one past the two loaded ones.
        QCOMPARE(calendar.Insert(second), 2);
        QCOMPARE(calendar.Count(), 3);
        QCOMPARE(calendar.Slots[2].subject, QStringLiteral("Second"));
        QCOMPARE(calendar.Slots[2].id, LastId(db.conn, QStringLiteral("ocalendar")));
        // Ids are never reused, so the new one is above every other.
        QVERIFY(calendar.Slots[2].id > calendar.Slots[1].id);
    }

    void loadByIdOfAMissingRowLeavesTheSlot()
    {
        TTestDatabase db;
        const int id = StoreRow(db.conn, QStringLiteral("Stored"), At(0, 9), At(0, 10));
        TCalendar calendar(db.conn);
        calendar.LoadDay(Day);
        TCalendarSlot slot = FullSlot();
        // None of these ids has a row, so the slot must keep every field it had.
        for (const int missing : {id + 1, -1, 0}) {
            calendar.LoadById(missing, slot);
            QCOMPARE(Describe(slot), Describe(FullSlot()));
        }
        calendar.LoadById(id, slot);
        QCOMPARE(slot.subject, QStringLiteral("Stored"));
        QCOMPARE(slot.id, id);
        // LoadById leaves Slots as the last LoadDay made it.
        QCOMPARE(Subjects(calendar), QStringList{QStringLiteral("Stored")});
    }

    void updateWritesTheRowAndClearsTheReminderTime()
    {
        TTestDatabase db;
        TCalendar calendar(db.conn);
        // Slots is empty before the insert, so no LoadDay is needed and the index is 0.
        const int id = calendar.Slots[calendar.Insert(FullSlot())].id;
        const int other = StoreRow(db.conn, QStringLiteral("Untouched"), At(0, 12), At(0, 13));

        // Copied from Slots so the update carries the stored id.
        TCalendarSlot changed = calendar.Slots[0];
        changed.subject = QStringLiteral("Renamed");
        changed.client = QStringLiteral("Another client");
        changed.clientid = 3;
        changed.startdate = At(1, 8);
        changed.enddate = At(1, 8, 45);
        changed.showreminder = false;
        changed.notes = QString();
        // Update answers the id of the row it wrote, here the same one.
        QCOMPARE(calendar.Update(changed), id);

        TCalendarSlot expected = changed;
        // With the reminder off, the stored reminder time becomes 0 even though the slot still
        // carries 9:00.
        expected.remindertme = 0;
        QCOMPARE(Describe(*StoredRow(db.conn, id)), Describe(expected));
        QCOMPARE(StoredRow(db.conn, other)->subject, QStringLiteral("Untouched"));
        QCOMPARE(RowCount(db.conn, QStringLiteral("ocalendar")), 2);
        // Slots keeps what was loaded or inserted; the caller updates its own copy.
        QCOMPARE(calendar.Slots[0].subject, FullSlot().subject);
    }

    // A row that is gone (or was never stored) is stored again under a new id.
    void updateOfAMissingRowStoresANewRow_data()
    {
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::newRow("deleted meanwhile") << true;
        QTest::newRow("never stored") << false;
    }

    void updateOfAMissingRowStoresANewRow()
    {
        QFETCH(bool, deletedMeanwhile);
        TTestDatabase db;
        TCalendar calendar(db.conn);
        TCalendarSlot slot = FullSlot();
        // -1 stands for a slot that has no row.
        slot.id = -1;
        if (deletedMeanwhile) {
            slot = calendar.Slots[calendar.Insert(FullSlot())];
            calendar.Delete(slot.id);
        }
        const int oldId = slot.id;
        slot.subject = QStringLiteral("Stored again");

        // No row has the old id, so Update stores a new row and answers its id.
        const int newId = calendar.Update(slot);
        QVERIFY(newId > 0);
        QVERIFY(newId != oldId);
        // The old id still has no row, and the table holds only the new one.
        QVERIFY(!StoredRow(db.conn, oldId));
        QCOMPARE(RowCount(db.conn, QStringLiteral("ocalendar")), 1);
        TCalendarSlot expected = slot;
        expected.id = newId;
        expected.remindertme = 0;
        QCOMPARE(Describe(*StoredRow(db.conn, newId)), Describe(expected));
    }

    void deleteRemovesOnlyThatRow()
    {
        TTestDatabase db;
        const int first = StoreRow(db.conn, QStringLiteral("First"), At(0, 9), At(0, 10));
        const int second = StoreRow(db.conn, QStringLiteral("Second"), At(0, 11), At(0, 12));
        TCalendar calendar(db.conn);
        calendar.LoadDay(Day);

        calendar.Delete(first);
        QVERIFY(!StoredRow(db.conn, first));
        QVERIFY(StoredRow(db.conn, second));
        // Delete leaves Slots alone: two slots remain though one row is gone.
        QCOMPARE(calendar.Count(), 2);

        // Ids with no row: nothing happens.
        for (const int missing : {first, second + 100, -1})
            calendar.Delete(missing);
        // Only Second is left, so none of the repeated or unknown ids removed it.
        QCOMPARE(RowCount(db.conn, QStringLiteral("ocalendar")), 1);
        calendar.LoadDay(Day);
        QCOMPARE(Subjects(calendar), QStringList{QStringLiteral("Second")});
    }

    // The store answers the next operation after an error: its query is closed again.
    void goesOnAfterADatabaseError()
    {
        TTestDatabase db;
        const int id = StoreRow(db.conn, QStringLiteral("Kept"), At(0, 9), At(0, 10));
        TCalendar calendar(db.conn);
        {
            TQuery query(db.conn);
            // While the table has another name, every statement of the store fails.
            query.SetSQL(QStringLiteral("ALTER TABLE ocalendar RENAME TO ocalendar_away"));
            query.ExecSQL();
        }
        // Errors come out as EDatabaseError for both reading and inserting.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, calendar.LoadDay(Day));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, calendar.Insert(FullSlot()));
        {
            TQuery query(db.conn);
            query.SetSQL(QStringLiteral("ALTER TABLE ocalendar_away RENAME TO ocalendar"));
            query.ExecSQL();
        }
        // These calls succeed once the table is back, which they could not if a failed call had
        // left the store's query open.
        calendar.LoadDay(Day);
        QCOMPARE(Subjects(calendar), QStringList{QStringLiteral("Kept")});
        TCalendarSlot slot;
        calendar.LoadById(id, slot);
        QCOMPARE(slot.subject, QStringLiteral("Kept"));
    }
};

QTEST_GUILESS_MAIN(TestCalendar)
#include "tst_calendar.moc"
