/*
 * Tests the letters record class TLetter against a scratch database: saving editor documents with
 * Update, adding imported files with Insert, loading, deleting and exporting, with each row also
 * read back by a plain query so stored columns are checked apart from the class. Data-driven tests
 * cover the category text helpers, the type-name lookup for out-of-range values, and which source
 * values count as an external file. Update assigns Id on its first save and overwrites that row
 * afterwards, while Insert adds a row on each call and leaves Id at 0; the tests rely on this
 * split throughout.
 */
#include "datetime.h"
#include "letter.h"
#include "nativeformat.h"
#include "query.h"
#include "testdatabase.h"
#include "testmain.h"

// The rich-text layer's sample document, with every property the native
// format keeps, and its comparison.
#include "../richtext/richsample.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

namespace {

// Serial date-time values used as stored dates, one with a time of day and one a bare date.
const TDateTime March3At1015 = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15, 30)));
const TDateTime May9 = DateToSerial(QDate(2025, 5, 9));

// A stored row as it is, read without the record class.
struct TStoredRow
{
    // False when the id matched no row; every other field then keeps its default.
    bool Exists = false;
    int ClientId = 0;
    QString Desc;
    int Type = 0;
    QString Category;
    TDateTime Date = 0;
    QString Letter;
    // Read from the column Source, spelled with a capital S in the query below.
    int Source = 0;
    // Kept as a QVariant so a null blob can be told apart from an empty one.
    QVariant File;
};

TStoredRow StoredRow(TConnection &conn, int id)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM letters WHERE id = ?"), {id});
    query.Open();
    // No row gives the default struct, with Exists false.
    if (query.Eof())
        return {};
    // Aggregate initialization follows member order, so these FieldByName calls must stay in the
    // order of the struct's fields.
    return {true,
            query.FieldByName(QStringLiteral("clientid")).AsInteger(),
            query.FieldByName(QStringLiteral("desc")).AsString(),
            query.FieldByName(QStringLiteral("type")).AsInteger(),
            query.FieldByName(QStringLiteral("category")).AsString(),
            query.FieldByName(QStringLiteral("date")).AsDateTime(),
            query.FieldByName(QStringLiteral("letter")).AsString(),
            query.FieldByName(QStringLiteral("Source")).AsInteger(),
            query.FieldByName(QStringLiteral("file")).Value()};
}

// Wraps stored bytes in a read-only QBuffer so ReadNative can parse them; returns its success flag
// and leaves the reason in error.
bool ReadNativeBytes(const QByteArray &bytes, QTextDocument *document, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadNative(&buffer, document, error);
}

// A short editor document whose text tells its versions apart.
QByteArray SmallDocument(const QString &text)
{
    QTextDocument document;
    document.setPlainText(text);
    // Different texts give different bytes, so a later check can tell which save was stored.
    return NativeBytes(document);
}

// Checks every field a failed Load clears; clientid is not among them and is checked separately by
// loadingMissingIdEmptiesRecord.
void VerifyEmpty(const TLetter &record)
{
    QCOMPARE(record.Id, 0);
    QCOMPARE(record.desc, QString());
    QCOMPARE(record.type, 0);
    QCOMPARE(record.category, QString());
    QCOMPARE(record.letter, QString());
    // An empty date is serial 0.0.
    QCOMPARE(record.date, 0.0);
    QCOMPARE(record.source, 0);
    QCOMPARE(record.file, QByteArray());
}

// The bytes of a loaded record as its export writes them.
QByteArray ExportedBytes(TLetter &record)
{
    // The folder and the exported file are removed when this returns; only the bytes read back
    // leave.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("exported"));
    record.ExportToFile(path);
    QFile file(path);
    // A failed export yields a marker text equal to none of the test data, so the comparison fails
    // visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not written>");
}

} // namespace

class TestLetter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorDocumentRoundTrip_data();
    void editorDocumentRoundTrip();
    void saveAfterRowWasDeletedAddsOneRow();
    void insertAddsRowsAndKeepsId();
    void externalFileBytesUnchanged_data();
    void externalFileBytesUnchanged();
    void loadingMissingIdEmptiesRecord();
    void loadReplacesBuffer();
    void deleteMissingIdDoesNothing();
    void typedTextStoredAsTyped_data();
    void typedTextStoredAsTyped();
    void getCategories_data();
    void getCategories();
    void categoryNames_data();
    void categoryNames();
    void categoriesTextRoundTrip_data();
    void categoriesTextRoundTrip();
    void typeNames_data();
    void typeNames();
    void onlySourceOneIsExternalFile_data();
    void onlySourceOneIsExternalFile();
};

void TestLetter::editorDocumentRoundTrip_data()
{
    QTest::addColumn<int>("owner");
    QTest::newRow("client's document") << 7;
    // Owner 0 is a general document, 7 a client's.
    QTest::newRow("general document") << 0;
}

// A document is saved twice from one editor, opened, and deleted.
void TestLetter::editorDocumentRoundTrip()
{
    QFETCH(int, owner);
    TTestDatabase db;
    const auto sample = MakeRichSample();
    const QByteArray body = NativeBytes(*sample);

    TLetter editor(db.conn, owner);
    // The first Update on a fresh record inserts a row and sets Id; the arguments are description,
    // category, file name, type, source, date and body.
    editor.Update(QStringLiteral("First draft"), QStringLiteral("School"), QString(), 1, 0, March3At1015,
                  SmallDocument(QStringLiteral("draft")));
    QVERIFY(editor.Id > 0);
    const int id = editor.Id;
    // A second Update from the same record overwrites that row, keeping the Id and the single row.
    editor.Update(QStringLiteral("Letter to school"), QStringLiteral("School"), QString(), 1, 0, May9, body);
    QCOMPARE(editor.Id, id);
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);

    const TStoredRow row = StoredRow(db.conn, id);
    QCOMPARE(row.ClientId, owner);
    // An editor document stores no file name and source 0.
    QCOMPARE(row.Letter, QString());
    QCOMPARE(row.Source, 0);

    TLetter opened(db.conn, owner);
    opened.Load(id);
    QCOMPARE(opened.Id, id);
    QCOMPARE(opened.clientid, owner);
    QCOMPARE(opened.desc, QStringLiteral("Letter to school"));
    QCOMPARE(opened.type, 1);
    QCOMPARE(opened.category, QStringLiteral("School"));
    QCOMPARE(opened.date, May9);
    QCOMPARE(opened.letter, QString());
    QCOMPARE(opened.source, 0);
    QVERIFY(!opened.IsExternalFile());
    // Load fills file for an editor document, unlike an external file whose bytes stay in the row.
    QCOMPARE(opened.file, body);

    QTextDocument copy;
    QString error;
    QVERIFY2(ReadNativeBytes(opened.file, &copy, &error), qPrintable(error));
    QString difference;
    QVERIFY2(SameDocument(*sample, copy, &difference), qPrintable(difference));

    opened.Delete(id);
    QVERIFY(!StoredRow(db.conn, id).Exists);
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 0);
}

// A document deleted from the list while its editor is open is stored again
// at the next save, as one new row that later saves overwrite.
void TestLetter::saveAfterRowWasDeletedAddsOneRow()
{
    TTestDatabase db;
    TLetter editor(db.conn, 3);
    editor.Update(QStringLiteral("Report"), QString(), QString(), 2, 0, May9, SmallDocument(QStringLiteral("one")));
    const int firstId = editor.Id;
    // A temporary record deletes the row while editor still holds firstId.
    TLetter(db.conn, 3).Delete(firstId);

    // This save finds its row gone and inserts a new one with a new Id.
    editor.Update(QStringLiteral("Report"), QString(), QString(), 2, 0, May9, SmallDocument(QStringLiteral("two")));
    QVERIFY(editor.Id > 0);
    QVERIFY(editor.Id != firstId);
    // The third save overwrites that new row, so one row holding the last body remains.
    editor.Update(QStringLiteral("Report"), QString(), QString(), 2, 0, May9, SmallDocument(QStringLiteral("three")));
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);
    QCOMPARE(StoredRow(db.conn, editor.Id).File.toByteArray(), SmallDocument(QStringLiteral("three")));
}

void TestLetter::insertAddsRowsAndKeepsId()
{
    TTestDatabase db;
    TLetter record(db.conn, 4);
    // Insert takes description, category, file name, type, source, date and bytes; source 1 here
    // marks an external file.
    record.Insert(QStringLiteral("Scan"), QString(), QStringLiteral("scan.pdf"), 5, 1, May9, QByteArray("%PDF"));
    // Insert leaves Id at 0, so calling it twice adds two rows rather than overwriting one.
    QCOMPARE(record.Id, 0);
    record.Insert(QStringLiteral("Scan"), QString(), QStringLiteral("scan.pdf"), 5, 1, May9, QByteArray("%PDF"));
    QCOMPARE(record.Id, 0);
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 2);
    // LastId gives the newest row, whose owner is the record's client 4.
    QCOMPARE(StoredRow(db.conn, LastId(db.conn, QStringLiteral("letters"))).ClientId, 4);
}

void TestLetter::externalFileBytesUnchanged_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    QByteArray everyByte;
    for (int i = 0; i < 256; ++i)
        everyByte.append(char(i));
    // QByteArray("") is empty but not null, unlike QByteArray(); both must be stored as a non-null
    // empty value.
    QTest::newRow("empty file") << QStringLiteral("empty.txt") << QByteArray("");
    QTest::newRow("empty file, null buffer") << QStringLiteral("empty.txt") << QByteArray();
    QTest::newRow("every byte value") << QStringLiteral("bytes.bin") << everyByte;
    // The explicit length 16 keeps the NUL and the five letters after it, which a plain string
    // constructor would stop before.
    QTest::newRow("text with CR LF and NUL")
        << QStringLiteral("notes.txt") << QByteArray("line\r\nnext\0after", 16);
    // 256 bytes repeated 4096 times is 1,048,576 bytes.
    QTest::newRow("large file") << QStringLiteral("large.pdf") << everyByte.repeated(4096);
}

void TestLetter::externalFileBytesUnchanged()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    TTestDatabase db;

    TLetter(db.conn, 9).Insert(QStringLiteral("Imported"), QStringLiteral("Consent"), name, 4, 1,
                               March3At1015, bytes);
    const int id = LastId(db.conn, QStringLiteral("letters"));
    // An empty file is an empty value, not a missing one.
    QVERIFY(!StoredRow(db.conn, id).File.isNull());

    TLetter record(db.conn, 9);
    record.Load(id);
    QCOMPARE(record.letter, name);
    QCOMPARE(record.source, 1);
    QVERIFY(record.IsExternalFile());
    // The bytes stay in the row until they are exported.
    QVERIFY(record.file.isEmpty());
    QCOMPARE(ExportedBytes(record), bytes);

    // Editing the description keeps the file as it was.
    record.Update(QStringLiteral("Renamed"), record.category, record.letter, record.type, record.source,
                  record.date, record.file);
    // Reloaded so the checks below see the row as Update left it.
    record.Load(id);
    QCOMPARE(record.desc, QStringLiteral("Renamed"));
    QCOMPARE(ExportedBytes(record), bytes);
    // record.file was empty when passed to Update, yet the stored blob is unchanged, so an empty
    // buffer for an external file does not overwrite it.
    QCOMPARE(StoredRow(db.conn, id).File, bytes);
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);
}

void TestLetter::loadingMissingIdEmptiesRecord()
{
    TTestDatabase db;
    TLetter(db.conn, 2).Insert(QStringLiteral("Kept"), QStringLiteral("Progress"), QStringLiteral("a.doc"), 3, 1,
                               May9, QByteArray("bytes"));
    const int id = LastId(db.conn, QStringLiteral("letters"));

    TLetter record(db.conn, 2);
    record.Load(id);
    QCOMPARE(record.desc, QStringLiteral("Kept"));
    // id + 1 matches no row since only one was inserted; Load then clears the record.
    record.Load(id + 1);
    VerifyEmpty(record);
    // The owner given at construction survives a failed Load.
    QCOMPARE(record.clientid, 2);

    TLetter fresh(db.conn, 2);
    // A negative id on a fresh record is treated the same as a missing one.
    fresh.Load(-1);
    VerifyEmpty(fresh);
}

void TestLetter::loadReplacesBuffer()
{
    TTestDatabase db;
    TLetter(db.conn, 1).Insert(QStringLiteral("A"), QString(), QString(), 0, 0, May9, QByteArray("first"));
    const int first = LastId(db.conn, QStringLiteral("letters"));
    TLetter(db.conn, 1).Insert(QStringLiteral("B"), QString(), QString(), 0, 0, May9, QByteArray("second"));
    const int second = LastId(db.conn, QStringLiteral("letters"));

    TLetter record(db.conn, 1);
    record.Load(first);
    // Loading another row replaces the buffer rather than appending, and loading the same row
    // again leaves it as it was.
    record.Load(second);
    QCOMPARE(record.file, QByteArray("second"));
    record.Load(second);
    QCOMPARE(record.file, QByteArray("second"));
}

void TestLetter::deleteMissingIdDoesNothing()
{
    TTestDatabase db;
    TLetter(db.conn, 1).Insert(QStringLiteral("Stays"), QString(), QString(), 0, 0, May9, QByteArray("x"));
    const int id = LastId(db.conn, QStringLiteral("letters"));

    TLetter record(db.conn, 1);
    // Neither an absent id nor 0 removes a row or fails.
    record.Delete(id + 1);
    record.Delete(0);
    QVERIFY(StoredRow(db.conn, id).Exists);
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);
}

void TestLetter::typedTextStoredAsTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("double quotes") << QStringLiteral("Letter to \"Sunny Days\" school");
    QTest::newRow("single quote") << QStringLiteral("O'Brien's report");
    QTest::newRow("percent and underscore") << QStringLiteral("100% progress_");
    // Text shaped like a statement must be stored as data; the row count check below would show
    // any deleted row.
    QTest::newRow("statement text") << QStringLiteral("x\"; DELETE FROM letters; --");
    QTest::newRow("letters beyond ASCII") << QStringLiteral("Bericht für Jürgen – Ørsted");
    QTest::newRow("backslash and line break") << QStringLiteral("C:\\docs\\a\r\nb");
}

void TestLetter::typedTextStoredAsTyped()
{
    QFETCH(QString, text);
    TTestDatabase db;
    // A second row exists so that statement text acting on the table would show up as a changed
    // row count.
    TLetter(db.conn, 1).Insert(QStringLiteral("Other"), QString(), QString(), 0, 0, May9, QByteArray());

    TLetter editor(db.conn, 1);
    // The same text goes into description, category and file name at once.
    editor.Update(text, text, text, 2, 0, May9, QByteArray("body"));
    const TStoredRow row = StoredRow(db.conn, editor.Id);
    QCOMPARE(row.Desc, text);
    QCOMPARE(row.Category, text);
    QCOMPARE(row.Letter, text);
    QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 2);

    TLetter opened(db.conn, 1);
    opened.Load(editor.Id);
    QCOMPARE(opened.desc, text);
    QCOMPARE(opened.category, text);
    QCOMPARE(opened.letter, text);
}

void TestLetter::getCategories_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    // The blank database stores the Letters categories as text with CR LF after each name.
    QTest::newRow("letters of the blank database")
        << 1 << QStringLiteral("Referral\r\nParents\r\nSchool\r\nPhysician\r\n")
        << QStringList{QStringLiteral("Referral"), QStringLiteral("Parents"), QStringLiteral("School"),
                       QStringLiteral("Physician")};
    QTest::newRow("type without categories") << 0 << QString() << QStringList();
    // Type 6 has no row; like types 0 and -1 it gives empty text and no names.
    QTest::newRow("type without a row") << 6 << QString() << QStringList();
    QTest::newRow("negative type") << -1 << QString() << QStringList();
}

void TestLetter::getCategories()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    TTestDatabase db;
    // Checked both as the raw stored text and after splitting into names.
    QCOMPARE(TLetter::GetCategories(db.conn, type), text);
    QCOMPARE(CategoryNames(TLetter::GetCategories(db.conn, type)), names);
}

void TestLetter::categoryNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    QTest::newRow("empty text") << QString() << QStringList();
    QTest::newRow("CR LF after each name") << QStringLiteral("A\r\nB\r\n") << ab;
    QTest::newRow("LF after each name") << QStringLiteral("A\nB\n") << ab;
    QTest::newRow("CR after each name") << QStringLiteral("A\rB\r") << ab;
    QTest::newRow("no break after the last name") << QStringLiteral("A\r\nB") << ab;
    QTest::newRow("mixed breaks")
        << QStringLiteral("A\rB\nC\r\nD")
        << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    QTest::newRow("one name") << QStringLiteral("Referral\r\n") << QStringList{QStringLiteral("Referral")};
    // An empty line is a category named by an empty text, as "Add" can store.
    QTest::newRow("blank line in the middle")
        << QStringLiteral("A\r\n\r\nB\r\n") << QStringList{QStringLiteral("A"), QString(), QStringLiteral("B")};
    QTest::newRow("blank line at the end")
        << QStringLiteral("A\r\n\r\n") << QStringList{QStringLiteral("A"), QString()};
    QTest::newRow("only a line break") << QStringLiteral("\r\n") << QStringList{QString()};
    // A lone CR ends one line and the following CR LF ends another, so this is two empty names,
    // not one.
    QTest::newRow("CR then CR LF is two lines") << QStringLiteral("\r\r\n") << QStringList{QString(), QString()};
    // Names are not trimmed.
    QTest::newRow("blanks are kept")
        << QStringLiteral(" Home programme \r\n") << QStringList{QStringLiteral(" Home programme ")};
}

void TestLetter::categoryNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(CategoryNames(text), names);
}

void TestLetter::categoriesTextRoundTrip_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("text");

    // CategoriesText ends every name with CR LF, and an empty list gives empty text.
    QTest::newRow("no names") << QStringList() << QString();
    QTest::newRow("two names") << QStringList{QStringLiteral("A"), QStringLiteral("B")}
                               << QStringLiteral("A\r\nB\r\n");
    QTest::newRow("an empty name") << QStringList{QStringLiteral("A"), QString()} << QStringLiteral("A\r\n\r\n");
    QTest::newRow("only an empty name") << QStringList{QString()} << QStringLiteral("\r\n");
}

// The options dialog stores a list this way and reads it back.
void TestLetter::categoriesTextRoundTrip()
{
    QFETCH(QStringList, names);
    QFETCH(QString, text);
    QCOMPARE(CategoriesText(names), text);
    QCOMPARE(CategoryNames(text), names);
}

void TestLetter::typeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");

    const QStringList names{QStringLiteral("General"), QStringLiteral("Letters"), QStringLiteral("Reports"),
                            QStringLiteral("Treatments"), QStringLiteral("Forms"), QStringLiteral("Other")};
    // addRow names each row by its number, 0 to 5.
    for (int type = 0; type < names.size(); ++type)
        QTest::addRow("%d", type) << type << names.at(type);
    // Every type outside 0 to 5 falls back to Other.
    QTest::newRow("one past the list") << 6 << QStringLiteral("Other");
    QTest::newRow("negative") << -1 << QStringLiteral("Other");
    QTest::newRow("largest integer") << INT_MAX << QStringLiteral("Other");
    QTest::newRow("smallest integer") << INT_MIN << QStringLiteral("Other");
}

void TestLetter::typeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(LetterTypeName(type), name);
    // LetterTypeIndex must map any int to a valid position in letterTypes, so at() stays in range
    // even for INT_MIN and INT_MAX.
    QCOMPARE(letterTypes.at(LetterTypeIndex(type)), name);
}

void TestLetter::onlySourceOneIsExternalFile_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("external");
    QTest::newRow("editor document") << 0 << false;
    QTest::newRow("external file") << 1 << true;
    QTest::newRow("unknown value") << 2 << false;
    QTest::newRow("negative value") << -1 << false;
}

// A row's source is read back as stored; anything but 1 opens in the editor.
void TestLetter::onlySourceOneIsExternalFile()
{
    QFETCH(int, source);
    QFETCH(bool, external);
    TTestDatabase db;
    // The source value is stored as given, including values other than 0 and 1.
    TLetter(db.conn, 1).Insert(QStringLiteral("Doc"), QString(), QString(), 0, source, May9, QByteArray("x"));

    TLetter record(db.conn, 1);
    record.Load(LastId(db.conn, QStringLiteral("letters")));
    QCOMPARE(record.source, source);
    QCOMPARE(record.IsExternalFile(), external);
}

KAVRO_TEST_MAIN(TestLetter)

#include "tst_letter.moc"
