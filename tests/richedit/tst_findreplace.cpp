/*
 * Tests the Find/Replace window against a QTextEdit with scripted user input. TFixture owns a
 * shown editor and the window built over it. Tests type the search text through key events, set
 * the options, and click the buttons or call ShowFind, ShowReplace and FindNext directly.
 * TScriptedDialogs collects the messages the window would show, so each test checks the editor's
 * text and selection together with the exact message text and count. cleanup requires every
 * top-level window to be hidden once a test ends.
 */
#include "findreplace.h"
#include "scripteddialogs.h"
#include "testmain.h"
#include "ui_findreplace.h"

#include <QApplication>
#include <QTextEdit>
#include <QtTest>

namespace {
QString Caption(const QAbstractButton *button)
{
    // Strips the '&' mnemonic markers so captions compare as the user reads them.
    return button->text().remove(QLatin1Char('&'));
}

// An editor with a few lines, shown, and its Find/Replace window.
struct TFixture
{
    // The window is built in the initialiser list from the editor's address; this works because
    // editor is declared before dialog, so it is constructed first and destroyed last.
    explicit TFixture(const QString &text)
        : dialog(&editor, &editor)
    {
        editor.setPlainText(text);
        editor.show();
    }

    // Types the text to find as a user would.
    void TypeFind(const QString &text)
    {
        // Clearing and typing through key events fires the same edit signals as a user's typing.
        dialog.ui()->edtFind->selectAll();
        QTest::keyClick(dialog.ui()->edtFind, Qt::Key_Delete);
        QTest::keyClicks(dialog.ui()->edtFind, text);
    }

    QTextEdit editor;
    TfrmFindReplace dialog;
};
}

class TestFindReplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findWindowShowsFindControlsOnly()
    {
        TFixture fixture(QStringLiteral("cat"));
        fixture.dialog.ShowFind();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.dialog));
        const Ui::TfrmFindReplace *ui = fixture.dialog.ui();
        QCOMPARE(fixture.dialog.objectName(), QStringLiteral("TfrmFindReplace"));
        QCOMPARE(fixture.dialog.windowTitle(), QStringLiteral("Find"));
        // The window is modeless, so the user can keep working in the editor while it is open.
        QVERIFY(!fixture.dialog.isModal());
        QVERIFY(ui->edtFind->isVisible());
        QVERIFY(ui->edtFind->hasFocus());
        QVERIFY(!ui->edtReplace->isVisible());
        QVERIFY(!ui->btnReplace->isVisible());
        QVERIFY(!ui->btnReplaceAll->isVisible());
        QVERIFY(ui->rbDown->isChecked());
        QCOMPARE(Caption(ui->chkMatchCase), QStringLiteral("Match case"));
        QCOMPARE(Caption(ui->chkWholeWords), QStringLiteral("Whole words only"));
        QCOMPARE(Caption(ui->rbUp), QStringLiteral("Up"));
        QCOMPARE(Caption(ui->rbDown), QStringLiteral("Down"));
        QCOMPARE(Caption(ui->btnFindNext), QStringLiteral("Find Next"));
        QCOMPARE(Caption(ui->btnCancel), QStringLiteral("Cancel"));
        // Nothing to find yet: Find Next waits for a text.
        QVERIFY(!ui->btnFindNext->isEnabled());
        fixture.TypeFind(QStringLiteral("c"));
        QVERIFY(ui->btnFindNext->isEnabled());

        // The same window turns into Replace.
        fixture.dialog.ShowReplace();
        QCOMPARE(fixture.dialog.windowTitle(), QStringLiteral("Replace"));
        QVERIFY(ui->edtReplace->isVisible());
        QVERIFY(ui->btnReplace->isVisible() && ui->btnReplace->isEnabled());
        QVERIFY(ui->btnReplaceAll->isVisible() && ui->btnReplaceAll->isEnabled());
        QCOMPARE(Caption(ui->btnReplace), QStringLiteral("Replace"));
        QCOMPARE(Caption(ui->btnReplaceAll), QStringLiteral("Replace All"));

        // Cancel hides the window, as cleanup requires.
        ui->btnCancel->click();
        QVERIFY(!fixture.dialog.isVisible());
    }

    // The window's options steer the search; each click selects the next match.
    void findNextSelectsMatches_data()
    {
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QList<int>>("starts");
        // "Cat concat cat\nCAT" with the caret placed first.
        QTest::newRow("down") << false << false << false << 0 << QList<int>{0, 7, 11, 15};
        // From caret 5, inside "concat", the search starts there and never reaches the match at 0.
        QTest::newRow("down from the caret") << false << false << false << 5 << QList<int>{7, 11, 15};
        QTest::newRow("match case") << true << false << false << 0 << QList<int>{7, 11};
        QTest::newRow("whole words") << false << true << false << 0 << QList<int>{0, 11, 15};
        QTest::newRow("up") << false << false << true << 18 << QList<int>{15, 11, 7, 0};
        QTest::newRow("up, whole words, match case") << true << true << true << 18 << QList<int>{11};
    }

    void findNextSelectsMatches()
    {
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(bool, up);
        QFETCH(int, caret);
        QFETCH(QList<int>, starts);
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("Cat concat cat\nCAT"));
        QTextCursor cursor = fixture.editor.textCursor();
        cursor.setPosition(caret);
        fixture.editor.setTextCursor(cursor);
        fixture.dialog.ShowFind();
        fixture.TypeFind(QStringLiteral("cat"));
        fixture.dialog.ui()->chkMatchCase->setChecked(matchCase);
        fixture.dialog.ui()->chkWholeWords->setChecked(wholeWords);
        (up ? fixture.dialog.ui()->rbUp : fixture.dialog.ui()->rbDown)->click();

        // Each click searches on from the current selection, so clicks step through the matches,
        // each selection covering the three characters of "cat".
        for (int start : starts) {
            fixture.dialog.ui()->btnFindNext->click();
            QCOMPARE(fixture.editor.textCursor().selectionStart(), start);
            QCOMPARE(fixture.editor.textCursor().selectionEnd(), start + 3);
        }
        // No message appears while matches remain.
        QVERIFY(dialogs.Messages().isEmpty());
        // One more click finds nothing more: the selection stays and the user is told.
        fixture.dialog.ui()->btnFindNext->click();
        // The search does not wrap around: after the last match the selection stays where it was
        // and exactly one information message names the search text.
        QCOMPARE(fixture.editor.textCursor().selectionStart(), starts.last());
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Cannot find \"cat\"."));
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Information);
    }

    void findPressingEnterInTheFindBox()
    {
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("one two"));
        fixture.dialog.ShowFind();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.dialog));
        fixture.TypeFind(QStringLiteral("two"));
        // Return in the find box acts as Find Next and leaves the window open.
        QTest::keyClick(fixture.dialog.ui()->edtFind, Qt::Key_Return);
        QCOMPARE(fixture.editor.textCursor().selectedText(), QStringLiteral("two"));
        QVERIFY(fixture.dialog.isVisible());
    }

    void notFoundIsReported()
    {
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("one two"));
        fixture.dialog.ShowFind();
        fixture.TypeFind(QStringLiteral("zebra"));
        fixture.dialog.ui()->btnFindNext->click();
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Cannot find \"zebra\"."));
        // A failed search selects nothing.
        QVERIFY(!fixture.editor.textCursor().hasSelection());
    }

    // F3 repeats the last search as it was made, even after the window changed or closed.
    void findNextRepeatsTheLastSearch()
    {
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("Cat cat Cat"));
        fixture.dialog.ShowFind();
        fixture.TypeFind(QStringLiteral("Cat"));
        // In "Cat cat Cat" the case-sensitive matches are at 0 and 8; the lowercase "cat" at 4 is
        // not one.
        fixture.dialog.ui()->chkMatchCase->setChecked(true);
        fixture.dialog.ui()->btnFindNext->click();
        QCOMPARE(fixture.editor.textCursor().selectionStart(), 0);
        fixture.dialog.ui()->btnCancel->click();
        // Options and text changed after closing must not affect FindNext, which repeats the
        // search as it was last run.
        fixture.dialog.ui()->chkMatchCase->setChecked(false);
        fixture.TypeFind(QStringLiteral("zebra"));

        fixture.dialog.FindNext();
        QVERIFY(!fixture.dialog.isVisible());
        // Continuing from the match at 0 with match case still on, the "cat" at 4 is skipped and
        // the one at 8 is selected, without reopening the window.
        QCOMPARE(fixture.editor.textCursor().selectionStart(), 8);
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void findNextBeforeAnySearchOpensFind()
    {
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("cat"));
        // With no earlier search there is nothing to repeat, so FindNext opens the Find window
        // instead of searching or showing a message.
        fixture.dialog.FindNext();
        QVERIFY(QTest::qWaitForWindowExposed(&fixture.dialog));
        QCOMPARE(fixture.dialog.windowTitle(), QStringLiteral("Find"));
        QVERIFY(!fixture.editor.textCursor().hasSelection());
        QVERIFY(dialogs.Requests.isEmpty());
    }

    void selectionBecomesTheTextToFind_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expected");
        // In "the brown\nfox", positions 4 to 9 select "brown", which replaces the typed text when
        // the window opens.
        QTest::newRow("a word") << 4 << 9 << "brown";
        // In this row and the next, the text typed earlier stays in the box.
        QTest::newRow("two paragraphs are not taken") << 4 << 14 << "typed";
        QTest::newRow("no selection") << 4 << 4 << "typed";
    }

    void selectionBecomesTheTextToFind()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, expected);
        TFixture fixture(QStringLiteral("the brown\nfox"));
        fixture.dialog.ui()->edtFind->setText(QStringLiteral("typed"));
        QTextCursor cursor = fixture.editor.textCursor();
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        fixture.editor.setTextCursor(cursor);
        fixture.dialog.ShowReplace();
        QCOMPARE(fixture.dialog.ui()->edtFind->text(), expected);
        // The text to find is also fully selected, so typing at once replaces it.
        QCOMPARE(fixture.dialog.ui()->edtFind->selectedText(), expected);
    }

    // Replace changes the selection only when it is a match, then goes to the next one.
    void replaceReplacesTheMatchAndFindsTheNext()
    {
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("cat dog cat"));
        fixture.dialog.ShowReplace();
        fixture.TypeFind(QStringLiteral("cat"));
        fixture.dialog.ui()->edtReplace->setText(QStringLiteral("mouse"));
        // Starting with "dog" selected, the first Replace sees a selection that is no match,
        // changes nothing and only moves on to the "cat" at 8.
        QTextCursor cursor = fixture.editor.textCursor();
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);   // "dog" is no match
        fixture.editor.setTextCursor(cursor);

        fixture.dialog.ui()->btnReplace->click();
        QCOMPARE(fixture.editor.toPlainText(), QStringLiteral("cat dog cat"));
        QCOMPARE(fixture.editor.textCursor().selectionStart(), 8);

        // Now the "cat" at 8 is selected and becomes "mouse"; with no match after it, the
        // replacement stays selected and one not-found message appears.
        fixture.dialog.ui()->btnReplace->click();
        QCOMPARE(fixture.editor.toPlainText(), QStringLiteral("cat dog mouse"));
        QCOMPARE(fixture.editor.textCursor().selectedText(), QStringLiteral("mouse"));
        QCOMPARE(dialogs.Messages().size(), 1);   // no further "cat" after it
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Cannot find \"cat\"."));

        // Going up, the replacement itself is not found again.
        dialogs.ClearRequests();
        fixture.dialog.ui()->rbUp->click();
        fixture.dialog.ui()->edtReplace->setText(QStringLiteral("a cat"));
        // Going up from the "cat" at 0 replaced with "a cat", the search continues before the
        // replacement, so the "cat" inside it is not found and one message appears.
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        fixture.editor.setTextCursor(cursor);
        fixture.dialog.ui()->btnReplace->click();
        QCOMPARE(fixture.editor.toPlainText(), QStringLiteral("a cat dog mouse"));
        QCOMPARE(dialogs.Messages().size(), 1);
        // One undo removes the replacement.
        fixture.editor.undo();
        QCOMPARE(fixture.editor.toPlainText(), QStringLiteral("cat dog mouse"));
    }

    void replaceAllReportsTheCount_data()
    {
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");
        // In "cat Cat\nconcat" a case-insensitive search matches "cat", "Cat" and the "cat" inside
        // "concat"; whole words leaves out the last.
        QTest::newRow("every match") << false << "3 replacement(s) made." << "dog dog\ncondog";
        QTest::newRow("whole words") << true << "2 replacement(s) made." << "dog dog\nconcat";
    }

    void replaceAllReportsTheCount()
    {
        QFETCH(bool, wholeWords);
        QFETCH(QString, message);
        QFETCH(QString, result);
        TScriptedDialogs dialogs;
        TFixture fixture(QStringLiteral("cat Cat\nconcat"));
        fixture.dialog.ShowReplace();
        fixture.TypeFind(QStringLiteral("cat"));
        fixture.dialog.ui()->edtReplace->setText(QStringLiteral("dog"));
        fixture.dialog.ui()->chkWholeWords->setChecked(wholeWords);
        fixture.dialog.ui()->btnReplaceAll->click();
        QCOMPARE(fixture.editor.toPlainText(), result);
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, message);
        // One Undo brings every replacement back.
        fixture.editor.undo();
        // After one undo the whole Replace All is gone, so it was recorded as a single undo step.
        QCOMPARE(fixture.editor.toPlainText(), QStringLiteral("cat Cat\nconcat"));
    }

    void readOnlyEditorOffersNoReplacing()
    {
        TFixture fixture(QStringLiteral("cat"));
        // On a read-only editor only searching is offered; Find Next is enabled because the find
        // box already holds text.
        fixture.editor.setReadOnly(true);
        fixture.dialog.ui()->edtFind->setText(QStringLiteral("cat"));
        fixture.dialog.ShowReplace();
        QVERIFY(fixture.dialog.ui()->btnFindNext->isEnabled());
        QVERIFY(!fixture.dialog.ui()->btnReplace->isEnabled());
        QVERIFY(!fixture.dialog.ui()->btnReplaceAll->isEnabled());
    }

    // Runs after each test: a window left visible fails it, naming that window.
    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
