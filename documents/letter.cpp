#include "letter.h"

#include "storedlines.h"

#include <QScopeGuard>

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
    QStringList names = FromStoredLines(categories).split(u'\n');
    // The last line break ends the last name; it starts no further one.
    if (names.last().isEmpty())
        names.removeLast();
    return names;
}

QString CategoriesText(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += name + QStringLiteral("\r\n");
    return text;
}

TLetter::TLetter(TConnection &conn, int clientid)
    : TORecord(conn)
    , clientid(clientid)
{
}

void TLetter::OpenRow(int id)
{
    Query.SetSQL(QStringLiteral("SELECT * FROM letters WHERE id = ?"), {id});
    Query.Open();
}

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
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(Id);
    // Without the row, Edit starts a new one.
    Query.Edit();
    SetFields(desc, category, letter, type, source, date, bytes);
    Id = Query.FieldByName(QStringLiteral("id")).AsInteger();
}

void TLetter::Load(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    // The buffer holds one row's bytes: a second Load replaces the first's.
    file.clear();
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
    file = Query.FieldByName(QStringLiteral("file")).AsBytes();
}

void TLetter::Delete(int id)
{
    auto closeQuery = qScopeGuard([this] { Query.Close(); });
    OpenRow(id);
    if (!Query.Eof())
        Query.Delete();
}

QString TLetter::GetCategories(TConnection &conn, int type)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM letterTypes WHERE type = ?"), {type});
    query.Open();
    if (query.Eof())
        return {};
    return query.FieldByName(QStringLiteral("categories")).AsString();
}
