/*
 * Tests the calendar appointment editor dialog through its own widgets. Each test builds a slot
 * and constructs the editor from it, then drives the line edits, date edits, editable time combo
 * boxes and buttons. It reads the outcome back from the controls, from SaveTo, or from the
 * document the print job records. Tests that may raise a message or question create
 * TScriptedDialogs first, then check what it recorded in Messages or Requests. The cleanup slot
 * runs after every test and waits until no top-level window is visible, so each test has to close
 * its editor with Ok, Delete or reject.
 */
#include "calendar_editor.h"
#include "dialogs.h"
#include "editor_recovery.h"
#include "pdftext.h"
#include "printjob.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_calendar_editor.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Fixed day that At and every expected date build on, so results do not depend on when the tests
// run.
const QDate Day(2025, 6, 11);

// Serial date-time of Day moved by dayOffset days at the given clock time, so At(1, 7, 30) is
// 07:30 on the following day and At(-1, 22) is 22:00 on the day before.
TDateTime At(int dayOffset, int hour, int minute = 0, int second = 0)
{
    return DateTimeToSerial(QDateTime(Day.addDays(dayOffset), QTime(hour, minute, second)));
}

// A stored appointment with every field set.
TCalendarSlot StoredSlot()
{
    TCalendarSlot slot;
    // A non-negative id marks a stored row; a default slot leaves the editor's AppointmentId at
    // -1, as newAppointmentOfARow checks.
    slot.id = 12;
    slot.subject = QStringLiteral("Sensory review");
    slot.clientid = 31;
    slot.client = QStringLiteral("Noah Peters");
    slot.startdate = At(0, 10, 20);
    slot.enddate = At(0, 11, 5);
    slot.showreminder = true;
    slot.remindertme = At(0, 9, 50);
    // CRLF in the notes lets the tests see the memo show a plain newline and SaveTo write CRLF
    // back.
    slot.notes = QStringLiteral("First line\r\nSecond line");
    return slot;
}

// What the editor hands back after "Ok", over a slot of recognisable values.
TCalendarSlot SavedFrom(const TfrmCalendarEditor &editor)
{
    TCalendarSlot slot;
    // The reminder fields are seeded with values the editor never shows, so a test can tell
    // whether SaveTo touched them.
    slot.showreminder = true;
    slot.remindertme = 99.5;
    editor.SaveTo(slot);
    return slot;
}

// Rebuilds the printed text from layout positions: an item opens a new line whenever its Top
// differs from the previous item's, so a caption and its value at one height, such as "Subject: "
// and the subject, join into one line. top starts at -1, which no item here has, so the first item
// always opens a line. The joining relies on Pages and Items being in layout order.
QString PrintedLines(const TReportDocument &doc)
{
    // Items of one line joined, lines by "|", pages by "#".
    QStringList pages;
    for (const TReportPage &page : doc.Pages) {
        QStringList lines;
        double top = -1;
        for (const TTextItem &item : page.Items) {
            if (item.Top != top)
                lines << QString();
            top = item.Top;
            lines.last() += item.Text;
        }
        pages << lines.join(u'|');
    }
    return pages.join(u'#');
}

} // namespace

class TestCalendarEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks how every field of a stored slot maps onto the controls. The window must be exposed
    // before focus and default-button state can be relied on.
    void showsTheAppointment()
    {
        TScriptedDialogs dialogs;
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Calendar entry"));
        QCOMPARE(editor.AppointmentId, 12);
        QCOMPARE(editor.ui()->edtSubject->text(), QStringLiteral("Sensory review"));
        QCOMPARE(editor.ui()->edtClient->text(), QStringLiteral("Noah Peters"));
        QCOMPARE(editor.ui()->dtStartDate->date(), Day);
        QCOMPARE(editor.ui()->dtEndDate->date(), Day);
        // A time between the quarter hours shows as it is.
        QCOMPARE(editor.ui()->cmbStartTime->currentText(), QStringLiteral("10:20"));
        QCOMPARE(editor.ui()->cmbEndTime->currentText(), QStringLiteral("11:05"));
        QCOMPARE(editor.ui()->memNotes->toPlainText(), QStringLiteral("First line\nSecond line"));
        // Initial focus arrives after the window is shown, so the comparison retries instead of
        // checking once.
        QTRY_COMPARE(QApplication::focusWidget(), editor.ui()->edtSubject);
        // Captions may carry a mnemonic ampersand, which is stripped before comparing.
        QCOMPARE(editor.ui()->Button3->text().remove(u'&'), QStringLiteral("New appointment"));
        QCOMPARE(editor.ui()->Button2->text().remove(u'&'), QStringLiteral("Print"));
        QCOMPARE(editor.ui()->Button1->text().remove(u'&'), QStringLiteral("Delete"));
        QCOMPARE(editor.ui()->btnOk->text(), QStringLiteral("Ok"));
        // The Ok button being default is what makes Return in a line edit accept the dialog (see
        // enterPressesOk).
        QVERIFY(editor.ui()->btnOk->isDefault());
        editor.reject();
    }

    // 96 entries are 24 hours times 4 quarters; index n is hour n / 4 and minute 15 * (n % 4), so
    // index 40 is 10:00 and index 39 is 09:45.
    void timeListsHoldTheQuarterHours()
    {
        TfrmCalendarEditor editor(StoredSlot());
        for (QComboBox *box : {editor.ui()->cmbStartTime, editor.ui()->cmbEndTime}) {
            QCOMPARE(box->count(), 96);
            QCOMPARE(box->itemText(0), QStringLiteral("00:00"));
            QCOMPARE(box->itemText(1), QStringLiteral("00:15"));
            QCOMPARE(box->itemText(39), QStringLiteral("09:45"));
            QCOMPARE(box->itemText(40), QStringLiteral("10:00"));
            QCOMPARE(box->itemText(95), QStringLiteral("23:45"));
            QVERIFY(box->isEditable());
        }
    }

    // The unstored appointment the day view hands over for its "08:00" row.
    void newAppointmentOfARow()
    {
        TCalendarSlot slot;
        slot.startdate = At(0, 8);
        // Serial values count days, so 1.0 / 24 is one hour and the end is 09:00.
        slot.enddate = slot.startdate + 1.0 / 24;
        TfrmCalendarEditor editor(slot);
        QCOMPARE(editor.AppointmentId, -1);
        QCOMPARE(editor.ui()->edtSubject->text(), QString());
        QCOMPARE(editor.ui()->dtStartDate->date(), Day);
        QCOMPARE(editor.ui()->dtEndDate->date(), Day);
        QCOMPARE(editor.ui()->cmbStartTime->currentText(), QStringLiteral("08:00"));
        QCOMPARE(editor.ui()->cmbEndTime->currentText(), QStringLiteral("09:00"));
    }

    // SaveTo copies whatever the controls hold without validating, so an end on the next day at
    // 07:30 is saved as typed.
    void saveToReadsTheControls()
    {
        TfrmCalendarEditor editor(StoredSlot());
        editor.ui()->edtSubject->setText(QStringLiteral("Changed"));
        editor.ui()->edtClient->setText(QString());
        editor.ui()->dtEndDate->setDate(Day.addDays(1));
        editor.ui()->cmbEndTime->setCurrentText(QStringLiteral("07:30"));
        editor.ui()->memNotes->setPlainText(QStringLiteral("a\nb"));
        const TCalendarSlot saved = SavedFrom(editor);
        QCOMPARE(saved.id, 12);
        QCOMPARE(saved.subject, QStringLiteral("Changed"));
        QCOMPARE(saved.client, QString());
        // Clearing the client text leaves clientid at 31: SaveTo does not derive the id from the
        // text.
        QCOMPARE(saved.clientid, 31);
        QCOMPARE(saved.startdate, At(0, 10, 20));
        // The end combines the end date control, moved one day on, with the end time combo: At(1,
        // 7, 30).
        QCOMPARE(saved.enddate, At(1, 7, 30));
        QCOMPARE(saved.notes, QStringLiteral("a\r\nb"));
        // The reminder is not the editor's: it stays as the caller had it.
        QCOMPARE(saved.showreminder, true);
        QCOMPARE(saved.remindertme, 99.5);
    }

    // Accepted texts take a one- or two-digit hour, one- or two-digit minutes, optional seconds
    // and surrounding spaces. Refused ones fall outside 0-23 or 0-59, or use another separator, no
    // separator, a sign or a 12-hour suffix.
    void timeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("time");   // null: refused
        QTest::newRow("from the list") << "09:15" << QTime(9, 15);
        QTest::newRow("one-digit hour") << "9:05" << QTime(9, 5);
        QTest::newRow("one-digit minute") << "9:5" << QTime(9, 5);
        QTest::newRow("midnight") << "0:00" << QTime(0, 0);
        QTest::newRow("with seconds") << "23:59:30" << QTime(23, 59, 30);
        QTest::newRow("spaces around") << " 14:40 " << QTime(14, 40);
        QTest::newRow("a word") << "soon" << QTime();
        QTest::newRow("empty") << "" << QTime();
        QTest::newRow("hour 24") << "24:00" << QTime();
        QTest::newRow("minute 60") << "10:60" << QTime();
        QTest::newRow("no colon") << "930" << QTime();
        QTest::newRow("a full stop") << "9.30" << QTime();
        QTest::newRow("three-digit hour") << "100:00" << QTime();
        QTest::newRow("negative") << "-1:00" << QTime();
        QTest::newRow("twelve-hour clock") << "9:30 PM" << QTime();
    }

    // Typed into either box; a refused text is named in the message and the window stays.
    void timeTexts()
    {
        QFETCH(QString, text);
        QFETCH(QTime, time);
        // Each text goes once into the start box and once into the end box, each time with a fresh
        // editor and fresh dialogs.
        for (const bool intoStart : {true, false}) {
            TScriptedDialogs dialogs;
            TCalendarSlot slot = StoredSlot();
            // Start at 00:00 and end at the next midnight keep any valid time in either box from
            // putting the end before the start, so only parsing decides the outcome.
            slot.startdate = At(0, 0);
            slot.enddate = At(1, 0);
            TfrmCalendarEditor editor(slot);
            editor.show();
            QComboBox *box = intoStart ? editor.ui()->cmbStartTime : editor.ui()->cmbEndTime;
            box->setCurrentText(text);
            editor.ui()->btnOk->click();
            if (time.isValid()) {
                QVERIFY(dialogs.Messages().isEmpty());
                QCOMPARE(editor.result(), int(QDialog::Accepted));
                QVERIFY(!editor.isVisible());
                const TCalendarSlot saved = SavedFrom(editor);
                // The expected value joins the box's date control, unchanged from the slot, with
                // the parsed time.
                const TDateTime expected = intoStart ? DateTimeToSerial(QDateTime(Day, time))
                                                     : DateTimeToSerial(QDateTime(Day.addDays(1), time));
                QCOMPARE(intoStart ? saved.startdate : saved.enddate, expected);
            } else {
                QCOMPARE(dialogs.Messages().size(), 1);
                // The message quotes the text exactly as typed inside single quotes.
                QCOMPARE(dialogs.Messages().first().text, QStringLiteral("'%1' is not a valid time").arg(text));
                QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
                QVERIFY(editor.isVisible());
                // A refused text stays in the box so the user can correct it.
                QCOMPARE(box->currentText(), text);
                editor.reject();
            }
        }
    }

    // The rows fix the order of the Ok checks. "empty subject before a bad time" shows the subject
    // is checked first. "bad start time before end check" has its end on the day before, yet
    // reports the time, so parsing comes before ordering. The end-before-start check counts
    // seconds: 10:00:01 to 10:00 is refused while equal times pass.
    void okChecks_data()
    {
        QTest::addColumn<QString>("subject");
        // Days from Day to the end date; the start date stays on Day.
        QTest::addColumn<int>("endDay");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("message");   // empty: accepted
        const QString noSubject = QStringLiteral("Please enter a subject.  To remove this item please use delete");
        const QString endBeforeStart = QStringLiteral("End date/time cannot be before start date/time");
        QTest::newRow("one hour") << "Review" << 0 << "10:00" << "11:00" << "";
        QTest::newRow("end equal to start") << "Review" << 0 << "10:00" << "10:00" << "";
        QTest::newRow("end a quarter before start") << "Review" << 0 << "10:00" << "09:45" << endBeforeStart;
        QTest::newRow("end a second before start") << "Review" << 0 << "10:00:01" << "10:00" << endBeforeStart;
        QTest::newRow("earlier time on the next day") << "Review" << 1 << "10:00" << "09:00" << "";
        QTest::newRow("end on the day before") << "Review" << -1 << "10:00" << "11:00" << endBeforeStart;
        QTest::newRow("empty subject, all else fine") << "" << 0 << "10:00" << "11:00" << noSubject;
        QTest::newRow("empty subject before a bad time") << "" << 0 << "ten" << "11:00" << noSubject;
        QTest::newRow("bad start time before end check") << "Review" << -1 << "ten" << "11:00"
                                                         << "'ten' is not a valid time";
        // A lone space counts as a subject, so the subject is not trimmed before the emptiness
        // check.
        QTest::newRow("only a space as subject") << " " << 0 << "10:00" << "11:00" << "";
    }

    void okChecks()
    {
        QFETCH(QString, subject);
        QFETCH(int, endDay);
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        QFETCH(QString, message);
        TScriptedDialogs dialogs;
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        editor.ui()->edtSubject->setText(subject);
        editor.ui()->cmbStartTime->setCurrentText(startTime);
        editor.ui()->dtEndDate->setDate(Day.addDays(endDay));
        editor.ui()->cmbEndTime->setCurrentText(endTime);
        editor.ui()->btnOk->click();
        if (message.isEmpty()) {
            QVERIFY(dialogs.Messages().isEmpty());
            QVERIFY(!editor.isVisible());
            QCOMPARE(editor.result(), int(QDialog::Accepted));
            return;
        }
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, message);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        // The error offers only an Ok button.
        QCOMPARE(dialogs.Messages().first().buttons, TMsgButtons::Ok);
        // Everything stays as typed.
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.ui()->edtSubject->text(), subject);
        QCOMPARE(editor.ui()->cmbStartTime->currentText(), startTime);
        QCOMPARE(editor.ui()->cmbEndTime->currentText(), endTime);
        editor.reject();
    }

    // StoredSlot passes every check, so Return closes the dialog with no message.
    void enterPressesOk()
    {
        TScriptedDialogs dialogs;
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_COMPARE(QApplication::focusWidget(), editor.ui()->edtSubject);
        QTest::keyClick(editor.ui()->edtSubject, Qt::Key_Return);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    void cancelClosesWithCancel()
    {
        TScriptedDialogs dialogs;
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        // Clearing the subject is a typed change, which is why Cancel asks the discard question
        // below instead of validating.
        editor.ui()->edtSubject->clear();
        editor.ui()->btnCancel->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        // No word on the empty subject; only the question before the typed change goes (answered Yes).
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, DiscardTypedChangesQuestion);
    }

    // "Delete" closes with "Ok" and an empty subject, without asking.
    void deleteClosesWithAnEmptySubject()
    {
        TScriptedDialogs dialogs;
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        editor.ui()->Button1->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Delete raises no dialog request of any kind.
        QVERIFY(dialogs.Requests.isEmpty());
        const TCalendarSlot saved = SavedFrom(editor);
        // Ok on its own refuses an empty subject, so an accepted result with an empty subject and
        // the kept id only arises from Delete.
        QCOMPARE(saved.subject, QString());
        QCOMPARE(saved.id, 12);
    }

    // New appointment clears id, subject, client text and notes but keeps the dates and times as
    // currently shown, including the end date changed just before the click.
    void newAppointmentKeepsTheTimesOnly()
    {
        TScriptedDialogs dialogs;
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        editor.ui()->dtEndDate->setDate(Day.addDays(2));
        editor.ui()->Button3->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.AppointmentId, -1);
        QCOMPARE(editor.ui()->edtSubject->text(), QString());
        QCOMPARE(editor.ui()->edtClient->text(), QString());
        QCOMPARE(editor.ui()->memNotes->toPlainText(), QString());
        QCOMPARE(editor.ui()->dtStartDate->date(), Day);
        QCOMPARE(editor.ui()->dtEndDate->date(), Day.addDays(2));
        QCOMPARE(editor.ui()->cmbStartTime->currentText(), QStringLiteral("10:20"));

        // The new appointment needs a subject of its own.
        editor.ui()->btnOk->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(dialogs.Messages().size(), 1);
        // keyClicks types through the focused line edit the way a user would.
        QTest::keyClicks(editor.ui()->edtSubject, QStringLiteral("Follow-up"));
        editor.ui()->btnOk->click();
        QVERIFY(!editor.isVisible());

        const TCalendarSlot saved = SavedFrom(editor);
        QCOMPARE(saved.id, -1);
        QCOMPARE(saved.subject, QStringLiteral("Follow-up"));
        QCOMPARE(saved.client, QString());
        // clientid survives New appointment even though the client text was cleared.
        QCOMPARE(saved.clientid, 31);
        QCOMPARE(saved.notes, QString());
        QCOMPARE(saved.startdate, At(0, 10, 20));
        // Two days on from the changed end date, at the unchanged 11:05.
        QCOMPARE(saved.enddate, At(2, 11, 5));
    }

    // Typing stops at the limit; a longer stored text shows and saves whole.
    void typingLimits_data()
    {
        // The box column is the object name looked up with findChild.
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit");
        QTest::newRow("subject") << "edtSubject" << 100;
        QTest::newRow("client") << "edtClient" << 50;
    }

    void typingLimits()
    {
        QFETCH(QString, box);
        QFETCH(int, limit);
        TCalendarSlot slot = StoredSlot();
        // Both stored texts are 150 characters, longer than either limit, so the test can show the
        // limit applies only to typing.
        slot.subject = QString(150, u's');
        slot.client = QString(150, u'c');
        TfrmCalendarEditor editor(slot);
        editor.show();
        auto *edit = editor.findChild<QLineEdit *>(box);
        QVERIFY(edit);
        QCOMPARE(edit->text().size(), 150);
        // SaveTo returns the 150 characters whole; the shown text is not cut to the limit.
        QCOMPARE(box == u"edtSubject" ? SavedFrom(editor).subject.size() : SavedFrom(editor).client.size(), 150);

        edit->clear();
        // Twenty characters beyond the limit are typed; only the first limit many remain.
        QTest::keyClicks(edit, QString(limit + 20, u'x'));
        QCOMPARE(edit->text(), QString(limit, u'x'));
    }

    // The printout uses the shown controls, not the stored slot: the subject typed but not saved
    // is printed.
    void printoutOfTheShownValues()
    {
        TCalendarSlot slot = StoredSlot();
        slot.client.clear();
        TfrmCalendarEditor editor(slot);
        editor.ui()->edtSubject->setText(QStringLiteral("Not yet saved"));
        // Record builds the document without sending it to any output.
        const TReportDocument doc = editor.AppointmentPrintJob().Record();
        QCOMPARE(doc.Pages.size(), 1);
        // An empty client leaves the "Client: " caption alone on its line; the CRLF notes print as
        // two lines.
        QCOMPARE(PrintedLines(doc),
                 QStringLiteral("Appointment details|Subject: Not yet saved|Client: |"
                                "Start time: 11/06/2025 10:20|End time: 11/06/2025 11:05|"
                                "Notes|First line|Second line"));

        const QList<TTextItem> &items = doc.Pages.first().Items;
        // The heading is 14 pt bold Arial at X 0.5 and Top 0.3.
        QCOMPARE(items.first().Font, (TReportFont{QStringLiteral("Arial"), 14, true}));
        QCOMPARE(items.first().X, 0.5);
        QCOMPARE(items.first().Top, 0.3);
        // Captions bold, values regular, all 10 pt.
        QCOMPARE(items[1].Text, QStringLiteral("Subject: "));
        QCOMPARE(items[1].Font, (TReportFont{QStringLiteral("Arial"), 10, true}));
        QCOMPARE(items[2].Font, (TReportFont{QStringLiteral("Arial"), 10, false}));
        // Each value is placed to the right of its caption on the same line.
        QVERIFY(items[2].X > items[1].X);
        // An empty line between the times and "Notes".
        const auto itemOf = [&items](const QString &text) {
            return *std::find_if(items.cbegin(), items.cend(), [&](const TTextItem &item) { return item.Text == text; });
        };
        const TTextItem endTime = itemOf(QStringLiteral("End time: "));
        const TTextItem notesHeading = itemOf(QStringLiteral("Notes"));
        QVERIFY(notesHeading.Font.Bold);
        // A gap of more than one and a half line heights is the empty line.
        QVERIFY(notesHeading.Top > endTime.Top + 1.5 * endTime.Height);
        // The last item is a notes line, printed regular.
        QVERIFY(!items.last().Font.Bold);
    }

    void longNotesContinueOnNextPages()
    {
        QStringList lines;
        for (int i = 1; i <= 150; ++i)
            lines << QStringLiteral("Line%1 of the notes about the appointment").arg(i, 3, 10, QLatin1Char('0'));
        TCalendarSlot slot = StoredSlot();
        slot.notes = lines.join(QStringLiteral("\r\n"));
        TfrmCalendarEditor editor(slot);
        const TReportDocument doc = editor.AppointmentPrintJob().Record();
        QVERIFY(doc.Pages.size() >= 2);
        QString all;
        for (const TReportPage &page : doc.Pages) {
            for (const TTextItem &item : page.Items) {
                // Every item must lie between X 0.5 and 7.0 and end at least 0.2 above 11.69; the
                // 1e-6 allows for floating-point rounding.
                QVERIFY(item.X >= 0.5 && item.X + item.Width <= 7.0 + 1e-6);
                QVERIFY(item.Top + item.Height <= 11.69 - 0.2 + 1e-6);
                // All page texts are joined so each notes line can be found whichever page it
                // landed on.
                all += item.Text + u' ';
            }
        }
        for (const QString &line : lines)
            QVERIFY2(all.contains(line), qPrintable(line));
        // The second page continues the notes from its top.
        QVERIFY(doc.Pages[1].Items.first().Text.startsWith(QStringLiteral("Line")));
        // The second page starts with a notes line near its top, with no heading repeated.
        QVERIFY(doc.Pages[1].Items.first().Top < 0.5);
    }

    void printGoesThroughTheOutputChoice()
    {
        TScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("appointment.pdf"));
        // The scripted dialogs answer the output choice with a PDF file in a temporary directory,
        // so PageTexts can read the printed pages back.
        dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        TfrmCalendarEditor editor(StoredSlot());
        editor.show();
        editor.ui()->Button2->click();
        // Printing leaves the editor open.
        QVERIFY(editor.isVisible());
        const QStringList pages = PageTexts(path);
        QCOMPARE(pages.size(), 1);
        QVERIFY2(pages.first().contains(QStringLiteral("Subject: Sensory review")), qPrintable(pages.first()));
        QVERIFY2(pages.first().contains(QStringLiteral("Client: Noah Peters")), qPrintable(pages.first()));
        editor.reject();
    }

    void cleanup()
    {
        // Runs after every test and waits until no top-level window is visible, so a window left
        // open fails the test that left it.
        QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](QWidget *w) { return w->isVisible(); }));
    }
};

KAVRO_TEST_MAIN(TestCalendarEditor)
#include "tst_calendareditor.moc"
