/*
 * Tests TLabeledEdit, a widget that pairs a caption QLabel with a QLineEdit. It is checked through
 * its own accessors and through the inner edit: child names and the buddy link, where the caption
 * sits, typing limits, echo and read-only modes, the caret after the program sets text, forwarded
 * signals, focus and settable properties. Each test builds its widget on the stack, or builds a
 * window on the stack that owns it. That is why cleanup can demand that no top-level widget is
 * left. Data-driven tests pair a *_data table with a body that QFETCHes the same columns.
 */
#include "labelededit.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

class TestLabeledEdit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void childrenAreNamedAndLabelled();
    void labelPositionPlacesCaption_data();
    void labelPositionPlacesCaption();
    void maxLengthStopsTyping();
    void maxLengthLimitsTypingOnly_data();
    void maxLengthLimitsTypingOnly();
    void passwordHidesCharacters();
    void readOnlyKeepsTextSelectable();
    void programSetValueShowsItsStart_data();
    void programSetValueShowsItsStart();
    void signalsComeFromTheEdit();
    void focusGoesToTheEdit();
    void propertiesAreSettableByName_data();
    void propertiesAreSettableByName();
};

// Runs after every test function and every data row. A leftover top-level widget therefore fails
// the row that leaked it, not a later test.
void TestLabeledEdit::cleanup()
{
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// The children are found by object name, so renaming "label" or "edit" inside the widget breaks
// this test.
void TestLabeledEdit::childrenAreNamedAndLabelled()
{
    TLabeledEdit ledt;
    ledt.setObjectName(QStringLiteral("ledtFirstName"));
    ledt.setLabelText(QStringLiteral("First name(s)"));

    QLabel *label = ledt.findChild<QLabel *>(QStringLiteral("label"));
    QLineEdit *edit = ledt.findChild<QLineEdit *>(QStringLiteral("edit"));
    QVERIFY(label);
    QCOMPARE(edit, ledt.lineEdit());
    QCOMPARE(label->text(), QStringLiteral("First name(s)"));
    QCOMPARE(ledt.labelText(), QStringLiteral("First name(s)"));
    // The buddy link lets a mnemonic in the caption move focus to the edit.
    QCOMPARE(label->buddy(), edit);
    // The outer name was set before the lookups above, so they also prove the children kept their
    // own names.
    QCOMPARE(ledt.objectName(), QStringLiteral("ledtFirstName"));
}

void TestLabeledEdit::labelPositionPlacesCaption_data()
{
    QTest::addColumn<TLabeledEdit::LabelPosition>("position");
    QTest::newRow("left") << TLabeledEdit::LabelLeft;
    QTest::newRow("above") << TLabeledEdit::LabelAbove;
}

void TestLabeledEdit::labelPositionPlacesCaption()
{
    QFETCH(TLabeledEdit::LabelPosition, position);
    TLabeledEdit ledt;
    ledt.setLabelText(QStringLiteral("Mother"));
    ledt.setLabelPosition(position);
    // Width 300 at the hinted height gives either layout room. Waiting for exposure lets the
    // layout run, so geometry() holds real positions.
    ledt.resize(300, ledt.sizeHint().height());
    ledt.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ledt));

    const QRect label = ledt.label()->geometry();
    const QRect edit = ledt.lineEdit()->geometry();
    QCOMPARE(ledt.labelPosition(), position);
    if (position == TLabeledEdit::LabelLeft) {
        // Left caption: it ends before the edit starts, and the edit takes over half of the 300
        // px, more than 150 px.
        QVERIFY(label.right() < edit.left());
        QVERIFY(edit.width() > ledt.width() / 2);
    } else {
        QVERIFY(label.bottom() < edit.top());
        // Caption above: the edit spans the widget's full width.
        QCOMPARE(edit.width(), ledt.width());
    }
}

void TestLabeledEdit::maxLengthStopsTyping()
{
    TLabeledEdit ledt;
    ledt.setMaxLength(50);
    // Sixty keys against a limit of 50 keep the first 50; the other 10 are dropped.
    QTest::keyClicks(ledt.lineEdit(), QString(60, u'x'));
    QCOMPARE(ledt.text(), QString(50, u'x'));
    QCOMPARE(ledt.maxLength(), 50);
}

void TestLabeledEdit::maxLengthLimitsTypingOnly_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("keys");         // typed after the caret is put at the end
    QTest::addColumn<int>("backspaces");       // pressed before typing
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // Thirty a's then thirty b's give 60 characters, above the limit of 50 that the test body
    // sets. The limit must bind typing and pasting only, never the stored value.
    const QString sixty = QString(30, u'a') + QString(30, u'b');
    QTest::newRow("a longer stored value shows whole") << sixty << "" << 0 << "" << sixty;
    QTest::newRow("and cannot grow") << sixty << "xyz" << 0 << "" << sixty;
    // Three backspaces from the end drop three b's, leaving 60 − 3 = 57. That is still above 50,
    // so the next row's typed xyz adds nothing.
    QTest::newRow("but can shrink") << sixty << "" << 3 << "" << sixty.left(57);
    QTest::newRow("and not grow again after shrinking") << sixty << "xyz" << 3 << "" << sixty.left(57);
    // 48 stored plus 3 typed would make 51, so only x and y fit, giving 50.
    QTest::newRow("typing fills up to the limit") << QString(48, u'a') << "xyz" << 0 << "" << QString(48, u'a') + "xy";
    // 45 stored plus 10 pasted would make 55, so only the first five digits, 01234, are kept.
    QTest::newRow("a paste keeps what fits") << QString(45, u'a') << "" << 0 << "0123456789"
                                             << QString(45, u'a') + "01234";
    // Length counts one per letter here: 49 ü plus ö reaches 50, so ß is cut.
    QTest::newRow("letters beyond ASCII count once each") << QString(49, u'ü') << "" << 0 << QStringLiteral("öß")
                                                         << QString(49, u'ü') + QStringLiteral("ö");
}

void TestLabeledEdit::maxLengthLimitsTypingOnly()
{
    QFETCH(QString, stored);
    QFETCH(QString, keys);
    QFETCH(int, backspaces);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    TLabeledEdit ledt;
    ledt.setMaxLength(50);
    ledt.setText(stored);
    // Proves setText keeps a stored value longer than the limit whole.
    QCOMPARE(ledt.text(), stored);
    QLineEdit *edit = ledt.lineEdit();
    // end(false) moves the caret to the end without selecting, so the backspaces delete from the
    // end instead of clearing a selection.
    edit->end(false);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
    if (!pasted.isEmpty())
        edit->insert(pasted);
    QCOMPARE(ledt.text(), expected);
}

void TestLabeledEdit::passwordHidesCharacters()
{
    TLabeledEdit ledt;
    ledt.setEchoMode(QLineEdit::Password);
    QTest::keyClicks(ledt.lineEdit(), QStringLiteral("secret"));

    QCOMPARE(ledt.text(), QStringLiteral("secret"));
    const QString shown = ledt.lineEdit()->displayText();
    // Password echo shows one mask character per letter, so the display is 6 long yet shows none
    // of the typed letters.
    QCOMPARE(shown.size(), 6);
    QVERIFY(!shown.contains(u's') && !shown.contains(u'e'));
}

void TestLabeledEdit::readOnlyKeepsTextSelectable()
{
    TLabeledEdit ledt;
    ledt.setText(QStringLiteral("Grade 4"));
    ledt.setReadOnly(true);
    QVERIFY(ledt.isReadOnly());
    // Read-only must leave the widget enabled, or its text could not be selected.
    QVERIFY(ledt.isEnabled());

    QLineEdit *edit = ledt.lineEdit();
    QTest::keyClicks(edit, QStringLiteral("xyz"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Typing and Backspace both leave the read-only text untouched.
    QCOMPARE(ledt.text(), QStringLiteral("Grade 4"));

    QTest::keyClick(edit, Qt::Key_Home);
    // Home then Shift+End selects the whole text, so caret keys still work while read-only.
    QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(edit->selectedText(), QStringLiteral("Grade 4"));

    ledt.setReadOnly(false);
    // The whole-text selection from above is still active, so typing b replaces it and leaves just
    // "b".
    QTest::keyClicks(edit, QStringLiteral("b"));
    QCOMPARE(ledt.text(), QStringLiteral("b"));
}

void TestLabeledEdit::programSetValueShowsItsStart_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("typedBefore");
    QTest::newRow("field with a typing limit") << 50 << false << "";
    // A limit of 0 is expected to mean no limit.
    QTest::newRow("field without a limit") << 0 << false << "";
    QTest::newRow("read-only field") << 50 << true << "";
    // This row leaves the caret after 17 typed letters before the program sets the value.
    QTest::newRow("after the user typed to the end") << 50 << false << "Harrington-Smythe";
}

// A value wider than its field is shown from its first letter, wherever the
// caret was before the program set it.
void TestLabeledEdit::programSetValueShowsItsStart()
{
    QFETCH(int, maxLength);
    QFETCH(bool, readOnly);
    QFETCH(QString, typedBefore);
    QWidget window;
    auto *ledt = new TLabeledEdit(&window);
    ledt->setLabelText(QStringLiteral("Name"));
    ledt->setMaxLength(maxLength);
    // 120 px is far narrower than the value set below, so the edit must scroll. The parent has no
    // layout, so this geometry stays.
    ledt->setGeometry(0, 0, 120, ledt->sizeHint().height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::keyClicks(ledt->lineEdit(), typedBefore);
    // Read-only is set after the typing, so the typing takes effect in every row.
    ledt->setReadOnly(readOnly);

    const QString value = QStringLiteral("St Bartholomew's Primary School and Nursery, Upper Wickham Road");
    ledt->setText(value);
    QLineEdit *edit = ledt->lineEdit();
    QCOMPARE(ledt->text(), value);
    // setText must put the caret at the start, whatever position came before.
    QCOMPARE(edit->cursorPosition(), 0);
    // The caret, at the first letter, is inside the visible part near its left edge.
    QVERIFY(edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < edit->width() / 4);
}

void TestLabeledEdit::signalsComeFromTheEdit()
{
    TLabeledEdit ledt;
    // The spies watch the outer widget, so its signals must carry what the inner edit emits.
    QSignalSpy changed(&ledt, &TLabeledEdit::textChanged);
    QSignalSpy edited(&ledt, &TLabeledEdit::textEdited);
    QSignalSpy returned(&ledt, &TLabeledEdit::returnPressed);

    ledt.setText(QStringLiteral("set"));
    // A program's setText is a change but not an edit: textChanged fires, textEdited does not.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(edited.count(), 0);

    ledt.lineEdit()->end(false);
    QTest::keyClick(ledt.lineEdit(), Qt::Key_A);
    QCOMPARE(edited.count(), 1);
    // The edited signal carries the whole new text: "set" plus the typed a.
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("seta"));
    QCOMPARE(changed.count(), 2);

    QTest::keyClick(ledt.lineEdit(), Qt::Key_Return);
    // Return pressed in the edit reaches the outer widget's returnPressed.
    QCOMPARE(returned.count(), 1);
}

void TestLabeledEdit::focusGoesToTheEdit()
{
    QWidget window;
    auto *ledt = new TLabeledEdit(&window);
    window.show();
    // The test waits for the window to be active, not only exposed, because focus only reaches
    // widgets in the active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));

    ledt->setFocus();
    // QTRY_COMPARE polls because the focus change may land through later events. hasFocus() on the
    // outer widget then holds while its edit owns the focus.
    QTRY_COMPARE(QApplication::focusWidget(), ledt->lineEdit());
    QVERIFY(ledt->hasFocus());
}

void TestLabeledEdit::propertiesAreSettableByName_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("text") << QByteArray("text") << QVariant(QStringLiteral("abc"));
    QTest::newRow("labelText") << QByteArray("labelText") << QVariant(QStringLiteral("Email"));
    QTest::newRow("maxLength") << QByteArray("maxLength") << QVariant(50);
    // fromValue keeps the enum type, so the read-back compare only passes if the property uses
    // that same enum.
    QTest::newRow("echoMode") << QByteArray("echoMode") << QVariant::fromValue(QLineEdit::Password);
    QTest::newRow("readOnly") << QByteArray("readOnly") << QVariant(true);
    QTest::newRow("labelPosition")
        << QByteArray("labelPosition") << QVariant::fromValue(TLabeledEdit::LabelAbove);
}

// Forms set these through the meta-object (Designer), so each must be a
// writable property that reads back what was written.
void TestLabeledEdit::propertiesAreSettableByName()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    TLabeledEdit ledt;
    // setProperty returns false for a name that is not a declared property (it adds a dynamic one
    // instead), so this also proves the property exists.
    QVERIFY(ledt.setProperty(property.constData(), value));
    QCOMPARE(ledt.property(property.constData()), value);
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include supplies the meta-object
// for the class declared here.
QTEST_MAIN(TestLabeledEdit)
#include "tst_labelededit.moc"
