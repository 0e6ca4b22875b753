#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement with its values bound; finalised when it goes out of scope.
class TStatement
{
public:
    TStatement(sqlite3 *db, const QString &sql, const QVariantList &params = {});
    ~TStatement();
    TStatement(const TStatement &) = delete;
    TStatement &operator=(const TStatement &) = delete;

    // Advances to the next row; false when there is none. Throws EDatabaseError.
    bool Step();
    int ColumnCount() const;
    QString ColumnName(int column) const;
    QVariant Column(int column) const;
    // A column's text as the engine holds it, in UTF-8, without a copy; valid
    // until the next Step. Empty for NULL, which ColumnIsNull tells apart.
    std::string_view ColumnUtf8(int column) const;
    bool ColumnIsNull(int column) const;
    int ColumnInt(int column) const;

private:
    void Bind(int index, const QVariant &value);
    [[noreturn]] void Fail() const;

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};
