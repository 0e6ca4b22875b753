/*
 * Drives a TTableSizePicker with synthetic mouse and key events and checks what it shows and
 * signals: the caption label, the highlighted rows and columns, the visible grid size and the
 * Chosen signal. Each test shows its own picker or menu, waits for it to be exposed, acts on it
 * and closes it. The cleanup slot then fails if any top-level widget is still visible, so a test
 * that forgets to close cannot leak into the next one. Pointer positions come from the picker's
 * own CellRect, so the tests follow the grid's geometry rather than fixed pixels.
 */
#include "tablesizepicker.h"
#include "testmain.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {
// Moves the mouse onto the point. The pointer is moved off it first: a move to
// where the last test left the pointer would be no move at all.
void Hover(QWidget *widget, const QPoint &point)
{
    // The extra pixel is added rather than subtracted, so for a point at the widget's edge the
    // first move still lands inside the widget.
    QTest::mouseMove(widget, point + QPoint(1, 1));
    QTest::mouseMove(widget, point);
}

// Reads the caption from the picker's child QLabel with object name lblSize, which shows either
// the highlighted size as "rows x columns Table" or Cancel.
QString Caption(const TTableSizePicker &picker)
{
    return picker.findChild<QLabel *>(QStringLiteral("lblSize"))->text();
}
}

class TestTableSizePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hoverHighlightsAndClickChooses_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("caption");
        // Each row names a cell by its 1-based row and column, plus the caption that hovering it
        // should give; 1 x 1 and 10 x 8 are the two corners of the grid as first shown, which is
        // 10 rows by 8 columns.
        QTest::newRow("3 x 4") << 3 << 4 << "3 x 4 Table";
        QTest::newRow("first cell") << 1 << 1 << "1 x 1 Table";
        QTest::newRow("last cell of the first grid") << 10 << 8 << "10 x 8 Table";
    }

    void hoverHighlightsAndClickChooses()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, caption);
        TTableSizePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // Before any hover nothing is highlighted, and the caption offers Cancel.
        QCOMPARE(Caption(picker), QStringLiteral("Cancel"));
        QSignalSpy chosen(&picker, &TTableSizePicker::Chosen);

        const QPoint at = picker.CellRect(row, column).center();
        Hover(&picker, at);
        // QTRY_COMPARE keeps processing events and retrying, so the check waits until the move
        // events have reached the picker.
        QTRY_COMPARE(Caption(picker), caption);
        QCOMPARE(picker.Rows(), row);
        QCOMPARE(picker.Columns(), column);
        // Hovering only highlights; Chosen must stay silent until the click.
        QVERIFY(chosen.isEmpty());
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.CellRect(row, column).center());
        QCOMPARE(chosen.size(), 1);
        // Chosen carries the rows first and the columns second.
        QCOMPARE(chosen.first(), (QVariantList{row, column}));
        picker.close();
    }

    // Reaching the edge of the grid adds a row or column, up to 30 x 20.
    void gridGrowsUpToItsLargestSize()
    {
        TTableSizePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QCOMPARE(picker.VisibleRows(), 10);
        QCOMPARE(picker.VisibleColumns(), 8);
        const QSize first = picker.size();
        // Each hover targets the last visible column, because qMin clamps the wanted column to
        // VisibleColumns, so every step stands on the edge. From 8 columns, the 12 hovers on
        // columns 8 to 19 grow the grid to 20, and the hovers on columns 20 to 25 change nothing.
        // Row 10 is the bottom row, so it adds the 11th row.
        for (int column = 8; column <= 25; ++column) {
            const QRect cell = picker.CellRect(10, qMin(column, picker.VisibleColumns()));
            Hover(&picker, cell.center());
        }
        QTRY_COMPARE(picker.VisibleColumns(), 20);
        QCOMPARE(picker.Columns(), 20);
        QCOMPARE(picker.VisibleRows(), 11);
        // The picker widens itself to hold the new columns, and the new corner cell 11,20 lies
        // inside it.
        QVERIFY(picker.width() > first.width());
        QVERIFY(picker.rect().contains(picker.CellRect(11, 20)));
        // The same walk goes down column 20: the hovers on rows 11 to 29 grow the grid one row
        // each, up to 30, and the remaining hovers on rows 30 to 40 stay at 30.
        for (int row = 11; row <= 40; ++row)
            Hover(&picker, picker.CellRect(qMin(row, picker.VisibleRows()), 20).center());
        QTRY_COMPARE(picker.VisibleRows(), 30);
        QCOMPARE(Caption(picker), QStringLiteral("30 x 20 Table"));
        // Shown again, it starts small.
        picker.hide();
        picker.show();
        // Showing the picker again brings the grid back to 10 x 8 and drops the highlight.
        QCOMPARE(picker.VisibleRows(), 10);
        QCOMPARE(picker.VisibleColumns(), 8);
        QCOMPARE(Caption(picker), QStringLiteral("Cancel"));
        picker.close();
    }

    void keyboardMovesTheHighlight_data()
    {
        QTest::addColumn<QString>("keys");   // R, L, D, U; Enter at the end
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        // The first arrow lights cell 1,1 whatever its direction. Trace of "RRRDDLU": R gives 1,1,
        // then R 1,2, R 1,3, D 2,3, D 3,3, L 3,2 and U 2,2. Left and Up stop at 1, so "DLLLUUU"
        // stays at 1,1.
        QTest::newRow("first arrow lights one cell") << "R" << 1 << 1;
        QTest::newRow("right and down") << "RRRDD" << 3 << 3;
        QTest::newRow("back again") << "RRRDDLU" << 2 << 2;
        QTest::newRow("never below one") << "DLLLUUU" << 1 << 1;
    }

    void keyboardMovesTheHighlight()
    {
        QFETCH(QString, keys);
        QFETCH(int, rows);
        QFETCH(int, columns);
        TTableSizePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy chosen(&picker, &TTableSizePicker::Chosen);
        for (QChar key : keys) {
            // Any letter other than R, L or D maps to Key_Up.
            const Qt::Key code = key == u'R' ? Qt::Key_Right : key == u'L' ? Qt::Key_Left
                               : key == u'D' ? Qt::Key_Down : Qt::Key_Up;
            QTest::keyClick(&picker, code);
        }
        QCOMPARE(picker.Rows(), rows);
        QCOMPARE(picker.Columns(), columns);
        QCOMPARE(Caption(picker), QStringLiteral("%1 x %2 Table").arg(rows).arg(columns));
        // Return chooses the highlighted size and emits Chosen exactly once.
        QTest::keyClick(&picker, Qt::Key_Return);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first(), (QVariantList{rows, columns}));
        picker.close();
    }

    void nothingChosenWithoutAHighlight()
    {
        TTableSizePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QSignalSpy chosen(&picker, &TTableSizePicker::Chosen);
        // Return with nothing highlighted must not emit. The spy is checked only at the end, so
        // this step and the later clicks and keys all had their chance to emit.
        QTest::keyClick(&picker, Qt::Key_Return);
        // The margin above and left of the grid is no cell.
        Hover(&picker, QPoint(1, 1));
        // A click in that margin neither highlights a cell nor chooses anything, so the caption
        // still reads Cancel.
        QTest::mouseClick(&picker, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(Caption(picker), QStringLiteral("Cancel"));
        // Escape forgets the highlight.
        Hover(&picker, picker.CellRect(2, 2).center());
        QTRY_COMPARE(picker.Rows(), 2);
        QTest::keyClick(&picker, Qt::Key_Escape);
        // After Escape, Rows() reads 0, so the Return that follows has nothing to choose.
        QCOMPARE(picker.Rows(), 0);
        QCOMPARE(Caption(picker), QStringLiteral("Cancel"));
        QTest::keyClick(&picker, Qt::Key_Return);
        QVERIFY(chosen.isEmpty());
        picker.close();
    }

    // In the tool button's menu: a choice closes the menu; Escape or a click
    // outside close it choosing nothing.
    void inAToolButtonMenu_data()
    {
        QTest::addColumn<QString>("close");
        QTest::newRow("choose") << "choose";
        QTest::newRow("escape") << "escape";
        QTest::newRow("click outside") << "outside";
    }

    void inAToolButtonMenu()
    {
        QFETCH(QString, close);
        QWidget window;
        window.resize(600, 600);
        auto *button = new QToolButton(&window);
        auto *menu = new QMenu(button);
        // AddToMenu puts a picker into the menu and returns it. The menu's parent is the button
        // and the button's parent is the stack window, so both go when the window does.
        TTableSizePicker *picker = TTableSizePicker::AddToMenu(menu);
        button->setMenu(menu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(picker, &TTableSizePicker::Chosen);

        // The menu is popped up at a global point just below the button, rather than by clicking
        // the button's arrow.
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The grid grows and the menu with it.
        for (int column = 8; column <= 12; ++column)
            Hover(picker, picker->CellRect(2, qMin(column, picker->VisibleColumns())).center());
        // The five edge hovers on columns 8 to 12 grow the grid from 8 to 13 columns.
        QTRY_COMPARE(picker->VisibleColumns(), 13);
        // The menu has to relayout before the picker's geometry fits inside it. After that, the
        // picker is exactly as wide as its size hint.
        QTRY_VERIFY(menu->rect().contains(picker->geometry()));
        QCOMPARE(picker->width(), picker->sizeHint().width());

        if (close == u"choose") {
            // Clicking a cell inside the menu chooses it. That this also closes the menu is
            // checked by the shared wait after the branches.
            QTest::mouseClick(picker, Qt::LeftButton, {}, picker->CellRect(2, 12).center());
            QCOMPARE(chosen.size(), 1);
            QCOMPARE(chosen.first(), (QVariantList{2, 12}));
        } else {
            if (close == u"escape")
                QTest::keyClick(picker, Qt::Key_Escape);
            else   // an open menu receives every click, elsewhere ones too
                QTest::mouseClick(menu, Qt::LeftButton, {}, QPoint(menu->width() + 40, menu->height() + 40));
            QTRY_VERIFY(!menu->isVisible());
            QVERIFY(chosen.isEmpty());
        }
        // The menu ends up hidden in each of the three cases, including after a choice.
        QTRY_VERIFY(!menu->isVisible());
        window.close();
    }

    void cleanup()
    {
        // Runs after every test function and after each data row. Any visible top-level widget
        // fails the test, and the message carries that widget's objectName.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestTableSizePicker)
#include "tst_tablesizepicker.moc"
