/*
 * Checks TClientIndex, which reads the client table into memory and answers quick searches over
 * four text columns, against results from the database itself. For ASCII data the reference is
 * TEngineLike, a second read-only sqlite3 handle on the same file that runs the same four-column
 * LIKE. For other letters the reference is the same condition run through the program's own
 * connection. Fixed and seeded random data are both used, and further tests cover the listed
 * texts, id lookups, reading with a condition, reloading single rows after writes, stopping a read
 * and a missing table.
 */
#include "client_index.h"
#include "dbContainer.h"
#include "errors.h"
#include "query.h"
#include "testdatabase.h"

#include <QRandomGenerator>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Columns go in the order first name, last name, address, school; each client list below follows
// this order, and a null QVariant stores NULL.
const QString InsertClient = QStringLiteral(
    "INSERT INTO client (ledtFirstName, ledtLastName, memAddress, ledtSchool) VALUES (?, ?, ?, ?)");
const QString QuickSearchCondition = QStringLiteral(
    "ledtFirstName LIKE ? OR ledtLastName LIKE ? OR memAddress LIKE ? OR ledtSchool LIKE ?");

// ASCII clients whose texts hold what patterns trip over: wildcards as plain
// characters, quotes, line breaks, empty texts and NULLs.
void AddAsciiClients(TConnection &conn)
{
    const QVariant null;
    // Row 5 holds empty strings and row 6 holds NULLs: an empty string still matches %%, but NULL
    // LIKE anything is never true, so row 6 can match only through its last name.
    const QList<QVariantList> clients {
        {"John", "Smith", "1 High St\r\nLondon", "Park School"},
        {"jane", "SMITHERS", "2 Low Rd", null},
        {"Ann", "O'Brien", null, "St. Mary's"},
        {"Tom", "Lee", "50% Lane", "Year_6"},
        {"", "Empty", "", ""},
        {null, "Nulls", null, null},
        {"Al", "Ng", "x", "School 100%"},
        {"Zoe", "Smith-Jones", "3 Hill\nTown", "park school"},
    };
    for (const QVariantList &client : clients)
        conn.Execute(InsertClient, client);
}

// Runs sql and collects its id column row by row, in the order the statement returns the rows.
QList<int> IdsOf(TConnection &conn, const QString &sql, const QVariantList &params = {})
{
    TQuery query(conn);
    query.SetSQL(sql, params);
    query.Open();
    QList<int> ids;
    for (; !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

// The engine's own LIKE, A to Z folding only, over the same data file: what
// the index must equal on ASCII texts.
class TEngineLike
{
public:
    explicit TEngineLike(const QString &path)
    {
        const QByteArray key = QByteArrayLiteral("PRAGMA key = '") + TdmAccess::DatabasePassword + "'";
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
            || sqlite3_exec(m_db, key.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw EDatabaseError(QStringLiteral("cannot open the data file"));
        // ?1 appears four times, so one bound pattern serves all four columns; ORDER BY id gives
        // the order that index.Matching is compared in.
        const char *sql = "SELECT id FROM client WHERE ledtFirstName LIKE ?1 OR ledtLastName LIKE ?1 "
                          "OR memAddress LIKE ?1 OR ledtSchool LIKE ?1 ORDER BY id";
        if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK)
            throw EDatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~TEngineLike()
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_db);
    }

    QList<int> Matching(const QString &text)
    {
        // The text is wrapped in % so it may match anywhere in a column, as the quick search does:
        // smith becomes %smith%.
        const QByteArray pattern = (u'%' + text + u'%').toUtf8();
        // The statement is prepared once and reused for every search, so it is reset before each
        // new binding; SQLITE_TRANSIENT makes SQLite copy the pattern, which goes out of scope
        // when this call returns.
        sqlite3_reset(m_statement);
        sqlite3_bind_text(m_statement, 1, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
        QList<int> ids;
        // Stepping stops at the first result other than SQLITE_ROW, whether that is the end of the
        // rows or an error.
        while (sqlite3_step(m_statement) == SQLITE_ROW)
            ids << sqlite3_column_int(m_statement, 0);
        return ids;
    }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

// A text of up to `length` characters drawn from a small alphabet, so that
// random patterns often match; wildcards, blanks and line breaks included.
QString RandomText(QRandomGenerator &random, int length, const QString &alphabet)
{
    QString text;
    // bounded(length + 1) yields 0 to length, so empty texts come up too: with length 6, one draw
    // in seven is empty.
    const int size = int(random.bounded(length + 1));
    for (int i = 0; i < size; ++i)
        text += alphabet.at(int(random.bounded(int(alphabet.size()))));
    return text;
}

QStringList ListedTexts(const TClientIndex &index)
{
    QStringList texts;
    // Builds one line per row in position order: id, name text, one-line address and school,
    // joined by |, so two indexes can be compared as plain string lists.
    for (int position = 0; position < index.Count(); ++position)
        texts << QString::number(index.IdAt(position)) + u'|' + index.NameText(position) + u'|'
                     + index.AddressLine(position) + u'|' + index.Text(position, TClientIndex::School);
    return texts;
}

}

class TestClientIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickSearchFindsWhatTheEnginesLikeFinds_data()
    {
        QTest::addColumn<QString>("text");
        // Matching must fold case as the engine does, so smith and SMITH must find the same
        // clients.
        QTest::newRow("part of a name") << "smith";
        QTest::newRow("upper case") << "SMITH";
        QTest::newRow("everything") << "";
        // A % or _ typed in the search acts as a wildcard, since the engine sees it inside the
        // pattern unescaped.
        QTest::newRow("percent wildcard") << "h%n";
        QTest::newRow("underscore wildcard") << "J_hn";
        QTest::newRow("percent as text") << "50%";
        // _ also matches a literal underscore, so year_6 finds Year_6.
        QTest::newRow("underscore as text") << "year_6";
        QTest::newRow("only wildcards") << "%_%";
        QTest::newRow("quote") << "o'b";
        // The two underscores stand for the CR and the LF in 1 High St\r\nLondon, so matching must
        // work on the stored text, not on the one-line address.
        QTest::newRow("line break crossed by underscores") << "st__london";
        QTest::newRow("one line break") << "hill_town";
        QTest::newRow("blank") << " ";
        QTest::newRow("no match") << "qqq";
        // Each column is matched on its own, so a pattern that spans the first and last name finds
        // nothing.
        QTest::newRow("across columns matches nothing") << "john%smith";
        QTest::newRow("whole text") << "Ng";
    }

    void quickSearchFindsWhatTheEnginesLikeFinds()
    {
        QFETCH(QString, text);
        TTestDatabase db;
        AddAsciiClients(db.conn);
        const TClientIndex index = TClientIndex::Read(db.conn);
        TEngineLike engine(db.Path());
        // The result is converted to QList<int> so that QCOMPARE compares like types; both sides
        // are in id order.
        QCOMPARE(QList<int>(index.Matching(text)), engine.Matching(text));
    }

    void randomSearchesFindWhatTheEnginesLikeFinds()
    {
        TTestDatabase db;
        // A fixed seed gives every run the same texts and searches, so a failure repeats.
        QRandomGenerator random(20261212);
        // Stored texts draw on both letter cases, blanks, wildcards, CR, LF and a quote; the
        // searches use the same characters minus CR, LF and the quote.
        const QString letters = QStringLiteral("abAB %_\r\n'");
        {
            // All 400 inserts run in one transaction, which is committed before the index is read.
            TTransaction transaction(db.conn);
            for (int i = 0; i < 400; ++i) {
                QVariantList client;
                for (int column = 0; column < 4; ++column)
                    client << (random.bounded(8) == 0 ? QVariant() : QVariant(RandomText(random, 6, letters)));
                db.conn.Execute(InsertClient, client);
            }
            transaction.Commit();
        }
        const TClientIndex index = TClientIndex::Read(db.conn);
        TEngineLike engine(db.Path());
        for (int i = 0; i < 300; ++i) {
            // Patterns of up to 4 characters over a small alphabet, so that many of the 300
            // searches match something.
            const QString text = RandomText(random, 4, QStringLiteral("abAB %_"));
            QCOMPARE(QList<int>(index.Matching(text)), engine.Matching(text));
        }
    }

    void quickSearchFoldsEveryLetterAsTheProgramsLikeDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("umlaut") << "MÜLLER";
        QTest::newRow("lower case umlaut") << "köln";
        QTest::newRow("Polish") << "wałęsa";
        QTest::newRow("Greek") << "παπα";
        QTest::newRow("Cyrillic") << "иван";
        QTest::newRow("sharp s stays itself") << "strauss";
        QTest::newRow("wildcard for a letter") << "m_ller";
    }

    void quickSearchFoldsEveryLetterAsTheProgramsLikeDoes()
    {
        QFETCH(QString, text);
        TTestDatabase db;
        const QList<QVariantList> clients {
            {"Jürgen", "MÜLLER", "Hauptstraße 5\r\nKÖLN", "Grundschule"},
            {"Anna", "müller", "Kölner Weg 2", QVariant()},
            {"Lech", "WAŁĘSA", "ul. Długa 1", "Szkoła nr 3"},
            {"Σοφία", "ΠΑΠΑΔΟΠΟΥΛΟΥ", "Οδός Ερμού 10", QVariant()},
            {"Иван", "ИВАНОВ", QVariant(), "Школа № 5"},
            {"Hans", "Strauß", QVariant(), QVariant()},
        };
        for (const QVariantList &client : clients)
            db.conn.Execute(InsertClient, client);
        const TClientIndex index = TClientIndex::Read(db.conn);
        const QString pattern = u'%' + text + u'%';
        // The reference here is the same condition run through db.conn rather than TEngineLike,
        // whose LIKE folds A to Z only, so letters such as Ü and Ł are compared against the
        // program's own folding.
        const QList<int> byStatement = IdsOf(db.conn, QStringLiteral("SELECT id FROM client WHERE ")
                                                           + QuickSearchCondition + QStringLiteral(" ORDER BY id"),
                                              {pattern, pattern, pattern, pattern});
        QCOMPARE(QList<int>(index.Matching(text)), byStatement);
    }

    void listTextsAndLookUps()
    {
        TTestDatabase db;
        AddAsciiClients(db.conn);
        const TClientIndex index = TClientIndex::Read(db.conn);
        // The 8 rows added to the fresh table get ids 1 to 8.
        QCOMPARE(index.Count(), 8);
        QCOMPARE(QList<int>(index.AllIds()), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        // Positions count from 0, so id 3 sits at position 2; an id not in the index gives -1.
        QCOMPARE(index.PositionOf(3), 2);
        QCOMPARE(index.PositionOf(99), -1);
        // One line per address: CR LF and a lone LF both become one blank.
        QCOMPARE(ListedTexts(index).first(), QStringLiteral("1|John Smith|1 High St London|Park School"));
        // Zoe's address has a lone LF, and the expected line joins its two parts with nothing
        // between them, unlike the blank that replaces John's CR LF.
        QCOMPARE(ListedTexts(index).last(), QStringLiteral("8|Zoe Smith-Jones|3 HillTown|park school"));
        // A NULL first name lists as empty before the blank, and a NULL address and school list as
        // empty texts.
        QCOMPARE(ListedTexts(index).at(5), QStringLiteral("6| Nulls||"));
        // Text gives the column as stored, CR LF included, unlike AddressLine.
        QCOMPARE(index.Text(0, TClientIndex::Address), QStringLiteral("1 High St\r\nLondon"));
        // smith finds John Smith, jane SMITHERS and Zoe Smith-Jones, whatever their case.
        QCOMPARE(QList<int>(index.Matching(QStringLiteral("smith"))), (QList<int>{1, 2, 8}));
        QCOMPARE(QList<int>(index.Matching(QString())), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    }

    void readWithAConditionKeepsIdOrder()
    {
        TTestDatabase db;
        AddAsciiClients(db.conn);
        // The placeholders are bound from the list in order: smith% picks 1, 2 and 8, and id = 3
        // adds 3, all returned in id order.
        const TClientIndex index = TClientIndex::Read(
            db.conn, {QStringLiteral("ledtLastName LIKE ? OR id = ?"), {QStringLiteral("smith%"), 3}});
        QCOMPARE(QList<int>(index.AllIds()), (QList<int>{1, 2, 3, 8}));
    }

    void reloadFollowsWrittenRows()
    {
        TTestDatabase db;
        AddAsciiClients(db.conn);
        TClientIndex index = TClientIndex::Read(db.conn);

        // Changed, added and deleted rows: after reading them again the index
        // equals a fresh read, in id order.
        db.conn.Execute(QStringLiteral("UPDATE client SET ledtLastName = 'Smythe', memAddress = NULL WHERE id = 1"));
        // Reload rereads one id: the new last name and the NULL address replace the old values.
        index.Reload(db.conn, 1);
        db.conn.Execute(InsertClient, {"New", "Client", "9 Road", "Old School"});
        // Reloading an id that is not yet in the index adds it.
        index.Reload(db.conn, 9);
        db.conn.Execute(QStringLiteral("DELETE FROM client WHERE id = 4"));
        // Reloading an id whose row is gone drops it from the index.
        index.Reload(db.conn, 4);
        index.Remove(77);   // nothing to remove
        QCOMPARE(ListedTexts(index), ListedTexts(TClientIndex::Read(db.conn)));
        QCOMPARE(QList<int>(index.Matching(QStringLiteral("smythe"))), QList<int>{1});
        // 50% appeared only in client 4's address, and that row was deleted above.
        QCOMPARE(QList<int>(index.Matching(QStringLiteral("50%"))), QList<int>{});

        // A client with a lower id than the last one goes to its place.
        db.conn.Execute(QStringLiteral("INSERT INTO client (id, ledtLastName) VALUES (4, 'Back')"));
        // The re-added id 4 goes between ids 3 and 5, at position 3.
        index.Reload(db.conn, 4);
        QCOMPARE(index.IdAt(3), 4);
        QCOMPARE(ListedTexts(index), ListedTexts(TClientIndex::Read(db.conn)));
    }

    void manyChangesKeepEveryText()
    {
        // Each change leaves the old texts behind until they are compacted away.
        TTestDatabase db;
        AddAsciiClients(db.conn);
        TClientIndex index = TClientIndex::Read(db.conn);
        for (int round = 0; round < 300; ++round) {
            // Ids cycle from 1 to 8; the last round, 299, has 299 % 8 = 3 and so updates id 4.
            const int id = 1 + round % 8;
            db.conn.Execute(QStringLiteral("UPDATE client SET memAddress = ? WHERE id = ?"),
                            {QStringLiteral("%1 Long Address Street, Some Town").arg(round), id});
            index.Reload(db.conn, id);
        }
        QCOMPARE(ListedTexts(index), ListedTexts(TClientIndex::Read(db.conn)));
        // Only client 4 now holds 299, since the other clients keep the addresses from rounds 292
        // to 298; texts from earlier rounds must not match.
        QCOMPARE(QList<int>(index.Matching(QStringLiteral("299 LONG"))), QList<int>{4});
        QCOMPARE(QList<int>(index.Matching(QStringLiteral("2_9 LONG"))), QList<int>{4});
    }

    void readStopsWhenAskedTo()
    {
        TTestDatabase db;
        AddAsciiClients(db.conn);
        std::atomic_bool stop = true;
        // A stop flag that is already set makes Read return an empty index; with the flag cleared,
        // the same call reads all 8 rows.
        QCOMPARE(TClientIndex::Read(db.conn, {}, &stop).Count(), 0);
        stop = false;
        QCOMPARE(TClientIndex::Read(db.conn, {}, &stop).Count(), 8);
    }

    void readOfAMissingTableThrows()
    {
        TTestDatabase db;
        db.conn.Execute(QStringLiteral("DROP TABLE client"));
        // A database without a client table makes Read throw EDatabaseError instead of returning
        // an empty index.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, TClientIndex::Read(db.conn));
    }
};

// This test creates no widgets, so QTEST_GUILESS_MAIN, which creates only a QCoreApplication, is
// enough.
QTEST_GUILESS_MAIN(TestClientIndex)
#include "tst_client_index.moc"
