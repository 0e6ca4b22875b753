#pragma once

#include "ORecord.h"
#include "datetime.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The document type names; a type box lists them in this order, so that the
// box's item index is the stored `type`.
inline const QStringList letterTypes{
    QStringLiteral("General"), QStringLiteral("Letters"), QStringLiteral("Reports"),
    QStringLiteral("Treatments"), QStringLiteral("Forms"), QStringLiteral("Other")};

// The entry of letterTypes that shows a stored `type`. A value outside the
// list (a row written by something else) shows as "Other", the name for a
// document of no known type.
int LetterTypeIndex(int type);
QString LetterTypeName(int type);

// The names of a `categories` text, one per line. CR, LF and CR LF all end a
// line; the break after the last name adds no empty name, but an empty line
// before it is an empty name, as a category may be.
QStringList CategoryNames(const QString &categories);
// The stored form of a category list: each name followed by CR LF.
QString CategoriesText(const QStringList &names);

// Throws EFileError naming the file, its size and the limit when a file of
// `size` bytes is too big for the database to store.
void CheckStorableSize(TConnection &conn, const QString &path, qint64 size);

// A document: a row of "letters", either written in the editor (`file` holds
// the native document format) or imported from a file (`file` holds the
// file's bytes unchanged, `letter` its name without folder).
class TLetter : public TORecord
{
public:
    // A record for a client's documents, or for the general documents when
    // `clientid` is 0.
    TLetter(TConnection &conn, int clientid);

    // Stores a new row for the record's client; Id is left as it is.
    void Insert(const QString &desc, const QString &category, const QString &letter, int type,
                int source, TDateTime date, const QByteArray &bytes);
    // Writes the values over the row of Id. Without such a row (a document not
    // saved yet, or one deleted meanwhile) they become a new row whose id is
    // taken into Id, so that every later save overwrites that one row. An
    // imported file loaded without its bytes keeps them when `bytes` is empty.
    void Update(const QString &desc, const QString &category, const QString &letter, int type,
                int source, TDateTime date, const QByteArray &bytes);
    // Stores an external file (source 1) like Update, but reads its bytes from
    // `path` piece by piece straight into the row, so that a large file is
    // never held in memory whole. An empty path keeps the bytes the row has.
    // All or nothing: a file that cannot be read stores nothing. Throws
    // EFileError (also for a file too big to store) or EDatabaseError.
    void UpdateFromFile(const QString &desc, const QString &category, const QString &letter, int type,
                        TDateTime date, const QString &path);
    // Writes the row's bytes to `path`, streamed from the row, or the buffer
    // `file` for a record not stored. The file is replaced only once every
    // byte is written. Throws EFileError or EDatabaseError.
    void ExportToFile(const QString &path);
    // Reads the row; an id without a row gives Id 0 and empty values. An
    // imported file's bytes stay in the row (`file` is left empty):
    // ExportToFile streams them out, UpdateFromFile keeps them.
    void Load(int id);
    // Deletes the row, if there is one.
    void Delete(int id);

    // The `categories` text of a document type, empty when the type has no row.
    static QString GetCategories(TConnection &conn, int type);

    bool IsExternalFile() const { return source == 1; }

    int clientid = 0;
    QString desc;
    int type = 0;
    QString category;
    TDateTime date = 0;
    QString letter;
    int source = 0;
    QByteArray file;

private:
    void OpenRow(int id);
    // True while `file` stands empty for bytes that Load left in the row.
    bool m_bytesInRow = false;
    void SetFields(const QString &desc, const QString &category, const QString &letter, int type,
                   int source, TDateTime date, const QByteArray &bytes);
};
