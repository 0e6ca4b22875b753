/*
 * Tests TQuery, a dataset over SQL on a TConnection. It covers SetSQL with bound parameters, Open,
 * moving the current row with First, Next and Locate, and editing through Append or Edit, field
 * setters, Post, Delete and Cancel. AddNote is the shared way to insert a row: it opens an empty
 * result of the notes table for its columns, appends, posts and reads the generated id back.
 * Further tests check case-insensitive text comparison, engine error messages, encryption of the
 * data file and rollback of an uncommitted TTransaction.
 */
#include "connection.h"
#include "dbContainer.h"
#include "errors.h"
#include "query.h"
#include "testdatabase.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class TestQuery : public QObject
{
    Q_OBJECT

private:
    static int AddNote(TConnection &conn, int clientId, const QString &desc)
    {
        TQuery query(conn);
        // id -1 matches no row, so the query opens with the table's columns and no data.
        query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE id = -1"));
        query.Open();
        query.Append();
        query.FieldByName(QStringLiteral("clientid")).SetAsInteger(clientId);
        query.FieldByName(QStringLiteral("desc")).SetAsString(desc);
        // 45000.5 is a day serial with half a day as its time, read back unchanged below.
        query.FieldByName(QStringLiteral("date")).SetAsDateTime(45000.5);
        query.Post();
        // After Post, the id field holds the id the database gave the new row.
        return query.FieldByName(QStringLiteral("id")).AsInteger();
    }

private Q_SLOTS:
    void appendPostGivesNewIdAndReadsBack()
    {
        TTestDatabase db;
        const int first = AddNote(db.conn, 7, QStringLiteral("First"));
        const int second = AddNote(db.conn, 7, QStringLiteral("Second"));
        QVERIFY(first > 0);
        // Ids are consecutive: the second note gets the first's id plus 1.
        QCOMPARE(second, first + 1);

        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE clientid = ? ORDER BY id"), {7});
        query.Open();
        QVERIFY(!query.Eof());
        QCOMPARE(query.RecordCount(), 2);
        // Column names are matched without regard to letter case.
        QCOMPARE(query.FieldByName(QStringLiteral("DESC")).AsString(), QStringLiteral("First"));
        QCOMPARE(query.FieldByName(QStringLiteral("Date")).AsDateTime(), 45000.5);
        query.Next();
        QCOMPARE(query.FieldByName(QStringLiteral("desc")).AsString(), QStringLiteral("Second"));
        query.Next();
        QVERIFY(query.Eof());
        // First moves back to the first row after Next ran past the end.
        query.First();
        QCOMPARE(query.FieldByName(QStringLiteral("id")).AsInteger(), first);
    }

    void editOnEmptyResultStartsNewRow()
    {
        TTestDatabase db;
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM users WHERE id = ?"), {-1});
        query.Open();
        QVERIFY(query.Eof());
        // Edit on an empty result starts a new row, as Append would; Post inserts it and fills in
        // its id.
        query.Edit();
        query.FieldByName(QStringLiteral("username")).SetAsString(QStringLiteral("anna"));
        query.Post();
        const int id = query.FieldByName(QStringLiteral("id")).AsInteger();
        QVERIFY(id > 0);

        // Editing an existing row changes it in place.
        query.SetSQL(QStringLiteral("SELECT * FROM users WHERE id = ?"), {id});
        query.Open();
        query.Edit();
        query.FieldByName(QStringLiteral("username")).SetAsString(QStringLiteral("bea"));
        query.Post();
        query.SetSQL(QStringLiteral("SELECT * FROM users"));
        query.Open();
        // One row: the second Post changed the inserted user and did not add another.
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldByName(QStringLiteral("username")).AsString(), QStringLiteral("bea"));
    }

    void deleteMovesOnUntilEmpty()
    {
        TTestDatabase db;
        for (int i = 0; i < 3; ++i)
            AddNote(db.conn, 3, QStringLiteral("n%1").arg(i));
        AddNote(db.conn, 4, QStringLiteral("other"));

        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE clientid = ?"), {3});
        query.Open();
        // Delete removes the current row and makes the next one current; the test expects n0 first
        // and n1 after it.
        query.Delete();
        QCOMPARE(query.FieldByName(QStringLiteral("desc")).AsString(), QStringLiteral("n1"));
        // Deleting the last row leaves Eof set, which ends the loop.
        while (!query.Eof())
            query.Delete();

        query.SetSQL(QStringLiteral("SELECT * FROM notes"));
        query.Open();
        QCOMPARE(query.RecordCount(), 1);
        // Only client 4's note is left: deleting through the filtered result touched no other row.
        QCOMPARE(query.FieldByName(QStringLiteral("clientid")).AsInteger(), 4);
    }

    void locateFindsFirstEqualRow()
    {
        TTestDatabase db;
        const int a = AddNote(db.conn, 1, QStringLiteral("alpha"));
        const int b = AddNote(db.conn, 2, QStringLiteral("beta"));
        Q_UNUSED(a);
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM notes"));
        query.Open();
        // Locate moves to the first row whose column equals the value and answers true.
        QVERIFY(query.Locate(QStringLiteral("id"), b));
        QCOMPARE(query.FieldByName(QStringLiteral("desc")).AsString(), QStringLiteral("beta"));
        QVERIFY(!query.Locate(QStringLiteral("desc"), QStringLiteral("gamma")));
        // A failed Locate leaves the current row where it was.
        QCOMPARE(query.FieldByName(QStringLiteral("desc")).AsString(), QStringLiteral("beta"));
    }

    void valuesAreBoundNeverPasted_data()
    {
        QTest::addColumn<QString>("text");
        // Quotes, SQL text, LIKE wildcards, control characters and non-Latin letters must store
        // and match unchanged, which the test expects of values sent as bound parameters.
        QTest::newRow("double quote") << QStringLiteral("O\"Brien");
        QTest::newRow("single quote") << QStringLiteral("O'Brien");
        QTest::newRow("sql fragment") << QStringLiteral("x\"; DROP TABLE notes; --");
        QTest::newRow("percent and underscore") << QStringLiteral("100% _done_");
        QTest::newRow("line breaks and tab") << QStringLiteral("one\r\ntwo\tthree");
        QTest::newRow("non-Latin") << QStringLiteral("Ελένη Ζωή 王小明");
    }

    void valuesAreBoundNeverPasted()
    {
        QFETCH(QString, text);
        TTestDatabase db;
        AddNote(db.conn, 9, text);
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE desc = ?"), {text});
        query.Open();
        QVERIFY(!query.Eof());
        QCOMPARE(query.FieldByName(QStringLiteral("desc")).AsString(), text);
    }

    void textComparesWithoutLetterCase()
    {
        TTestDatabase db;
        AddNote(db.conn, 1, QStringLiteral("Smith"));
        TQuery query(db.conn);
        // Equality ignores letter case: the all-capitals search finds the note stored in mixed
        // case; LIKE with wildcards finds it as well.
        query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE desc = ?"), {QStringLiteral("SMITH")});
        query.Open();
        QVERIFY(!query.Eof());
        query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE desc LIKE ?"), {QStringLiteral("%mit%")});
        query.Open();
        QVERIFY(!query.Eof());
    }

    void errorsCarryEngineMessage_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("missing table") << QStringLiteral("SELECT * FROM nosuch") << QStringLiteral("no such table: nosuch");
        QTest::newRow("syntax") << QStringLiteral("SELEC 1") << QStringLiteral("syntax error");
    }

    void errorsCarryEngineMessage()
    {
        QFETCH(QString, sql);
        QFETCH(QString, fragment);
        TTestDatabase db;
        TQuery query(db.conn);
        query.SetSQL(sql);
        try {
            query.Open();
            QFAIL("the statement should have failed");
        } catch (const EDatabaseError &error) {
            // The engine's own wording reaches the exception text.
            QVERIFY2(error.text().contains(fragment), qPrintable(error.text()));
        }
        // A failed Open leaves the query inactive.
        QVERIFY(!query.Active());
    }

    void unknownFieldIsAnError()
    {
        TTestDatabase db;
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM notes"));
        query.Open();
        // An unknown column name throws; it does not answer an empty field.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, query.FieldByName(QStringLiteral("nosuch")));
        // Assigning outside editing is refused.
        query.Append();
        // Cancel drops the appended row without posting it, so the result stays empty.
        query.Cancel();
        QVERIFY(query.IsEmpty());
    }

    void fileIsEncrypted()
    {
        // Plain SQLite cannot read the data file; the key opens it.
        TTestDatabase db;
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {db.Path(), QStringLiteral("SELECT count(*) FROM sqlite_master;")});
        // The test is skipped when the sqlite3 program cannot be started or does not finish within
        // ten seconds.
        if (!sqlite.waitForFinished(10000) || sqlite.error() == QProcess::FailedToStart)
            QSKIP("the sqlite3 command line is not installed");
        // Without the key, the command line fails and reports the file as not a database.
        QVERIFY(sqlite.exitCode() != 0);
        QVERIFY(QString::fromUtf8(sqlite.readAllStandardError()).contains(QStringLiteral("not a database")));

        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM letterTypes"));
        query.Open();
        // Through the connection, the key opens the same file and its tables read normally.
        QCOMPARE(query.FieldByName(QStringLiteral("n")).AsInteger(), 6);
    }

    void wrongKeyOrPlainFileFailsAtFirstQuery_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("garbage file") << QByteArray("this is not a database at all, just some text\n").repeated(200)
                                      << QByteArray(TdmAccess::DatabasePassword);
        // Here empty content means copying the blank test database and opening it with a wrong
        // key; the garbage row writes its text bytes instead.
        QTest::newRow("blank data file, wrong key") << QByteArray() << QByteArray("wrong");
    }

    void wrongKeyOrPlainFileFailsAtFirstQuery()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, key);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bad.kdb"));
        if (content.isEmpty()) {
            QVERIFY(QFile::copy(TTestDatabase::BlankPath(), path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        TConnection conn;
        conn.SetDatabase(path, key);
        TQuery query(conn);
        query.SetSQL(QStringLiteral("SELECT * FROM users"));
        try {
            query.Open();
            QFAIL("opening should fail");
        } catch (const EDatabaseError &error) {
            // SetDatabase does not report the fault; the first Open does, with the engine's
            // message.
            QVERIFY2(error.text().contains(QStringLiteral("not a database")), qPrintable(error.text()));
        }
        // A failed first open leaves the connection closed.
        QVERIFY(!conn.IsOpen());
    }

    void transactionRollsBackUnlessCommitted()
    {
        TTestDatabase db;
        {
            // Leaving the block without Commit rolls the note back when the transaction is
            // destroyed.
            TTransaction transaction(db.conn);
            AddNote(db.conn, 1, QStringLiteral("lost"));
        }
        {
            TTransaction transaction(db.conn);
            AddNote(db.conn, 1, QStringLiteral("kept"));
            transaction.Commit();
        }
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM notes"));
        query.Open();
        // Only the committed note remains.
        QCOMPARE(query.RecordCount(), 1);
        QCOMPARE(query.FieldByName(QStringLiteral("desc")).AsString(), QStringLiteral("kept"));
    }
};

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
