/*
 * Checks how task records are stored in the otodo table and how the task editor dialog shows,
 * checks and prints them. The database tests each build a TTestDatabase and write through TTask's
 * Insert, Update and Delete. They then check the raw row with StoredValue, RowCount and LastId, or
 * read it back with Load. The editor tests build a TfrmTaskEditor, drive the widgets reached
 * through ui(), and capture message boxes with TScriptedDialogs. They read the printout through
 * TaskPrintJob().Record(), flattened into text lines by PrintedLines. After every test, cleanup
 * fails if any top-level window is still visible.
 */
#include "datetime.h"
#include "printjob.h"
#include "query.h"
#include "scripteddialogs.h"
#include "task.h"
#include "task_editor.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_task_editor.h"

#include <QtTest>

namespace {

// A due date that carries a time of day, so the tests can see that both the date and the 10:15
// survive storage, loading and editing.
const TDateTime March3At1015 = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15)));

// Reads one column of the row with this id straight from the database, without going through
// TTask. When no row matches it returns a null QVariant, which the delete test checks with
// isValid.
QVariant StoredValue(TConnection &conn, int id, const QString &column)
{
    TQuery query(conn);
    // Selecting every column lets any column name be looked up with FieldByName; the id is bound
    // as a parameter.
    query.SetSQL(QStringLiteral("SELECT * FROM otodo WHERE id = ?"), {id});
    query.Open();
    return query.Eof() ? QVariant() : query.FieldByName(column).Value();
}

// The texts of the printout's lines, runs on one line joined.
QStringList PrintedLines(const TReportDocument &doc)
{
    QStringList lines;
    // The isEmpty test already starts a new line for the first item, so this starting value is
    // never compared.
    double top = -1;
    for (const TReportPage &page : doc.Pages) {
        for (const TTextItem &item : page.Items) {
            // An item starts a new line when its Top differs from the previous item's by more than
            // 1e-9, even across pages. Items at the same Top are joined, so a bold "Due: "
            // followed by "03/03/2024" gives "Due: 03/03/2024".
            if (lines.isEmpty() || qAbs(item.Top - top) > 1e-9)
                lines << item.Text;
            else
                lines.last() += item.Text;
            top = item.Top;
        }
    }
    return lines;
}

} // namespace

class TestTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function. A dialog left visible fails the test, and its objectName
    // appears in the message.
    void cleanup()
    {
        for (const QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    // Each row pairs the completed flag given to Insert with the integer expected in the completed
    // column: true is stored as -1 and false as 0.
    void completedIsStoredAsMinusOneOrZero_data()
    {
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("stored");
        QTest::newRow("completed") << true << -1;
        QTest::newRow("open") << false << 0;
    }
    void completedIsStoredAsMinusOneOrZero()
    {
        QFETCH(bool, completed);
        QFETCH(int, stored);
        TTestDatabase db;
        TTask(db.conn).Insert(QStringLiteral("High"), QStringLiteral("Ring the school"), completed, March3At1015,
                              QStringLiteral("Ask for\r\nthe report"));
        const int id = LastId(db.conn, QStringLiteral("otodo"));
        QCOMPARE(StoredValue(db.conn, id, QStringLiteral("completed")).toInt(), stored);

        // Load fills the public fields from the stored row; the CRLF inside the notes must come
        // back unchanged.
        TTask task(db.conn);
        task.Load(id);
        QCOMPARE(task.Id, id);
        QCOMPARE(task.desc, QStringLiteral("Ring the school"));
        QCOMPARE(task.priority, QStringLiteral("High"));
        QCOMPARE(task.notes, QStringLiteral("Ask for\r\nthe report"));
        QCOMPARE(task.date, March3At1015);
        QCOMPARE(task.completed, completed);

        // Writing back the opposite state flips the stored integer too.
        task.Update(task.priority, task.desc, !completed, task.date, task.notes);
        QCOMPARE(StoredValue(db.conn, id, QStringLiteral("completed")).toInt(), completed ? 0 : -1);
        // Update on a loaded record rewrites that record's row, so the table still holds exactly
        // one row.
        QCOMPARE(RowCount(db.conn, QStringLiteral("otodo")), 1);
    }

    // Any nonzero stored integer, including 1 and 7, must load as completed; both 0 and NULL load
    // as open.
    void anyNonZeroLoadsAsCompleted_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("completed");
        QTest::newRow("-1") << QVariant(-1) << true;
        QTest::newRow("1") << QVariant(1) << true;
        QTest::newRow("7") << QVariant(7) << true;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void anyNonZeroLoadsAsCompleted()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, completed);
        TTestDatabase db;
        // Plain SQL puts values into the column that TTask itself never writes, such as 7 or NULL;
        // desc is quoted because it is an SQL keyword.
        db.conn.Execute(QStringLiteral("INSERT INTO otodo (\"desc\", completed) VALUES ('x', ?)"), {stored});
        TTask task(db.conn);
        task.Load(LastId(db.conn, QStringLiteral("otodo")));
        QCOMPARE(task.completed, completed);
    }

    void aMissingRowLoadsEmptyAndIsSavedAsANewRow()
    {
        TTestDatabase db;
        TTask(db.conn).Insert(QStringLiteral("Low"), QStringLiteral("Gone soon"), true, March3At1015, QStringLiteral("n"));
        const int id = LastId(db.conn, QStringLiteral("otodo"));
        TTask task(db.conn);
        task.Load(id);
        // The delete goes through a separate record, so the loaded task still holds the old values
        // when it is loaded again.
        TTask(db.conn).Delete(id);
        QCOMPARE(RowCount(db.conn, QStringLiteral("otodo")), 0);

        // Loading the deleted row clears what the record held before.
        task.Load(id);
        QCOMPARE(task.Id, 0);
        QVERIFY(task.desc.isEmpty());
        QVERIFY(task.notes.isEmpty());
        QVERIFY(task.priority.isEmpty());
        QCOMPARE(task.date, 0.0);
        QCOMPARE(task.completed, false);

        task.Update(QStringLiteral("Medium"), QStringLiteral("Typed again"), false, March3At1015, QString());
        QCOMPARE(RowCount(db.conn, QStringLiteral("otodo")), 1);
        const int newId = LastId(db.conn, QStringLiteral("otodo"));
        // A different id shows that Update inserted a fresh row rather than bringing back the
        // deleted one.
        QVERIFY(newId != id);
        QCOMPARE(StoredValue(db.conn, newId, QStringLiteral("desc")).toString(), QStringLiteral("Typed again"));
        QCOMPARE(StoredValue(db.conn, newId, QStringLiteral("priority")).toString(), QStringLiteral("Medium"));
    }

    void deleteRemovesOnlyItsRow()
    {
        TTestDatabase db;
        TTask(db.conn).Insert(QStringLiteral("Normal"), QStringLiteral("One"), false, 0, QString());
        const int first = LastId(db.conn, QStringLiteral("otodo"));
        TTask(db.conn).Insert(QStringLiteral("Normal"), QStringLiteral("Two"), false, 0, QString());
        // No row has an id 100 past the first, so this Delete matches nothing and both rows stay.
        TTask(db.conn).Delete(first + 100);
        QCOMPARE(RowCount(db.conn, QStringLiteral("otodo")), 2);
        TTask(db.conn).Delete(first);
        QCOMPARE(RowCount(db.conn, QStringLiteral("otodo")), 1);
        QVERIFY(!StoredValue(db.conn, first, QStringLiteral("id")).isValid());
    }

    // A new editor must have: the due date set to today with no time part, priority Normal out of
    // four choices, not completed, the info label hidden, neither button set as default, and Print
    // left out of the tab order.
    void aNewEditorFallsDueTodayAtMidnight()
    {
        TfrmTaskEditor editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("Task editor"));
        QCOMPARE(editor.DueDate(), DateToSerial(QDate::currentDate()));
        QCOMPARE(editor.Priority(), QStringLiteral("Normal"));
        QCOMPARE(editor.ui()->cmbPriority->count(), 4);
        QCOMPARE(editor.Completed(), false);
        QVERIFY(editor.ui()->lblInfo->isHidden());
        QVERIFY(!editor.ui()->btnOk->isDefault() && !editor.ui()->btnCancel->isDefault());
        // Masking with Qt::TabFocus checks only that Tab skips the print button, whatever other
        // focus bits it has.
        QCOMPARE(editor.ui()->btnPrint->focusPolicy() & Qt::TabFocus, 0);
    }

    // Only an empty text is refused; a single space is accepted, so the text is not trimmed before
    // the check.
    void okNeedsATaskText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("a space") << QStringLiteral(" ") << true;
        QTest::newRow("text") << QStringLiteral("Order forms") << true;
    }
    void okNeedsATaskText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        // Collects the message boxes the editor raises, with their text, icon and buttons, so they
        // can be checked below.
        TScriptedDialogs dialogs;
        TfrmTaskEditor editor;
        editor.ui()->edtTask->setText(text);
        editor.ui()->btnOk->click();
        QCOMPARE(editor.result() == QDialog::Accepted, accepted);
        if (accepted) {
            QVERIFY(dialogs.Messages().isEmpty());
        } else {
            QCOMPARE(dialogs.Messages().size(), 1);
            QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Task is required"));
            QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
            QCOMPARE(dialogs.Messages().first().buttons, TMsgButtons::Ok);
        }
    }

    void loadFromShowsTheTaskAndKeepsItsTimeOfDay()
    {
        TTestDatabase db;
        TTask(db.conn).Insert(QStringLiteral("Low"), QStringLiteral("Return the books"), true, March3At1015,
                              QStringLiteral("Library\r\nby Friday"));
        TTask task(db.conn);
        task.Load(LastId(db.conn, QStringLiteral("otodo")));
        TfrmTaskEditor editor;
        // LoadFrom shows the task number in lblInfo and gives the memo LF line breaks, while
        // Notes() returns them as CRLF again.
        editor.LoadFrom(task);
        QCOMPARE(editor.ui()->lblInfo->text(), QStringLiteral("Task #: %1").arg(task.Id));
        QVERIFY(!editor.ui()->lblInfo->isHidden());
        QCOMPARE(editor.TaskText(), QStringLiteral("Return the books"));
        QCOMPARE(editor.Priority(), QStringLiteral("Low"));
        QCOMPARE(editor.Completed(), true);
        QCOMPARE(editor.ui()->memNotes->toPlainText(), QStringLiteral("Library\nby Friday"));
        QCOMPARE(editor.Notes(), QStringLiteral("Library\r\nby Friday"));
        QCOMPARE(editor.DueDate(), March3At1015);

        // The picker edits the date; the time of day stays with it.
        editor.ui()->dtDueDate->setDate(QDate(2024, 4, 9));
        // Only the date part changes, so the due date becomes 2024-04-09 at 10:15.
        QCOMPARE(SerialToDateTime(editor.DueDate()), QDateTime(QDate(2024, 4, 9), QTime(10, 15)));
    }

    void printoutOfAStoredTask()
    {
        TTestDatabase db;
        TTask(db.conn).Insert(QStringLiteral("High"), QStringLiteral("Book the hall"), false, March3At1015,
                              QStringLiteral("Ask about\r\nthe piano"));
        TTask task(db.conn);
        task.Load(LastId(db.conn, QStringLiteral("otodo")));
        TfrmTaskEditor editor;
        editor.LoadFrom(task);

        // Record() gives the printout as a TReportDocument whose pages hold text items, each with
        // its text, position and font.
        const TReportDocument doc = editor.TaskPrintJob().Record();
        QCOMPARE(doc.Pages.size(), 1);
        QCOMPARE(PrintedLines(doc),
                 QStringList({QStringLiteral("Task #: %1").arg(task.Id), QStringLiteral("Due: 03/03/2024"),
                              QStringLiteral("Priority: High"), QStringLiteral("Completed: No"),
                              QStringLiteral("Task: Book the hall"), QStringLiteral("Details:"),
                              QStringLiteral("Ask about"), QStringLiteral("the piano")}));
        // items[0] is the whole task-number line as one item; items[1] and items[2] are the
        // caption and value runs of the Due line, and items[3] is the Priority caption.
        const QList<TTextItem> &items = doc.Pages[0].Items;
        QCOMPARE(items[0].X, 0.5);
        QCOMPARE(items[0].Top, 0.3);
        // Captions bold, values regular.
        QVERIFY(items[1].Font.Bold);
        QCOMPARE(items[1].Text, QStringLiteral("Due: "));
        QVERIFY(!items[2].Font.Bold);
        // An empty line before the task and between the task and "Details:".
        const double line = items[3].Top - items[1].Top;
        // Returns the Top of the first item whose text matches exactly, or -1 if none does. This
        // only finds lines printed as a single run, such as the task line.
        const auto topOf = [&](const QString &text) {
            for (const TTextItem &item : items)
                if (item.Text == text)
                    return item.Top;
            return -1.0;
        };
        QVERIFY(qAbs(topOf(QStringLiteral("Task: Book the hall")) - (items[5].Top + 2 * line)) < 1e-9);
        QVERIFY(qAbs(topOf(QStringLiteral("Details:")) - (topOf(QStringLiteral("Task: Book the hall")) + 2 * line)) < 1e-9);
        // Every item, captions included, uses Arial 10, so bold is the only difference in font.
        QVERIFY(std::all_of(items.cbegin(), items.cend(),
                            [](const TTextItem &item) { return item.Font.Name == u"Arial" && item.Font.Size == 10; }));
    }

    void printoutOfANewTaskStartsWithAnEmptyLineAndEndsAtDetails()
    {
        TfrmTaskEditor editor;
        editor.ui()->edtTask->setText(QStringLiteral("Unsaved"));
        editor.ui()->chkCompleted->setChecked(true);
        const TReportDocument doc = editor.TaskPrintJob().Record();
        // Nothing stands on the first line, where a stored task shows its number.
        QVERIFY(doc.Pages[0].Items.first().Top > 0.3 + 0.1);
        // A new editor falls due today, so the Due line is built from NowSerial. With no notes,
        // nothing follows "Details:".
        QCOMPARE(PrintedLines(doc), QStringList({QStringLiteral("Due: ") + ShortDateText(NowSerial()),
                                            QStringLiteral("Priority: Normal"), QStringLiteral("Completed: Yes"),
                                            QStringLiteral("Task: Unsaved"), QStringLiteral("Details:")}));
    }
};

// Builds the test program's main around TestTask; the moc include supplies the Q_OBJECT code for a
// class declared in a .cpp file.
KAVRO_TEST_MAIN(TestTask)
#include "tst_task.moc"
