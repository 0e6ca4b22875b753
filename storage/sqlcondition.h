#pragma once

#include <QString>
#include <QVariantList>

// A WHERE condition with its values bound as parameters ("?" in the text, in
// order). Searches hand these around instead of SQL with typed text pasted in.
struct TSqlCondition
{
    QString Sql;
    QVariantList Params;

    bool IsEmpty() const { return Sql.trimmed().isEmpty(); }
    bool operator==(const TSqlCondition &) const = default;
};
