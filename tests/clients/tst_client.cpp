/*
 * Tests TClient and TMedicalInfo, each test on a fresh TTestDatabase. AgeText is checked as a pure
 * function of two dates. The record tests bind a TClient to a TDetailsPage of named widgets, type
 * into those widgets and call Insert, Clear, Load, Update and Delete, then read the widgets or
 * query the tables to see what was stored. TMedicalInfo is tested on its own, with medicalTypes
 * seeded by plain SQL so that the type lists it reads when it is built are known in advance.
 */
#include "client.h"
#include "connection.h"
#include "labelededit.h"
#include "query.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QtTest>

namespace {
// The controls of a client details page, named after the client table's columns.
struct TDetailsPage
{
    // page must stay the first member: members are built in declaration order, and every control
    // below is created with page (or school) as parent, which deletes them when page is destroyed.
    QWidget page;
    TLabeledEdit *firstName = new TLabeledEdit(&page);
    TLabeledEdit *lastName = new TLabeledEdit(&page);
    QPlainTextEdit *address = new QPlainTextEdit(&page);
    QDateTimeEdit *dob = new QDateTimeEdit(&page);
    QGroupBox *school = new QGroupBox(&page);
    // schoolName sits inside the group box rather than directly on the page, so the round trip
    // also covers a control one level below the page.
    TLabeledEdit *schoolName = new TLabeledEdit(school);
    QPlainTextEdit *notes = new QPlainTextEdit(&page);

    TDetailsPage()
    {
        firstName->setObjectName(QStringLiteral("ledtFirstName"));
        lastName->setObjectName(QStringLiteral("ledtLastName"));
        address->setObjectName(QStringLiteral("memAddress"));
        dob->setObjectName(QStringLiteral("dtDOB"));
        schoolName->setObjectName(QStringLiteral("ledtSchool"));
        notes->setObjectName(QStringLiteral("memNotes"));
    }
};

// The table name is pasted into the SQL text with arg because a name cannot be bound, while the
// client id goes in as a bound parameter.
int CountRows(TConnection &conn, const QString &table, int clientId)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE clientid = ?").arg(table), {clientId});
    query.Open();
    return query.FieldByName(QStringLiteral("n")).AsInteger();
}
}

class TestClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ageText_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        // Every expected text fits one rule: take years and months apart, then take one month off
        // when today's day of the month has not reached the birth day, with a negative month count
        // borrowing a year. For the second row, 10 years and 0 months, less one month because day
        // 10 comes before day 20, gives 9 years 11 months.
        const QDate today(2020, 6, 10);
        QTest::newRow("months later in year") << QDate(2015, 3, 5) << today << "5 Years 3 Months";
        QTest::newRow("birthday month not reached") << QDate(2010, 6, 20) << today << "9 Years 11 Months";
        QTest::newRow("birth month later") << QDate(2010, 12, 15) << today << "9 Years 5 Months";
        QTest::newRow("exact birthday") << QDate(2019, 6, 10) << today << "1 Years 0 Months";
        QTest::newRow("under a month") << QDate(2020, 5, 11) << today << "0 Years 0 Months";
        // A birth after today is not rejected: the years go negative while the months stay the
        // plain difference, 6 minus 3.
        QTest::newRow("born in the future") << QDate(2021, 3, 1) << today << "-1 Years 3 Months";
        // Day 28 is before day 31, so the one month between the two dates drops back to zero.
        QTest::newRow("day borrow at month end") << QDate(2020, 1, 31) << QDate(2020, 2, 28) << "0 Years 0 Months";
        QTest::newRow("five years to the day") << QDate(2015, 6, 10) << today << "5 Years 0 Months";
    }

    void ageText()
    {
        QFETCH(QDate, born);
        QFETCH(QDate, today);
        QFETCH(QString, age);
        QCOMPARE(TClient::AgeText(born, today), age);
    }

    void insertLoadUpdateRoundTrip_data()
    {
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("address");
        // Addresses are written here with CR LF, but the test itself turns each CR LF into LF
        // before filling and comparing the widget.
        QTest::newRow("plain") << "Smith" << "1 High Street\r\nTown";
        QTest::newRow("quotes and percent") << "O'Neil \"Jr\" 100%" << "Flat 2\r\n\"The Mews\"\r\n";
        QTest::newRow("tabs and non-Latin") << "Ζωή\t王" << "Straße 5\r\nΑθήνα";
    }

    void insertLoadUpdateRoundTrip()
    {
        QFETCH(QString, lastName);
        QFETCH(QString, address);
        TTestDatabase db;
        TDetailsPage page;
        TClient client(db.conn);
        client.Bind(&page.page);
        // A freshly bound client has Id 0, which the test tells apart from the -1 left by Clear
        // and from the real id set by Load.
        QCOMPARE(client.Id, 0);

        page.firstName->setText(QStringLiteral("Anna"));
        page.lastName->setText(lastName);
        page.address->setPlainText(QString(address).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        page.dob->setDate(QDate(2014, 2, 3));
        page.schoolName->setText(QStringLiteral("Hill School"));
        // Insert stores the page's values as a new row and returns that row's id, but the record
        // keeps Id 0, so the row is reached later through the returned id.
        const int id = client.Insert();
        QVERIFY(id > 0);
        QCOMPARE(client.Id, 0);   // Insert does not change the record's id

        // Clear sets Id to -1 and empties the bound controls; the empty last name proves that what
        // appears after Load came from the database.
        client.Clear();
        QCOMPARE(client.Id, -1);
        QVERIFY(page.lastName->text().isEmpty());
        QVERIFY(client.Load(id));
        QCOMPARE(client.Id, id);
        QCOMPARE(page.lastName->text(), lastName);
        QCOMPARE(page.address->toPlainText(), QString(address).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(page.dob->date(), QDate(2014, 2, 3));
        QCOMPARE(page.schoolName->text(), QStringLiteral("Hill School"));

        page.lastName->setText(QStringLiteral("Jones"));
        client.Update();
        // The control is emptied before reloading, so the comparison below can pass only if Load
        // wrote the updated value back.
        page.lastName->setText(QString());
        QVERIFY(client.Load(id));
        QCOMPARE(page.lastName->text(), QStringLiteral("Jones"));
    }

    void loadOfMissingIdChangesNothing()
    {
        TTestDatabase db;
        TDetailsPage page;
        TClient client(db.conn);
        client.Bind(&page.page);
        page.lastName->setText(QStringLiteral("Typed"));
        // Load returns false for an id with no row and leaves both Id and the typed text as they
        // were.
        QVERIFY(!client.Load(999));
        QCOMPARE(client.Id, 0);
        QCOMPARE(page.lastName->text(), QStringLiteral("Typed"));
    }

    void deleteTakesDocumentsSessionsAndNotesButNotMedicalRows()
    {
        TTestDatabase db;
        TDetailsPage page;
        TClient client(db.conn);
        client.Bind(&page.page);
        page.lastName->setText(QStringLiteral("Gone"));
        const int id = client.Insert();
        page.lastName->setText(QStringLiteral("Stays"));
        const int other = client.Insert();
        for (int owner : {id, other}) {
            db.conn.Execute(QStringLiteral("INSERT INTO letters (clientid, \"desc\") VALUES (?, 'l')"), {owner});
            db.conn.Execute(QStringLiteral("INSERT INTO sessions (clientid, \"desc\") VALUES (?, 's')"), {owner});
            db.conn.Execute(QStringLiteral("INSERT INTO notes (clientid, \"desc\") VALUES (?, 'n')"), {owner});
        }
        // Loading sets the record to the first client, which Delete then removes and under which
        // Medical().Save() stores its rows.
        QVERIFY(client.Load(id));
        client.Medical().Height = QStringLiteral("120 cm");
        client.Medical().Save();

        // Delete takes the client row and its letters, sessions and notes, leaves the other
        // client's rows alone, and leaves the medical rows in place.
        client.Delete();
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM client WHERE id = ?"), {id});
        query.Open();
        QVERIFY(query.Eof());
        for (const char *table : {"letters", "sessions", "notes"}) {
            QCOMPARE(CountRows(db.conn, QString::fromLatin1(table), id), 0);
            QCOMPARE(CountRows(db.conn, QString::fromLatin1(table), other), 1);
        }
        query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM medicalDetails WHERE clientID = ?"), {id});
        query.Open();
        // This database holds no medical types, so these 4 rows are the ones Save writes besides
        // the per-type rows; the next test's 7 is these 4 plus its 3 types.
        QCOMPARE(query.FieldByName(QStringLiteral("n")).AsInteger(), 4);
    }

    void medicalSaveTwiceKeepsOneRowPerType()
    {
        TTestDatabase db;
        // Type 0 rows become history types and type 1 rows become other types, in the order shown
        // by the checks: Allergies, then Asthma.
        db.conn.Execute(QStringLiteral("INSERT INTO medicalTypes (type, name) VALUES (0, 'Allergies'), (1, 'Diet'), (0, 'Asthma')"));
        TMedicalInfo medical(db.conn);
        QCOMPARE(medical.HistoryTypes.size(), 2);
        QCOMPARE(medical.HistoryTypes.at(1).Name, QStringLiteral("Asthma"));
        QCOMPARE(medical.OtherTypes.size(), 1);

        // Client 7 has nothing stored yet, yet Load still gives one history item for each history
        // type and leaves Height empty.
        medical.Load(7);
        QCOMPARE(medical.HistoryItems.size(), 2);
        QVERIFY(medical.Height.isEmpty());
        for (const QString &height : {QStringLiteral("110"), QStringLiteral("115")}) {
            medical.Height = height;
            medical.Physician = QStringLiteral("Dr Lee\r\nSurgery");
            // Asthma's value is empty, yet it still gets a row of its own, which is counted in the
            // 7.
            medical.HistoryItems = {{0, medical.HistoryTypes.at(0).ID, QStringLiteral("Nuts")},
                                    {0, medical.HistoryTypes.at(1).ID, QString()}};
            medical.OtherItems = {{0, medical.OtherTypes.at(0).ID, QStringLiteral("None")}};
            medical.Save();
        }
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT count(*) AS n, count(DISTINCT typeID) AS types FROM medicalDetails WHERE clientID = 7"));
        query.Open();
        // 7 rows are 4 rows outside the type lists, 2 history rows and 1 other row; 7 distinct
        // typeIDs show that the second Save replaced rows instead of adding them.
        QCOMPARE(query.FieldByName(QStringLiteral("n")).AsInteger(), 7);
        QCOMPARE(query.FieldByName(QStringLiteral("types")).AsInteger(), 7);

        TMedicalInfo loaded(db.conn);
        loaded.Load(7);
        QCOMPARE(loaded.Height, QStringLiteral("115"));
        QCOMPARE(loaded.Physician, QStringLiteral("Dr Lee\r\nSurgery"));
        QCOMPARE(loaded.HistoryItems.at(0).Value, QStringLiteral("Nuts"));
        QCOMPARE(loaded.OtherItems.at(0).Value, QStringLiteral("None"));

        // A deleted type's value is no longer loaded; a type moved to the other kind follows it.
        db.conn.Execute(QStringLiteral("DELETE FROM medicalTypes WHERE name = 'Asthma'"));
        db.conn.Execute(QStringLiteral("UPDATE medicalTypes SET type = 1 WHERE name = 'Allergies'"));
        // The type lists are read when TMedicalInfo is built, so LoadTypes must pick up the
        // deletion and the move before Load uses them.
        loaded.LoadTypes();
        loaded.Load(7);
        QCOMPARE(loaded.HistoryItems.size(), 0);
        // The value stored for Allergies now loads as an other item, ahead of Diet's, while
        // Asthma's stored row is no longer shown.
        QCOMPARE(loaded.OtherItems.size(), 2);
        QCOMPARE(loaded.OtherItems.at(0).Value, QStringLiteral("Nuts"));
        QCOMPARE(loaded.OtherItems.at(1).Value, QStringLiteral("None"));
    }
};

KAVRO_TEST_MAIN(TestClient)
#include "tst_client.moc"
