/*
 * Tests for the advanced search dialog and the criterion lines it keeps. Some tests drive the
 * dialog's widgets: pick a field row, pick or type an operator, type a value, and press Add,
 * Remove, Remove all, OK or Cancel. Others check how each line is written and read back, and how
 * CriteriaCondition turns lines into parameterised SQL or raises EKavroError. Conditions are run
 * against a TTestDatabase filled by AddClients or AddClientsBeyondAscii, and the ids found are
 * compared in id order. Tests that show the dialog must close it again, because cleanup fails on
 * any visible top-level window.
 */
#include "advanced_search.h"
#include "errors.h"
#include "query.h"
#include "scripteddialogs.h"
#include "search_criteria.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_advanced_search.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollBar>
#include <QtTest>

namespace {

// Row numbers in lbFields for the fields these tests use by name. The list has 14 rows, so Notes
// at 13 is the last one.
enum TField { FirstName = 0, LastName = 1, Address = 2, Home = 9, Email = 12, Notes = 13 };
// Entry indexes in cmbOpers. Only the Contains and DoesNotContain entries, when chosen from the
// list, put % around the value.
enum TOperator { EqualTo = 0, Contains = 1, NotEqualTo = 2, DoesNotContain = 3 };

// Picks a field and an operator entry, types the value and presses "Add >>".
void AddCriterion(TfrmAdvancedSearch &dialog, int field, int op, const QString &value)
{
    // setCurrentRow both selects and makes current. The Add button ignores a field that is current
    // but not selected.
    dialog.ui()->lbFields->setCurrentRow(field);
    dialog.ui()->cmbOpers->setCurrentIndex(op);
    dialog.ui()->edtCondition->setText(value);
    // Button3 is "Add >>". It appends a line to lbCriteria and gives the line above it the
    // relation from cmbRelation.
    dialog.ui()->Button3->click();
}

// The criterion lines exactly as lbCriteria shows them, top to bottom, including trailing blanks
// and relation words.
QStringList Lines(const TfrmAdvancedSearch &dialog)
{
    QStringList lines;
    for (int row = 0; row < dialog.ui()->lbCriteria->count(); ++row)
        lines << dialog.ui()->lbCriteria->item(row)->text();
    return lines;
}

// The ids of the clients the condition finds, in id order.
QList<int> FoundIds(TConnection &conn, const TSqlCondition &condition)
{
    QString sql = QStringLiteral("SELECT id FROM client");
    // An empty condition gets no WHERE clause, so no criteria returns every client.
    if (!condition.IsEmpty())
        sql += QStringLiteral(" WHERE ") + condition.Sql;
    TQuery query(conn);
    // Values reach the database only as bound parameters in condition.Params, never as part of the
    // SQL text. ORDER BY id makes the result line up with the expected lists, which are written in
    // id order.
    query.SetSQL(sql + QStringLiteral(" ORDER BY id"), condition.Params);
    query.Open();
    QList<int> ids;
    // Walks the cursor until Eof and collects each id. With no match the list is empty, which
    // matches QList<int>{}.
    for (; !query.Eof(); query.Next())
        ids << query.FieldByName(QStringLiteral("id")).AsInteger();
    return ids;
}

// Shows the dialog at its designed size and waits until it has the keyboard.
bool ShowActive(TfrmAdvancedSearch &dialog)
{
    dialog.show();
    dialog.activateWindow();
    // Fails rather than hangs if the window never becomes active. Callers wrap the call in
    // QVERIFY.
    return QTest::qWaitForWindowActive(&dialog);
}

QString FocusName()
{
    // Returns an empty string when nothing has focus, so a QTRY_COMPARE on it just keeps waiting
    // and never dereferences null.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Lets the tests check after a search that no row was deleted, even by values written like SQL
// statements.
int ClientCount(TConnection &conn)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM client"));
    query.Open();
    return query.FieldByName(QStringLiteral("n")).AsInteger();
}

// Five clients; ids 1 to 5 in this order.
void AddClients(TConnection &conn)
{
    const QString sql = QStringLiteral(
        "INSERT INTO client (\"ledtFirstName\", \"ledtLastName\", \"ledtHome\", \"ledtEmail\", \"memNotes\") "
        "VALUES (?, ?, ?, ?, ?)");
    // Row 1 has values in every column. Rows 2 and 5 leave Home, Email and Notes null, which the
    // "never matches a null" cases depend on.
    conn.Execute(sql, {"Anna", "Smith", "555 1234", "anna@example.org", "Likes trains"});
    conn.Execute(sql, {"Tom", "Osmith", QVariant(), QVariant(), QVariant()});
    // Row 3 holds the double quote in O"Brien and the literal text "Address" in Home. It shows a
    // value naming a field is compared as plain text.
    conn.Execute(sql, {"Mary", "O\"Brien", "Address", "mary_ob@example.org", "50% of sessions missed"});
    conn.Execute(sql, {"Bill", "Jones", "555 9876", "billjones@example.org", QVariant()});
    // Row 5's lower-case "smith" differs from row 1's "Smith" only in letter case. Both are
    // expected wherever the comparison folds case.
    conn.Execute(sql, {"Zoe", "smith", QVariant(), QVariant(), "Trains on Tuesdays"});
}

// Six clients whose names go beyond A to Z; ids 1 to 6 in this order.
void AddClientsBeyondAscii(TConnection &conn)
{
    const QString sql = QStringLiteral(
        "INSERT INTO client (\"ledtFirstName\", \"ledtLastName\", \"memAddress\") VALUES (?, ?, ?)");
    // The address contains CR LF and capitals. "%köln%" must still find it across the line break.
    conn.Execute(sql, {"Jürgen", "MÜLLER", "Hauptstraße 5\r\nKÖLN"});
    conn.Execute(sql, {"Anna", "müller", "Kölner Weg 2"});
    conn.Execute(sql, {"Lech", "WAŁĘSA", "ul. Długa 1\r\nGDAŃSK"});
    conn.Execute(sql, {"Σοφία", "ΠΑΠΑΔΟΠΟΥΛΟΥ", "Οδός Ερμού 10"});
    conn.Execute(sql, {"Иван", "ИВАНОВ", "ул. Ленина 3"});
    // Strauß with a null address is used to show ß is not folded to "ss", and that a null address
    // is left out by "Does not contain".
    conn.Execute(sql, {"Hans", "Strauß", QVariant()});
}

// The condition the dialog builds from one criterion whose comparison was typed.
TSqlCondition TypedCondition(int field, const QString &typed, const QString &value)
{
    // A new dialog for each call, so no criteria from an earlier call are in its list.
    TfrmAdvancedSearch dialog;
    dialog.ui()->lbFields->setCurrentRow(field);
    // setEditText without setCurrentIndex leaves the comparison as typed text. That is why no %
    // wildcards are added around the value.
    dialog.ui()->cmbOpers->setEditText(typed);
    dialog.ui()->edtCondition->setText(value);
    dialog.ui()->Button3->click();
    // Button1 is OK. Condition() is read only after OK, because the dialog builds the condition
    // from its lines at that point.
    dialog.ui()->Button1->click();
    return dialog.Condition();
}

}

class TestAdvancedSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds the two-line example from an empty dialog, then checks the lines shown and the SQL
    // and parameters produced on OK.
    void exampleListsAndTranslatesAsWritten()
    {
        TfrmAdvancedSearch dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Advanced search"));
        QCOMPARE(dialog.ui()->lbFields->count(), 14);
        QCOMPARE(dialog.ui()->lbFields->item(FirstName)->text(), QStringLiteral("First name(s)"));
        QCOMPARE(dialog.ui()->lbFields->item(Notes)->text(), QStringLiteral("Notes"));
        // The operator box starts with the text "Equal to" and no entry selected.
        QCOMPARE(dialog.ui()->cmbOpers->currentText(), QStringLiteral("Equal to"));
        QCOMPARE(dialog.ui()->cmbOpers->currentIndex(), -1);
        QVERIFY(dialog.ui()->cmbRelation->isHidden());
        QCOMPARE(dialog.ui()->cmbRelation->currentText(), QStringLiteral("And"));
        // Nothing has been accepted yet, so the condition starts empty.
        QVERIFY(dialog.Condition().IsEmpty());

        AddCriterion(dialog, FirstName, Contains, QStringLiteral("smi"));
        AddCriterion(dialog, LastName, EqualTo, QStringLiteral("Jones"));
        // Adding the second line gives the first line the relation "And", after two blanks. The
        // last line ends with one blank and no relation. Choosing the Contains entry turns "smi"
        // into "%smi%".
        QCOMPARE(Lines(dialog), (QStringList{QStringLiteral("\"First name(s)\" Contains \"%smi%\"  And"),
                                             QStringLiteral("\"Last name\" Equal to \"Jones\" ")}));

        dialog.ui()->Button1->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // "Contains" becomes LIKE and "Equal to" becomes =. The columns are quoted names, and each
        // value becomes a ? placeholder.
        QCOMPARE(dialog.Condition().Sql, QStringLiteral("\"ledtFirstName\" LIKE ? AND \"ledtLastName\" = ?"));
        QCOMPARE(dialog.Condition().Params, (QVariantList{QStringLiteral("%smi%"), QStringLiteral("Jones")}));
    }

    void lineRoundTrip_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("line");
        // Each row gives a criterion's parts and the exact line they make. The relation column is
        // empty for a line that is not joined.
        QTest::newRow("plain") << int(LastName) << "Equal to" << "Jones" << ""
                               << "\"Last name\" Equal to \"Jones\" ";
        QTest::newRow("joined") << int(FirstName) << "Contains" << "%smi%" << "And"
                                << "\"First name(s)\" Contains \"%smi%\"  And";
        // "%%" is stored as given. Reading the line back must give "%%" again, not an empty value.
        QTest::newRow("empty value") << int(Notes) << "Does not contain" << "%%" << ""
                                     << "\"Notes\" Does not contain \"%%\" ";
        // The value keeps its inner double quotes as they are, so the line has quotes inside the
        // quoted value. Reading back takes the value up to the final quote before the line's end.
        QTest::newRow("quotes in the value") << int(LastName) << "Equal to" << "O\"Brien \" x" << "And"
                                             << "\"Last name\" Equal to \"O\"Brien \" x\"  And";
        // This value ends with the same text a joined line ends with. The relation is empty, so
        // the line ends in the quote and one blank, and reading back must not take "And" as a
        // relation.
        QTest::newRow("value ending like a joined line") << int(Home) << "Equal to" << "a\"  And" << ""
                                                         << "\"Home\" Equal to \"a\"  And\" ";
        QTest::newRow("value naming another field") << int(Home) << "Equal to" << "\"Address\" " << ""
                                                    << "\"Home\" Equal to \"\"Address\" \" ";
        QTest::newRow("typed operator") << int(Email) << "Starts with" << "bill" << ""
                                        << "\"Email\" Starts with \"bill\" ";
        // An empty operator leaves two blanks between the field and the value. The line must still
        // read back with an empty operator.
        QTest::newRow("emptied operator box") << int(Email) << "" << "bill" << ""
                                              << "\"Email\"  \"bill\" ";
    }

    void lineRoundTrip()
    {
        QFETCH(int, field);
        QFETCH(QString, op);
        QFETCH(QString, value);
        QFETCH(QString, relation);
        QFETCH(QString, line);
        // Aggregate order is field row, operator caption, value, relation.
        const TSearchCriterion criterion{field, op, value, relation};
        QCOMPARE(criterion.LineText(), line);
        // FromLine returns an empty optional when a line cannot be read. Every row here must
        // parse.
        const std::optional<TSearchCriterion> read = TSearchCriterion::FromLine(line);
        QVERIFY(read.has_value());
        QCOMPARE(read->Field, field);
        QCOMPARE(read->Operator, op);
        QCOMPARE(read->Value, value);
        QCOMPARE(read->Relation, relation);
        // A line counts as joined only when its relation is non-empty, including for the value
        // that ends like a joined line.
        QCOMPARE(TSearchCriterion::IsJoined(line), !relation.isEmpty());
    }

    void condition_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("params");
        // No lines gives empty SQL and no parameters. FoundIds then runs an unfiltered query.
        QTest::newRow("no lines") << QStringList() << "" << QVariantList();
        QTest::newRow("equal to") << QStringList{"\"Last name\" Equal to \"Jones\" "}
                                  << "\"ledtLastName\" = ?" << QVariantList{"Jones"};
        QTest::newRow("contains") << QStringList{"\"Address\" Contains \"%High St%\" "}
                                  << "\"memAddress\" LIKE ?" << QVariantList{"%High St%"};
        QTest::newRow("not equal to") << QStringList{"\"Mother\" Not equal to \"Jane\" "}
                                      << "\"ledtMother\" <> ?" << QVariantList{"Jane"};
        QTest::newRow("does not contain") << QStringList{"\"Notes\" Does not contain \"%trains%\" "}
                                          << "\"memNotes\" NOT LIKE ?" << QVariantList{"%trains%"};
        QTest::newRow("three lines joined")
            << QStringList{"\"School/Organisation\" Contains \"%Park%\"  And",
                           "\"Teacher/Contact\" Equal to \"Mr Lee\"  And",
                           "\"Grade/Year/Other\" Not equal to \"3\" "}
            << "\"ledtSchool\" LIKE ? AND \"ledtTeacher\" = ? AND \"ledtGrade\" <> ?"
            << QVariantList{"%Park%", "Mr Lee", "3"};
        // The relation on the last line has nothing to join, so it is dropped. The SQL ends after
        // the last comparison.
        QTest::newRow("relation left on the last line")
            << QStringList{"\"Father\" Equal to \"Sam\"  And", "\"Work\" Contains \"%01%\"  And"}
            << "\"ledtFather\" = ? AND \"ledtWork\" LIKE ?" << QVariantList{"Sam", "%01%"};
        // An "Or" relation becomes OR between the two comparisons, in line order.
        QTest::newRow("or") << QStringList{"\"Mobile\" Equal to \"1\"  Or", "\"Fax\" Equal to \"2\" "}
                            << "\"ledtMobile\" = ? OR \"ledtFax\" = ?" << QVariantList{"1", "2"};
        QTest::newRow("double quotes in the value")
            << QStringList{"\"Last name\" Contains \"%O\"Brien%\" "}
            << "\"ledtLastName\" LIKE ?" << QVariantList{"%O\"Brien%"};
        // The operator is the first known caption after the field, here "Not equal to". The value
        // then runs from the next quote to the last one, so x" Equal to "y stays a single value.
        QTest::newRow("value with an operator caption after a quote")
            << QStringList{"\"Home\" Not equal to \"x\" Equal to \"y\" "}
            << "\"ledtHome\" <> ?" << QVariantList{"x\" Equal to \"y"};
        // Lines read this way are not escaped. % and _ go into the parameter just as written, for
        // both LIKE and =.
        QTest::newRow("percent and underscore kept as typed")
            << QStringList{"\"Email\" Contains \"%_50%%\" ", "\"Email\" Equal to \"a_b%\" "}
            << "\"ledtEmail\" LIKE ? AND \"ledtEmail\" = ?" << QVariantList{"%_50%%", "a_b%"};
        QTest::newRow("value naming another field")
            << QStringList{"\"Home\" Equal to \"Address\" "} << "\"ledtHome\" = ?" << QVariantList{"Address"};
        // Wildcards come only from the dialog's Add step. A line that says Contains with no %
        // gives LIKE with the bare value.
        QTest::newRow("typed Contains without wildcards")
            << QStringList{"\"Last name\" Contains \"smi\" "} << "\"ledtLastName\" LIKE ?" << QVariantList{"smi"};
        // Extra blanks between the operator and the value's opening quote are accepted.
        QTest::newRow("blanks typed after the operator")
            << QStringList{"\"Last name\" Contains  \"%smi%\" "} << "\"ledtLastName\" LIKE ?"
            << QVariantList{"%smi%"};
        // SQL-looking text inside the quotes becomes one bound parameter, and the SQL keeps a
        // single placeholder.
        QTest::newRow("SQL fragment as value")
            << QStringList{"\"First name(s)\" Equal to \"\" OR \"\"=\"\" "}
            << "\"ledtFirstName\" = ?" << QVariantList{"\" OR \"\"=\""};
    }

    void condition()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, sql);
        QFETCH(QVariantList, params);
        const TSqlCondition condition = CriteriaCondition(lines);
        QCOMPARE(condition.Sql, sql);
        QCOMPARE(condition.Params, params);
    }

    // Each row is a line whose comparison or field cannot be turned into SQL, with the exact
    // message expected.
    void lineThatCannotBeTranslatedIsAnError_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        QTest::newRow("typed operator")
            << "\"Last name\" Starts with \"Jo\" "
            << "The search cannot compare by \"Starts with\": choose \"Equal to\", \"Contains\", "
               "\"Not equal to\" or \"Does not contain\".";
        // Captions are matched with exact letter case, so "contains" is rejected.
        QTest::newRow("operator in other letter case")
            << "\"Last name\" contains \"%Jo%\" "
            << "The search cannot compare by \"contains\": choose \"Equal to\", \"Contains\", "
               "\"Not equal to\" or \"Does not contain\".";
        QTest::newRow("comparison twice") << "\"Last name\" == \"Jo\" "
                                          << "The search cannot compare by \"==\": choose \"Equal to\", "
                                             "\"Contains\", \"Not equal to\" or \"Does not contain\".";
        QTest::newRow("comparison of other languages") << "\"Last name\" != \"Jo\" "
                                                       << "The search cannot compare by \"!=\": choose \"Equal to\", "
                                                          "\"Contains\", \"Not equal to\" or \"Does not contain\".";
        QTest::newRow("comparison turned round") << "\"Last name\" => \"Jo\" "
                                                 << "The search cannot compare by \"=>\": choose \"Equal to\", "
                                                    "\"Contains\", \"Not equal to\" or \"Does not contain\".";
        QTest::newRow("comparison split by a blank") << "\"Last name\" < > \"Jo\" "
                                                     << "The search cannot compare by \"< >\": choose \"Equal to\", "
                                                        "\"Contains\", \"Not equal to\" or \"Does not contain\".";
        QTest::newRow("SQL operator") << "\"Last name\" LIKE \"Jo%\" "
                                      << "The search cannot compare by \"LIKE\": choose \"Equal to\", "
                                         "\"Contains\", \"Not equal to\" or \"Does not contain\".";
        // Everything between the field and the value's opening quote is taken as the comparison.
        // Here that is "= 1 OR", which matches no known comparison.
        QTest::newRow("comparison with SQL after it") << "\"Last name\" = 1 OR \"x\" "
                                                      << "The search cannot compare by \"= 1 OR\": choose \"Equal to\", "
                                                         "\"Contains\", \"Not equal to\" or \"Does not contain\".";
        // An unknown field gives a message quoting the whole line, including its trailing blank.
        // That blank is why two spaces come before "cannot".
        QTest::newRow("unknown field") << "\"Age\" Equal to \"7\" "
                                       << "The search criterion \"Age\" Equal to \"7\"  cannot be read.";
    }

    void lineThatCannotBeTranslatedIsAnError()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        try {
            // A valid joined line comes first. The error must therefore come from reading the
            // second line, not from the start of the list.
            CriteriaCondition({QStringLiteral("\"Home\" Equal to \"1\"  And"), line});
            // Reached only if CriteriaCondition returns normally, which counts as a failure here.
            QFAIL("no error");
        } catch (const EKavroError &error) {
            QCOMPARE(error.text(), message);
        }
    }

    void conditionFindsClients_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("ids");
        // The ids refer to the five clients from AddClients.
        QTest::newRow("no criteria: all clients") << QStringList() << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("equal to ignores letter case")
            << QStringList{"\"Last name\" Equal to \"smith\" "} << QList<int>{1, 5};
        QTest::newRow("contains") << QStringList{"\"Last name\" Contains \"%smi%\" "} << QList<int>{1, 2, 5};
        // Anna Smith (1) has an n and the last name Smith. Zoe smith (5) has no n, so AND leaves
        // only id 1.
        QTest::newRow("part of the example")
            << QStringList{"\"First name(s)\" Contains \"%n%\"  And", "\"Last name\" Equal to \"Smith\" "}
            << QList<int>{1};
        // Rows 2 and 5 have a null Home. A comparison with null is not true, so only 3 ("Address")
        // and 4 ("555 9876") are found.
        QTest::newRow("not equal to never matches a null")
            << QStringList{"\"Home\" Not equal to \"555 1234\" "} << QList<int>{3, 4};
        // Rows 1 and 5 contain "trains" in some letter case, and rows 2 and 4 are null. Only row 3
        // is left.
        QTest::newRow("does not contain never matches a null")
            << QStringList{"\"Notes\" Does not contain \"%trains%\" "} << QList<int>{3};
        QTest::newRow("notes") << QStringList{"\"Notes\" Contains \"%trains%\" "} << QList<int>{1, 5};
        QTest::newRow("value naming another field")
            << QStringList{"\"Home\" Equal to \"Address\" "} << QList<int>{3};
        QTest::newRow("double quote in the value")
            << QStringList{"\"Last name\" Contains \"%O\"B%\" "} << QList<int>{3};
        QTest::newRow("relation left on the last line")
            << QStringList{"\"Last name\" Contains \"%smith%\"  And", "\"First name(s)\" Equal to \"Tom\"  And"}
            << QList<int>{2};
        // The typed % is a wildcard, so "%50%%" matches any notes containing 50. Only row 3 has
        // "50% of sessions missed".
        QTest::newRow("percent typed is a wildcard in contains")
            << QStringList{"\"Notes\" Contains \"%50%%\" "} << QList<int>{3};
        // _ stands for any single character, here the j in billjones, so row 4 is found.
        QTest::newRow("underscore in contains matches one character")
            << QStringList{"\"Email\" Contains \"%bill_ones%\" "} << QList<int>{4};
        QTest::newRow("equal to takes percent literally")
            << QStringList{"\"Last name\" Equal to \"%smith%\" "} << QList<int>{};
        // The value " OR ""=" is compared as one literal string. No first name equals it, so
        // nothing is found.
        QTest::newRow("SQL fragment: always true")
            << QStringList{"\"First name(s)\" Equal to \"\" OR \"\"=\"\" "} << QList<int>{};
        QTest::newRow("SQL fragment: closing quote and comment")
            << QStringList{"\"Last name\" Equal to \"x\" OR 1=1 --\" "} << QList<int>{};
        QTest::newRow("SQL fragment: second statement")
            << QStringList{"\"Last name\" Contains \"%\"; DELETE FROM client; --%\" "} << QList<int>{};
        // Every client with non-null notes differs from this text. That gives 1, 3 and 5, and the
        // table is still there afterwards.
        QTest::newRow("SQL fragment: drop table")
            << QStringList{"\"Notes\" Not equal to \"'); DROP TABLE client; --\" "} << QList<int>{1, 3, 5};
    }

    void conditionFindsClients()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, ids);
        TTestDatabase db;
        AddClients(db.conn);
        QCOMPARE(FoundIds(db.conn, CriteriaCondition(lines)), ids);
        // Whatever the values, the clients are all still there.
        QCOMPARE(ClientCount(db.conn), 5);
    }

    void typedComparisonsFindClients_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("ids");
        // A comparison typed into the operator box becomes the same SQL operator. "SMITH" matches
        // rows 1 and 5, so the comparison folds case.
        QTest::newRow("=") << "=" << "SMITH" << "\"ledtLastName\" = ?" << QList<int>{1, 5};
        QTest::newRow("<>") << "<>" << "smith" << "\"ledtLastName\" <> ?" << QList<int>{2, 3, 4};
        // Case is folded before ordering: "jones" and o"brien (the quote sorts before s) come
        // before "osmith", giving 4 and 3.
        QTest::newRow("<") << "<" << "osmith" << "\"ledtLastName\" < ?" << QList<int>{3, 4};
        QTest::newRow(">") << ">" << "Osmith" << "\"ledtLastName\" > ?" << QList<int>{1, 5};
        QTest::newRow("<=") << "<=" << "JONES" << "\"ledtLastName\" <= ?" << QList<int>{4};
        // "o" sorts before every name starting with o or s, so 1, 2, 3 and 5 match, and jones (4)
        // does not.
        QTest::newRow(">=") << ">=" << "o" << "\"ledtLastName\" >= ?" << QList<int>{1, 2, 3, 5};
        // Blanks around a typed comparison are trimmed before it is recognised.
        QTest::newRow("blanks around") << "  >= " << "O" << "\"ledtLastName\" >= ?" << QList<int>{1, 2, 3, 5};
        QTest::newRow("= takes percent literally") << "=" << "%smith%" << "\"ledtLastName\" = ?" << QList<int>{};
        // None of the last names equals this text, so <> finds all five clients.
        QTest::newRow("value with SQL") << "<>" << "x\" OR 1=1 --" << "\"ledtLastName\" <> ?"
                                        << QList<int>{1, 2, 3, 4, 5};
    }

    void typedComparisonsFindClients()
    {
        QFETCH(QString, typed);
        QFETCH(QString, value);
        QFETCH(QString, sql);
        QFETCH(QList<int>, ids);
        // Builds the condition through the dialog's widgets rather than from a written line. That
        // also checks the Add and OK path for typed comparisons.
        const TSqlCondition condition = TypedCondition(LastName, typed, value);
        QCOMPARE(condition.Sql, sql);
        // No wildcards are put around the value of a typed comparison.
        QCOMPARE(condition.Params, QVariantList{value});
        TTestDatabase db;
        AddClients(db.conn);
        QCOMPARE(FoundIds(db.conn, condition), ids);
        QCOMPARE(ClientCount(db.conn), 5);
    }

    // "Equal to", "Contains" and the others take every letter in either case alike.
    void comparisonsFoldEveryLetter_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<int>>("ids");
        // The ids refer to the six clients from AddClientsBeyondAscii.
        QTest::newRow("equal to, umlaut") << QStringList{"\"Last name\" Equal to \"müller\" "} << QList<int>{1, 2};
        QTest::newRow("equal to, upper case") << QStringList{"\"Last name\" Equal to \"MÜLLER\" "} << QList<int>{1, 2};
        QTest::newRow("equal to, Greek") << QStringList{"\"Last name\" Equal to \"παπαδοπουλου\" "} << QList<int>{4};
        QTest::newRow("equal to, Cyrillic") << QStringList{"\"First name(s)\" Equal to \"ИВАН\" "} << QList<int>{5};
        // Folding maps letters one to one, so ß is not the same as "SS" and Strauß (6) is not
        // found.
        QTest::newRow("equal to, sharp s is not ss") << QStringList{"\"Last name\" Equal to \"STRAUSS\" "}
                                                     << QList<int>{};
        QTest::newRow("contains, umlaut") << QStringList{"\"Last name\" Contains \"%üll%\" "} << QList<int>{1, 2};
        QTest::newRow("contains, Latin Extended") << QStringList{"\"Address\" Contains \"%gdańsk%\" "}
                                                  << QList<int>{3};
        QTest::newRow("contains, Greek") << QStringList{"\"Address\" Contains \"%ΕΡΜΟΎ%\" "} << QList<int>{4};
        QTest::newRow("contains, Cyrillic") << QStringList{"\"Last name\" Contains \"%ван%\" "} << QList<int>{5};
        // Rows 1 and 2 (MÜLLER, müller) are equal under folding. Row 6 has a last name, so it is
        // found.
        QTest::newRow("not equal to") << QStringList{"\"Last name\" Not equal to \"Müller\" "}
                                      << QList<int>{3, 4, 5, 6};
        // Rows 1 and 2 contain köln in some case, and row 6's address is null. That leaves 3, 4
        // and 5.
        QTest::newRow("does not contain") << QStringList{"\"Address\" Does not contain \"%köln%\" "}
                                          << QList<int>{3, 4, 5};
        QTest::newRow("typed =") << QStringList{"\"Last name\" = \"wałęsa\" "} << QList<int>{3};
        // Under folding, wałęsa, the Greek and Cyrillic names and strauß all sort after müller,
        // giving 3 to 6.
        QTest::newRow("typed >") << QStringList{"\"Last name\" > \"MÜLLER\" "} << QList<int>{3, 4, 5, 6};
        // "%ÜRG%" finds Jürgen, and AND with müller keeps only id 1.
        QTest::newRow("two criteria") << QStringList{"\"First name(s)\" Contains \"%ÜRG%\"  And",
                                                     "\"Last name\" Equal to \"müller\" "}
                                      << QList<int>{1};
    }

    void comparisonsFoldEveryLetter()
    {
        QFETCH(QStringList, lines);
        QFETCH(QList<int>, ids);
        TTestDatabase db;
        AddClientsBeyondAscii(db.conn);
        QCOMPARE(FoundIds(db.conn, CriteriaCondition(lines)), ids);
    }

    void addWithoutFieldAndRemoveWithoutLineDoNothing()
    {
        TfrmAdvancedSearch dialog;
        dialog.ui()->edtCondition->setText(QStringLiteral("Jones"));
        // With no field row selected, Add does nothing even though a value is typed.
        dialog.ui()->Button3->click();
        QCOMPARE(dialog.ui()->lbCriteria->count(), 0);

        AddCriterion(dialog, LastName, EqualTo, QStringLiteral("Jones"));
        // A field that is current but not selected does not count.
        dialog.ui()->lbFields->clearSelection();
        // lbFields still has a current row, but nothing is selected after clearSelection. The list
        // must stay at one line.
        dialog.ui()->Button3->click();
        QCOMPARE(Lines(dialog), QStringList{QStringLiteral("\"Last name\" Equal to \"Jones\" ")});

        // With no line selected, Remove (Button4) leaves the list as it was.
        dialog.ui()->lbCriteria->clearSelection();
        dialog.ui()->Button4->click();
        QCOMPARE(dialog.ui()->lbCriteria->count(), 1);
    }

    void removeAndRemoveAll()
    {
        TfrmAdvancedSearch dialog;
        AddCriterion(dialog, FirstName, EqualTo, QStringLiteral("Anna"));
        AddCriterion(dialog, LastName, Contains, QStringLiteral("smi"));
        AddCriterion(dialog, Home, NotEqualTo, QStringLiteral("1"));

        // The selected line goes; the others stay as they were; nothing is selected after.
        dialog.ui()->lbCriteria->setCurrentRow(1);
        // Removes the middle line. The first line keeps its "And" because a line still follows it.
        dialog.ui()->Button4->click();
        QCOMPARE(Lines(dialog), (QStringList{QStringLiteral("\"First name(s)\" Equal to \"Anna\"  And"),
                                             QStringLiteral("\"Home\" Not equal to \"1\" ")}));
        QVERIFY(dialog.ui()->lbCriteria->selectedItems().isEmpty());
        // The removal cleared the selection, so a second click on Remove finds nothing selected.
        dialog.ui()->Button4->click();
        QCOMPARE(dialog.ui()->lbCriteria->count(), 2);

        // Removing the last line leaves the one above joined; a new line does not join it twice.
        dialog.ui()->lbCriteria->setCurrentRow(1);
        dialog.ui()->Button4->click();
        QCOMPARE(Lines(dialog), QStringList{QStringLiteral("\"First name(s)\" Equal to \"Anna\"  And")});
        dialog.ui()->Button1->click();
        // The trailing "And" on the only line is dropped, so only one comparison is built.
        QCOMPARE(dialog.Condition().Sql, QStringLiteral("\"ledtFirstName\" = ?"));
        AddCriterion(dialog, Email, DoesNotContain, QStringLiteral("example"));
        QCOMPARE(Lines(dialog), (QStringList{QStringLiteral("\"First name(s)\" Equal to \"Anna\"  And"),
                                             QStringLiteral("\"Email\" Does not contain \"%example%\" ")}));

        // Button5 is "<< Remove all". After it, OK gives an empty condition equal to a
        // default-constructed TSqlCondition.
        dialog.ui()->Button5->click();
        QCOMPARE(dialog.ui()->lbCriteria->count(), 0);
        dialog.ui()->Button1->click();
        QCOMPARE(dialog.Condition(), TSqlCondition());
    }

    void wildcardOnlyForChosenContainsEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        // Entry -1 means no entry is chosen and the box keeps its initial text "Equal to". An
        // empty typed value means nothing is typed.
        QTest::newRow("initial text") << -1 << "" << "\"Last name\" Equal to \"smi\" ";
        QTest::newRow("contains entry") << int(Contains) << "" << "\"Last name\" Contains \"%smi%\" ";
        QTest::newRow("does not contain entry") << int(DoesNotContain) << ""
                                                << "\"Last name\" Does not contain \"%smi%\" ";
        QTest::newRow("not equal to entry") << int(NotEqualTo) << "" << "\"Last name\" Not equal to \"smi\" ";
        // Typing the caption "Contains" is not the same as choosing the entry. The value stays
        // "smi" without wildcards.
        QTest::newRow("contains typed") << -1 << "Contains" << "\"Last name\" Contains \"smi\" ";
        // Text typed over a chosen entry replaces it. The line takes the typed text and the value
        // gets no wildcards.
        QTest::newRow("typed over the contains entry") << int(Contains) << "Starts with"
                                                      << "\"Last name\" Starts with \"smi\" ";
        QTest::newRow("comparison typed") << -1 << "<>" << "\"Last name\" <> \"smi\" ";
    }

    void wildcardOnlyForChosenContainsEntries()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, line);
        TfrmAdvancedSearch dialog;
        dialog.ui()->lbFields->setCurrentRow(LastName);
        // An entry is chosen before any text is typed, so typed text always replaces the chosen
        // entry.
        if (entry >= 0)
            dialog.ui()->cmbOpers->setCurrentIndex(entry);
        if (!typed.isEmpty())
            dialog.ui()->cmbOpers->setEditText(typed);
        dialog.ui()->edtCondition->setText(QStringLiteral("smi"));
        dialog.ui()->Button3->click();
        QCOMPARE(Lines(dialog), QStringList{line});
    }

    void enterInTheValueAdds()
    {
        TScriptedDialogs dialogs;
        TfrmAdvancedSearch dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Only a field is chosen. The operator box keeps its initial "Equal to", so no wildcards
        // are added.
        dialog.ui()->lbFields->setCurrentRow(Notes);
        dialog.ui()->edtCondition->setFocus();
        QTest::keyClicks(dialog.ui()->edtCondition, QStringLiteral("trains"));
        // Return in the value box acts as Add, not as the dialog's default OK.
        QTest::keyClick(dialog.ui()->edtCondition, Qt::Key_Return);
        QCOMPARE(Lines(dialog), QStringList{QStringLiteral("\"Notes\" Equal to \"trains\" ")});
        // The dialog is still open after Return. reject() then hides it, so cleanup finds no
        // visible window.
        QVERIFY(dialog.isVisible());
        dialog.reject();
    }

    void criteriaStayFromOneUseToTheNext()
    {
        TScriptedDialogs dialogs;
        TfrmAdvancedSearch dialog;
        // The handler stands in for the user during the Exec that follows. It adds two Contains
        // criteria and presses OK, and its return value becomes Exec's result.
        dialogs.ExecHandlers << [](QDialog &d) {
            auto &search = static_cast<TfrmAdvancedSearch &>(d);
            AddCriterion(search, LastName, Contains, QStringLiteral("smi"));
            AddCriterion(search, Notes, Contains, QStringLiteral("trains"));
            search.ui()->Button1->click();
            return search.result();
        };
        // Exec goes through Dialogs() so that the scripted handler runs instead of a modal loop.
        // Each Exec call is recorded in dialogs.Requests.
        QCOMPARE(Dialogs().Exec(dialog), int(QDialog::Accepted));
        const TSqlCondition first = dialog.Condition();
        QCOMPARE(first.Sql, QStringLiteral("\"ledtLastName\" LIKE ? AND \"memNotes\" LIKE ?"));

        // Opened again: the criteria of the last use are there, and OK gives the same condition.
        QStringList shown;
        // The same dialog object is shown again. Its lines from the first use are captured before
        // OK is pressed.
        dialogs.ExecHandlers << [&shown](QDialog &d) {
            auto &search = static_cast<TfrmAdvancedSearch &>(d);
            shown = Lines(search);
            search.ui()->Button1->click();
            return search.result();
        };
        QCOMPARE(Dialogs().Exec(dialog), int(QDialog::Accepted));
        QCOMPARE(shown, (QStringList{QStringLiteral("\"Last name\" Contains \"%smi%\"  And"),
                                     QStringLiteral("\"Notes\" Contains \"%trains%\" ")}));
        QCOMPARE(dialog.Condition(), first);

        // Cancel keeps the condition of the last OK; the list keeps what the user did.
        dialogs.ExecHandlers << [](QDialog &d) {
            auto &search = static_cast<TfrmAdvancedSearch &>(d);
            AddCriterion(search, Home, EqualTo, QStringLiteral("555"));
            // Button2 is Cancel. The third line added here stays in the list, but the condition
            // from the last OK is kept.
            search.ui()->Button2->click();
            return search.result();
        };
        QCOMPARE(Dialogs().Exec(dialog), int(QDialog::Rejected));
        QCOMPARE(dialog.Condition(), first);
        QCOMPARE(dialog.ui()->lbCriteria->count(), 3);
        // One request is recorded for each of the three Exec calls. The first has kind "exec" and
        // the dialog's title.
        QCOMPARE(dialogs.Requests.size(), 3);
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("exec"));
        QCOMPARE(dialogs.Requests.first().title, QStringLiteral("Advanced search"));
    }

    void okWithAnUnknownComparisonShowsAnErrorAndStaysOpen()
    {
        TScriptedDialogs dialogs;
        TfrmAdvancedSearch dialog;
        AddCriterion(dialog, LastName, EqualTo, QStringLiteral("Jones"));
        dialog.ui()->Button1->click();
        // The condition accepted for the single "Jones" line. It must survive the failed OK below.
        const TSqlCondition before = dialog.Condition();

        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.ui()->lbFields->setCurrentRow(FirstName);
        dialog.ui()->cmbOpers->setEditText(QStringLiteral("Starts with"));
        dialog.ui()->edtCondition->setText(QStringLiteral("An"));
        // A typed "Starts with" is accepted when the line is added. The error comes only when OK
        // translates the lines.
        dialog.ui()->Button3->click();
        // A real mouse click on the shown dialog. The error must appear as a recorded message
        // while the dialog stays open.
        QTest::mouseClick(dialog.ui()->Button1, Qt::LeftButton);

        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY(dialogs.Messages().first().text.contains(QStringLiteral("\"Starts with\"")));
        QVERIFY(dialog.isVisible());
        // The failed OK does not replace the condition from the previous OK.
        QCOMPARE(dialog.Condition(), before);

        // Removing the line lets OK through.
        dialog.ui()->lbCriteria->setCurrentRow(1);
        dialog.ui()->Button4->click();
        QTest::mouseClick(dialog.ui()->Button1, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.Condition(), before);
        QCOMPARE(dialog.Condition().Params, QVariantList{QStringLiteral("Jones")});
    }

    void opensWithTheFocusInTheFieldsList()
    {
        TfrmAdvancedSearch dialog;
        QVERIFY(ShowActive(dialog));
        // QTRY_COMPARE waits, because the focus may arrive after the window becomes active.
        QTRY_COMPARE(FocusName(), QStringLiteral("lbFields"));

        // Shown again after the focus was elsewhere, it starts from the fields again.
        dialog.ui()->edtCondition->setFocus();
        QTRY_COMPARE(FocusName(), QStringLiteral("edtCondition"));
        dialog.reject();
        // Shown again after reject(), the focus goes back to lbFields, not to where it was left.
        QVERIFY(ShowActive(dialog));
        QTRY_COMPARE(FocusName(), QStringLiteral("lbFields"));
        dialog.reject();
    }

    void tabFollowsTheReadingOrder()
    {
        // The expected Tab order ends back at lbFields to show that it wraps. cmbRelation is
        // hidden, so it is not in the chain.
        const QStringList order{"lbFields", "cmbOpers", "edtCondition", "Button3", "Button4",
                                "Button5", "lbCriteria", "Button1", "Button2", "lbFields"};
        TfrmAdvancedSearch dialog;
        AddCriterion(dialog, LastName, EqualTo, QStringLiteral("Jones"));
        QVERIFY(ShowActive(dialog));
        // Starts from lbFields explicitly, so the walk does not depend on where showing the dialog
        // put the focus.
        dialog.ui()->lbFields->setFocus();
        QStringList visited{FocusName()};
        // Nine Tab presses visit the remaining nine names in the order list.
        for (int step = 1; step < order.size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << FocusName();
        }
        QCOMPARE(visited, order);
        // Backtab from lbFields wraps to the last stop, the Cancel button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(FocusName(), QStringLiteral("Button2"));
        dialog.reject();
    }

    void buttonsHaveAccelerators_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key");
        QTest::newRow("add") << "Button3" << "Add >>" << int(Qt::Key_A);
        QTest::newRow("remove") << "Button4" << "<< Remove " << int(Qt::Key_R);
        QTest::newRow("remove all") << "Button5" << "<< Remove all" << int(Qt::Key_L);
        QTest::newRow("ok") << "Button1" << "OK" << int(Qt::Key_O);
        QTest::newRow("cancel") << "Button2" << "Cancel" << int(Qt::Key_C);
    }

    void buttonsHaveAccelerators()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, key);
        TfrmAdvancedSearch dialog;
        auto *pushButton = dialog.findChild<QPushButton *>(button);
        QVERIFY(pushButton);
        // Captions are compared with the & marks removed. Those marks set the Alt letters listed
        // in the data rows.
        QCOMPARE(pushButton->text().remove(u'&'), caption);

        // Alt and the letter clicks the button, and only it: no two captions share a letter.
        QVERIFY(ShowActive(dialog));
        // The spy counts clicks on this button only, so a letter that triggered a different button
        // would leave the count at 0.
        QSignalSpy clicked(pushButton, &QPushButton::clicked);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        // The button shows itself pressed for a moment before it clicks.
        QTRY_COMPARE(clicked.size(), 1);
        dialog.reject();
    }

    void inputsAreNamedForScreenReaders_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("name");
        QTest::newRow("fields") << "lbFields" << "Fields";
        QTest::newRow("value") << "edtCondition" << "Value";
        QTest::newRow("criteria") << "lbCriteria" << "Parameters";
        QTest::newRow("operator") << "cmbOpers" << "is:";
        QTest::newRow("relation") << "cmbRelation" << "Relationship";
    }

    void inputsAreNamedForScreenReaders()
    {
        QFETCH(QString, input);
        QFETCH(QString, name);
        TfrmAdvancedSearch dialog;
        auto *widget = dialog.findChild<QWidget *>(input);
        QVERIFY(widget);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        // Widgets other than combo boxes must report the expected accessible name directly.
        if (!qobject_cast<QComboBox *>(widget)) {
            QCOMPARE(accessible->text(QAccessible::Name), name);
            return;
        }
        // A combo box's name here is its text; its label comes as a relation.
        QStringList labels;
        for (const auto &[label, relation] : accessible->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        // On failure, the message lists every label name found, separated by |.
        QVERIFY2(labels.contains(name), qPrintable(labels.join(u'|')));
    }

    void escapeClosesAsCancel_data()
    {
        QTest::addColumn<QString>("focused");
        // Each row names the widget that has focus when Escape is pressed. The list includes a
        // combo box, a list, a line edit and a push button.
        QTest::newRow("fields") << "lbFields";
        QTest::newRow("operator") << "cmbOpers";
        QTest::newRow("value") << "edtCondition";
        QTest::newRow("criteria") << "lbCriteria";
        QTest::newRow("add button") << "Button3";
    }

    void escapeClosesAsCancel()
    {
        QFETCH(QString, focused);
        TfrmAdvancedSearch dialog;
        AddCriterion(dialog, LastName, EqualTo, QStringLiteral("Jones"));
        dialog.ui()->Button1->click();
        // The condition from the last OK. The Home criterion added next is never accepted.
        const TSqlCondition before = dialog.Condition();
        AddCriterion(dialog, Home, Contains, QStringLiteral("555"));

        QVERIFY(ShowActive(dialog));
        auto *widget = dialog.findChild<QWidget *>(focused);
        widget->setFocus();
        QTRY_COMPARE(FocusName(), focused);
        QTest::keyClick(widget, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Escape rejects, so the condition stays the one from before the extra criterion was
        // added.
        QCOMPARE(dialog.Condition(), before);
    }

    void criteriaLinesAreReadableToTheirEnd()
    {
        TfrmAdvancedSearch dialog;
        AddCriterion(dialog, 3, DoesNotContain, QStringLiteral("St Mary's"));
        // The value repeats four times so that the line is wider than the list's viewport.
        AddCriterion(dialog, 4, NotEqualTo, QString(QStringLiteral("Mrs Fotheringham-Smythe ")).repeated(4));
        AddCriterion(dialog, Email, Contains, QStringLiteral("example"));
        QVERIFY(ShowActive(dialog));
        QListWidget &criteria = *dialog.ui()->lbCriteria;
        const int viewport = criteria.viewport()->width();

        // A usual line, relation word included, fits the list as the dialog opens.
        const QListWidgetItem *usual = criteria.item(0);
        QVERIFY(usual->text().endsWith(QStringLiteral("And")));
        const int usualWidth = criteria.fontMetrics().horizontalAdvance(usual->text());
        // The text is measured with the list's own font and compared with the viewport width, so
        // the check does not depend on the window's borders.
        QVERIFY2(usualWidth < viewport, qPrintable(QStringLiteral("%1 >= %2").arg(usualWidth).arg(viewport)));

        // A line longer than the list is drawn whole and the scroll bar reaches its end.
        const QListWidgetItem *longLine = criteria.item(1);
        const int longWidth = criteria.fontMetrics().horizontalAdvance(longLine->text());
        QVERIFY(longWidth > viewport);
        // The item's rectangle must be at least as wide as its text, so the line is not cut off.
        QVERIFY(criteria.visualItemRect(longLine).width() >= longWidth);
        QVERIFY(criteria.horizontalScrollBar()->isVisible());
        // The scroll range plus the visible width must cover the whole line, so scrolling fully
        // right shows its end.
        QVERIFY(criteria.horizontalScrollBar()->maximum() + viewport >= longWidth);
        dialog.reject();
    }

    void fieldsAndListsGrowWithTheWindow()
    {
        TfrmAdvancedSearch dialog;
        QVERIFY(ShowActive(dialog));
        const QList<QWidget *> growing{dialog.ui()->lbFields, dialog.ui()->cmbOpers,
                                       dialog.ui()->edtCondition, dialog.ui()->lbCriteria};
        QList<QSize> before;
        for (const QWidget *widget : growing)
            before << widget->size();

        // Grows the window by 300 pixels in width and 200 in height. QTRY waits until the layout
        // has resized the criteria list.
        dialog.resize(dialog.width() + 300, dialog.height() + 200);
        QTRY_VERIFY(dialog.ui()->lbCriteria->width() > before.last().width());
        for (int i = 0; i < growing.size(); ++i)
            QVERIFY2(growing[i]->width() > before[i].width(), qPrintable(growing[i]->objectName()));
        // Each list must take more than 150 of the 200 extra pixels of height.
        QVERIFY(dialog.ui()->lbFields->height() > before[0].height() + 150);
        QVERIFY(dialog.ui()->lbCriteria->height() > before[3].height() + 150);
        // The criteria list takes the larger share of the width.
        QVERIFY(dialog.ui()->lbCriteria->width() - before[3].width()
                > dialog.ui()->lbFields->width() - before[0].width());
        dialog.reject();
    }

    void cleanup()
    {
        // Runs after every test function. A dialog left visible fails here, naming the window's
        // objectName.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestAdvancedSearch)
#include "tst_advanced_search.moc"
