/*
 * Checks that work typed into the organiser but never stored survives the program ending:
 * snapshots become recovery entries in the data file, reopen in the right place, and are removed
 * once the work is stored or discarded. TFixture owns a test database, scripted dialogs and a
 * recovery writer on that database; Open builds and shows the organiser, and Close destroys it
 * without storing anything, so the entries stay. Dialog editors are driven by handlers queued on
 * the scripted dialogs before the editor opens; each handler types, forces snapshots, presses
 * buttons and returns a result code. The killed case runs TypeIntoDayBox in a child process that
 * reports ready and is then killed, after which the parent reads the single entry it left. Data
 * rows repeat the editor tests for appointments, tasks and contacts.
 */
#include "calendar_timeslots.h"
#include "dbContainer.h"
#include "editor_recovery.h"
#include "installedwriter.h"
#include "killedchild.h"
#include "organiser.h"
#include "query.h"
#include "recoveryentry.h"
#include "recoverysnapshots.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "ui_organiser.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// Every appointment in these tests sits on this day, so rows made with At() and the date the
// calendar is set to always agree.
const QDate Day(2025, 6, 11);
// Password the child process uses to open the same data file the fixture created.
const QByteArray Key(TdmAccess::DatabasePassword);
// The box of 09:00 on the day view.
const QString NineOClock = QStringLiteral("Edit10");
// Typed with a bare "\n"; the tests expect it back in the editor unchanged but stored as "Line
// one\r\nLine two".
const QString Notes = QStringLiteral("Line one\nLine two");

// Serial date-time of a whole hour on Day; At(9) is 09:00 on Day.
TDateTime At(int hour)
{
    return DateTimeToSerial(QDateTime(Day, QTime(hour, 0)));
}

int AddAppointment(TConnection &conn, const QString &subject, int hour = 9)
{
    // The end is one hour after the start, so the default hour 9 gives the text "09:00-10:00" in
    // Appointments. Client id 5 is the value EditorKind expects an appointment to keep.
    conn.Execute(QStringLiteral("INSERT INTO ocalendar (subject, client, clientid, startdate, enddate, "
                                "showreminder, remindertme, notes) VALUES (?, 'Mia', 5, ?, ?, 0, 0, '')"),
                 {subject, At(hour), At(hour + 1)});
    // Id of the row just inserted, narrowed to int for the tests' comparisons.
    return int(conn.LastInsertId());
}

// The appointments as "subject hh:mm-hh:mm", in the order they were stored.
QStringList Appointments(TConnection &conn)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM ocalendar ORDER BY id"));
    query.Open();
    QStringList rows;
    // Rows come back in id order, so a row inserted later is always listed after the rows stored
    // before it.
    for (; !query.Eof(); query.Next()) {
        rows << QStringLiteral("%1 %2-%3").arg(
            query.FieldByName(QStringLiteral("subject")).AsString(),
            SerialToDateTime(query.FieldByName(QStringLiteral("startdate")).AsFloat()).toString(QStringLiteral("hh:mm")),
            SerialToDateTime(query.FieldByName(QStringLiteral("enddate")).AsFloat()).toString(QStringLiteral("hh:mm")));
    }
    return rows;
}

// The organiser shown over a data file, taking snapshots into it.
struct TFixture
{
    // Members are built in declaration order, so db exists before the writer takes its path. They
    // are destroyed in reverse, so the frame goes first, while the writer and database are still
    // alive.
    TTestDatabase db;
    TScriptedDialogs dialogs;
    // Snapshots taken while the organiser is shown go into db's data file; Entries and OnlyEntry
    // read them back through this writer.
    TInstalledWriter recovery {db.Path()};
    std::unique_ptr<TfrmOrganiser> frame;

    void Open()
    {
        frame = std::make_unique<TfrmOrganiser>(db.conn);
        frame->resize(900, 600);
        frame->show();
        frame->activateWindow();
        // Typing and focus checks need an active window; qFatal stops the whole run rather than
        // letting later steps fail obscurely.
        if (!QTest::qWaitForWindowActive(frame.get()))
            qFatal("the organiser was not shown");
    }
    // The program ends without storing or discarding: the entries stay.
    void Close() { frame.reset(); }

    QList<TRecoveryEntry> Entries() { return recovery.Entries(db.conn); }
    TRecoveryEntry OnlyEntry() { return recovery.OnlyEntry(db.conn); }
    QVariant Stored(const QString &table, int id, const QString &column)
    {
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
        query.Open();
        // A missing row reads as the text "<no row>", so a failed comparison names the cause
        // instead of showing an empty value.
        return query.Eof() ? QVariant(QStringLiteral("<no row>")) : query.FieldByName(column).Value();
    }
    QStringList Asked() const
    {
        QStringList asked;
        // Texts of every message box the scripted dialogs were asked to show, in the order they
        // were asked.
        for (const TScriptedDialogs::TRequest &message : dialogs.Messages())
            asked << message.text;
        return asked;
    }
};

void SnapshotNow(QObject &window)
{
    // Forces the form's snapshot at once instead of waiting out the idle delay, so tests need not
    // sleep.
    window.findChild<TRecoverySnapshots *>()->SnapshotNow();
}

// Types into a one-line control of a form, replacing its text.
void TypeInto(QWidget &form, const QString &control, const QString &text)
{
    QWidget *widget = form.findChild<QWidget *>(control);
    auto *edit = qobject_cast<QLineEdit *>(widget);
    // When the named control is not itself a line edit, the first line edit inside it receives the
    // typing.
    if (!edit)
        edit = widget->findChild<QLineEdit *>();
    // Selecting first makes the key clicks replace the current text instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

QString LineText(QWidget &form, const QString &control)
{
    const QWidget *widget = form.findChild<QWidget *>(control);
    // Reads the widget's user property, so the same call returns the text of a line edit and of a
    // plain-text edit.
    return widget->metaObject()->userProperty().read(widget).toString();
}

// What the three organiser editors have in common for these tests.
struct TEditorKind
{
    // Also the kind written into the recovery entry, and compared against it.
    QString kind;
    QString table;
    // The one-line control typed into, and the column it is stored in.
    QString control;
    QString column;
    // For contacts the OK and Cancel roles are played by btnNewClient and btnEditClient.
    QString okButton;
    QString cancelButton;
    // A column the typing leaves alone, with the value the row was made with.
    QString keptColumn;
    QString keptValue;
};

// Any kind other than Appointment or Task is treated as a contact.
TEditorKind EditorKind(const QString &kind)
{
    if (kind == RecoveryKind::Appointment)
        return {kind, QStringLiteral("ocalendar"), QStringLiteral("edtSubject"), QStringLiteral("subject"),
                QStringLiteral("btnOk"), QStringLiteral("btnCancel"), QStringLiteral("clientid"), QStringLiteral("5")};
    if (kind == RecoveryKind::Task)
        return {kind, QStringLiteral("otodo"), QStringLiteral("edtTask"), QStringLiteral("desc"),
                QStringLiteral("btnOk"), QStringLiteral("btnCancel"), QStringLiteral("priority"), QStringLiteral("High")};
    return {kind, QStringLiteral("ocontacts"), QStringLiteral("ledtLastName"), QStringLiteral("Lastname"),
            QStringLiteral("btnNewClient"), QStringLiteral("btnEditClient"), QStringLiteral("Firstname"),
            QStringLiteral("Ana")};
}

// Creates the row the editor will open, with the text in the editor's column and keptColumn set to
// keptValue; returns its id.
int AddRow(TFixture &f, const TEditorKind &editor, const QString &text)
{
    if (editor.kind == RecoveryKind::Appointment)
        return AddAppointment(f.db.conn, text);
    if (editor.kind == RecoveryKind::Task)
        f.db.conn.Execute(QStringLiteral("INSERT INTO otodo (\"desc\", \"date\", priority, completed, notes) "
                                         "VALUES (?, ?, 'High', 0, '')"),
                          {text, At(0)});
    else
        f.db.conn.Execute(QStringLiteral("INSERT INTO ocontacts (Firstname, Lastname, DOB) VALUES ('Ana', ?, ?)"),
                          {text, int(At(0))});
    // Id of the task or contact row; the appointment branch returned earlier.
    return int(f.db.conn.LastInsertId());
}

// Opens the editor on the row as the user does: from its list, or by a double click on its box.
void OpenEditor(TFixture &f, const TEditorKind &editor, int id)
{
    Ui::TfrmOrganiser &ui = *f.frame->ui();
    if (editor.kind == RecoveryKind::Appointment) {
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.frame->SetCalendarDate(Day);
        // The appointment is found by its box, not by id: AddRow placed it at the default hour 9,
        // so the 09:00 box shows it.
        QTest::mouseDClick(f.frame->findChild<TTimeSlotEdit *>(NineOClock), Qt::LeftButton);
    } else if (editor.kind == RecoveryKind::Task) {
        f.frame->ShowPage(TfrmOrganiser::pgToDo);
        // The row was inserted straight through the connection, so the list is refreshed before
        // the row can be selected by id.
        f.frame->RefreshTasks();
        ui.lvTodo->SelectId(id);
        ui.btnEditToDoItem->click();
    } else {
        f.frame->ShowPage(TfrmOrganiser::pgContacts);
        f.frame->RefreshContacts(QString());
        ui.lvContacts->SelectId(id);
        ui.btnEditContact->click();
    }
}

// The child of the killed test: types into the box of 09:00 on the organiser's
// calendar, waits for the snapshot and reports ready to be killed.
int TypeIntoDayBox(const QStringList &arguments)
{
    // Arguments are the data file path, then the text to type.
    const QString path = arguments.value(0);
    const QString typed = arguments.value(1);
    TConnection conn;
    conn.SetDatabase(path, Key);
    TRecoveryWriter writer(path, Key);
    // The child's own writer is installed, so the organiser's snapshots reach the shared data file
    // from this process.
    InstallRecoveryWriter(&writer);
    TScriptedDialogs dialogs;
    TfrmOrganiser frame(conn);
    frame.resize(900, 600);
    frame.show();
    frame.activateWindow();
    if (!QTest::qWaitForWindowActive(&frame))
        qFatal("the organiser was not shown");
    frame.ShowPage(TfrmOrganiser::pgCalendar);
    frame.SetCalendarDate(Day);
    auto *box = frame.findChild<TTimeSlotEdit *>(NineOClock);
    // A real click rather than setFocus, so focus arrives the way a user gives it; the check after
    // it stops the child if it did not.
    QTest::mouseClick(box, Qt::LeftButton);
    if (QApplication::focusWidget() != box)
        qFatal("the box did not take the focus");
    // Typing goes on after what the box shows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), typed);
    // Waits past the idle delay, with 500 ms to spare, so the idle snapshot is taken by itself and
    // is not forced.
    QTest::qWait(TRecoverySnapshots::IdleDelayMs + 500);
    // Flushing before reporting ready puts the entry in the file before the parent kills the
    // process.
    writer.Flush();
    ChildReady();
}

} // namespace

class TestOrganiserRecovery : public QObject
{
    Q_OBJECT

    // The three editors, with the caption their entry shows for "Typed text".
    static void EditorRows()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("appointment") << RecoveryKind::Appointment << QStringLiteral("Typed text");
        QTest::newRow("task") << RecoveryKind::Task << QStringLiteral("Typed text");
        // A contact's caption puts the first name "Ana", set when AddRow made the row, before the
        // typed last name.
        QTest::newRow("contact") << RecoveryKind::Contact << QStringLiteral("Ana Typed text");
    }

private Q_SLOTS:
    // Killed while typing into a box of the day view: the next start puts the
    // text back into that box, not yet stored, and storing it ends the entry.
    void aKilledDayBoxComesBack_data()
    {
        // An empty existing subject means the hour is free and no appointment row is made.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("stored");
        // Trailing spaces and quotes are kept as typed.
        QTest::newRow("empty hour")
            << QString() << QStringLiteral("Ring Mrs O'Hara about the fees, the forms and \"times\"  ")
            << QStringLiteral("Ring Mrs O'Hara about the fees, the forms")
            << QStringList{QStringLiteral("Ring Mrs O'Hara about the fees, the forms and \"times\"   09:00-10:00")};
        // The typed text starts with a space because it is appended after the existing subject,
        // giving "Supervision with Sam".
        QTest::newRow("appointment renamed")
            << QStringLiteral("Supervision") << QStringLiteral(" with Sam") << QStringLiteral("Supervision with Sam")
            << QStringList{QStringLiteral("Supervision with Sam 09:00-10:00")};
    }

    void aKilledDayBoxComesBack()
    {
        QFETCH(QString, existing);
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QStringList, stored);
        TFixture f;
        // With no appointment the id is 0, and the entry's recordId must then be 0 as well.
        const int id = existing.isEmpty() ? 0 : AddAppointment(f.db.conn, existing);

        QString output;
        // Starts the child on the fixture's file and waits for it to be killed; the child's output
        // becomes the failure message.
        QVERIFY2(RunChildUntilKilled({f.db.Path(), typed}, &output), qPrintable(output));
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.kind, RecoveryKind::DayBox);
        QCOMPARE(entry.recordId, qint64(id));
        QCOMPARE(entry.caption, caption);

        f.Open();
        // Reopening must select the calendar page and Day, restore the text into the 09:00 box and
        // give that box the focus.
        f.frame->OpenRecovered(entry);
        QCOMPARE(f.frame->CurrentPage(), int(TfrmOrganiser::pgCalendar));
        QCOMPARE(f.frame->ui()->mcCalendar->selectedDate(), Day);
        TTimeSlotEdit *box = f.frame->fmeCalendarTimeSlots1()->UnstoredBox();
        QVERIFY(box);
        QCOMPARE(box->objectName(), NineOClock);
        QCOMPARE(box->text(), existing + typed);
        QCOMPARE(f.frame->focusWidget(), box);
        // Not stored until the box is left.
        QCOMPARE(Appointments(f.db.conn), existing.isEmpty() ? QStringList() : QStringList{existing + " 09:00-10:00"});
        QCOMPARE(f.Entries().size(), 1);

        // Storing the focused box turns the text into a row, and the entry must go with it.
        f.frame->StoreFocusedSlot();
        QCOMPARE(Appointments(f.db.conn), stored);
        // When an appointment already existed, its own row is updated instead of a new one being
        // added.
        if (id)
            QCOMPARE(f.Stored(QStringLiteral("ocalendar"), id, QStringLiteral("subject")).toString(), existing + typed);
        QVERIFY(f.Entries().isEmpty());
    }

    // However a typed box ends, stored or emptied, its entry goes with it.
    void anEndedBoxLeavesNoEntry_data()
    {
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("stored");
        const QStringList note {QStringLiteral("Note 09:00-10:00")};
        QTest::newRow("left with Tab") << false << QStringLiteral("tab") << note;
        QTest::newRow("another day chosen") << false << QStringLiteral("day") << note;
        QTest::newRow("program closing") << false << QStringLiteral("close") << note;
        QTest::newRow("emptied again") << true << QStringLiteral("tab") << QStringList();
    }

    void anEndedBoxLeavesNoEntry()
    {
        QFETCH(bool, emptied);
        QFETCH(QString, end);
        QFETCH(QStringList, stored);
        TFixture f;
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.frame->SetCalendarDate(Day);
        auto *box = f.frame->findChild<TTimeSlotEdit *>(NineOClock);
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, QStringLiteral("Note"));
        // Even after the box is emptied again, the snapshot still leaves an entry, checked just
        // below.
        if (emptied) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
        }
        // The snapshot is forced on the day view's time-slot frame, not on the whole organiser.
        SnapshotNow(*f.frame->fmeCalendarTimeSlots1());
        QCOMPARE(f.Entries().size(), 1);

        // Ends the box by Tab, by choosing the next day, or by StoreFocusedSlot, which the
        // "program closing" row stands for.
        if (end == u"tab")
            QTest::keyClick(box, Qt::Key_Tab);
        else if (end == u"day")
            f.frame->SetCalendarDate(Day.addDays(1));
        else
            f.frame->StoreFocusedSlot();
        QCOMPARE(Appointments(f.db.conn), stored);
        QVERIFY(f.Entries().isEmpty());
        // No box may be left marked as unstored after it ends.
        QVERIFY(!f.frame->fmeCalendarTimeSlots1()->UnstoredBox());
    }

    // A box's entry follows its appointment to the box it shows on, or a free
    // box of its hour when the appointment is gone or the hour was taken.
    void aRecoveredBoxFindsItsPlace_data()
    {
        QTest::addColumn<bool>("onAppointment");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("appointment kept") << true << QString() << NineOClock
                                          << QStringList{QStringLiteral("Renamed 09:00-10:00")};
        QTest::newRow("appointment deleted")
            << true << QStringLiteral("delete") << NineOClock << QStringList{QStringLiteral("Renamed 09:00-10:00")};
        // The hour is booked meanwhile by another appointment, so the recovered text must appear
        // in the second 09:00 box, "Edit10_1". In the stored list the booking comes first, because
        // it was inserted before the recovered box was stored.
        QTest::newRow("hour taken")
            << false << QStringLiteral("add") << QStringLiteral("Edit10_1")
            << QStringList{QStringLiteral("Booked elsewhere 09:00-10:00"), QStringLiteral("Renamed 09:00-10:00")};
    }

    void aRecoveredBoxFindsItsPlace()
    {
        QFETCH(bool, onAppointment);
        QFETCH(QString, meanwhile);
        QFETCH(QString, box);
        QFETCH(QStringList, stored);
        TFixture f;
        // With no appointment the typed box is free, and the entry's recordId is 0.
        const int id = onAppointment ? AddAppointment(f.db.conn, QStringLiteral("Old")) : 0;
        f.Open();
        f.frame->ShowPage(TfrmOrganiser::pgCalendar);
        f.frame->SetCalendarDate(Day);
        auto *typedBox = f.frame->findChild<TTimeSlotEdit *>(NineOClock);
        typedBox->setFocus(Qt::MouseFocusReason);
        // Selecting all makes "Renamed" replace the appointment's subject "Old".
        typedBox->selectAll();
        QTest::keyClicks(typedBox, QStringLiteral("Renamed"));
        SnapshotNow(*f.frame->fmeCalendarTimeSlots1());
        // Ends the program with the box still unstored, so the entry stays for the next start.
        f.Close();

        if (meanwhile == u"delete")
            f.db.conn.Execute(QStringLiteral("DELETE FROM ocalendar WHERE id = ?"), {id});
        else if (meanwhile == u"add")
            AddAppointment(f.db.conn, QStringLiteral("Booked elsewhere"));
        // The entry keeps the original id even when that appointment was deleted meanwhile.
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.recordId, qint64(id));
        f.Open();
        f.frame->OpenRecovered(entry);
        TTimeSlotEdit *restored = f.frame->fmeCalendarTimeSlots1()->UnstoredBox();
        // The restored box must be visible, not merely exist among the frame's children.
        QVERIFY(restored && restored->isVisible());
        QCOMPARE(restored->objectName(), box);
        QCOMPARE(restored->text(), QStringLiteral("Renamed"));

        // Leaving the box stores it, as typing there would.
        QTest::keyClick(restored, Qt::Key_Tab);
        QCOMPARE(Appointments(f.db.conn), stored);
        QVERIFY(f.Entries().isEmpty());
    }

    // Each snapshot replaces the last; "Ok" stores the row and ends the entry.
    void typedWorkIsKeptUntilSaved_data() { EditorRows(); }
    void typedWorkIsKeptUntilSaved()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        const TEditorKind editor = EditorKind(kind);
        TFixture f;
        const int id = AddRow(f, editor, QStringLiteral("Old"));
        f.Open();
        QStringList snapshots;
        // Queued before the editor opens, so it runs on the editor dialog the organiser shows.
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            TypeInto(dialog, editor.control, QStringLiteral("Typed"));
            SnapshotNow(dialog);
            TypeInto(dialog, editor.control, QStringLiteral("Typed text"));
            // Two snapshots are taken, yet exactly one entry, holding the later text, is expected:
            // the second replaced the first.
            SnapshotNow(dialog);
            const QList<TRecoveryEntry> entries = f.Entries();
            for (const TRecoveryEntry &listed : entries) {
                const TRecoveryEntry entry = TRecoveryStore(f.db.conn).Read(listed.id);
                // Reads each entry in full from the store and records its kind, record id, caption
                // and the typed control's value.
                snapshots << QStringLiteral("%1 %2 %3 %4").arg(entry.kind).arg(entry.recordId).arg(
                    entry.caption, entry.fields.value(editor.control).toString());
            }
            // Clicking OK should close the dialog; its result is then returned as the dialog's
            // outcome.
            dialog.findChild<QPushButton *>(editor.okButton)->click();
            return dialog.result();
        };
        OpenEditor(f, editor, id);
        QCOMPARE(snapshots, QStringList{QStringLiteral("%1 %2 %3 Typed text").arg(kind).arg(id).arg(caption)});
        QCOMPARE(f.Stored(editor.table, id, editor.column).toString(), QStringLiteral("Typed text"));
        QVERIFY(f.Entries().isEmpty());
        // Saving with OK must ask no question.
        QVERIFY(f.Asked().isEmpty());
    }

    // Cancel and Escape ask before typed work goes; "No" keeps the editor and
    // the entry, "Yes" closes it and removes the entry, storing nothing.
    void discardingTypedWorkAsksFirst_data() { EditorRows(); }
    void discardingTypedWorkAsksFirst()
    {
        QFETCH(QString, kind);
        const TEditorKind editor = EditorKind(kind);
        TFixture f;
        const int id = AddRow(f, editor, QStringLiteral("Old"));
        f.Open();
        // -1 marks that the handler never reached the point where these are measured.
        int entriesAfterNo = -1;
        int closedAfterNo = -1;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            // Records each finished signal, so the test can see whether the first answer closed
            // the dialog.
            QSignalSpy closed(&dialog, &QDialog::finished);
            TypeInto(dialog, editor.control, QStringLiteral("Typed"));
            SnapshotNow(dialog);
            // Answers are given in order: No to the question Cancel raises, then Yes to the one
            // Escape raises.
            f.dialogs.MessageAnswers = {TMsgAnswer::No, TMsgAnswer::Yes};
            dialog.findChild<QPushButton *>(editor.cancelButton)->click();
            // After the No answer the dialog must still be open and the entry still present.
            closedAfterNo = int(closed.size());
            entriesAfterNo = int(f.Entries().size());
            QTest::keyClick(&dialog, Qt::Key_Escape);
            // Returns the result carried by the first finished signal, or -1 when the dialog never
            // finished.
            return closed.isEmpty() ? -1 : closed.first().first().toInt();
        };
        OpenEditor(f, editor, id);
        QCOMPARE(closedAfterNo, 0);
        QCOMPARE(entriesAfterNo, 1);
        // Both Cancel and Escape asked the same question, so it appears twice.
        QCOMPARE(f.Asked(), QStringList(2, DiscardTypedChangesQuestion));
        QCOMPARE(f.Stored(editor.table, id, editor.column).toString(), QStringLiteral("Old"));
        QVERIFY(f.Entries().isEmpty());
    }

    // Work typed into an editor that never closed opens again in that editor,
    // unsaved; saving it writes the row, or a new row when the row is gone.
    void recoveredEditorWorkOpensUnsaved_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("deleted");
        for (const QString &kind : {RecoveryKind::Appointment, RecoveryKind::Task, RecoveryKind::Contact}) {
            QTest::addRow("%s, row kept", qPrintable(kind)) << kind << false;
            QTest::addRow("%s, row deleted", qPrintable(kind)) << kind << true;
        }
    }

    void recoveredEditorWorkOpensUnsaved()
    {
        QFETCH(QString, kind);
        QFETCH(bool, deleted);
        const TEditorKind editor = EditorKind(kind);
        TFixture f;
        const int id = AddRow(f, editor, QStringLiteral("Old"));
        f.Open();
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            TypeInto(dialog, editor.control, QStringLiteral("Recovered"));
            dialog.findChild<QPlainTextEdit *>(QStringLiteral("memNotes"))->setPlainText(Notes);
            SnapshotNow(dialog);
            // The program ends here, the editor still open.
            return int(QDialog::Rejected);
        };
        OpenEditor(f, editor, id);
        f.Close();
        if (deleted)
            f.db.conn.Execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(editor.table), {id});

        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.kind, kind);
        f.Open();
        QString shown;
        bool askedBeforeDiscarding = false;
        // Handles the editor opened from the entry in the next session.
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            shown = LineText(dialog, editor.control) + u'|'
                + dialog.findChild<QPlainTextEdit *>(QStringLiteral("memNotes"))->toPlainText();
            // Unsaved: closing asks first.
            f.dialogs.MessageAnswers = {TMsgAnswer::No};
            // Escape is answered No, so the editor stays open and the following OK can store the
            // recovered work.
            QTest::keyClick(&dialog, Qt::Key_Escape);
            askedBeforeDiscarding = f.Asked() == QStringList{DiscardTypedChangesQuestion};
            dialog.findChild<QPushButton *>(editor.okButton)->click();
            return dialog.result();
        };
        f.frame->OpenRecovered(entry);
        QCOMPARE(shown, QStringLiteral("Recovered|") + Notes);
        QVERIFY(askedBeforeDiscarding);
        QCOMPARE(f.frame->CurrentPage(), int(kind == RecoveryKind::Appointment ? TfrmOrganiser::pgCalendar
                                                  : kind == RecoveryKind::Task  ? TfrmOrganiser::pgToDo
                                                                                : TfrmOrganiser::pgContacts));

        // Exactly one row either way: the kept row is updated, or a new row is added when the old
        // one was deleted.
        QCOMPARE(RowCount(f.db.conn, editor.table), 1);
        const int stored = LastId(f.db.conn, editor.table);
        // The stored row has the original id exactly when that row was not deleted.
        QCOMPARE(stored == id, !deleted);
        QCOMPARE(f.Stored(editor.table, stored, editor.column).toString(), QStringLiteral("Recovered"));
        QCOMPARE(f.Stored(editor.table, stored, QStringLiteral("notes")).toString(),
                 QStringLiteral("Line one\r\nLine two"));
        // The untouched column still holds the row's first value even when a new row was made, so
        // the entry carries the whole form and not only what was typed.
        QCOMPARE(f.Stored(editor.table, stored, editor.keptColumn).toString(), editor.keptValue);
        QVERIFY(f.Entries().isEmpty());
    }

    // An organiser note's entry opens in the note editor on the notes page;
    // "Ok" stores the note, or a new one when the note is gone, and ends the entry.
    void aRecoveredOrganiserNoteOpensInTheNoteEditor_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::newRow("note kept") << false;
        QTest::newRow("note deleted") << true;
    }

    void aRecoveredOrganiserNoteOpensInTheNoteEditor()
    {
        QFETCH(bool, deleted);
        TFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO onotes (\"desc\", \"date\", notes) VALUES ('Old', ?, 'Old text')"),
                          {At(0)});
        const int id = int(f.db.conn.LastInsertId());
        if (deleted)
            f.db.conn.Execute(QStringLiteral("DELETE FROM onotes WHERE id = ?"), {id});
        // This entry is written straight to the store, without an editor or snapshot, with fields
        // keyed by the note editor's control names.
        TRecoveryEntry written;
        written.id = TRecoveryStore::NewId();
        written.kind = RecoveryKind::Note;
        written.recordId = id;
        written.caption = QStringLiteral("Supplier");
        written.fields = {{QStringLiteral("edtTitle"), QStringLiteral("Supplier")}, {QStringLiteral("memNote"), Notes}};
        TRecoveryStore(f.db.conn).Write(written);

        f.Open();
        QString shown;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            shown = LineText(dialog, QStringLiteral("edtTitle")) + u'|' + LineText(dialog, QStringLiteral("memNote"));
            dialog.findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
            return dialog.result();
        };
        // The note editor opens from the entry on the notes page; its handler shows the title and
        // note text and presses OK.
        f.frame->OpenRecovered(f.OnlyEntry());
        QCOMPARE(f.frame->CurrentPage(), int(TfrmOrganiser::pgNotes));
        QCOMPARE(shown, QStringLiteral("Supplier|") + Notes);
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("onotes")), 1);
        const int stored = LastId(f.db.conn, QStringLiteral("onotes"));
        QCOMPARE(stored == id, !deleted);
        // Both the title and the text come from the entry, replacing "Old" and "Old text" or
        // filling a new row.
        QCOMPARE(f.Stored(QStringLiteral("onotes"), stored, QStringLiteral("desc")).toString(), QStringLiteral("Supplier"));
        QCOMPARE(f.Stored(QStringLiteral("onotes"), stored, QStringLiteral("notes")).toString(),
                 QStringLiteral("Line one\r\nLine two"));
        QVERIFY(f.Entries().isEmpty());
    }
};

// Pairs the test class with TypeIntoDayBox, the body run by the child process in the killed day
// box test.
KAVRO_TEST_MAIN_WITH_CHILD(TestOrganiserRecovery, TypeIntoDayBox)
#include "tst_organiserrecovery.moc"
