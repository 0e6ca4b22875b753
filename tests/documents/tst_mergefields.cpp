/*
 * Checks the merge fields a letter can insert from a client's details page: their menu and list
 * captions in order, and the text each one yields from the page's bound controls. TDetailsPage
 * builds a page whose line edits each hold their own object name in angle brackets, plus an
 * address, notes and a date of birth, and collects them into a TOControls. Field looks a field up
 * by its list caption, and each test asks it for Text with a fixed "today" date. The current time
 * and date helpers are checked on their own against fixed inputs.
 */
#include "OControl.h"
#include "client.h"
#include "dateedit.h"
#include "labelededit.h"
#include "merge_fields.h"
#include "testmain.h"

#include <QPlainTextEdit>
#include <QtTest>

namespace {

// The bound controls of a client details page, each filled with a value of its own.
struct TDetailsPage
{
    // Every control below is created with page as its parent, so page owns them and they live
    // exactly as long as the fixture.
    QWidget page;
    TOControls controls;

    TDetailsPage()
    {
        for (const char *name : {"ledtFirstName", "ledtLastName", "ledtSchool", "ledtTeacher", "ledtGrade",
                                 "ledtMother", "ledtFather", "ledtWork", "ledtHome", "ledtMobile", "ledtFax",
                                 "ledtEmail"}) {
            auto *edit = new TLabeledEdit(&page);
            edit->setObjectName(QString::fromLatin1(name));
            // Each edit holds its own name in angle brackets, e.g. ledtEmail holds "<ledtEmail>",
            // so a field mapped to the wrong control shows up as the wrong name in the result.
            edit->setText(QStringLiteral("<%1>").arg(QString::fromLatin1(name)));
        }
        // The address and notes use plain "\n" breaks, while the expected merged texts use "\r\n",
        // so the line-ending conversion is checked as well.
        auto *address = new QPlainTextEdit(QStringLiteral("1 High Street\nLittle Town\nShire"), &page);
        address->setObjectName(QStringLiteral("memAddress"));
        auto *notes = new QPlainTextEdit(QStringLiteral("Likes trains.\nAllergic to nuts."), &page);
        notes->setObjectName(QStringLiteral("memNotes"));
        auto *born = new TDateEdit(&page);
        born->setObjectName(QStringLiteral("dtDOB"));
        // Born on 5 March 2001; with the date of 5 March 2024 that insertedTexts passes, the age
        // is exactly 23 years and 0 months.
        born->setDate(QDate(2001, 3, 5));
        // Collect runs last because every control must already exist and be named when it is
        // gathered.
        controls.Collect(&page);
    }
};

// Linear search by ListCaption; qFatal ends the run if no field has that caption, so a misspelt
// caption fails at once instead of the function returning nothing.
const TMergeField &Field(const QString &listCaption)
{
    for (const TMergeField &field : TMergeField::All()) {
        if (field.ListCaption == listCaption)
            return field;
    }
    qFatal("no merge field %s", qPrintable(listCaption));
}

}

class TestMergeFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fieldsInMenuOrder()
    {
        QStringList menu, list;
        for (const TMergeField &field : TMergeField::All()) {
            menu << field.MenuCaption;
            list << field.ListCaption;
        }
        QCOMPARE(menu.first(), QStringLiteral("First names(s)"));
        QCOMPARE(list.first(), QStringLiteral("First name(s)"));
        // The menu and list captions can differ, as at index 5; Field matches on the list caption
        // only.
        QCOMPARE(menu.at(5), QStringLiteral("School/Organisation"));
        QCOMPARE(list.at(5), QStringLiteral("School"));
        QCOMPARE(list.last(), QStringLiteral("Notes"));
        // Sixteen fields in all, with Notes as the last entry in the list.
        QCOMPARE(list.size(), 16);
        QCOMPARE(MergeListPrompt, QStringLiteral("Select..."));
    }

    void insertedTexts_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("first names") << "First name(s)" << "<ledtFirstName>";
        QTest::newRow("teacher") << "Teacher" << "<ledtTeacher>";
        QTest::newRow("email") << "Email" << "<ledtEmail>";
        QTest::newRow("address keeps its three lines") << "Address" << "1 High Street\r\nLittle Town\r\nShire";
        QTest::newRow("notes, the last field") << "Notes" << "Likes trains.\r\nAllergic to nuts.";
        // Day padded to two digits, then the short month name and the full year.
        QTest::newRow("date of birth") << "D.O.B" << "05 Mar 2001";
        QTest::newRow("age") << "Age" << "23 Years 0 Months";
    }

    void insertedTexts()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        TDetailsPage details;
        // Text is given the date to count the age from, so the expected age does not depend on the
        // day the test runs.
        QCOMPARE(Field(field).Text(details.controls, QDate(2024, 3, 5)), text);
    }

    void unsavedEditsAndEmptyValuesAreWhatThePageHolds()
    {
        TDetailsPage details;
        // The edit is changed after Collect ran, and Text still returns the new value, so it reads
        // the control as it stands at the time of the call.
        details.page.findChild<TLabeledEdit *>(QStringLiteral("ledtLastName"))->setText(QStringLiteral("Edited"));
        QCOMPARE(Field(QStringLiteral("Last name")).Text(details.controls, QDate(2024, 1, 1)), QStringLiteral("Edited"));
        details.page.findChild<TLabeledEdit *>(QStringLiteral("ledtFax"))->setText(QString());
        // An emptied edit yields an empty string rather than any placeholder.
        QVERIFY(Field(QStringLiteral("Fax")).Text(details.controls, QDate(2024, 1, 1)).isEmpty());
        // A page without the control inserts nothing.
        TOControls none;
        // An empty TOControls has no ledtMother at all, and Text returns empty instead of failing.
        QVERIFY(Field(QStringLiteral("Mother")).Text(none, QDate(2024, 1, 1)).isEmpty());
    }

    void currentTime_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("text");
        // A 12-hour clock with a two-digit hour: the hour after midnight shows as 12 AM, and noon
        // shows as 12 PM.
        QTest::newRow("just after midnight") << QTime(0, 5) << "12:05 AM";
        // Seconds are dropped, not rounded: 11:59:59 stays 11:59 AM.
        QTest::newRow("before noon") << QTime(11, 59, 59) << "11:59 AM";
        QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
        QTest::newRow("afternoon") << QTime(14, 30) << "02:30 PM";
        QTest::newRow("last minute") << QTime(23, 59) << "11:59 PM";
    }

    void currentTime()
    {
        QFETCH(QTime, time);
        QFETCH(QString, text);
        QCOMPARE(CurrentTimeText(time), text);
    }

    void currentDate()
    {
        // Long form: weekday, full month name, day without a leading zero, then the year.
        QCOMPARE(CurrentDateText(QDate(2024, 3, 5)), QStringLiteral("Tuesday, March 5, 2024"));
        QCOMPARE(CurrentDateText(QDate(2026, 12, 13)), QStringLiteral("Sunday, December 13, 2026"));
    }
};

KAVRO_TEST_MAIN(TestMergeFields)
#include "tst_mergefields.moc"
