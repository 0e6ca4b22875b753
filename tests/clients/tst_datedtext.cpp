/*
 * Tests the shared titled, dated-text record class over four kinds: sessions, client notes,
 * organiser notes, and a note made with client id -1. Each TRecordKind holds the class to
 * construct, the client id to pass and the table its rows must reach. AddKindRows feeds the kinds
 * to QtTest as data rows. Each test slot fetches one kind, opens a fresh TTestDatabase and drives
 * a record through Insert, Load, Update and Delete. It then checks the tables directly with
 * StoredRow, RowCount and LastId, so the checks do not depend on the class under test.
 */
#include "datedtext.h"
#include "datetime.h"
#include "note.h"
#include "query.h"
#include "session.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QtTest>

#include <memory>

namespace {

// A fixed date for tests that only need some stored date, so stored and compared values are the
// same on every run.
const TDateTime March3At1015 = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15, 30)));

// A kind of titled, dated text as the program makes it: the record class, the
// client id it is made with, and the table its rows must land in.
struct TRecordKind
{
    // Selects which derived class Make constructs; the table is never passed in, and the record
    // class picks it from the class and client id.
    enum TClass { Session, Note };

    TClass Class = Session;
    // The id handed to the constructor: 7 for sessions, 5 for a client note, 0 for an organiser
    // note and -1 when no client is loaded.
    int ClientId = 0;
    // The expected table, compared against the record's own TableName and used to build the SQL in
    // StoredRow.
    QString Table;

    // "onotes" is the one table without a clientid column.
    bool HasClientColumn() const { return Table != u"onotes"; }

    // Uses the kind's own client id; the overload below lets a test make a record of the same
    // class for a different client.
    std::unique_ptr<TDatedText> Make(TConnection &conn) const { return Make(conn, ClientId); }

    // A record of the same class for another client id.
    std::unique_ptr<TDatedText> Make(TConnection &conn, int clientId) const
    {
        // Any kind that is not Session gets a TNote, so the three note kinds differ only by the
        // client id given here.
        if (Class == Session)
            return std::make_unique<TSession>(conn, clientId);
        return std::make_unique<TNote>(conn, clientId);
    }
};

// With 5 and -1 the note kinds expect "notes" and with 0 "onotes", so these constants fix which
// client ids the record class must map to which table.
const TRecordKind SessionKind{TRecordKind::Session, 7, QStringLiteral("sessions")};
const TRecordKind ClientNoteKind{TRecordKind::Note, 5, QStringLiteral("notes")};
const TRecordKind OrganiserNoteKind{TRecordKind::Note, 0, QStringLiteral("onotes")};
const TRecordKind NoClientNoteKind{TRecordKind::Note, -1, QStringLiteral("notes")};

// Used to check that a write reached exactly one table and left the other two empty.
const QStringList AllTables{QStringLiteral("sessions"), QStringLiteral("notes"), QStringLiteral("onotes")};

struct TNamedKind
{
    const char *Name;
    TRecordKind Kind;
};

// The names become QtTest row names and the prefix of the roundTrip row names.
QList<TNamedKind> Kinds()
{
    return {{"session", SessionKind},
            {"client note", ClientNoteKind},
            {"organiser note", OrganiserNoteKind},
            {"no client loaded (-1)", NoClientNoteKind}};
}

// One row per kind, for the tests whose only column is the kind.
void AddKindRows()
{
    // The column name must match the name used in QFETCH(TRecordKind, kind) in each test slot.
    QTest::addColumn<TRecordKind>("kind");
    for (const TNamedKind &kind : Kinds())
        QTest::newRow(kind.Name) << kind.Kind;
}

// The stored row as it is, read without the record class.
struct TStoredRow
{
    // Stays false when no row has the id, because StoredRow returns a default-built value.
    bool Exists = false;
    QVariant ClientId;   // null where the table has no clientid column
    QString Title;
    QString Text;
    // Left at 0 for a missing row, matching what a record holds after a failed Load.
    TDateTime Date = 0;
};

// Columns map as desc to Title, notes to Text and date to Date. The clientid column is read only
// when the table has one, so for "onotes" ClientId stays a null QVariant.
TStoredRow StoredRow(TConnection &conn, const TRecordKind &kind, int id)
{
    TQuery query(conn);
    // Only the table name is formatted into the SQL; the id is bound as a parameter.
    query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(kind.Table), {id});
    query.Open();
    // An empty result gives the default row with Exists false, which deleteRemovesOnlyThatRow
    // relies on.
    if (query.Eof())
        return {};
    TStoredRow row{true, QVariant(), query.FieldByName(QStringLiteral("desc")).AsString(),
                   query.FieldByName(QStringLiteral("notes")).AsString(),
                   query.FieldByName(QStringLiteral("date")).AsDateTime()};
    if (kind.HasClientColumn())
        row.ClientId = query.FieldByName(QStringLiteral("clientid")).AsInteger();
    return row;
}

// Stores a row through a record of `kind` and gives its id.
int InsertRow(TConnection &conn, const TRecordKind &kind, const QString &title, const QString &text = QString())
{
    // The record is a temporary that is gone after this line; Insert leaves Id at 0 (see
    // roundTrip), so the new id is taken from LastId instead.
    kind.Make(conn)->Insert(title, text, March3At1015);
    return LastId(conn, kind.Table);
}

} // namespace

// Registers TRecordKind so it can be a QTest::addColumn type and be read back with QFETCH.
Q_DECLARE_METATYPE(TRecordKind)

// Session notes, client notes and organiser notes share one record class;
// each test runs over every kind.
class TestDatedText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachKindStaysInItsOwnTable_data() { AddKindRows(); }

    // Checks the table and client id a record reports as built, then that Insert adds exactly one
    // row, to the kind's table only, and that Load, Update and Delete act on that same row.
    void eachKindStaysInItsOwnTable()
    {
        QFETCH(TRecordKind, kind);
        TTestDatabase db;

        // Each data row gets its own TTestDatabase, and the count checks below rely on its tables
        // being empty at the start.
        const std::unique_ptr<TDatedText> record = kind.Make(db.conn);
        QCOMPARE(record->TableName, kind.Table);
        QCOMPARE(record->ClientID, kind.ClientId);
        record->Insert(QStringLiteral("Title"), QStringLiteral("Body"), March3At1015);
        for (const QString &table : AllTables)
            QCOMPARE(RowCount(db.conn, table), table == kind.Table ? 1 : 0);
        // For "onotes" the clientid check is skipped because that table has no such column.
        const int id = LastId(db.conn, kind.Table);
        if (kind.HasClientColumn())
            QCOMPARE(StoredRow(db.conn, kind, id).ClientId, QVariant(kind.ClientId));

        // Load, Update and Delete stay on the same table.
        record->Load(id);
        QCOMPARE(record->Id, id);
        record->Update(QStringLiteral("Changed"), QStringLiteral("Body"), March3At1015);
        const std::unique_ptr<TDatedText> reread = kind.Make(db.conn);
        reread->Load(id);
        QCOMPARE(reread->Title, QStringLiteral("Changed"));
        // Still one row, so Update rewrote the loaded row instead of adding another.
        QCOMPARE(RowCount(db.conn, kind.Table), 1);
        reread->Delete(id);
        QCOMPARE(RowCount(db.conn, kind.Table), 0);
    }

    void sameIdInTheOtherTablesIsNotTouched_data() { AddKindRows(); }

    // Gives all three tables a row with id 1, then checks that Load, Update and Delete on one kind
    // reach only the row in that kind's table.
    void sameIdInTheOtherTablesIsNotTouched()
    {
        QFETCH(TRecordKind, kind);
        TTestDatabase db;
        // Every table starts at 1, so each holds a row of the same id, titled with its table's name.
        const int id = 1;
        // Each filler row is titled with its own table name, e.g. the sessions row is titled
        // "sessions", so a row changed by a different table's record shows up as a wrong title.
        for (const TRecordKind &filler : {SessionKind, ClientNoteKind, OrganiserNoteKind})
            QCOMPARE(InsertRow(db.conn, filler, filler.Table), id);
        // Checks that the id-1 rows in the other two tables still carry their table name as title;
        // the kind's own table is skipped because the test changes that row.
        const auto othersUntouched = [&] {
            for (const TRecordKind &other : {SessionKind, ClientNoteKind, OrganiserNoteKind}) {
                if (other.Table != kind.Table && StoredRow(db.conn, other, id).Title != other.Table)
                    return false;
            }
            return true;
        };

        const std::unique_ptr<TDatedText> record = kind.Make(db.conn);
        record->Load(id);
        // For the -1 kind the row loaded from "notes" was inserted by the client-5 kind, so Load
        // finds the row by id whichever client stored it.
        QCOMPARE(record->Title, kind.Table);
        record->Update(QStringLiteral("Changed"), QString(), March3At1015);
        QCOMPARE(StoredRow(db.conn, kind, id).Title, QStringLiteral("Changed"));
        QVERIFY(othersUntouched());
        record->Delete(id);
        // Only the kind's table is empty after Delete; the other two still hold their row.
        for (const QString &table : AllTables)
            QCOMPARE(RowCount(db.conn, table), table == kind.Table ? 0 : 1);
        QVERIFY(othersUntouched());
    }

    void roundTrip_data()
    {
        struct TTextCase
        {
            const char *Name;
            QString Title;
            QString Text;
        };
        // The cases cover quotes and SQL fragments that must be stored as typed, percent signs and
        // %1, %s, %d that a formatting step would replace, CR LF and tabs, characters outside
        // Latin-1, empty text, and 40000- and 200000-character values.
        const QList<TTextCase> cases{
            {"plain 1", QStringLiteral("Intake"), QStringLiteral("First meeting with the family.")},
            {"plain 2", QStringLiteral("School visit"), QStringLiteral("Met the teacher.")},
            {"quotes and backtick", QStringLiteral("Mum said \"it's fine\""),
             QStringLiteral("\"quoted\" and 'single' and `back`")},
            {"quotes", QStringLiteral("The \"big\" day's plan"), QStringLiteral("\"quoted\" and 'single'")},
            {"SQL fragment DELETE", QStringLiteral("\"; DELETE FROM sessions; --"), QStringLiteral("' OR 1=1 --")},
            {"SQL fragment DROP TABLE", QStringLiteral("\"; DROP TABLE notes; --"), QStringLiteral("' OR \"\"=\"")},
            {"percent and underscore", QStringLiteral("100% _done_"), QStringLiteral("50%% of %1 and %s")},
            {"percent and format codes", QStringLiteral("100% _x_"), QStringLiteral("%d %1 %%")},
            {"CR LF and tabs 1", QStringLiteral("Title\twith tab"),
             QStringLiteral("Line one\r\nLine two\r\n\tIndented\tcell\r\n")},
            {"CR LF and tabs 2", QStringLiteral("a\tb"), QStringLiteral("One\r\nTwo\r\n\tThree\r\n")},
            {"non-Latin 1", QStringLiteral("Ωμέγα Ünïcödé ж 日本語"), QStringLiteral("Привет, 😀 שלום")},
            {"non-Latin 2", QStringLiteral("Σημείωση ж 日本語"), QStringLiteral("Ünïcödé 😀 שלום")},
            {"empty text 1", QStringLiteral("Only a title"), QString()},
            {"empty text 2", QStringLiteral("Title"), QString()},
            {"long text", QString(40000, u'T'), QString(200000, u'x')},
        };
        QTest::addColumn<TRecordKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // 4 kinds times 15 cases gives 60 rows, named like "session: quotes".
        for (const TNamedKind &kind : Kinds()) {
            for (const TTextCase &textCase : cases)
                QTest::addRow("%s: %s", kind.Name, textCase.Name) << kind.Kind << textCase.Title << textCase.Text;
        }
    }

    void roundTrip()
    {
        QFETCH(TRecordKind, kind);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TTestDatabase db;
        // The 250 ms part makes the Date comparison check that fractions of a second survive
        // storage exactly.
        const TDateTime date = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15, 30, 250)));

        const std::unique_ptr<TDatedText> inserted = kind.Make(db.conn);
        inserted->Insert(title, text, date);
        QCOMPARE(inserted->Id, 0);   // the new row's id is not read back
        const int id = LastId(db.conn, kind.Table);

        const std::unique_ptr<TDatedText> record = kind.Make(db.conn);
        record->Load(id);
        QCOMPARE(record->Id, id);
        QCOMPARE(record->Title, title);
        QCOMPARE(record->Text, text);
        QCOMPARE(record->Date, date);
        if (kind.HasClientColumn())
            QCOMPARE(StoredRow(db.conn, kind, id).ClientId, QVariant(kind.ClientId));

        // Update writes over the same row, and the values come back unchanged again.
        record->Update(text, title, date + 1);
        record->Load(id);
        QCOMPARE(record->Title, text);
        QCOMPARE(record->Text, title);
        QCOMPARE(record->Date, date + 1);
        QCOMPARE(RowCount(db.conn, kind.Table), 1);

        // A notes list row reads the same values.
        if (kind.Class == TRecordKind::Note) {
            TQuery query(db.conn);
            query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(kind.Table), {id});
            query.Open();
            const TNoteListItem item = TNoteListItem::FromQuery(query);
            QCOMPARE(item.Id, id);
            QCOMPARE(item.Title, text);
            QCOMPARE(item.Text, title);
            QCOMPARE(item.Date, date + 1);
        }
    }

    void loadOfMissingIdReadsAsEmpty_data() { AddKindRows(); }

    // Loading an id with no row must clear Id, Title, Text and Date but keep the client id the
    // record was built with.
    void loadOfMissingIdReadsAsEmpty()
    {
        QFETCH(TRecordKind, kind);
        TTestDatabase db;
        const int id = InsertRow(db.conn, kind, QStringLiteral("Title"), QStringLiteral("Text"));
        const std::unique_ptr<TDatedText> record = kind.Make(db.conn);
        record->Load(id);
        QCOMPARE(record->Id, id);

        // id + 100 is past the only row in the fresh table, so nothing matches.
        record->Load(id + 100);
        QCOMPARE(record->Id, 0);
        QCOMPARE(record->Title, QString());
        QCOMPARE(record->Text, QString());
        QCOMPARE(record->Date, 0.0);
        QCOMPARE(record->ClientID, kind.ClientId);
    }

    // Only the tables with a clientid column.
    void updateWritesTheClientIdTheRecordWasCreatedWith_data()
    {
        // Skips the organiser note kind, because "onotes" has no clientid to check.
        QTest::addColumn<TRecordKind>("kind");
        for (const TNamedKind &kind : Kinds()) {
            if (kind.Kind.HasClientColumn())
                QTest::newRow(kind.Name) << kind.Kind;
        }
    }

    // The row is stored under client 9, then loaded and updated by a record built for the kind's
    // client (7, 5 or -1). The stored clientid must become that client, so Update writes the
    // record's own ClientID and does not keep the row's.
    void updateWritesTheClientIdTheRecordWasCreatedWith()
    {
        QFETCH(TRecordKind, kind);
        TTestDatabase db;
        const int anotherClient = 9;
        kind.Make(db.conn, anotherClient)->Insert(QStringLiteral("Title"), QStringLiteral("Text"), March3At1015);
        const int id = LastId(db.conn, kind.Table);
        QCOMPARE(StoredRow(db.conn, kind, id).ClientId, QVariant(anotherClient));

        const std::unique_ptr<TDatedText> record = kind.Make(db.conn);
        record->Load(id);
        record->Update(QStringLiteral("New title"), QStringLiteral("Text"), March3At1015);
        const TStoredRow stored = StoredRow(db.conn, kind, id);
        QCOMPARE(stored.ClientId, QVariant(kind.ClientId));
        QCOMPARE(stored.Title, QStringLiteral("New title"));
    }

    void updateOfARowDeletedMeanwhileKeepsWhatWasTyped_data() { AddKindRows(); }

    // A record still holding a loaded row must keep the user's values when that row was deleted by
    // another record, ending with exactly one row that holds what was typed.
    void updateOfARowDeletedMeanwhileKeepsWhatWasTyped()
    {
        QFETCH(TRecordKind, kind);
        TTestDatabase db;
        const int id = InsertRow(db.conn, kind, QStringLiteral("Title"), QStringLiteral("Text"));
        const std::unique_ptr<TDatedText> record = kind.Make(db.conn);
        record->Load(id);
        kind.Make(db.conn)->Delete(id);

        record->Update(QStringLiteral("Typed title"), QStringLiteral("Typed text"), March3At1015 + 1);
        QCOMPARE(RowCount(db.conn, kind.Table), 1);
        // The surviving row is found through LastId rather than the old id, since the check does
        // not depend on the row keeping that id.
        const TStoredRow stored = StoredRow(db.conn, kind, LastId(db.conn, kind.Table));
        QCOMPARE(stored.Title, QStringLiteral("Typed title"));
        QCOMPARE(stored.Text, QStringLiteral("Typed text"));
        QCOMPARE(stored.Date, March3At1015 + 1);
        if (kind.HasClientColumn())
            QCOMPARE(stored.ClientId, QVariant(kind.ClientId));
    }

    void deleteRemovesOnlyThatRow_data() { AddKindRows(); }

    // Deleting one of two rows must leave the other intact, and deleting an id with no row must
    // change nothing.
    void deleteRemovesOnlyThatRow()
    {
        QFETCH(TRecordKind, kind);
        TTestDatabase db;
        const int first = InsertRow(db.conn, kind, QStringLiteral("One"));
        const int second = InsertRow(db.conn, kind, QStringLiteral("Two"));

        kind.Make(db.conn)->Delete(first);
        QVERIFY(!StoredRow(db.conn, kind, first).Exists);
        QCOMPARE(StoredRow(db.conn, kind, second).Title, QStringLiteral("Two"));

        // A missing id changes nothing and raises nothing.
        kind.Make(db.conn)->Delete(first);
        // -1 and 999 cover a negative id and an id past every row; the repeat of first covers a
        // row deleted already.
        kind.Make(db.conn)->Delete(-1);
        kind.Make(db.conn)->Delete(999);
        QCOMPARE(RowCount(db.conn, kind.Table), 1);
        QCOMPARE(StoredRow(db.conn, kind, second).Title, QStringLiteral("Two"));
    }
};

KAVRO_TEST_MAIN(TestDatedText)
#include "tst_datedtext.moc"
