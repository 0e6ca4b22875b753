/*
 * Converts the advanced search's criteria lines between their shown text and their parts, and
 * builds a bound SQL condition from them. Parallel fixed lists map each field caption to a client
 * column and each operator caption to its SQL comparison by position. LineText writes a line in
 * the shape FromLine reads back. CriteriaCondition reads every line with FromLine, maps its
 * operator through OperatorSqlOf, and appends one quoted column comparison with a placeholder per
 * line, passing each value as a parameter.
 */
#include "search_criteria.h"

#include "errors.h"

namespace {

const QChar Quote = u'"';

// The trailing text of a line joined to the one below: the value's closing
// quote, its blank, then a blank and the relation word.
QString JoinedEnding(const QString &relation)
{
    // Two blanks: LineText closes the value with a quote and a blank, then adds another blank
    // before the relation word, so "Or" gives the ending `"  Or`.
    return QStringLiteral("\"  ") + relation;
}

}

// A criterion's Field indexes this list and FieldColumns alike, so both lists must keep the same
// length and order.
const QStringList &TSearchCriterion::FieldCaptions()
{
    static const QStringList captions{
        QStringLiteral("First name(s)"), QStringLiteral("Last name"), QStringLiteral("Address"),
        QStringLiteral("School/Organisation"), QStringLiteral("Teacher/Contact"),
        QStringLiteral("Grade/Year/Other"), QStringLiteral("Mother"), QStringLiteral("Father"),
        QStringLiteral("Work"), QStringLiteral("Home"), QStringLiteral("Mobile"), QStringLiteral("Fax"),
        QStringLiteral("Email"), QStringLiteral("Notes")};
    return captions;
}

const QStringList &TSearchCriterion::FieldColumns()
{
    static const QStringList columns{
        QStringLiteral("ledtFirstName"), QStringLiteral("ledtLastName"), QStringLiteral("memAddress"),
        QStringLiteral("ledtSchool"), QStringLiteral("ledtTeacher"), QStringLiteral("ledtGrade"),
        QStringLiteral("ledtMother"), QStringLiteral("ledtFather"), QStringLiteral("ledtWork"),
        QStringLiteral("ledtHome"), QStringLiteral("ledtMobile"), QStringLiteral("ledtFax"),
        QStringLiteral("ledtEmail"), QStringLiteral("memNotes")};
    return columns;
}

const QStringList &TSearchCriterion::OperatorCaptions()
{
    static const QStringList captions{QStringLiteral("Equal to"), QStringLiteral("Contains"),
                                      QStringLiteral("Not equal to"), QStringLiteral("Does not contain")};
    return captions;
}

// Entry i is the SQL of OperatorCaptions()[i]; Wildcard also relies on positions 1 and 3 being the
// two LIKE forms.
const QStringList &TSearchCriterion::OperatorSql()
{
    static const QStringList sql{QStringLiteral("="), QStringLiteral("LIKE"), QStringLiteral("<>"),
                                 QStringLiteral("NOT LIKE")};
    return sql;
}

const QStringList &TSearchCriterion::TypedComparisons()
{
    static const QStringList comparisons{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                         QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">=")};
    return comparisons;
}

QString TSearchCriterion::OperatorSqlOf(const QString &op)
{
    // Blanks typed around the operator do not change it.
    const QString trimmed = op.trimmed();
    // Captions are tried first: " Contains " trims to "Contains", found at 1, and yields "LIKE"; a
    // typed "<=" is not a caption, is found in TypedComparisons at 4 and returns that list's own
    // entry.
    if (const qsizetype position = OperatorCaptions().indexOf(trimmed); position >= 0)
        return OperatorSql()[position];
    if (const qsizetype position = TypedComparisons().indexOf(trimmed); position >= 0)
        return TypedComparisons()[position];
    // Any other text, including a caption in another letter case, yields empty, which
    // CriteriaCondition rejects.
    return QString();
}

const QStringList &TSearchCriterion::RelationWords()
{
    static const QStringList words{QStringLiteral("And"), QStringLiteral("Or")};
    return words;
}

QString TSearchCriterion::Wildcard(int operatorPosition)
{
    return operatorPosition == 1 || operatorPosition == 3 ? QStringLiteral("%") : QString();
}

QString TSearchCriterion::LineText() const
{
    // For Field 1, Operator "Contains", Value "%smi%" and Relation "And" this builds `"Last name"
    // Contains "%smi%"  And`; an out-of-range Field gives an empty caption through
    // QStringList::value.
    QString line = Quote + FieldCaptions().value(Field) + QStringLiteral("\" ") + Operator
                   + QStringLiteral(" \"") + Value + QStringLiteral("\" ");
    if (!Relation.isEmpty())
        line += u' ' + Relation;
    return line;
}

std::optional<TSearchCriterion> TSearchCriterion::FromLine(const QString &line)
{
    TSearchCriterion criterion;
    QString rest;
    // The field: the first caption in list order that stands quoted at the start.
    for (int field = 0; field < FieldCaptions().size(); ++field) {
        const QString start = Quote + FieldCaptions()[field] + QStringLiteral("\" ");
        if (line.startsWith(start)) {
            criterion.Field = field;
            rest = line.mid(start.size());
            break;
        }
    }
    if (criterion.Field < 0)
        return std::nullopt;

    // The relation word after the value's closing quote.
    for (const QString &word : RelationWords()) {
        if (rest.endsWith(JoinedEnding(word))) {
            criterion.Relation = word;
            // Removes the word and one blank, keeping the value's closing quote and blank for the
            // check below; the example's `Contains "%smi%"  And` becomes `Contains "%smi%" `.
            rest.chop(word.size() + 1);
            break;
        }
    }
    // The value runs from the quote after the operator to the line's last
    // quote, so quotes typed inside it stay part of it.
    if (!rest.endsWith(QStringLiteral("\" ")))
        return std::nullopt;
    rest.chop(2);
    // After the chop above the example reads `Contains "%smi%`; the first blank-quote pair, at 8,
    // splits operator "Contains" from value "%smi%".
    const qsizetype valueStart = rest.indexOf(QStringLiteral(" \""));
    if (valueStart < 0)
        return std::nullopt;
    criterion.Operator = rest.left(valueStart);
    criterion.Value = rest.mid(valueStart + 2);
    return criterion;
}

// Tests the same ending FromLine strips, so a line LineText wrote with "And" or "Or" counts as
// joined.
bool TSearchCriterion::IsJoined(const QString &line)
{
    for (const QString &word : TSearchCriterion::RelationWords())
        if (line.endsWith(JoinedEnding(word)))
            return true;
    return false;
}

TSqlCondition CriteriaCondition(const QStringList &lines)
{
    TSqlCondition condition;
    // Each line adds one comparison and one parameter in line order, so placeholders and Params
    // stay aligned.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const std::optional<TSearchCriterion> criterion = TSearchCriterion::FromLine(lines[i]);
        if (!criterion)
            throw EKavroError(QStringLiteral("The search criterion %1 cannot be read.").arg(lines[i]));

        const QString comparison = TSearchCriterion::OperatorSqlOf(criterion->Operator);
        if (comparison.isEmpty())
            throw EKavroError(QStringLiteral("The search cannot compare by \"%1\": choose \"Equal to\", "
                                             "\"Contains\", \"Not equal to\" or \"Does not contain\".")
                                  .arg(criterion->Operator));

        // The column comes from FieldColumns, never from the line, and the value only through the
        // placeholder: the example criterion gives `"ledtLastName" LIKE ?` with "%smi%" bound.
        condition.Sql += Quote + TSearchCriterion::FieldColumns()[criterion->Field] + QStringLiteral("\" ")
                         + comparison + QStringLiteral(" ?");
        condition.Params << criterion->Value;

        // A line joins the one below by its relation word ("And" where a line
        // has none); the last line's word has nothing to join and is dropped.
        if (i + 1 < lines.size())
            condition.Sql += criterion->Relation == QStringLiteral("Or") ? QStringLiteral(" OR ")
                                                                         : QStringLiteral(" AND ");
    }
    // With no lines the loop never runs and the default-constructed condition is returned.
    return condition;
}
