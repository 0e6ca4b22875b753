/*
 * Tests SessionRows and NoteRows, which list one client's session or note rows as TReportRow
 * values. Each value holds an id and texts for the title and the date, and only note rows also
 * carry the body. Store inserts one row into the named table and returns its id from LastId, and
 * the data-driven test runs the same checks against both tables.
 */
#include "client_lists.h"
#include "datetime.h"
#include "query.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QtTest>

namespace {

// A session note or note as the test stores it.
struct TStoredText
{
    int ClientId;
    QString Title;
    TDateTime Date;
    QString Text;
};

int Store(TConnection &conn, const QString &table, const TStoredText &row)
{
    // The table name goes into the SQL text with arg because a name cannot be bound; the four
    // values are bound in column order.
    conn.Execute(QStringLiteral(R"(INSERT INTO "%1" (clientid, "desc", "date", notes) VALUES (?, ?, ?, ?))").arg(table),
                 {row.ClientId, row.Title, row.Date, row.Text});
    return LastId(conn, table);
}

}

class TestClientLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void datedTextRows_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("session notes") << QStringLiteral("sessions");
        QTest::newRow("notes") << QStringLiteral("notes");
    }

    void datedTextRows()
    {
        QFETCH(QString, table);
        TTestDatabase db;
        const bool isNotes = table == QStringLiteral("notes");
        const double leapDay = 45351;   // 29 February 2024
        const int first = Store(db.conn, table, {7, QStringLiteral("Assessment"), leapDay,
                                                 QStringLiteral("Fine motor work\r\nHomework")});
        // Client 8's row sits between client 7's rows, so the listing must filter by client rather
        // than take rows by position.
        Store(db.conn, table, {8, QStringLiteral("Another client's"), leapDay, QStringLiteral("Not listed")});
        // 14.5 / 24 of a day is 14 hours 30 minutes after midnight, shown as 14:30:00.
        const int second = Store(db.conn, table, {7, QStringLiteral("Review"), leapDay + 14.5 / 24, QString()});
        // 1 - 1/86400 of a day is one second before the next midnight, 23:59:59, still on the same
        // date.
        const int third = Store(db.conn, table, {7, QStringLiteral("Late call"), leapDay + 1 - 1.0 / 86400,
                                                 QStringLiteral("Père: ça va")});

        const QVector<TReportRow> rows = isNotes ? NoteRows(db.conn, 7) : SessionRows(db.conn, 7);

        // The client's own rows only, each with its title and date (the time
        // left out at midnight); only a note carries its body for the viewer.
        QCOMPARE(rows.size(), 3);
        // Rows come back in the order they were stored: first, second, third.
        QCOMPARE(rows.at(0).Id, first);
        QCOMPARE(rows.at(0).Texts, QStringList({QStringLiteral("Assessment"), QStringLiteral("29/02/2024")}));
        QCOMPARE(rows.at(1).Id, second);
        QCOMPARE(rows.at(1).Texts, QStringList({QStringLiteral("Review"), QStringLiteral("29/02/2024 14:30:00")}));
        QCOMPARE(rows.at(2).Id, third);
        QCOMPARE(rows.at(2).Texts, QStringList({QStringLiteral("Late call"), QStringLiteral("29/02/2024 23:59:59")}));
        if (isNotes) {
            QCOMPARE(rows.at(0).Data, QVariant(QStringLiteral("Fine motor work\r\nHomework")));
            // An empty body is compared through toString, so the check passes whether it comes
            // back null or as an empty string.
            QCOMPARE(rows.at(1).Data.toString(), QString());
            QCOMPARE(rows.at(2).Data, QVariant(QStringLiteral("Père: ça va")));
        } else {
            // Session rows carry no data at all: each Data is an invalid QVariant.
            for (const TReportRow &row : rows)
                QVERIFY(!row.Data.isValid());
        }
        // A client with no rows gets an empty list.
        QVERIFY((isNotes ? NoteRows(db.conn, 9) : SessionRows(db.conn, 9)).isEmpty());
    }
};

KAVRO_TEST_MAIN(TestClientLists)
#include "tst_client_lists.moc"
