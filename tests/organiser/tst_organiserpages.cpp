/*
 * Drives the organiser's Today task list and its Contacts, To do and Notes pages through Qt Test
 * against a fresh data file. Each test seeds otodo, ocontacts or onotes with SQL through
 * TOrganiserFixture, opens the frame, and then clicks rows and buttons and compares the lists'
 * cell texts with the stored columns. Editors, confirmations and the print output choice go
 * through TScriptedDialogs: a test queues an exec handler, a message answer or a PDF path before
 * the click that needs it, and reads the recorded requests afterwards. Column 0 of each list holds
 * the record id, which Ids and Numbers turn into comparable strings.
 */
#include "contact_editor.h"
#include "datetime.h"
#include "note_editor.h"
#include "organiser.h"
#include "pdftext.h"
#include "programfolder.h"
#include "query.h"
#include "scripteddialogs.h"
#include "task_editor.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_contact_editor.h"
#include "ui_note_editor.h"
#include "ui_organiser.h"
#include "ui_task_editor.h"

#include <QFile>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The default date for tasks and notes. It is at midnight, so the lists show it as "03/03/2024"
// with no time.
const QDate March3(2024, 3, 3);
// The message expected when an action needs a selected row and none is selected.
const QString NothingSelected = QStringLiteral("You have not selected an item from the list");

// A caption as the user reads it: without the "&" that marks its accelerator.
QString PlainText(const QAbstractButton *button)
{
    return button->text().remove(u'&');
}

// The organiser over a fresh data file, shown as the user sees it.
struct TOrganiserFixture
{
    // Declared first, so it is destroyed after the frame that uses its connection.
    TTestDatabase db;
    // Records each request and supplies the queued handlers, answers and print outputs.
    TScriptedDialogs dialogs;
    // Null until Open, and destroyed with the fixture before cleanup looks for visible windows.
    std::unique_ptr<TfrmOrganiser> frame;

    // The frame reads its lists when it is made: rows added before are listed.
    void Open()
    {
        frame = std::make_unique<TfrmOrganiser>(db.conn);
        frame->resize(900, 600);
        frame->show();
        // Waits only for the window to be exposed, not activated. A window that never shows aborts
        // the whole run through qFatal.
        if (!QTest::qWaitForWindowExposed(frame.get()))
            qFatal("the organiser was not shown");
    }
    Ui::TfrmOrganiser &ui() { return *frame->ui(); }

    // completed takes 0 for an open task and -1 for a done one, which the To do list shows as "No"
    // and "Yes". due defaults to March3 at midnight and priority to "Normal".
    int AddTask(const QString &desc, int completed, TDateTime due = DateToSerial(March3),
                const QString &priority = QStringLiteral("Normal"))
    {
        db.conn.Execute(QStringLiteral("INSERT INTO otodo (\"desc\", \"date\", priority, completed, notes) "
                                       "VALUES (?, ?, ?, ?, '')"),
                        {desc, due, priority, completed});
        return int(db.conn.LastInsertId());
    }
    int AddContact(const QString &first, const QString &last, const QString &address = {})
    {
        // DOB is stored as the whole-day serial of 17 May 1990, which the Contacts list shows as
        // "17/05/1990".
        db.conn.Execute(QStringLiteral("INSERT INTO ocontacts (Firstname, Lastname, Address, DOB) VALUES (?, ?, ?, ?)"),
                        {first, last, address, int(DateToSerial(QDate(1990, 5, 17)))});
        return int(db.conn.LastInsertId());
    }
    int AddNote(const QString &title, const QString &text, TDateTime date = DateToSerial(March3))
    {
        db.conn.Execute(QStringLiteral("INSERT INTO onotes (\"desc\", \"date\", notes) VALUES (?, ?, ?)"),
                        {title, date, text});
        return int(db.conn.LastInsertId());
    }
    // Reads one column of the row with that id. A missing row gives the text "<no row>", so a
    // deletion can be checked with one string comparison.
    QVariant Stored(const QString &table, int id, const QString &column)
    {
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
        query.Open();
        // Eof right after Open means no row matched the id.
        return query.Eof() ? QVariant(QStringLiteral("<no row>")) : query.FieldByName(column).Value();
    }

    // The display texts of one column across all rows, placeholder included.
    static QStringList Column(const TReportList *list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list->RowCount(); ++row)
            texts << list->Text(row, column);
        return texts;
    }
    // Column 0 holds each row's id, or the placeholder text such as "No Tasks".
    static QStringList Ids(const TReportList *list) { return Column(list, 0); }
    void ClickRow(TReportList *list, int row)
    {
        // A click on column 1 selects the row, and the tests then read SelectedId.
        const QRect rect = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void DoubleClickRow(TReportList *list, int row)
    {
        // The first click selects the row, so the double-click acts on a selected row.
        const QRect rect = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Each recorded request as "kind:text", for example "message:You have not selected an item
    // from the list".
    QStringList Asked() const
    {
        QStringList asked;
        for (const TScriptedDialogs::TRequest &request : dialogs.Requests)
            asked << request.kind + u':' + request.text;
        return asked;
    }
};

// Ids as the lists show them: Numbers({3, 5}) is {"3", "5"}, for comparison with Ids.
QStringList Numbers(std::initializer_list<int> ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts;
}

} // namespace

class TestOrganiserPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // After each test, any top-level window still visible fails it and is named by its objectName.
    void cleanup()
    {
        for (const QWidget *window : QApplication::topLevelWidgets())
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }

    void pagesShowTheirControls()
    {
        TOrganiserFixture f;
        f.Open();
        auto &ui = f.ui();
        QCOMPARE(ui.PageControl1->tabText(TfrmOrganiser::pgToday), QStringLiteral("Today"));
        QVERIFY(ui.GroupBox1->isVisible());
        QVERIFY(ui.lvTodayTodo->isVisible());
        QCOMPARE(ui.GroupBox2->title(), QStringLiteral("Todo"));
        QCOMPARE(ui.splToday->sizes().first(), 193);

        f.frame->ShowPage(TfrmOrganiser::pgContacts);
        QVERIFY(ui.edtFindContact->isVisible());
        QCOMPARE(ui.lblFindContact->text().remove(u'&'), QStringLiteral("Find:"));
        QStringList captions;
        // A hidden button is recorded as "<hidden>", so it changes the joined caption text instead
        // of passing unnoticed.
        for (const QAbstractButton *button : {ui.btnContactFind, ui.btnContactClear, ui.btnNewContact, ui.btnEditContact,
                                              ui.btnPrintContact, ui.btnDeleteContact})
            captions << (button->isVisible() ? PlainText(button) : QStringLiteral("<hidden>"));
        QCOMPARE(captions.join(u','), QStringLiteral("Find,Clear,New,Edit,Print,Delete"));
        // Column 9 of the contacts list is expected to be headed "Fax".
        QCOMPARE(ui.lvContacts->model()->headerData(9, Qt::Horizontal).toString(), QStringLiteral("Fax"));

        f.frame->ShowPage(TfrmOrganiser::pgToDo);
        QVERIFY(ui.cmbShowTasks->isVisible());
        QCOMPARE(ui.cmbShowTasks->currentText(), QStringLiteral("All"));
        QVERIFY(ui.btnDeleteToDoItem->isVisible());
        QCOMPARE(ui.lvTodo->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Completed"));

        f.frame->ShowPage(TfrmOrganiser::pgNotes);
        QVERIFY(ui.lvNotes->isVisible());
        QVERIFY(ui.memNoteViewer->isVisible());
        QVERIFY(ui.memNoteViewer->isReadOnly());
    }

    void todayShowsNoTasksWhenNoneIsOpen_data()
    {
        QTest::addColumn<bool>("withCompletedTask");
        QTest::newRow("no task") << false;
        QTest::newRow("a completed task") << true;
    }
    void todayShowsNoTasksWhenNoneIsOpen()
    {
        QFETCH(bool, withCompletedTask);
        TOrganiserFixture f;
        if (withCompletedTask)
            f.AddTask(QStringLiteral("Done already"), -1);
        f.Open();
        TReportList *today = f.ui().lvTodayTodo;
        QCOMPARE(TOrganiserFixture::Ids(today), QStringList{QStringLiteral("No Tasks")});
        QCOMPARE(today->columnWidth(0), 100);

        // The placeholder opens nothing.
        f.DoubleClickRow(today, 0);
        // A double-click on the placeholder selects no id and opens no dialog.
        QVERIFY(!today->SelectedId());
        QVERIFY(f.dialogs.Requests.isEmpty());

        // Added after Open, so only RefreshTasks brings it into Today.
        const int id = f.AddTask(QStringLiteral("Open now"), 0);
        f.frame->RefreshTasks();
        QCOMPARE(TOrganiserFixture::Ids(today), Numbers({id}));
    }

    void theFilterDecidesTheToDoListButNotToday_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");   // descriptions in lvTodo
        QTest::addColumn<QStringList>("completed");
        // A and C are open and B is completed. C is due in 2030, so Today's list, which still
        // shows C, is not limited by due date.
        QTest::newRow("All") << QStringLiteral("All")
                             << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}
                             << QStringList{QStringLiteral("No"), QStringLiteral("Yes"), QStringLiteral("No")};
        QTest::newRow("Completed") << QStringLiteral("Completed") << QStringList{QStringLiteral("B")}
                                   << QStringList{QStringLiteral("Yes")};
        QTest::newRow("Incomplete") << QStringLiteral("Incomplete")
                                    << QStringList{QStringLiteral("A"), QStringLiteral("C")}
                                    << QStringList{QStringLiteral("No"), QStringLiteral("No")};
    }
    void theFilterDecidesTheToDoListButNotToday()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, completed);
        TOrganiserFixture f;
        f.AddTask(QStringLiteral("A"), 0);
        f.AddTask(QStringLiteral("B"), -1);
        f.AddTask(QStringLiteral("C"), 0, DateToSerial(QDate(2030, 1, 1)));
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgToDo);
        // findText gives the index of the filter's caption. The change of index alone re-reads
        // lvTodo, with no button pressed.
        f.ui().cmbShowTasks->setCurrentIndex(f.ui().cmbShowTasks->findText(filter));
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvTodo, 1), listed);
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvTodo, 4), completed);
        // "Today" lists every open task, due whenever.
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvTodayTodo, 1), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    }

    void switchingTheFilterKeepsTheSelectedTaskWhileItIsListed()
    {
        TOrganiserFixture f;
        const int open = f.AddTask(QStringLiteral("Open"), 0);
        f.AddTask(QStringLiteral("Done"), -1);
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgToDo);
        TReportList *list = f.ui().lvTodo;
        // Row 0 under "All" is "Open", the first inserted.
        f.ClickRow(list, 0);
        QCOMPARE(list->SelectedId(), std::optional<int>(open));
        f.ui().cmbShowTasks->setCurrentIndex(2);   // Incomplete
        QCOMPARE(list->SelectedId(), std::optional<int>(open));
        f.ui().cmbShowTasks->setCurrentIndex(1);   // Completed
        // The selected task is no longer listed, so nothing stays selected. A row-based selection
        // would have picked "Done" at row 0, so the selection follows the id.
        QVERIFY(!list->SelectedId());
    }

    void deletingATaskLeavesTodayUntilTheNextRefresh()
    {
        TOrganiserFixture f;
        const int keep = f.AddTask(QStringLiteral("Keep"), 0);
        const int drop = f.AddTask(QStringLiteral("Drop"), 0);
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgToDo);
        TReportList *list = f.ui().lvTodo;

        // "No" keeps the task.
        f.ClickRow(list, 1);
        // The queued No answers the confirmation this click raises: a Yes/No question with the
        // confirmation icon.
        f.dialogs.MessageAnswers << TMsgAnswer::No;
        f.ui().btnDeleteToDoItem->click();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Confirmation);
        QCOMPARE(f.dialogs.Messages().first().buttons, TMsgButtons::YesNo);
        QCOMPARE(TOrganiserFixture::Ids(list), Numbers({keep, drop}));

        f.dialogs.MessageAnswers << TMsgAnswer::Yes;
        f.ui().btnDeleteToDoItem->click();
        QCOMPARE(TOrganiserFixture::Ids(list), Numbers({keep}));
        // The deleted row is gone from otodo, so Stored reports "<no row>".
        QCOMPARE(f.Stored(QStringLiteral("otodo"), drop, QStringLiteral("id")).toString(), QStringLiteral("<no row>"));
        // Today still lists the deleted task, because deleting from the To do page does not
        // refresh Today's tasks.
        QCOMPARE(TOrganiserFixture::Ids(f.ui().lvTodayTodo), Numbers({keep, drop}));

        // A change of the filter refreshes the tasks.
        f.ui().cmbShowTasks->setCurrentIndex(2);
        QCOMPARE(TOrganiserFixture::Ids(f.ui().lvTodayTodo), Numbers({keep}));
    }

    void dueDatesShowTheTimeUnlessItIsMidnight_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("shown");
        QTest::newRow("midnight") << QTime(0, 0) << QStringLiteral("03/03/2024");
        QTest::newRow("morning") << QTime(9, 30) << QStringLiteral("03/03/2024 09:30:00");
        // One second past midnight already shows the time. Only exactly 00:00:00 drops it.
        QTest::newRow("one second past") << QTime(0, 0, 1) << QStringLiteral("03/03/2024 00:00:01");
    }
    void dueDatesShowTheTimeUnlessItIsMidnight()
    {
        QFETCH(QTime, time);
        QFETCH(QString, shown);
        TOrganiserFixture f;
        f.AddTask(QStringLiteral("Due"), 0, DateTimeToSerial(QDateTime(March3, time)));
        f.Open();
        QCOMPARE(f.ui().lvTodo->Text(0, 3), shown);
        // Both lists format the due date the same way.
        QCOMPARE(f.ui().lvTodayTodo->Text(0, 3), shown);
    }

    void aNewTaskTakesTheEditorsDefaults()
    {
        TOrganiserFixture f;
        f.Open();
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmTaskEditor &>(dialog);
            editor.ui()->edtTask->setText(QStringLiteral("Order forms"));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        // As the main window's "File" > "New" > "Task" does.
        f.frame->NewTask();
        // The new task is the last id in otodo. The checks that follow expect priority "Normal",
        // an open task, and a due date of today at midnight.
        const int id = LastId(f.db.conn, QStringLiteral("otodo"));
        QVERIFY(id > 0);
        QCOMPARE(f.Stored(QStringLiteral("otodo"), id, QStringLiteral("priority")).toString(), QStringLiteral("Normal"));
        QCOMPARE(f.Stored(QStringLiteral("otodo"), id, QStringLiteral("completed")).toInt(), 0);
        QCOMPARE(f.Stored(QStringLiteral("otodo"), id, QStringLiteral("date")).toDouble(), DateToSerial(QDate::currentDate()));
        const QString today = ShortDateText(NowSerial());
        // The list shows today's date alone because the due time is midnight.
        QCOMPARE(f.ui().lvTodo->Text(0, 3), today);
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvTodayTodo, 3), QStringList{today});
    }

    void editingFromTodayUpdatesBothLists()
    {
        TOrganiserFixture f;
        const int id = f.AddTask(QStringLiteral("Send invoice"), 0);
        f.Open();
        QString loaded;
        f.dialogs.ExecHandlers << [&loaded](QDialog &dialog) {
            auto &editor = static_cast<TfrmTaskEditor &>(dialog);
            // lblInfo reads "Task #: <id>" and TaskText the description. Together they prove the
            // editor loaded the row that was double-clicked.
            loaded = editor.ui()->lblInfo->text() + u'|' + editor.TaskText();
            editor.ui()->chkCompleted->setChecked(true);
            editor.ui()->btnOk->click();
            return editor.result();
        };
        f.DoubleClickRow(f.ui().lvTodayTodo, 0);
        QCOMPARE(loaded, QStringLiteral("Task #: %1|Send invoice").arg(id));
        // The checked box is stored as completed = -1.
        QCOMPARE(f.Stored(QStringLiteral("otodo"), id, QStringLiteral("completed")).toInt(), -1);
        // Now completed, the task leaves Today's open tasks, which fall back to the placeholder,
        // while the To do list under "All" shows it as "Yes".
        QCOMPARE(TOrganiserFixture::Ids(f.ui().lvTodayTodo), QStringList{QStringLiteral("No Tasks")});
        QCOMPARE(f.ui().lvTodo->Text(0, 4), QStringLiteral("Yes"));
    }

    void aContactSearchLooksInNamesAndAddresses_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("pressEnter");
        QTest::addColumn<QStringList>("found");   // last names, in list order
        const QString brien = QStringLiteral("O\"Brien");
        // The order is the letters' code order: a letter beyond A to Z comes after Z.
        QTest::newRow("empty lists all by last name")
            << QString() << false
            << QStringList{QStringLiteral("Adams"), QStringLiteral("Kowalska"), brien, QStringLiteral("Zane"),
                           QStringLiteral("Çelik")};
        QTest::newRow("only in an address") << QStringLiteral("Mill") << true << QStringList{QStringLiteral("Kowalska")};
        QTest::newRow("address, any case") << QStringLiteral("LEEDS") << false
                                           << QStringList{QStringLiteral("Kowalska"), QStringLiteral("Zane")};
        QTest::newRow("first name") << QStringLiteral("ben") << true << QStringList{brien};
        QTest::newRow("a double quote is a character") << QStringLiteral("O\"B") << false << QStringList{brien};
        QTest::newRow("a lone double quote") << QStringLiteral("\"") << true << QStringList{brien};
        // An apostrophe matches no one and raises no message; the test checks that the dialog log
        // stays empty.
        QTest::newRow("an apostrophe") << QStringLiteral("'") << false << QStringList{};
        QTest::newRow("nobody") << QStringLiteral("nobody") << true << QStringList{};
        // Letters beyond A to Z fold as in the client search.
        QTest::newRow("any case beyond A to Z") << QStringLiteral("çELIK") << false << QStringList{QStringLiteral("Çelik")};
        // _ and % act as SQL LIKE wildcards, so "K_w%ska" matches "Kowalska".
        QTest::newRow("wildcards keep their meaning") << QStringLiteral("K_w%ska") << false
                                                      << QStringList{QStringLiteral("Kowalska")};
    }
    void aContactSearchLooksInNamesAndAddresses()
    {
        QFETCH(QString, search);
        QFETCH(bool, pressEnter);
        QFETCH(QStringList, found);
        TOrganiserFixture f;
        // This address holds a CR LF line break, and both "Mill" and "LEEDS" must still match it.
        f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska"), QStringLiteral("4 Mill Lane\r\nLeeds"));
        f.AddContact(QStringLiteral("Ben"), QStringLiteral("O\"Brien"), QStringLiteral("Quay Street"));
        f.AddContact(QStringLiteral("Cleo"), QStringLiteral("Zane"), QStringLiteral("Leeds Road"));
        f.AddContact(QStringLiteral("Dara"), QStringLiteral("Adams"));
        f.AddContact(QStringLiteral("Emre"), QStringLiteral("Çelik"), QStringLiteral("Harbour View"));
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgContacts);
        f.ui().edtFindContact->setText(search);
        // Return in the search box and the Find button must give the same result, and the data
        // rows alternate between the two.
        if (pressEnter)
            QTest::keyClick(f.ui().edtFindContact, Qt::Key_Return);
        else
            f.ui().btnContactFind->click();
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvContacts, 2), found);
        // No search, whatever its text, may raise a dialog.
        QVERIFY(f.dialogs.Requests.isEmpty());
    }

    void contactRowsShowTheAddressOnOneLineAndTheBirthDay()
    {
        TOrganiserFixture f;
        f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska"), QStringLiteral("4 Mill Lane\r\nLeeds"));
        f.Open();
        // The CR LF of the stored address becomes one space in the list.
        QCOMPARE(f.ui().lvContacts->Text(0, 3), QStringLiteral("4 Mill Lane Leeds"));
        QCOMPARE(f.ui().lvContacts->Text(0, 4), QStringLiteral("17/05/1990"));
    }

    void clearAndSavingListAllContactsButKeepTheSearchText()
    {
        TOrganiserFixture f;
        const int ana = f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska"), QStringLiteral("Mill Lane"));
        f.AddContact(QStringLiteral("Ben"), QStringLiteral("Brown"));
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgContacts);
        auto &ui = f.ui();
        // Narrows the list to the one contact whose address holds "Mill".
        const auto search = [&] {
            ui.edtFindContact->setText(QStringLiteral("Mill"));
            ui.btnContactFind->click();
            QCOMPARE(ui.lvContacts->RowCount(), 1);
        };

        search();
        // Clear lists every contact again but leaves the search text in the box.
        ui.btnContactClear->click();
        QCOMPARE(ui.lvContacts->RowCount(), 2);
        QCOMPARE(ui.edtFindContact->text(), QStringLiteral("Mill"));

        search();
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmContactEditor &>(dialog);
            editor.ui()->ledtLastName->setText(QStringLiteral("Young"));
            // btnNewClient saves the contact. The list then shows all three contacts sorted by
            // last name, not the "Mill" result.
            editor.ui()->btnNewClient->click();
            return editor.result();
        };
        ui.btnNewContact->click();
        QCOMPARE(TOrganiserFixture::Column(ui.lvContacts, 2),
                 (QStringList{QStringLiteral("Brown"), QStringLiteral("Kowalska"), QStringLiteral("Young")}));
        QCOMPARE(ui.edtFindContact->text(), QStringLiteral("Mill"));

        search();
        f.ClickRow(ui.lvContacts, 0);
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmContactEditor &>(dialog);
            editor.ui()->ledtMobile->setText(QStringLiteral("07700 1"));
            editor.ui()->btnNewClient->click();
            return editor.result();
        };
        // Editing re-lists all three contacts and keeps the selection on the edited one. Only
        // Mobile changes, and the address stored earlier survives.
        ui.btnEditContact->click();
        QCOMPARE(ui.lvContacts->RowCount(), 3);
        QCOMPARE(ui.lvContacts->SelectedId(), std::optional<int>(ana));
        QCOMPARE(f.Stored(QStringLiteral("ocontacts"), ana, QStringLiteral("Mobile")).toString(), QStringLiteral("07700 1"));
        QCOMPARE(f.Stored(QStringLiteral("ocontacts"), ana, QStringLiteral("Address")).toString(), QStringLiteral("Mill Lane"));
    }

    void aContactDeletedMeanwhileIsSavedAsANewRow()
    {
        TOrganiserFixture f;
        const int id = f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska"));
        f.Open();
        f.ClickRow(f.ui().lvContacts, 0);
        // The row is deleted in the database while it stays selected in the list.
        f.db.conn.Execute(QStringLiteral("DELETE FROM ocontacts WHERE id = ?"), {id});
        QString shown = QStringLiteral("<not opened>");
        f.dialogs.ExecHandlers << [&shown](QDialog &dialog) {
            auto &editor = static_cast<TfrmContactEditor &>(dialog);
            shown = editor.ui()->ledtLastName->text();
            editor.ui()->ledtLastName->setText(QStringLiteral("Back"));
            editor.ui()->btnNewClient->click();
            return editor.result();
        };
        f.ui().btnEditContact->click();
        // The editor opens empty when its row is gone, and saving inserts a new row. That leaves
        // one contact, named "Back".
        QVERIFY(shown.isEmpty());
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocontacts")), 1);
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvContacts, 2), QStringList{QStringLiteral("Back")});
    }

    void actionsNeedASelectedRow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("tellsTheUser");
        QTest::newRow("Contacts Edit") << int(TfrmOrganiser::pgContacts) << QStringLiteral("btnEditContact") << true;
        QTest::newRow("Contacts Print") << int(TfrmOrganiser::pgContacts) << QStringLiteral("btnPrintContact") << true;
        QTest::newRow("Contacts Delete") << int(TfrmOrganiser::pgContacts) << QStringLiteral("btnDeleteContact") << true;
        // To do's Edit is the only one of these actions that says nothing when no row is selected.
        QTest::newRow("To do Edit") << int(TfrmOrganiser::pgToDo) << QStringLiteral("btnEditToDoItem") << false;
        QTest::newRow("To do Print") << int(TfrmOrganiser::pgToDo) << QStringLiteral("btnPrintToDoItem") << true;
        QTest::newRow("To do Delete") << int(TfrmOrganiser::pgToDo) << QStringLiteral("btnDeleteToDoItem") << true;
        QTest::newRow("Notes Edit") << int(TfrmOrganiser::pgNotes) << QStringLiteral("btnEditNote") << true;
        QTest::newRow("Notes Print") << int(TfrmOrganiser::pgNotes) << QStringLiteral("btnPrintNote") << true;
        QTest::newRow("Notes Delete") << int(TfrmOrganiser::pgNotes) << QStringLiteral("btnDeleteNote") << true;
    }
    void actionsNeedASelectedRow()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(bool, tellsTheUser);
        TOrganiserFixture f;
        f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska"));
        f.AddTask(QStringLiteral("Task"), 0);
        f.AddNote(QStringLiteral("Note"), QStringLiteral("Text"));
        f.Open();
        f.frame->ShowPage(page);
        // Found by object name anywhere in the frame, and it must be visible on the page shown.
        auto *pushButton = f.frame->findChild<QPushButton *>(button);
        QVERIFY(pushButton && pushButton->isVisible());
        pushButton->click();
        if (tellsTheUser) {
            QCOMPARE(f.Asked(), QStringList{QStringLiteral("message:") + NothingSelected});
            QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Information);
            QCOMPARE(f.dialogs.Messages().first().buttons, TMsgButtons::Ok);
        } else {
            QVERIFY(f.dialogs.Requests.isEmpty());
        }
        // No action taken without a selection removes anything, so the three seeded rows remain.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocontacts")) + RowCount(f.db.conn, QStringLiteral("otodo"))
                     + RowCount(f.db.conn, QStringLiteral("onotes")),
                 3);
    }

    void cancelInAnEditorStoresNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::newRow("contact") << QStringLiteral("btnNewContact") << QStringLiteral("ocontacts");
        QTest::newRow("task") << QStringLiteral("btnNewToDoItem") << QStringLiteral("otodo");
        QTest::newRow("note") << QStringLiteral("btnNewNote") << QStringLiteral("onotes");
    }
    void cancelInAnEditorStoresNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, table);
        TOrganiserFixture f;
        f.Open();
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            // Every editor's last button is its "Cancel".
            const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
            for (QPushButton *candidate : buttons)
                if (candidate->text() == u"Cancel")
                    candidate->click();
            return dialog.result();
        };
        f.frame->findChild<QPushButton *>(button)->click();
        // Exactly one request, the editor itself: cancelling an untouched editor raises no further
        // question.
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(RowCount(f.db.conn, table), 0);
    }

    void theNoteViewerShowsTheNoteLastClicked()
    {
        TOrganiserFixture f;
        const int first = f.AddNote(QStringLiteral("Supplier"), QStringLiteral("Ring Tuesday\r\nAsk for catalogue"));
        f.AddNote(QStringLiteral("Room"), QStringLiteral("Book room 2"));
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgNotes);
        auto &ui = f.ui();
        QVERIFY(ui.memNoteViewer->toPlainText().isEmpty());
        f.ClickRow(ui.lvNotes, 0);
        // The stored CR LF shows as a single line break in the viewer.
        QCOMPARE(ui.memNoteViewer->toPlainText(), QStringLiteral("Ring Tuesday\nAsk for catalogue"));

        // Edited, the note keeps its old text in the viewer until it is clicked again.
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmNoteEditor &>(dialog);
            editor.ui()->memNote->setPlainText(QStringLiteral("Rang; catalogue on its way"));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        ui.btnEditNote->click();
        QCOMPARE(f.Stored(QStringLiteral("onotes"), first, QStringLiteral("notes")).toString(),
                 QStringLiteral("Rang; catalogue on its way"));
        QCOMPARE(ui.memNoteViewer->toPlainText(), QStringLiteral("Ring Tuesday\nAsk for catalogue"));
        // The selection stays on the edited note after the editor closes.
        QCOMPARE(ui.lvNotes->SelectedId(), std::optional<int>(first));
        f.ClickRow(ui.lvNotes, 0);
        QCOMPARE(ui.memNoteViewer->toPlainText(), QStringLiteral("Rang; catalogue on its way"));

        // Deleted, it leaves the list and the viewer.
        f.dialogs.MessageAnswers << TMsgAnswer::Yes;
        ui.btnDeleteNote->click();
        QCOMPARE(f.dialogs.Messages().last().text, QStringLiteral("Are you sure you want to delete this note?"));
        QCOMPARE(TOrganiserFixture::Column(ui.lvNotes, 1), QStringList{QStringLiteral("Room")});
        QVERIFY(ui.memNoteViewer->toPlainText().isEmpty());
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("onotes")), 1);
    }

    void aNewNoteIsAnOrganiserNote()
    {
        TOrganiserFixture f;
        f.Open();
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmNoteEditor &>(dialog);
            editor.ui()->edtTitle->setText(QStringLiteral("Holiday cover"));
            editor.ui()->memNote->setPlainText(QStringLiteral("Ask Sam"));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        // Taken before NewNote, so the stored date can be checked as no earlier than the call.
        const TDateTime before = NowSerial();
        // As the main window's "File" > "New" > "Note" does.
        f.frame->NewNote();
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("onotes")), 1);
        // The organiser's note goes to onotes, and the notes table stays empty.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("notes")), 0);
        const int id = LastId(f.db.conn, QStringLiteral("onotes"));
        QCOMPARE(f.Stored(QStringLiteral("onotes"), id, QStringLiteral("notes")).toString(), QStringLiteral("Ask Sam"));
        // Allows one second, 1/86400 of a day in serial units, below the time taken before the
        // call.
        QVERIFY(f.Stored(QStringLiteral("onotes"), id, QStringLiteral("date")).toDouble() >= before - 1.0 / 86400);
        QCOMPARE(TOrganiserFixture::Column(f.ui().lvNotes, 1), QStringList{QStringLiteral("Holiday cover")});
    }

    void deletingAContactAsksFirst()
    {
        TOrganiserFixture f;
        const int id = f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska"));
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgContacts);
        f.ClickRow(f.ui().lvContacts, 0);
        // Two answers for two clicks: No first keeps the contact, then Yes deletes it.
        f.dialogs.MessageAnswers << TMsgAnswer::No << TMsgAnswer::Yes;
        f.ui().btnDeleteContact->click();
        QCOMPARE(f.ui().lvContacts->RowCount(), 1);
        f.ui().btnDeleteContact->click();
        // The first message recorded is the question asked on the first, refused click.
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("Are you sure you want to delete this contact?"));
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Confirmation);
        QCOMPARE(f.ui().lvContacts->RowCount(), 0);
        QCOMPARE(f.Stored(QStringLiteral("ocontacts"), id, QStringLiteral("id")).toString(), QStringLiteral("<no row>"));
    }

    void printFromAListPrintsTheSelectedRecord_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("expected");   // %1: the record's id
        QTest::newRow("task") << int(TfrmOrganiser::pgToDo) << QStringLiteral("btnPrintToDoItem")
                              << QStringLiteral("Task #: %1");
        QTest::newRow("contact") << int(TfrmOrganiser::pgContacts) << QStringLiteral("btnPrintContact")
                                 << QStringLiteral("Kowalska");
        QTest::newRow("note") << int(TfrmOrganiser::pgNotes) << QStringLiteral("btnPrintNote")
                              << QStringLiteral("Note #: %1");
    }
    void printFromAListPrintsTheSelectedRecord()
    {
        QFETCH(int, page);
        QFETCH(QString, button);
        QFETCH(QString, expected);
        TOrganiserFixture f;
        const int ids[] = {f.AddContact(QStringLiteral("Ana"), QStringLiteral("Kowalska")),
                           f.AddTask(QStringLiteral("Task"), 0), f.AddNote(QStringLiteral("Note"), QStringLiteral("Text"))};
        // ids is in the order contacts, to do, notes, so page - pgContacts indexes it. This relies
        // on the three page constants being consecutive in that order.
        const int id = ids[page - TfrmOrganiser::pgContacts];
        QTemporaryDir folder;
        // The print path uses reports.rav from the program folder. The source tree's copy goes
        // into a temporary folder set as the program folder, and the guard resets the folder to an
        // empty path afterwards.
        SetProgramFolder(folder.path() + u'/');
        const auto restoreFolder = qScopeGuard([] { SetProgramFolder(QString()); });
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_SOURCE_DIR "/resources/reports.rav"),
                            folder.filePath(QStringLiteral("reports.rav"))));
        f.Open();
        f.frame->ShowPage(page);
        auto *list = f.frame->findChild<TReportList *>(page == TfrmOrganiser::pgContacts ? QStringLiteral("lvContacts")
                                                       : page == TfrmOrganiser::pgToDo  ? QStringLiteral("lvTodo")
                                                                                         : QStringLiteral("lvNotes"));
        // Row 0 is the only seeded record on each page.
        f.ClickRow(list, 0);
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        // The print output choice is answered with a PDF path inside the temporary folder.
        f.dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, pdf};
        f.frame->findChild<QPushButton *>(button)->click();
        const QString text = PageTexts(pdf).join(u'\n');
        // Tasks and notes are found by "Task #: id" or "Note #: id", and the contact by its last
        // name.
        const QString wanted = expected.contains(QStringLiteral("%1")) ? expected.arg(id) : expected;
        // On failure, the extracted PDF text is printed with the message.
        QVERIFY2(text.contains(wanted), qPrintable(text));
    }
};

KAVRO_TEST_MAIN(TestOrganiserPages)
#include "tst_organiserpages.moc"
