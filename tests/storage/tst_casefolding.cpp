/*
 * Checks the program's own Unicode case folding for SQLite. TLikePattern matches LIKE patterns
 * with an optional escape character. FoldedText folds text so that a plain substring search agrees
 * with LIKE '%...%'. CompareNoCase orders text case-insensitively. Further cases run statements on
 * a test database opened through the program, so that LIKE, NOT LIKE, ESCAPE, "=", "<>" and IN
 * fold letters beyond A to Z while keeping the engine's rules on bad escapes and null. The last
 * cases write older schema versions through a raw handle, then check what opening and
 * UpgradeSchema do to them, including a file that cannot be written.
 */
#include "casefolding.h"
#include "connection.h"
#include "errors.h"
#include "query.h"
#include "schemaupgrade.h"
#include "statement.h"
#include "testdatabase.h"

#include <QtTest>
#include <sqlite3.h>

namespace {

// Clients with names beyond A to Z; ids 1 to 8 in this order.
void AddClients(TConnection &conn)
{
    const QString sql = QStringLiteral(
        "INSERT INTO client (\"ledtFirstName\", \"ledtLastName\", \"memAddress\", \"ledtSchool\", \"memNotes\") "
        "VALUES (?, ?, ?, ?, ?)");
    // The statement cases rely on these exact texts: an address with a CRLF break, "50 Euro",
    // "pays_in_cash" and "50% fee".
    conn.Execute(sql, {"Jürgen", "MÜLLER", "Hauptstraße 5\r\nKÖLN", "Grundschule", "50 Euro"});
    conn.Execute(sql, {"Anna", "müller", "Kölner Weg 2", QVariant(), QVariant()});
    conn.Execute(sql, {"Lech", "WAŁĘSA", "ul. Długa 1\r\nGdańsk", "Szkoła nr 3", QVariant()});
    conn.Execute(sql, {"Óscar", "Núñez", "Calle Mayor", QVariant(), "pays_in_cash"});
    conn.Execute(sql, {"Σοφία", "ΠΑΠΑΔΟΠΟΥΛΟΥ", "Οδός Ερμού 10", "ΔΗΜΟΤΙΚΟ ΣΧΟΛΕΙΟ", QVariant()});
    conn.Execute(sql, {"Иван", "ИВАНОВ", "ул. Ленина 3", "Школа № 5", QVariant()});
    // Strauß has no address, school or notes, which gives the null rows.
    conn.Execute(sql, {"Hans", "Strauß", QVariant(), QVariant(), QVariant()});
    conn.Execute(sql, {"John", "Smith", "1 High St", "Park School", "50% fee"});
}

QList<int> FoundIds(TConnection &conn, const QString &condition, const QVariantList &params)
{
    TQuery query(conn);
    // The condition is pasted into the SQL while the values go through params. ORDER BY id makes
    // the result comparable with the expected id lists.
    query.SetSQL(QStringLiteral("SELECT id FROM client WHERE ") + condition + QStringLiteral(" ORDER BY id"),
                 params);
    query.Open();
    QList<int> ids;
    for (; !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

// Runs a statement on a raw handle, as a program without the folding would.
void RawExecute(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    // The message sqlite3_exec allocates must be released with sqlite3_free, so it is copied into
    // a QString first.
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

// Four columns; the quick lambda binds the same pattern to each.
const QString QuickSearch = QStringLiteral(
    "ledtFirstName LIKE ? OR ledtLastName LIKE ? OR memAddress LIKE ? OR ledtSchool LIKE ?");

}

class TestCaseFolding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void likeMatches_data()
    {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("escape");
        QTest::addColumn<bool>("matches");
        QTest::newRow("ASCII in either case") << QByteArray("%SON%") << QByteArray("Johnson") << QByteArray() << true;
        QTest::newRow("umlaut") << QByteArray("%üll%") << QByteArray("MÜLLER") << QByteArray() << true;
        QTest::newRow("umlaut, upper pattern") << QByteArray("MÜLLER") << QByteArray("müller") << QByteArray() << true;
        QTest::newRow("Latin Extended") << QByteArray("%wałę%") << QByteArray("WAŁĘSA") << QByteArray() << true;
        QTest::newRow("acute") << QByteArray("ó%") << QByteArray("Óscar") << QByteArray() << true;
        QTest::newRow("Greek") << QByteArray("%παπα%") << QByteArray("ΠΑΠΑΔΟΠΟΥΛΟΥ") << QByteArray() << true;
        QTest::newRow("Greek final sigma") << QByteArray("%ευς") << QByteArray("ΟΔΥΣΣΕΥΣ") << QByteArray() << true;
        QTest::newRow("Cyrillic") << QByteArray("%ВАН%") << QByteArray("иванова") << QByteArray() << true;
        QTest::newRow("other letter") << QByteArray("%ü%") << QByteArray("Mueller") << QByteArray() << false;
        // Folding maps one character to one character, so ß never matches ss. The capital ẞ does
        // fold to ß.
        QTest::newRow("sharp s is not ss") << QByteArray("strasse") << QByteArray("Straße") << QByteArray() << false;
        QTest::newRow("capital sharp s") << QByteArray("STRAẞE") << QByteArray("straße") << QByteArray() << true;
        // The Kelvin sign and the long s are non-ASCII characters whose folds are the ASCII k and
        // s.
        QTest::newRow("Kelvin sign folds to k") << QByteArray("%k%") << QByteArray("5 \u212A") << QByteArray() << true;
        QTest::newRow("long s folds to s") << QByteArray("%S") << QByteArray("Mr \u017F") << QByteArray() << true;
        // _ takes one character however many bytes it has: ü is two bytes in UTF-8, yet exactly
        // one _ fits.
        QTest::newRow("underscore takes one letter") << QByteArray("M_ller") << QByteArray("Müller") << QByteArray() << true;
        QTest::newRow("underscore takes no more") << QByteArray("M__ller") << QByteArray("Müller") << QByteArray() << false;
        QTest::newRow("underscore needs a letter") << QByteArray("ab_") << QByteArray("ab") << QByteArray() << false;
        // An empty pattern matches only empty text, while a lone % also matches empty text.
        QTest::newRow("empty pattern, empty text") << QByteArray() << QByteArray() << QByteArray() << true;
        QTest::newRow("empty pattern") << QByteArray() << QByteArray("a") << QByteArray() << false;
        QTest::newRow("percent alone") << QByteArray("%") << QByteArray() << QByteArray() << true;
        QTest::newRow("whole text") << QByteArray("smith") << QByteArray("Smiths") << QByteArray() << false;
        QTest::newRow("start") << QByteArray("sm%") << QByteArray("Smiths") << QByteArray() << true;
        QTest::newRow("end") << QByteArray("%hs") << QByteArray("Smiths") << QByteArray() << true;
        // Against aaab, % taking nothing fails at the third letter, so % must take the first a,
        // the last start that leaves room for aab.
        QTest::newRow("last try of a percent") << QByteArray("%aab") << QByteArray("aaab") << QByteArray() << true;
        QTest::newRow("parts in order") << QByteArray("%a%b%") << QByteArray("xxAxxBxx") << QByteArray() << true;
        QTest::newRow("parts out of order") << QByteArray("%b%a") << QByteArray("ab") << QByteArray() << false;
        // ab uses the first two letters of aba, so ba would need the middle a a second time.
        QTest::newRow("parts may not overlap") << QByteArray("%ab%ba%") << QByteArray("aba") << QByteArray() << false;
        QTest::newRow("percent and underscore") << QByteArray("%_ü_%") << QByteArray("xÜy") << QByteArray() << true;
        QTest::newRow("escaped percent") << QByteArray("100\\%") << QByteArray("100%") << QByteArray("\\") << true;
        QTest::newRow("escaped percent is plain") << QByteArray("100\\%") << QByteArray("1000") << QByteArray("\\") << false;
        QTest::newRow("escaped underscore") << QByteArray("%a\\_c%") << QByteArray("xa_cx") << QByteArray("\\") << true;
        QTest::newRow("escaped underscore is plain") << QByteArray("a\\_c") << QByteArray("abc") << QByteArray("\\") << false;
        // An escape only takes away a character's wildcard meaning; the escaped letter still
        // folds.
        QTest::newRow("escaped letter still folds") << QByteArray("\\Ü") << QByteArray("ü") << QByteArray("\\") << true;
        // The escape character may be multibyte in UTF-8, as § is.
        QTest::newRow("escape beyond ASCII") << QByteArray("50§%") << QByteArray("50%") << QByteArray("§") << true;
        // A pattern ending in its escape character matches nothing, even text that ends in that
        // character.
        QTest::newRow("pattern ending in the escape") << QByteArray("%\\") << QByteArray("x\\") << QByteArray("\\") << false;
        QTest::newRow("without escape, backslash is plain") << QByteArray("%\\%") << QByteArray("a\\b") << QByteArray() << true;
        // When % is the escape character it still works as a wildcard here.
        QTest::newRow("percent as escape stays a wildcard") << QByteArray("a%") << QByteArray("abc") << QByteArray("%") << true;
        // Invalid UTF-8, whether a lead byte without its tail or a stray byte, counts as one
        // character, so _ takes it.
        QTest::newRow("broken sequence is one character") << QByteArray("a_b") << QByteArray("a\xC3" "b") << QByteArray() << true;
        QTest::newRow("stray byte is one character") << QByteArray("%_") << QByteArray("\xFF") << QByteArray() << true;
    }

    void likeMatches()
    {
        QFETCH(QByteArray, pattern);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, escape);
        QFETCH(bool, matches);
        // SingleCharacter turns the one-character escape string into its code point; an empty
        // escape column means NoEscape.
        const char32_t escapeCharacter = escape.isEmpty() ? TLikePattern::NoEscape
                                                          : SingleCharacter(escape.toStdString());
        const TLikePattern like(pattern.toStdString(), escapeCharacter);
        QCOMPARE(like.Matches(text.toStdString()), matches);
    }

    void foldedTextHoldsWhatLikeFinds_data()
    {
        QTest::addColumn<QByteArray>("needle");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("ASCII") << QByteArray("SON") << QByteArray("Johnson");
        QTest::newRow("umlaut") << QByteArray("üll") << QByteArray("MÜLLER");
        QTest::newRow("Greek final sigma") << QByteArray("ευς") << QByteArray("ΟΔΥΣΣΕΥΣ");
        QTest::newRow("Cyrillic") << QByteArray("ВАН") << QByteArray("иванова");
        QTest::newRow("sharp s is not ss") << QByteArray("strasse") << QByteArray("Straße");
        // ẞ folds to ß, which is a byte shorter, so folded text and its source can differ in
        // length.
        QTest::newRow("capital sharp s, shorter when folded") << QByteArray("AẞE") << QByteArray("xxstraße");
        QTest::newRow("Kelvin sign folds into ASCII") << QByteArray("5 k") << QByteArray("5 \u212A");
        // A lone continuation byte must not be found inside a whole letter, since LIKE sees the
        // letter as one character.
        QTest::newRow("not a letter's tail") << QByteArray("\x9C") << QByteArray("Ü");
        QTest::newRow("broken sequence") << QByteArray("a\xC3") << QByteArray("xa\xC3" "b");
        // A broken lead byte alone must not match the start of the complete letter Ã.
        QTest::newRow("broken sequence against its letter") << QByteArray("\xC3") << QByteArray("Ã");
        QTest::newRow("stray byte") << QByteArray("\xFF") << QByteArray("a\xFF");
        QTest::newRow("no match") << QByteArray("xyz") << QByteArray("Müller");
    }

    void foldedTextHoldsWhatLikeFinds()
    {
        QFETCH(QByteArray, needle);
        QFETCH(QByteArray, text);
        const TLikePattern like(("%" + needle + "%").toStdString());
        // Searching the folded needle in the folded text must agree, on every row, with LIKE
        // wrapped in percents, for misses as well as matches.
        const bool held = FoldedText(text.toStdString()).find(FoldedText(needle.toStdString())) != std::string::npos;
        QCOMPARE(held, like.Matches(text.toStdString()));
    }

    void compareNoCase_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("ASCII") << QByteArray("SMITH") << QByteArray("smith") << 0;
        QTest::newRow("umlaut") << QByteArray("MÜLLER") << QByteArray("müller") << 0;
        QTest::newRow("Latin Extended") << QByteArray("ŁÓDŹ") << QByteArray("łódź") << 0;
        QTest::newRow("Greek with tonos") << QByteArray("ΣΟΦΊΑ") << QByteArray("σοφία") << 0;
        QTest::newRow("Greek final sigma") << QByteArray("ΟΔΥΣΣΕΥΣ") << QByteArray("οδυσσευς") << 0;
        QTest::newRow("Cyrillic") << QByteArray("ИВАНОВ") << QByteArray("иванов") << 0;
        QTest::newRow("Kelvin sign") << QByteArray("\u212A") << QByteArray("k") << 0;
        // ß is compared as itself, after s, so straße sorts after STRASSE at the fifth letter.
        QTest::newRow("sharp s is not ss") << QByteArray("straße") << QByteArray("STRASSE") << 1;
        QTest::newRow("letter order") << QByteArray("abc") << QByteArray("ABD") << -1;
        QTest::newRow("prefix first") << QByteArray("Müll") << QByteArray("MÜLLER") << -1;
        QTest::newRow("empty first") << QByteArray() << QByteArray("a") << -1;
        // Folded letters compare by code point, not alphabet: é comes after à.
        QTest::newRow("folded letters in code order") << QByteArray("Émile") << QByteArray("àla") << 1;
        // Z sorts before ä because every ASCII letter has a lower code point.
        QTest::newRow("ASCII before other letters") << QByteArray("Zora") << QByteArray("ärger") << -1;
    }

    void compareNoCase()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, order);
        // Only the sign matters, so results are clamped to -1..1. Swapping the arguments must flip
        // the sign.
        QCOMPARE(qBound(-1, CompareNoCase(a.toStdString(), b.toStdString()), 1), order);
        QCOMPARE(qBound(-1, CompareNoCase(b.toStdString(), a.toStdString()), 1), -order);
    }

    // The statements of the program over a data file: LIKE as the quick search
    // and "Contains" use it, "=" under the columns' NOCASE as "Equal to" does.
    void statementsFoldEveryLetter_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QList<int>>("ids");
        const auto quick = [](const QString &text) {
            const QString pattern = u'%' + text + u'%';
            return QVariantList{pattern, pattern, pattern, pattern};
        };
        QTest::newRow("quick search, umlaut") << QuickSearch << quick("müller") << QList<int>{1, 2};
        // KÖLN finds client 1's address after its line break and client 2's Kölner Weg.
        QTest::newRow("quick search, upper case address") << QuickSearch << quick("KÖLN") << QList<int>{1, 2};
        QTest::newRow("quick search, Latin Extended") << QuickSearch << quick("GDAŃSK") << QList<int>{3};
        QTest::newRow("quick search, Greek school") << QuickSearch << quick("σχολειο") << QList<int>{5};
        QTest::newRow("quick search, Cyrillic") << QuickSearch << quick("ЛЕНИНА") << QList<int>{6};
        QTest::newRow("quick search, ASCII") << QuickSearch << quick("SCHOOL") << QList<int>{8};
        // There is no transliteration: ü and ue are different letters.
        QTest::newRow("quick search, no match") << QuickSearch << quick("Mueller") << QList<int>{};
        QTest::newRow("equal to, umlaut") << "\"ledtLastName\" = ?" << QVariantList{"Müller"} << QList<int>{1, 2};
        QTest::newRow("equal to, Latin Extended") << "\"ledtLastName\" = ?" << QVariantList{"wałęsa"} << QList<int>{3};
        QTest::newRow("equal to, acute") << "\"ledtFirstName\" = ?" << QVariantList{"ÓSCAR"} << QList<int>{4};
        QTest::newRow("equal to, Greek") << "\"ledtFirstName\" = ?" << QVariantList{"ΣΟΦΊΑ"} << QList<int>{5};
        QTest::newRow("equal to, Cyrillic") << "\"ledtLastName\" = ?" << QVariantList{"иванов"} << QList<int>{6};
        QTest::newRow("equal to, sharp s is not ss") << "\"ledtLastName\" = ?" << QVariantList{"STRAUSS"} << QList<int>{};
        QTest::newRow("equal to, whole text only") << "\"ledtLastName\" = ?" << QVariantList{"Müll"} << QList<int>{};
        // No last name is null, so every client but the two Müllers comes back.
        QTest::newRow("not equal to") << "\"ledtLastName\" <> ?" << QVariantList{"MÜLLER"} << QList<int>{3, 4, 5, 6, 7, 8};
        QTest::newRow("contains") << "\"ledtLastName\" LIKE ?" << QVariantList{"%ÑE%"} << QList<int>{4};
        // Clients 2, 4 and 7 have no school, giving null, and client 6's Школа matches. That
        // leaves 1, 3, 5 and 8.
        QTest::newRow("does not contain, null never matches")
            << "\"ledtSchool\" NOT LIKE ?" << QVariantList{"%школа%"} << QList<int>{1, 3, 5, 8};
        // With ! as escape, 50!%% means 50, a literal percent, then anything, which fits only
        // client 8's "50% fee".
        QTest::newRow("escape") << "\"memNotes\" LIKE ? ESCAPE ?" << QVariantList{"50!%%", "!"} << QList<int>{8};
        // The escaped underscore must be literal, so only "pays_in_cash" holds s_in.
        QTest::newRow("escaped underscore") << "\"memNotes\" LIKE ? ESCAPE ?" << QVariantList{"%S!_IN%", "!"}
                                            << QList<int>{4};
        // The space in "50 Euro" fills the _. In "50% fee" the _ takes the % and then E meets a
        // space, so it fails.
        QTest::newRow("underscore unescaped") << "\"memNotes\" LIKE ?" << QVariantList{"50_E%"} << QList<int>{1};
        // The integer ids are matched as text; each is one digit, so _ matches all eight.
        QTest::newRow("number as text") << "\"id\" LIKE ?" << QVariantList{"_"} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
        // IN compares under the column's collation as "=" does. ивАнов finds ИВАНОВ, while ПАПА is
        // only a prefix and finds nothing.
        QTest::newRow("IN list") << "\"ledtLastName\" IN (?, ?)" << QVariantList{"ПАПА", "ивАнов"} << QList<int>{6};
    }

    void statementsFoldEveryLetter()
    {
        QFETCH(QString, condition);
        QFETCH(QVariantList, params);
        QFETCH(QList<int>, ids);
        TTestDatabase db;
        AddClients(db.conn);
        QCOMPARE(FoundIds(db.conn, condition, params), ids);
    }

    void likeKeepsTheEnginesRules_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<QString>("error");
        QTest::newRow("escape of two characters") << "SELECT ('a' LIKE ? ESCAPE ?) AS m" << QVariantList{"a", "!!"}
                                                  << "ESCAPE expression must be a single character";
        QTest::newRow("empty escape") << "SELECT ('a' LIKE ? ESCAPE ?) AS m" << QVariantList{"a", ""}
                                      << "ESCAPE expression must be a single character";
        QTest::newRow("null pattern") << "SELECT ('a' LIKE ?) AS m" << QVariantList{QVariant()} << "";
        QTest::newRow("null text") << "SELECT (? LIKE 'a') AS m" << QVariantList{QVariant()} << "";
        QTest::newRow("null escape") << "SELECT ('a' LIKE 'a' ESCAPE ?) AS m" << QVariantList{QVariant()} << "";
    }

    void likeKeepsTheEnginesRules()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        QFETCH(QString, error);
        TTestDatabase db;
        TQuery query(db.conn);
        query.SetSQL(sql, params);
        try {
            query.Open();
            // An empty error column means the query must open and give a null result.
            QVERIFY2(error.isEmpty(), "no error");
            // Null in, null out, as with the engine's own LIKE.
            QVERIFY(query.FieldByName(QStringLiteral("m")).IsNull());
        } catch (const EDatabaseError &e) {
            QVERIFY2(!error.isEmpty() && e.text().contains(error), qPrintable(e.text()));
        }
    }

    // A file of the first schema has an index on the last name, ordered by the
    // engine's own NOCASE; opened by the program, it loses that index once.
    void olderFileLosesItsTextIndex()
    {
        TTestDatabase db;
        {
            // A raw handle lacks the program's folding, so the index it builds orders last names
            // by the engine's built-in NOCASE, which folds only ASCII letters.
            sqlite3 *raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(db.Path()).constData(), &raw), SQLITE_OK);
            RawExecute(raw, "PRAGMA key = 'MZQPLUNKRABW58'");
            RawExecute(raw, "CREATE INDEX \"client_lastname\" ON \"client\" (\"ledtLastName\")");
            for (const char *name : {"MÜLLER", "Émile", "müller", "Zorn", "élan", "Ärger", "Abel", "ärger"})
                RawExecute(raw, QByteArray("INSERT INTO client (ledtLastName) VALUES ('")
                                    .append(name).append("')").constData());
            // Schema version 1 makes the next opening through the program upgrade the file.
            RawExecute(raw, "PRAGMA user_version = 1");
            sqlite3_close(raw);
        }
        const auto scalar = [&db](const QString &sql, const QVariantList &params = {}) {
            TQuery query(db.conn);
            query.SetSQL(sql, params);
            query.Open();
            return query.FieldByName(query.FieldNames().first()).Value();
        };
        QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")).toInt(), SchemaVersion);
        // The upgrade removed the index built under the ASCII-only ordering.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' "
                                       "AND tbl_name = 'client'")).toInt(), 0);
        QCOMPARE(scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // ÄRGER finds Ärger and ärger, and Müller finds MÜLLER and müller, once no index ordered
        // by ASCII folding remains.
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM client WHERE ledtLastName = ?"), {"ÄRGER"}).toInt(), 2);
        QCOMPARE(scalar(QStringLiteral("SELECT count(*) FROM client WHERE ledtLastName = ?"), {"Müller"}).toInt(), 2);

        // Opened again, the file is current and stays as it is.
        db.conn.Close();
        QCOMPARE(scalar(QStringLiteral("PRAGMA user_version")).toInt(), SchemaVersion);
    }

    // A file of the second schema gains the index over appointment lengths
    // that the day's appointments are read through.
    void secondSchemaGainsTheSpanIndex()
    {
        TTestDatabase db;
        // The program's connection is closed before the raw handle changes the file, and the next
        // query opens it again.
        db.conn.Close();
        {
            sqlite3 *raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(db.Path()).constData(), &raw), SQLITE_OK);
            RawExecute(raw, "PRAGMA key = 'MZQPLUNKRABW58'");
            // Removing the span index and marking the file as schema 2 leaves the upgrade to
            // restore it.
            RawExecute(raw, "DROP INDEX \"ocalendar_span\"");
            RawExecute(raw, "PRAGMA user_version = 2");
            sqlite3_close(raw);
        }
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM sqlite_master WHERE type = 'index' AND name = ?"),
                     {QStringLiteral("ocalendar_span")});
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("n")).AsInteger(), 1);
        query.Close();
        query.SetSQL(QStringLiteral("PRAGMA user_version"));
        query.Open();
        QCOMPARE(query.FieldByName(query.FieldNames().first()).Value().toInt(), SchemaVersion);
    }

    // An older file that cannot be written still opens, unchanged.
    void olderReadOnlyFileOpensAsItIs()
    {
        TTestDatabase db;
        {
            sqlite3 *raw = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(db.Path()).constData(), &raw), SQLITE_OK);
            RawExecute(raw, "PRAGMA key = 'MZQPLUNKRABW58'");
            RawExecute(raw, "CREATE INDEX \"client_lastname\" ON \"client\" (\"ledtLastName\")");
            RawExecute(raw, "INSERT INTO client (ledtLastName) VALUES ('Abel')");
            RawExecute(raw, "PRAGMA user_version = 1");
            sqlite3_close(raw);
        }
        sqlite3 *readOnly = nullptr;
        // Opened read-only, the upgrade cannot write anything.
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(db.Path()).constData(), &readOnly, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        // The guard is declared before the statements, and locals are destroyed in reverse order.
        // So version and found are finalized before the handle closes; sqlite3_close refuses with
        // SQLITE_BUSY while statements remain.
        const auto close = qScopeGuard([readOnly] { sqlite3_close(readOnly); });
        RawExecute(readOnly, "PRAGMA key = 'MZQPLUNKRABW58'");
        QCOMPARE(RegisterCaseFolding(readOnly), SQLITE_OK);
        // UpgradeSchema must return without throwing and leave the file at version 1.
        UpgradeSchema(readOnly);
        TStatement version(readOnly, QStringLiteral("PRAGMA user_version"));
        QVERIFY(version.Step());
        QCOMPARE(version.Column(0).toInt(), 1);
        // The folding registered on the read-only handle still serves LIKE.
        TStatement found(readOnly, QStringLiteral("SELECT count(*) FROM client WHERE ledtLastName LIKE ?"),
                         {QStringLiteral("abel")});
        QVERIFY(found.Step());
        QCOMPARE(found.Column(0).toInt(), 1);
    }

    void blankFileIsCurrent()
    {
        TTestDatabase db;
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("PRAGMA user_version"));
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("user_version")).AsInteger(), SchemaVersion);
        // No index is ordered by NOCASE: tools without the program's NOCASE would order it differently.
        query.SetSQL(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
        query.Open();
        QStringList indexes;
        for (; !query.Eof(); query.Next())
            indexes << query.FieldByName(QStringLiteral("name")).AsString();
        // A fresh file has indexes, so the loop below does check something.
        QVERIFY(!indexes.isEmpty());
        for (const QString &index : indexes) {
            TQuery columns(db.conn);
            // index_xinfo gives one row per index column with its collation in coll, and none of
            // them may be NOCASE.
            columns.SetSQL(QStringLiteral("PRAGMA index_xinfo(\"%1\")").arg(index));
            columns.Open();
            for (; !columns.Eof(); columns.Next())
                QVERIFY2(columns.FieldByName(QStringLiteral("coll")).AsString().compare(
                             QStringLiteral("NOCASE"), Qt::CaseInsensitive) != 0,
                         qPrintable(index));
        }
    }
};

QTEST_GUILESS_MAIN(TestCaseFolding)
#include "tst_casefolding.moc"
