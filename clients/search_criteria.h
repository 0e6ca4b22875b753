#pragma once

#include "sqlcondition.h"

#include <QString>
#include <QStringList>
#include <optional>

// One line of the advanced search's criteria list, such as
//   "Last name" Contains "%smi%"  And
// read back into its parts. The line is what the user sees; the condition
// made from the lines binds every value, so a typed text never becomes SQL.
struct TSearchCriterion
{
    int Field = -1;      // position in FieldCaptions()
    QString Operator;    // the comparison as the operator box showed it, e.g. "Contains"
    QString Value;       // the text between the quotes, wildcards included
    QString Relation;    // the word joining the line below ("And"), empty when none

    // The field captions of the list, in order, and the client columns they stand for.
    static const QStringList &FieldCaptions();
    static const QStringList &FieldColumns();
    // The operator captions of the box, in order, and their SQL comparisons.
    static const QStringList &OperatorCaptions();
    static const QStringList &OperatorSql();
    // The comparisons that may be typed into the operator box instead of a
    // caption ("=", "<>", "<", ">", "<=", ">="); each stands for itself in SQL.
    static const QStringList &TypedComparisons();
    // The SQL comparison of an operator caption or a typed comparison, taken
    // from the lists above, never from the text given; empty for any other text.
    static QString OperatorSqlOf(const QString &op);
    // The relation words of the relation box, in order.
    static const QStringList &RelationWords();

    // "%" for the operators that look for a part of the column ("Contains",
    // "Does not contain"), given by box position; empty for any other.
    static QString Wildcard(int operatorPosition);

    // The line as the list shows it: the quoted field caption, the operator,
    // the quoted value and a blank, then a blank and the relation word if any.
    QString LineText() const;
    // Reads a line back: a quoted field caption at its start, the operator,
    // the value between the quote after the operator and the line's last quote,
    // and a relation word after that. Nothing when the line is not of that shape.
    static std::optional<TSearchCriterion> FromLine(const QString &line);

    // True when the line already ends with a relation word.
    static bool IsJoined(const QString &line);
};

// The condition over table "client" that the criteria lines state, joined by
// the relation word of each line; the last line's relation word joins nothing
// and is ignored. No lines give an empty condition. Throws EKavroError for a
// line whose comparison is neither an operator caption nor a typed comparison.
TSqlCondition CriteriaCondition(const QStringList &lines);
