/*
 * Stores documents in the letters table, reads them back, and converts type numbers and category
 * lists for display. TLetter keeps one document's values in public fields: Load fills them, while
 * Insert and Update write them through the record's Query. UpdateFromFile and ExportToFile stream
 * an imported file's bytes between disk and the row through a blob stream. Load leaves an imported
 * file's bytes in the row and sets m_bytesInRow, which Update checks so that saving such a record
 * with an empty buffer keeps the stored bytes. Insert, Update, Load and Delete close Query on
 * every exit through a scope guard.
 */
#include "letter.h"

#include "blobstream.h"
#include "connection.h"
#include "errors.h"
#include "savefile.h"
#include "statement.h"
#include "storedlines.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QScopeGuard>

// Out-of-range types map to the last entry: with the six names listed, type 9 or -2 both give
// index 5.
int LetterTypeIndex(int type)
{
    if (type < 0 || type >= letterTypes.size())
        return int(letterTypes.size()) - 1;
    return type;
}

QString LetterTypeName(int type)
{
    return letterTypes.at(LetterTypeIndex(type));
}

QStringList CategoryNames(const QString &categories)
{
    if (categories.isEmpty())
        return {};
    // With the breaks as LF, "a\n\nb\n" splits into "a", "", "b", "": only the final empty entry
    // is removed, so the empty name in the middle stays.
    QStringList names = FromStoredLines(categories).split(u'\n');
    // The last line break ends the last name; it starts no further one.
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

// The reverse of CategoryNames: every name, the last one included, ends with CR LF, so {"a", "b"}
// gives "a\r\nb\r\n" and an empty list gives an empty text.
QString CategoriesText(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + QStringLiteral("\r\n");
    return text;
}

// Sizes up to and including the limit pass; the message writes both numbers with the locale's
// digit grouping.
void CheckStorableSize(TConnection &conn, const QString &path, qint64 size)
{
    const qint64 limit = MaxBlobSize(conn);
    if (size <= limit)
        return;
    const QLocale locale;
    throw EFileError(QStringLiteral("The file \"%1\" is too big to store: it has %2 bytes, and the largest file that can be stored has %3 bytes.")
                         .arg(QDir::toNativeSeparators(path), locale.toString(size), locale.toString(limit)));
}

TLetter::TLetter(TConnection &conn, int clientid)
    : TORecord(conn)
    , clientid(clientid)
{
}

// Leaves Query open on the row; the callers close it through their scope guards.
void TLetter::OpenRow(int id)
{
    Query.SetSQL(QStringLiteral("SELECT * FROM letters WHERE id = ?"), {id});
    Query.Open();
}

// Writes every column into Query's current record and posts it, so Query must already be in Append
// or Edit state; clientid comes from the record, not from the arguments.
void TLetter::SetFields(const QString &desc, const QString &category, const QString &letter, int type,
                        int source, TDateTime date, const QByteArray &bytes)
{
    Query.FieldByName(QStringLiteral("clientid")).SetAsInteger(clientid);
    Query.FieldByName(QStringLiteral("desc")).SetAsString(desc);
    Query.FieldByName(QStringLiteral("type")).SetAsInteger(type);
    Query.FieldByName(QStringLiteral("category")).SetAsString(category);
    Query.FieldByName(QStringLiteral("date")).SetAsDateTime(date);
    Query.FieldByName(QStringLiteral("letter")).SetAsString(letter);
    Query.FieldByName(QStringLiteral("Source")).SetAsInteger(source);
    Query.FieldByName(QStringLiteral("file")).SetValue(bytes);
    Query.Post();
}

void TLetter::Insert(const QString &desc, const QString &category, const QString &letter, int type,
                     int source, TDateTime date, const QByteArray &bytes)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // An empty result is enough to append to.
    OpenRow(-1);
    Query.Append();
    SetFields(desc, category, letter, type, source, date, bytes);
}

void TLetter::Update(const QString &desc, const QString &category, const QString &letter, int type,
                     int source, TDateTime date, const QByteArray &bytes)
{
    // An imported file loaded without its bytes has an empty buffer, and writing that buffer
    // through SetFields would blank the stored file. The save therefore goes through
    // UpdateFromFile with an empty path, which rewrites the other columns and leaves the file
    // alone.
    if (m_bytesInRow && source == 1 && bytes.isEmpty()) {
        UpdateFromFile(desc, category, letter, type, date, QString());
        return;
    }
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(Id);
    // Without the row, Edit starts a new one.
    Query.Edit();
    SetFields(desc, category, letter, type, source, date, bytes);
    // The id is read back after Post so that a row newly started by Edit gives its own id.
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
}

void TLetter::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // The bytes are left out at first: an imported file's can run to hundreds
    // of megabytes, and ExportToFile streams them from the row.
    Query.SetSQL(QStringLiteral(R"(SELECT "id", "clientid", "desc", "type", "category", "date", "letter", "Source")"
                                R"( FROM "letters" WHERE "id" = ?)"),
                 {id});
    Query.Open();
    // The buffer holds one row's bytes: a second Load replaces the first's.
    file.clear();
    m_bytesInRow = false;
    // With no row, every field is reset so that values from an earlier Load do not linger;
    // m_bytesInRow stays false.
    if (Query.Eof()) {
        Id = 0;
        desc.clear();
        type = 0;
        category.clear();
        letter.clear();
        date = 0;
        source = 0;
        return;
    }
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
    desc = Query.FieldByName(QStringLiteral("desc")).AsString();
    type = Query.FieldByName(QStringLiteral("type")).AsInteger();
    category = Query.FieldByName(QStringLiteral("category")).AsString();
    letter = Query.FieldByName(QStringLiteral("letter")).AsString();
    date = Query.FieldByName(QStringLiteral("date")).AsDateTime();
    source = Query.FieldByName(QStringLiteral("source")).AsInteger();
    // Source has to be read first, because IsExternalFile tests it.
    m_bytesInRow = IsExternalFile();
    if (!m_bytesInRow) {
        // Editor documents get their bytes through a second query on the same connection while
        // Query is still open.
        TQuery bytes(Connection());
        bytes.SetSQL(QStringLiteral(R"(SELECT "file" FROM "letters" WHERE "id" = ?)"), {Id});
        bytes.Open();
        file = bytes.FieldByName(QStringLiteral("file")).AsBytes();
    }
}

void TLetter::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    // Only the id is read: the row's bytes are of no use to a delete.
    Query.SetSQL(QStringLiteral(R"(SELECT "id" FROM "letters" WHERE "id" = ?)"), {id});
    Query.Open();
    // An id without a row deletes nothing and raises no error.
    if (!Query.Eof())
        Query.Delete();
}

QString TLetter::GetCategories(TConnection &conn, int type)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM letterTypes WHERE type = ?"), {type});
    query.Open();
    // A type with no row gives an empty text, which CategoryNames turns into no names.
    if (query.Eof())
        return {};
    return query.FieldByName(QStringLiteral("categories")).AsString();
}

void TLetter::UpdateFromFile(const QString &desc, const QString &category, const QString &letter, int type,
                             TDateTime date, const QString &path)
{
    TConnection &conn = Connection();
    // An empty path leaves source unopened, so the byte-writing step further down is skipped.
    QFile source(path);
    if (!path.isEmpty()) {
        if (!source.open(QIODevice::ReadOnly))
            throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(path), source.errorString()));
        // The size is checked before the transaction starts, so a file that is too big writes
        // nothing at all.
        CheckStorableSize(conn, path, source.size());
    }

    // Commit is reached only after the row and its bytes are written; an exception before it skips
    // the commit.
    TTransaction transaction(conn);
    bool exists = false;
    {
        TStatement find(conn.Handle(), QStringLiteral("SELECT id FROM letters WHERE id = ?"), {Id});
        // An Id of 0 or less never counts as existing. The statement lives in its own scope, so it
        // is finished before the writes.
        exists = Id > 0 && find.Step();
    }
    // The values follow the column order of both statements; the UPDATE adds Id at the end for its
    // WHERE.
    const QVariantList values{clientid, desc, type, category, date, letter};
    if (!exists) {
        // A new row gets an empty blob rather than NULL, so ExportToFile's typeof check finds it
        // stored even when no path was given.
        conn.Execute(QStringLiteral("INSERT INTO letters (clientid, \"desc\", type, category, date, letter, Source, file) "
                                    "VALUES (?, ?, ?, ?, ?, ?, 1, zeroblob(0))"),
                     values);
    } else {
        conn.Execute(QStringLiteral("UPDATE letters SET clientid = ?, \"desc\" = ?, type = ?, category = ?, date = ?, "
                                    "letter = ?, Source = 1 WHERE id = ?"),
                     values + QVariantList{Id});
    }
    const qint64 rowid = exists ? Id : conn.LastInsertId();
    if (source.isOpen()) {
        // The row makes room for the whole file, which is then written into it piece by piece.
        conn.Execute(QStringLiteral("UPDATE letters SET file = zeroblob(?) WHERE id = ?"), {source.size(), rowid});
        // Write mode into a blob already sized exactly to the file.
        TBlobStream blob(conn, QStringLiteral("letters"), QStringLiteral("file"), rowid, TBlobStream::TMode::Write);
        blob.CopyFrom(source, path);
    }
    transaction.Commit();
    // Id takes the row's id only after the commit, so a failed write leaves Id as it was.
    Id = int(rowid);
}

void TLetter::ExportToFile(const QString &path)
{
    TConnection &conn = Connection();
    bool stored = false;
    // An Id of 0 or less has no row to look up, so the buffer is written instead.
    if (Id > 0) {
        // typeof() looks at the value's type alone; "file IS NOT NULL" would
        // read the whole file into memory first.
        TStatement find(conn.Handle(),
                        QStringLiteral("SELECT id FROM letters WHERE id = ? AND typeof(file) <> 'null'"), {Id});
        stored = find.Step();
    }
    // Covers both no row and a row whose file is NULL: the in-memory buffer is saved as a whole.
    if (!stored) {
        SaveWholeFile(path, file);
        return;
    }
    const QString name = QDir::toNativeSeparators(path);
    // QSaveFile writes to a temporary file, so the target is replaced only at commit.
    QSaveFile target(path);
    if (!target.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(name, target.errorString()));
    {
        // The blob stream sits in its own scope, so it is closed before the save file is
        // committed.
        TBlobStream blob(conn, QStringLiteral("letters"), QStringLiteral("file"), Id, TBlobStream::TMode::Read);
        blob.CopyTo(target, path);
    }
    if (!target.commit())
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(name, target.errorString()));
}
