/*
 * Checks the date picker TDateEdit by sending keys and mouse clicks to a shown widget. It covers
 * typed dates in several locales and formats, tabbing, part edits, stepping with arrow keys, the
 * calendar popup, and form binding through TOControl. It also tests the two-digit-year rules
 * directly, through ExpandTwoDigitYear, TDateEditParser::Read with a given today, and
 * FourDigitYearFormat. Rows that need a locale set it with QLocale::setDefault before building the
 * picker. After each test, cleanup puts en_GB back and requires that no top-level widget is left,
 * so each test must destroy every window it makes.
 */
#include "dateedit.h"
#include "datetime.h"
#include "OControl.h"
#include "testmain.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>

namespace {
// The date every picker holds before the user types; a refused text leaves it.
const QDate Before(2020, 6, 12);

// The text field inside a picker, as the user sees it.
QLineEdit *TextOf(TDateEdit &edit)
{
    // Returns the first QLineEdit child that findChild finds, or null if there is none.
    return edit.findChild<QLineEdit *>();
}

// What a user does to replace a date: select all, type, press Enter.
void TypeOver(TDateEdit &edit, const QString &typed)
{
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, typed);
    // The date is checked only after Return, so the tests see what committing the whole text does,
    // not what each keystroke does.
    QTest::keyClick(&edit, Qt::Key_Return);
}
}

// QtTest runs these private slots in the order they are declared; each _data slot supplies the
// rows for the slot of the same name without the suffix.
class TestDateEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void typedDateIsTaken_data();
    void typedDateIsTaken();
    void tabbingThroughTakesTheDate();
    void editingPartOfTheDate();
    void arrowKeysStepTheFieldAtTheCursor_data();
    void arrowKeysStepTheFieldAtTheCursor();
    void calendarPopupPicksADate();
    void formBindingReadsAndWritesThePicker();

    void twoDigitYearIsTheLatestNotAfterToday_data();
    void twoDigitYearIsTheLatestNotAfterToday();
    void typedTwoDigitYearFollowsToday_data();
    void typedTwoDigitYearFollowsToday();
    void yearIsShownWithFourDigits_data();
    void yearIsShownWithFourDigits();
};

void TestDateEdit::cleanup()
{
    // Tests without a locale column expect UK text such as 03/03/2015, whatever locale the
    // previous row set.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The list must be empty, not just hidden. Every widget in these tests lives on the stack and
    // is gone when its test ends.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestDateEdit::typedDateIsTaken_data()
{
    QTest::addColumn<QString>("locale");
    // Empty: the picker's own format; else the format a screen sets on it.
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    // A null date: the text is refused and the picker keeps its date.
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("shown");

    // In en_GB the picker accepts missing leading zeros, two-digit years, other separators and a
    // month name. It always shows the date as dd/MM/yyyy.
    const QDate mar3(2015, 3, 3);
    QTest::newRow("en_GB leading zeros") << "en_GB" << "" << "03/03/2015" << mar3 << "03/03/2015";
    QTest::newRow("en_GB no leading zeros") << "en_GB" << "" << "3/3/2015" << mar3 << "03/03/2015";
    QTest::newRow("en_GB last day of year") << "en_GB" << "" << "31/12/2015" << QDate(2015, 12, 31) << "31/12/2015";
    QTest::newRow("en_GB two-digit year") << "en_GB" << "" << "03/03/15" << mar3 << "03/03/2015";
    QTest::newRow("en_GB two-digit year last century") << "en_GB" << "" << "3/3/85" << QDate(1985, 3, 3) << "03/03/1985";
    QTest::newRow("en_GB other separators") << "en_GB" << "" << "3-3-2015" << mar3 << "03/03/2015";
    QTest::newRow("en_GB month name") << "en_GB" << "" << "3 Mar 2015" << mar3 << "03/03/2015";
    QTest::newRow("en_GB leap day") << "en_GB" << "" << "29/02/2016" << QDate(2016, 2, 29) << "29/02/2016";
    // Refused rows expect the picker to keep Before, shown in that locale's format.
    QTest::newRow("en_GB 31 February") << "en_GB" << "" << "31/02/2015" << QDate() << "12/06/2020";
    // On the way it reads "29/02/20", a real date that must not stick.
    QTest::newRow("en_GB leap day of no leap year") << "en_GB" << "" << "29/02/2015" << QDate() << "12/06/2020";
    QTest::newRow("en_GB month 13") << "en_GB" << "" << "12/13/2015" << QDate() << "12/06/2020";
    QTest::newRow("en_GB three-digit year") << "en_GB" << "" << "3/3/201" << QDate() << "12/06/2020";
    QTest::newRow("en_GB no year") << "en_GB" << "" << "3/3" << QDate() << "12/06/2020";
    QTest::newRow("en_GB a field too many") << "en_GB" << "" << "3/3/2015/1" << QDate() << "12/06/2020";

    // en_US reads the month first and shows no leading zeros. So 31/12/2015 is refused, and Before
    // is shown as 6/12/2020.
    QTest::newRow("en_US two-digit year") << "en_US" << "" << "3/3/15" << mar3 << "3/3/2015";
    QTest::newRow("en_US leading zeros") << "en_US" << "" << "03/03/2015" << mar3 << "3/3/2015";
    QTest::newRow("en_US month first") << "en_US" << "" << "12/31/15" << QDate(2015, 12, 31) << "12/31/2015";
    QTest::newRow("en_US last century") << "en_US" << "" << "12/31/85" << QDate(1985, 12, 31) << "12/31/1985";
    QTest::newRow("en_US day first") << "en_US" << "" << "31/12/2015" << QDate() << "6/12/2020";
    QTest::newRow("en_US format set by screen") << "en_US" << "M/d/yy" << "3/3/15" << mar3 << "3/3/2015";

    // With a month-name format, the month may be typed in any case, in full, or as a number. The
    // shown name is the locale's short form, "Sept" for September in en_GB. "Ma" is refused
    // because the row expects it to match more than one month.
    QTest::newRow("month name") << "en_GB" << "dd MMM yyyy" << "03 Mar 2015" << mar3 << "03 Mar 2015";
    QTest::newRow("month name any case") << "en_GB" << "dd MMM yyyy" << "3 mar 2015" << mar3 << "03 Mar 2015";
    QTest::newRow("month name long") << "en_GB" << "dd MMM yyyy" << "3 March 2015" << mar3 << "03 Mar 2015";
    QTest::newRow("month name begun") << "en_GB" << "dd MMM yyyy" << "3 Sep 2015" << QDate(2015, 9, 3) << "03 Sept 2015";
    QTest::newRow("month name two-digit year") << "en_GB" << "dd MMM yyyy" << "03 Mar 15" << mar3 << "03 Mar 2015";
    QTest::newRow("month name as number") << "en_GB" << "dd MMM yyyy" << "3/3/2015" << mar3 << "03 Mar 2015";
    QTest::newRow("month name ambiguous") << "en_GB" << "dd MMM yyyy" << "03 Ma 2015" << QDate() << "12 Jun 2020";
    QTest::newRow("month name 31 February") << "en_GB" << "dd MMM yyyy" << "31 Feb 2015" << QDate() << "12 Jun 2020";
    // A weekday in the format may be typed or left out; either way it is filled in from the date,
    // which is a Tuesday here.
    QTest::newRow("weekday typed") << "en_GB" << "ddd dd/MM/yyyy" << "Tue 03/03/2015" << mar3 << "Tue 03/03/2015";
    QTest::newRow("weekday left out") << "en_GB" << "ddd dd/MM/yyyy" << "3/3/2015" << mar3 << "Tue 03/03/2015";

    // de_DE uses dots, fr_FR a short month name that ends in a dot, and hu_HU puts the year first,
    // so 15.3.3 reads as 3 March 2015.
    QTest::newRow("de_DE two-digit year") << "de_DE" << "" << "3.3.15" << mar3 << "03.03.2015";
    QTest::newRow("fr_FR month name with dot") << "fr_FR" << "d MMM yyyy" << "3 janv. 2015" << QDate(2015, 1, 3) << "3 janv. 2015";
    QTest::newRow("hu_HU year first") << "hu_HU" << "" << "15.3.3" << mar3 << "2015. 03. 03.";
}

void TestDateEdit::typedDateIsTaken()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    QFETCH(QString, shown);

    // Set before the picker is built, so that with an empty format column the picker's own format
    // comes from this row's locale.
    QLocale::setDefault(QLocale(locale));
    TDateEdit edit;
    if (!format.isEmpty())
        edit.setDisplayFormat(format);
    // Before is set before the spy is connected, so this setup change is not counted below.
    edit.setDate(Before);
    edit.show();
    // Simulated keys only act once the window is actually exposed.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy changed(&edit, &QDateTimeEdit::dateChanged);

    TypeOver(edit, typed);

    QCOMPARE(edit.date(), expected.isValid() ? expected : Before);
    QCOMPARE(TextOf(edit)->text(), shown);
    // Nothing half-typed was ever signalled as the date.
    QCOMPARE(changed.count(), expected.isValid() ? 1 : 0);
}

void TestDateEdit::tabbingThroughTakesTheDate()
{
    QWidget form;
    auto *edit = new TDateEdit(&form);
    auto *next = new QLineEdit(&form);
    auto *layout = new QHBoxLayout(&form);
    layout->addWidget(edit);
    layout->addWidget(next);
    edit->setDate(Before);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus starts in the next field, so Backtab moves it back into the picker.
    next->setFocus();

    // Tabbing in selects the whole date, so typing replaces it.
    QTest::keyClick(next, Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(TextOf(*edit)->selectedText(), QStringLiteral("12/06/2020"));
    QTest::keyClicks(edit, QStringLiteral("3/3/2015"));
    // Typing alone does not change the date; it is taken when focus leaves the picker.
    QCOMPARE(edit->date(), Before);

    // Tab leaves the field at once, not section by section, and the date is taken.
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    QCOMPARE(edit->date(), QDate(2015, 3, 3));
    // Once the date is taken, the text is redrawn with leading zeros.
    QCOMPARE(TextOf(*edit)->text(), QStringLiteral("03/03/2015"));
}

void TestDateEdit::editingPartOfTheDate()
{
    TDateEdit edit;
    edit.setDate(QDate(2015, 3, 3));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    // Typing at the cursor is plain editing: the year's last two digits go, two others come.
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    // While editing, the text stays exactly as typed and is not completed or reformatted.
    QCOMPARE(TextOf(edit)->text(), QStringLiteral("03/03/20"));
    QTest::keyClicks(&edit, QStringLiteral("16"));
    QTest::keyClick(&edit, Qt::Key_Return);

    QCOMPARE(edit.date(), QDate(2016, 3, 3));
    QCOMPARE(TextOf(edit)->text(), QStringLiteral("03/03/2016"));
}

void TestDateEdit::arrowKeysStepTheFieldAtTheCursor_data()
{
    QTest::addColumn<QString>("locale");
    // Typed over the date 31/01/2015 (1/31/2015) and not yet taken; empty for none.
    QTest::addColumn<QString>("typed");
    // The cursor goes Home, then this many characters right.
    QTest::addColumn<int>("rights");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");

    // In 31/01/2015, counting right from Home: 1 lands in the day, 3 at the start of the month,
    // and 8 or 10 in the year. In 1/31/2015, 0 is the month and 2 the day. Steps carry over: day
    // up from 31 January gives 1 February, and month down from January gives December 2014.
    // PageDown moves the year by ten, from 2015 to 2005.
    QTest::newRow("day up into next month") << "en_GB" << "" << 1 << int(Qt::Key_Up) << QDate(2015, 2, 1) << "01/02/2015" << "01";
    QTest::newRow("month down into last year") << "en_GB" << "" << 3 << int(Qt::Key_Down) << QDate(2014, 12, 31) << "31/12/2014" << "12";
    QTest::newRow("year up") << "en_GB" << "" << 10 << int(Qt::Key_Up) << QDate(2016, 1, 31) << "31/01/2016" << "2016";
    QTest::newRow("year page down") << "en_GB" << "" << 8 << int(Qt::Key_PageDown) << QDate(2005, 1, 31) << "31/01/2005" << "2005";
    QTest::newRow("month first") << "en_US" << "" << 0 << int(Qt::Key_Down) << QDate(2014, 12, 31) << "12/31/2014" << "12";
    QTest::newRow("day after month") << "en_US" << "" << 2 << int(Qt::Key_Up) << QDate(2015, 2, 1) << "2/1/2015" << "1";
    // The typed text is read first, so Up steps the year of 3/3/15 (2015) to 2016, not the year of
    // the old date.
    QTest::newRow("from a typed date") << "en_GB" << "3/3/15" << 6 << int(Qt::Key_Up) << QDate(2016, 3, 3) << "03/03/2016" << "2016";
}

void TestDateEdit::arrowKeysStepTheFieldAtTheCursor()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(int, rights);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    QFETCH(QString, shown);
    QFETCH(QString, selected);

    QLocale::setDefault(QLocale(locale));
    TDateEdit edit;
    edit.setDate(QDate(2015, 1, 31));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    if (!typed.isEmpty()) {
        QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&edit, typed);
    }
    QTest::keyClick(&edit, Qt::Key_Home);
    for (int i = 0; i < rights; ++i)
        QTest::keyClick(&edit, Qt::Key_Right);

    // The column stores the key as an int; it is cast back to Qt::Key to send it.
    QTest::keyClick(&edit, Qt::Key(key));

    QCOMPARE(edit.date(), expected);
    QCOMPARE(TextOf(edit)->text(), shown);
    // After a step, the selection holds only the stepped section.
    QCOMPARE(TextOf(edit)->selectedText(), selected);
}

void TestDateEdit::calendarPopupPicksADate()
{
    TDateEdit edit;
    edit.setCalendarPopup(true);
    edit.setDate(Before);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));

    QStyleOptionComboBox option;
    option.initFrom(&edit);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    // The arrow's rectangle is taken from the style as if the picker were an editable combo box,
    // so the click lands on the popup button in whatever style is in use.
    const QRect arrow = edit.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, &edit);
    QTest::mouseClick(&edit, Qt::LeftButton, {}, arrow.center());
    QCalendarWidget *calendar = edit.calendarWidget();
    // The popup may appear only after the click returns, so the check retries until it does.
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->selectedDate(), Before);

    calendar->setSelectedDate(QDate(2015, 3, 3));
    // Return on the calendar's inner table view picks the selected date and closes the popup.
    QTest::keyClick(calendar->findChild<QTableView *>(), Qt::Key_Return);

    QTRY_VERIFY(!calendar->isVisible());
    QCOMPARE(edit.date(), QDate(2015, 3, 3));
    QCOMPARE(TextOf(edit)->text(), QStringLiteral("03/03/2015"));
}

void TestDateEdit::formBindingReadsAndWritesThePicker()
{
    TDateEdit edit;
    edit.setObjectName(QStringLiteral("dtDOB"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QVERIFY(TOControl::IsBindable(&edit));
    TOControl control(&edit);

    // TOControl deals in serial day numbers: DateToSerial going in, and SerialToDate on what
    // GetValue returns.
    control.SetValue(DateToSerial(QDate(2015, 3, 3)));
    QCOMPARE(TextOf(edit)->text(), QStringLiteral("03/03/2015"));

    TypeOver(edit, QStringLiteral("4/5/16"));
    // Under en_GB, 4/5/16 is read day first with the year expanded, giving 4 May 2016.
    QCOMPARE(SerialToDate(control.GetValue().toDouble()), QDate(2016, 5, 4));
}

void TestDateEdit::twoDigitYearIsTheLatestNotAfterToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("twoDigits");
    QTest::addColumn<int>("expected");

    // The result is the latest year ending in these digits that is not after today's year. With
    // today in 2026, 26 gives 2026 but 27 gives 1927.
    const QDate today(2026, 12, 12);
    QTest::newRow("this century") << today << 15 << 2015;
    QTest::newRow("last century") << today << 30 << 1930;
    QTest::newRow("this year") << today << 26 << 2026;
    QTest::newRow("next year is last century") << today << 27 << 1927;
    QTest::newRow("00") << today << 0 << 2000;
    // The century edges: on 1 January 2000, 00 gives 2000 and 99 gives 1999; on 31 December 2099,
    // 99 gives 2099.
    QTest::newRow("first day of a century") << QDate(2000, 1, 1) << 0 << 2000;
    QTest::newRow("99 on first day of a century") << QDate(2000, 1, 1) << 99 << 1999;
    QTest::newRow("last year of a century") << QDate(2099, 12, 31) << 99 << 2099;
}

void TestDateEdit::twoDigitYearIsTheLatestNotAfterToday()
{
    QFETCH(QDate, today);
    QFETCH(int, twoDigits);
    QFETCH(int, expected);
    QCOMPARE(ExpandTwoDigitYear(twoDigits, today), expected);
}

void TestDateEdit::typedTwoDigitYearFollowsToday_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected");

    // Today is passed in directly, so the test does not depend on the clock. 30 becomes 2030 only
    // once today reaches 2030, and four-digit years are taken as typed.
    QTest::newRow("30 before 2030") << QDate(2026, 12, 12) << "3/3/30" << QDate(1930, 3, 3);
    QTest::newRow("30 from 2030") << QDate(2030, 1, 1) << "3/3/30" << QDate(2030, 3, 3);
    QTest::newRow("four digits ignore today") << QDate(2026, 12, 12) << "3/3/2030" << QDate(2030, 3, 3);
}

void TestDateEdit::typedTwoDigitYearFollowsToday()
{
    QFETCH(QDate, today);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    // The parser is built from a format and a locale alone, with no widget.
    const TDateEditParser parser(QStringLiteral("dd/MM/yyyy"), QLocale(QLocale::English, QLocale::UnitedKingdom));
    QCOMPARE(parser.Read(typed, today), expected);
}

void TestDateEdit::yearIsShownWithFourDigits_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    // Only the year pattern widens, from yy to yyyy; an existing yyyy is left as it is, and quoted
    // text stays literal.
    QTest::newRow("two-digit year") << "M/d/yy" << "M/d/yyyy";
    QTest::newRow("four-digit year") << "dd/MM/yyyy" << "dd/MM/yyyy";
    QTest::newRow("year first") << "yy. M. d." << "yyyy. M. d.";
    QTest::newRow("quoted letters stay") << "dd 'yy' MM yy" << "dd 'yy' MM yyyy";
}

void TestDateEdit::yearIsShownWithFourDigits()
{
    QFETCH(QString, format);
    QFETCH(QString, expected);
    QCOMPARE(TDateEditParser::FourDigitYearFormat(format), expected);
}

// Builds the test program's main around TestDateEdit; the moc include supplies the Q_OBJECT code
// for this file's class.
KAVRO_TEST_MAIN(TestDateEdit)
#include "tst_dateedit.moc"
