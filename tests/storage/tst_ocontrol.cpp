/*
 * Tests TOControl, which binds one Qt widget so a field value can be written to it and read from
 * it, and TOControls, which walks a widget tree and collects such bindings. The helpers build
 * small trees: Add makes a named child, MakeControl makes one widget of each bindable kind, and
 * Wrap hides an edit inside a chosen container. The tests check which widgets Collect binds and in
 * what order, exact lookup by name, and how text, numbers, nulls and line breaks round-trip
 * through SetValue and GetValue. They also check how date pickers convert day serials while
 * keeping their time of day, and how read-only mode locks each kind.
 */
#include "OControl.h"

#include "datetime.h"
#include "errors.h"
#include "labelededit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <ctime>

// A screen class of the program: a QWidget subclass, so not a panel.
class TScreen : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

namespace {

template <class T>
T *Add(QWidget *parent, const QString &name)
{
    // The parent owns the widget, so each test's stack-allocated root deletes all it made; the
    // object name is what TOControls reports and looks up.
    auto *widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

QStringList NamesOf(const TOControls &controls)
{
    // Names are listed in the order Collect bound them, so comparing lists checks order as well as
    // membership.
    QStringList names;
    for (int i = 0; i < controls.Count(); ++i)
        names << controls.Items(i).Name();
    return names;
}

// One of each bindable kind, the way they stand on the forms.
enum class TKindUnderTest { Edit, LabeledEdit, PlainMemo, RichMemo, Combo, DatePicker };

QWidget *MakeControl(TKindUnderTest kind, QWidget *parent)
{
    // Each kind gets a name with its form prefix. The combo is editable and holds two choices, so
    // it can store free text as well as a choice. nullptr is reached only for a value outside the
    // enum.
    switch (kind) {
    case TKindUnderTest::Edit: return Add<QLineEdit>(parent, QStringLiteral("edtValue"));
    case TKindUnderTest::LabeledEdit: return Add<TLabeledEdit>(parent, QStringLiteral("ledtValue"));
    case TKindUnderTest::PlainMemo: return Add<QPlainTextEdit>(parent, QStringLiteral("memValue"));
    case TKindUnderTest::RichMemo: return Add<QTextEdit>(parent, QStringLiteral("memRich"));
    case TKindUnderTest::Combo: {
        auto *combo = Add<QComboBox>(parent, QStringLiteral("cmbValue"));
        combo->setEditable(true);
        combo->addItems({QStringLiteral("Grade 1"), QStringLiteral("Grade 2")});
        return combo;
    }
    case TKindUnderTest::DatePicker: return Add<QDateTimeEdit>(parent, QStringLiteral("dtValue"));
    }
    return nullptr;
}

// Wrappers around one edit: which of them the walk enters.
enum class TWrapper {
    GroupBox, Frame, PlainWidget, ThreeNestedPanels, TabPage, CustomTabPage,
    TabWidget, StackedWidget, ScrollArea, ScreenSubclass, Label, ListWidget
};

// Builds the wrapper inside `root` with an edit "edtInner" somewhere in it
// and answers the widget to collect.
QWidget *Wrap(TWrapper wrapper, QWidget *root)
{
    // collected is where Collect starts, and holder is the widget that receives the edit; they are
    // one widget unless the edit is meant to lie deeper.
    QWidget *collected = nullptr;
    QWidget *holder = nullptr;
    switch (wrapper) {
    case TWrapper::GroupBox: collected = holder = new QGroupBox(root); break;
    case TWrapper::Frame: collected = holder = new QFrame(root); break;
    case TWrapper::PlainWidget: collected = holder = new QWidget(root); break;
    case TWrapper::ThreeNestedPanels:
        // Outer frame, inner frame, then a plain widget: three panels between the start of the
        // walk and the edit.
        collected = new QFrame(root);
        holder = new QWidget(new QFrame(collected));
        break;
    case TWrapper::TabPage:
    case TWrapper::CustomTabPage: {
        auto *tabs = new QTabWidget(root);
        // The page has no parent until addTab adopts it. The screen-class variant checks that a
        // tab page is entered even when it is a subclass the walk would not enter on its own.
        QWidget *page = wrapper == TWrapper::TabPage ? new QWidget : new TScreen;
        tabs->addTab(page, QStringLiteral("Client details"));
        collected = holder = page;
        break;
    }
    case TWrapper::TabWidget: {
        auto *tabs = new QTabWidget(root);
        holder = new QWidget;
        tabs->addTab(holder, QStringLiteral("Client details"));
        // Here the walk starts at the tab widget itself, so the edit lies only in a page the tab
        // widget manages.
        collected = tabs;
        break;
    }
    case TWrapper::StackedWidget: {
        auto *stack = new QStackedWidget(root);
        holder = new QWidget;
        stack->addWidget(holder);
        // As with the tab widget, the walk starts at the outer widget, and the edit lies in a page
        // it manages.
        collected = stack;
        break;
    }
    case TWrapper::ScrollArea: {
        auto *area = new QScrollArea(root);
        holder = new QWidget;
        area->setWidget(holder);
        collected = area;
        break;
    }
    case TWrapper::ScreenSubclass: collected = holder = new TScreen(root); break;
    case TWrapper::Label: collected = holder = new QLabel(root); break;
    case TWrapper::ListWidget: collected = holder = new QListWidget(root); break;
    }
    // The edit is always named edtInner, the one name the test expects when it is bound.
    Add<QLineEdit>(holder, QStringLiteral("edtInner"));
    return collected;
}

}

// QTest::addColumn and QFETCH need both enums registered as metatypes.
Q_DECLARE_METATYPE(TKindUnderTest)
Q_DECLARE_METATYPE(TWrapper)

class TestOControl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void collectBindsDataControlsDepthFirst();
    void collectEntersOnlyContainers_data();
    void collectEntersOnlyContainers();
    void findByNameIsExact_data();
    void findByNameIsExact();

    void textValuesRoundTrip_data();
    void textValuesRoundTrip();
    void comboListShowsOnlyItsChoices_data();
    void comboListShowsOnlyItsChoices();
    void clearAllEmptiesEveryKind();

    void datePickerClearShowsNow_data();
    void datePickerClearShowsNow();
    void datePickerSetValueKeepsTimeOfDay_data();
    void datePickerSetValueKeepsTimeOfDay();
    void datePickerRefusesText();

    void readOnly_data();
    void readOnly();
};

void TestOControl::initTestCase()
{
    // A zone away from UTC, so a date-only picker (which keeps UTC inside)
    // would show a shifted time of day if values went through local time.
    qputenv("TZ", "Europe/Berlin");
    // tzset makes the C library read the new TZ, so local-time conversions in this process use
    // that zone from here on.
    tzset();
}

void TestOControl::cleanup()
{
    // Each test must build its widgets under a parent it destroys; a widget left without a parent
    // would still be listed here and fail the test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestOControl::collectBindsDataControlsDepthFirst()
{
    // The shape of the client details page: a panel of group boxes, with
    // captions, buttons and other controls between the bound ones.
    QWidget page;
    // Only data kinds are bound: labels, buttons, check boxes, spin boxes and list widgets are
    // passed over, and the combo is bound though not editable.
    Add<QLabel>(&page, QStringLiteral("lblTitle"));
    auto *panel = Add<QFrame>(&page, QStringLiteral("pnlDetails"));
    new QVBoxLayout(panel); // a layout is a child object but no widget
    auto *client = Add<QGroupBox>(panel, QStringLiteral("gbClient"));
    Add<TLabeledEdit>(client, QStringLiteral("ledtFirstName"));
    Add<QLabel>(client, QStringLiteral("lblAge"));
    Add<QPlainTextEdit>(client, QStringLiteral("memAddress"));
    Add<QDateEdit>(client, QStringLiteral("dtDOB"));
    auto *school = Add<QGroupBox>(panel, QStringLiteral("gbSchool"));
    Add<QComboBox>(school, QStringLiteral("cmbGrade"));
    Add<QPushButton>(school, QStringLiteral("btnSave"));
    Add<QCheckBox>(school, QStringLiteral("chkActive"));
    Add<QSpinBox>(school, QStringLiteral("spedtAge"));
    Add<QListWidget>(school, QStringLiteral("lvNotes"));
    Add<TLabeledEdit>(school, QStringLiteral("ledtSchool"));
    Add<QLineEdit>(panel, QStringLiteral("edtReference"));
    Add<QDateTimeEdit>(&page, QStringLiteral("dtCreated"));
    Add<QTextEdit>(&page, QStringLiteral("memNotes"));

    TOControls controls;
    controls.Collect(&page);

    // The order is depth first in child creation order: the client group box, the school group
    // box, the panel's own edit, then the page's last two controls.
    const QStringList expected = {
        QStringLiteral("ledtFirstName"), QStringLiteral("memAddress"), QStringLiteral("dtDOB"),
        QStringLiteral("cmbGrade"), QStringLiteral("ledtSchool"), QStringLiteral("edtReference"),
        QStringLiteral("dtCreated"), QStringLiteral("memNotes"),
    };
    QCOMPARE(NamesOf(controls), expected);

    // A second container is appended after the first.
    QGroupBox extra;
    Add<QLineEdit>(&extra, QStringLiteral("edtExtra"));
    // Collect adds to what earlier calls bound instead of starting over: 8 + 1 gives 9 items, the
    // last being the extra edit.
    controls.Collect(&extra);
    QCOMPARE(controls.Count(), expected.size() + 1);
    QCOMPARE(controls.Items(controls.Count() - 1).Control, extra.findChild<QLineEdit *>());
}

void TestOControl::collectEntersOnlyContainers_data()
{
    QTest::addColumn<TWrapper>("wrapper");
    // bound tells whether the walk reaches edtInner from the collected widget. Group boxes,
    // frames, plain widgets and tab pages are entered. A tab widget, stacked widget, scroll area,
    // screen subclass, label or list widget is not, though a label is a QFrame.
    QTest::addColumn<bool>("bound");
    QTest::newRow("group box") << TWrapper::GroupBox << true;
    QTest::newRow("panel: QFrame") << TWrapper::Frame << true;
    QTest::newRow("panel: QWidget") << TWrapper::PlainWidget << true;
    QTest::newRow("three nested panels") << TWrapper::ThreeNestedPanels << true;
    QTest::newRow("tab page") << TWrapper::TabPage << true;
    QTest::newRow("tab page of a screen class") << TWrapper::CustomTabPage << true;
    QTest::newRow("page control itself") << TWrapper::TabWidget << false;
    QTest::newRow("stacked widget") << TWrapper::StackedWidget << false;
    QTest::newRow("scroll area") << TWrapper::ScrollArea << false;
    QTest::newRow("screen class") << TWrapper::ScreenSubclass << false;
    QTest::newRow("label (a QFrame subclass)") << TWrapper::Label << false;
    QTest::newRow("list view") << TWrapper::ListWidget << false;
}

void TestOControl::collectEntersOnlyContainers()
{
    QFETCH(TWrapper, wrapper);
    QFETCH(bool, bound);
    QWidget root;
    QWidget *collected = Wrap(wrapper, &root);

    TOControls controls;
    controls.Collect(collected);
    // The result is either edtInner alone or nothing: no container is itself bound.
    QCOMPARE(NamesOf(controls), bound ? QStringList{QStringLiteral("edtInner")} : QStringList{});
}

void TestOControl::findByNameIsExact_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("found");
    // Lookup keeps letter case: lower- or upper-case spellings find nothing, and an unbound label
    // or an empty name gives null.
    QTest::newRow("exact") << QStringLiteral("ledtLastName") << QStringLiteral("ledtLastName");
    QTest::newRow("lower case") << QStringLiteral("ledtlastname") << QString();
    QTest::newRow("upper case") << QStringLiteral("LEDTLASTNAME") << QString();
    QTest::newRow("not bound") << QStringLiteral("lblAge") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestOControl::findByNameIsExact()
{
    QFETCH(QString, name);
    QFETCH(QString, found);
    QGroupBox box;
    Add<TLabeledEdit>(&box, QStringLiteral("ledtFirstName"));
    Add<TLabeledEdit>(&box, QStringLiteral("ledtLastName"));
    Add<QLabel>(&box, QStringLiteral("lblAge"));
    TOControls controls;
    controls.Collect(&box);

    const TOControl *control = controls.FindByName(name);
    QCOMPARE(control ? control->Name() : QString(), found);
}

void TestOControl::textValuesRoundTrip_data()
{
    QTest::addColumn<TKindUnderTest>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // Each of the five text kinds gets the same value types. Every value reads back as a string:
    // null as empty, 42 as "42", 1.5 as "1.5", and bytes as their text.
    const struct {
        const char *name;
        TKindUnderTest kind;
    } kinds[] = {
        {"edit", TKindUnderTest::Edit},
        {"labelled edit", TKindUnderTest::LabeledEdit},
        {"combo box", TKindUnderTest::Combo},
        {"memo", TKindUnderTest::PlainMemo},
        {"rich memo", TKindUnderTest::RichMemo},
    };
    for (const auto &k : kinds) {
        QTest::addRow("%s: text", k.name) << k.kind << QVariant(QStringLiteral("Nova Scotia")) << "Nova Scotia";
        QTest::addRow("%s: null", k.name) << k.kind << QVariant() << "";
        QTest::addRow("%s: integer", k.name) << k.kind << QVariant(42) << "42";
        QTest::addRow("%s: double", k.name) << k.kind << QVariant(1.5) << "1.5";
        QTest::addRow("%s: binary", k.name) << k.kind << QVariant(QByteArray("bytes")) << "bytes";
    }
    // Memos keep their lines apart, whatever the stored line break.
    for (const auto &k : kinds) {
        if (k.kind != TKindUnderTest::PlainMemo && k.kind != TKindUnderTest::RichMemo)
            continue;
        const char *name = k.name;
        const TKindUnderTest kind = k.kind;
        QTest::addRow("%s: CR LF", name) << kind << QVariant(QStringLiteral("1 High St\r\nLeeds\r\n\r\nUK"))
                                         << "1 High St\r\nLeeds\r\n\r\nUK";
        // Memos store line breaks as CR LF: a lone LF or CR comes back as CR LF, so "a\nb" reads
        // as "a\r\nb", and a trailing break is kept.
        QTest::addRow("%s: LF", name) << kind << QVariant(QStringLiteral("1 High St\nLeeds")) << "1 High St\r\nLeeds";
        QTest::addRow("%s: CR", name) << kind << QVariant(QStringLiteral("1 High St\rLeeds")) << "1 High St\r\nLeeds";
        QTest::addRow("%s: trailing break", name) << kind << QVariant(QStringLiteral("Leeds\r\n")) << "Leeds\r\n";
    }
}

void TestOControl::textValuesRoundTrip()
{
    QFETCH(TKindUnderTest, kind);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QWidget page;
    TOControl control(MakeControl(kind, &page));
    // Setting a value first makes the null row prove that SetValue clears the old text and does
    // not leave it.
    control.SetValue(QStringLiteral("previous"));

    control.SetValue(value);
    const QVariant read = control.GetValue();
    // GetValue answers a QString whatever type went in.
    QCOMPARE(read.typeId(), QMetaType::QString);
    QCOMPARE(read.toString(), expected);
}

void TestOControl::comboListShowsOnlyItsChoices_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a choice") << QStringLiteral("Grade 2") << QStringLiteral("Grade 2");
    QTest::newRow("other letter case") << QStringLiteral("grade 2") << QStringLiteral("Grade 2");
    QTest::newRow("not a choice") << QStringLiteral("Grade 9") << QString();
    QTest::newRow("null") << QString() << QString();
}

// A non-editable combo: SetValue selects the matching choice ignoring letter case and shows the
// choice's own spelling, so "grade 2" shows "Grade 2". A value that is not a choice, or null,
// leaves nothing shown.
void TestOControl::comboListShowsOnlyItsChoices()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QComboBox combo;
    combo.addItems({QStringLiteral("Grade 1"), QStringLiteral("Grade 2")});
    TOControl control(&combo);

    control.SetValue(value.isNull() ? QVariant() : QVariant(value));
    QCOMPARE(control.GetValue().toString(), shown);
}

void TestOControl::clearAllEmptiesEveryKind()
{
    QGroupBox box;
    // Date pickers are left out here; their Clear shows the current time, which is tested
    // separately.
    for (auto kind : {TKindUnderTest::Edit, TKindUnderTest::LabeledEdit, TKindUnderTest::PlainMemo,
                      TKindUnderTest::RichMemo, TKindUnderTest::Combo})
        MakeControl(kind, &box);
    TOControls controls;
    controls.Collect(&box);
    QCOMPARE(controls.Count(), 5);
    for (int i = 0; i < controls.Count(); ++i)
        controls.Items(i).SetValue(QStringLiteral("Grade 1"));

    controls.ClearAll();
    for (int i = 0; i < controls.Count(); ++i)
        QCOMPARE(controls.Items(i).GetValue().toString(), QString());
    // ClearAll empties the combo's list as well as its text: both choices are gone.
    QCOMPARE(box.findChild<QComboBox *>()->count(), 0);
}

void TestOControl::datePickerClearShowsNow_data()
{
    QTest::addColumn<bool>("dateOnly");
    QTest::newRow("date and time picker") << false;
    QTest::newRow("date picker") << true;
}

void TestOControl::datePickerClearShowsNow()
{
    QFETCH(bool, dateOnly);
    QWidget page;
    QDateTimeEdit *picker = dateOnly ? new QDateEdit(&page) : new QDateTimeEdit(&page);
    // An old moment is set first, so Clear has to move the picker for the date check to pass.
    picker->setDateTime(QDateTime(QDate(2001, 5, 6), QTime(7, 8, 9)));
    TOControl control(picker);

    // before and after bracket the Clear: the value read must be a serial for a moment between
    // them.
    const double before = NowSerial();
    control.Clear();
    const double value = control.GetValue().toDouble();
    const double after = NowSerial();

    QCOMPARE(picker->date(), QDate::currentDate());
    QVERIFY2(value >= before && value <= after,
             qPrintable(QStringLiteral("%1 not within %2..%3").arg(value).arg(before).arg(after)));
}

void TestOControl::datePickerSetValueKeepsTimeOfDay_data()
{
    QTest::addColumn<bool>("dateOnly");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QDate>("expected");

    const QDate newYear(2000, 1, 1);
    const double serial = DateToSerial(newYear);
    // Serials count days; this asserts that newYear's serial is 36526, which the integer and text
    // rows below reuse.
    QCOMPARE(serial, 36526.0);
    const QDate today = QDate::currentDate();
    for (bool dateOnly : {false, true}) {
        const char *picker = dateOnly ? "date picker" : "date and time picker";
        QTest::addRow("%s: serial", picker) << dateOnly << QVariant(serial) << newYear;
        // The serial's fraction of a day is dropped: 36526.75 still gives newYear, and the picker
        // keeps its own time.
        QTest::addRow("%s: serial with a time", picker) << dateOnly << QVariant(serial + 0.75) << newYear;
        QTest::addRow("%s: integer", picker) << dateOnly << QVariant(36526) << newYear;
        QTest::addRow("%s: numeric text", picker) << dateOnly << QVariant(QStringLiteral("36526")) << newYear;
        QTest::addRow("%s: date", picker) << dateOnly << QVariant(newYear) << newYear;
        // Null and empty text set today's date instead of clearing the picker.
        QTest::addRow("%s: null", picker) << dateOnly << QVariant() << today;
        QTest::addRow("%s: empty text", picker) << dateOnly << QVariant(QString()) << today;
    }
}

void TestOControl::datePickerSetValueKeepsTimeOfDay()
{
    QFETCH(bool, dateOnly);
    QFETCH(QVariant, value);
    QFETCH(QDate, expected);
    QWidget page;
    QDateTimeEdit *picker = dateOnly ? new QDateEdit(&page) : new QDateTimeEdit(&page);
    // A summer date, so the zone's offset differs from the winter result.
    picker->setDate(QDate(2021, 6, 15));
    // The time must survive SetValue, which changes only the date.
    picker->setTime(QTime(14, 30, 45));
    TOControl control(picker);

    control.SetValue(value);
    QCOMPARE(picker->date(), expected);
    QCOMPARE(picker->time(), QTime(14, 30, 45));
    // 14:30:45 is 52245 seconds, and 52245 / 86400 = 0.6046875, so the serial row reads back
    // 36526.6046875.
    const double fraction = (14 * 3600 + 30 * 60 + 45) / 86400.0;
    QCOMPARE(control.GetValue().toDouble(), DateToSerial(expected) + fraction);
}

void TestOControl::datePickerRefusesText()
{
    QDateTimeEdit picker(QDateTime(QDate(2021, 6, 15), QTime(9, 0)));
    TOControl control(&picker);
    // Text that is not a number is refused with EKavroError, and the picker keeps its old date and
    // time.
    QVERIFY_THROWS_EXCEPTION(EKavroError, control.SetValue(QStringLiteral("yesterday")));
    QCOMPARE(picker.dateTime(), QDateTime(QDate(2021, 6, 15), QTime(9, 0)));
}

void TestOControl::readOnly_data()
{
    QTest::addColumn<TKindUnderTest>("kind");
    QTest::addColumn<bool>("disables");
    // Text kinds stay enabled when read-only, so their text can still be selected and copied; the
    // combo and date picker are disabled instead.
    QTest::newRow("edit") << TKindUnderTest::Edit << false;
    QTest::newRow("labelled edit") << TKindUnderTest::LabeledEdit << false;
    QTest::newRow("memo") << TKindUnderTest::PlainMemo << false;
    QTest::newRow("rich memo") << TKindUnderTest::RichMemo << false;
    QTest::newRow("combo box") << TKindUnderTest::Combo << true;
    QTest::newRow("date picker") << TKindUnderTest::DatePicker << true;
}

void TestOControl::readOnly()
{
    QFETCH(TKindUnderTest, kind);
    QFETCH(bool, disables);
    QWidget page;
    QWidget *widget = MakeControl(kind, &page);
    TOControl control(widget);
    // A date picker takes a day serial; the others take text.
    control.SetValue(kind == TKindUnderTest::DatePicker ? QVariant(36526.0) : QVariant(QStringLiteral("Leeds")));
    const QVariant before = control.GetValue();
    // ReadOnly mirrors the last SetReadOnly call and starts false.
    QVERIFY(!control.ReadOnly);

    control.SetReadOnly(true);
    QVERIFY(control.ReadOnly);
    QCOMPARE(widget->isEnabled(), !disables);

    // Typing goes to the inner editor of the control.
    QWidget *typed = widget;
    // A labelled edit types into its inner line edit, and memos take keys on their viewport, so
    // key clicks go where a user's typing would.
    if (auto *ledt = qobject_cast<TLabeledEdit *>(widget))
        typed = ledt->lineEdit();
    else if (auto *memo = qobject_cast<QAbstractScrollArea *>(widget))
        typed = memo->viewport();
    if (!disables) {
        // Typing and deleting would change the value if the control took input; it must read back
        // unchanged.
        QTest::keyClicks(typed, QStringLiteral("xyz"));
        QTest::keyClick(typed, Qt::Key_Backspace);
        QCOMPARE(control.GetValue(), before);

        // The text stays selectable, so it can still be copied.
        QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
        QString selected;
        // A line edit reports its selection directly; memos report it through their text cursor.
        if (auto *edit = qobject_cast<QLineEdit *>(typed))
            selected = edit->selectedText();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
            selected = plain->textCursor().selectedText();
        else if (auto *rich = qobject_cast<QTextEdit *>(widget))
            selected = rich->textCursor().selectedText();
        // Ctrl+A must have selected the whole stored text.
        QCOMPARE(selected, QStringLiteral("Leeds"));
    }

    control.SetReadOnly(false);
    QVERIFY(!control.ReadOnly);
    // Leaving read-only re-enables every kind, including those SetReadOnly(true) disabled.
    QVERIFY(widget->isEnabled());
    if (!disables) {
        // Typing now changes the value, so read-only mode was what blocked it.
        QTest::keyClicks(typed, QStringLiteral("!"));
        QVERIFY(control.GetValue() != before);
    }
}

QTEST_MAIN(TestOControl)
#include "tst_ocontrol.moc"
