/*
 * Checks the Symbol dialog and the Insert > Symbol command with Qt Test. TfrmSymbol fills a grid
 * whose items carry code points in Qt::UserRole. The code points come from a Unicode block picked
 * in a combo box, or from a search by name or code. UnicodeCatalog supplies the blocks and code
 * text. Recent symbols are read through a static list that is cleared before each test.
 * ChooseSymbol and RunSymbolDialog open the dialog, and queued TScriptedDialogs handlers fill and
 * close it.
 */
#include "richedit.h"
#include "scripteddialogs.h"
#include "symboldialog.h"
#include "testmain.h"
#include "ui_symboldialog.h"
#include "unicodecatalog.h"

#include <QApplication>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// A font with the symbols the tests look for, installed with the program's packages.
QFont SymbolFont()
{
    // Every listing check depends on this family being installed; a QFont for a missing family
    // falls back to another font, and the listed codes may then differ.
    return QFont(QStringLiteral("DejaVu Sans"));
}

// Collects the code point stored in Qt::UserRole of each item, row by row and left to right,
// skipping empty cells, so the order follows the grid.
QList<uint> Shown(const TfrmSymbol &dialog)
{
    QList<uint> codes;
    const QTableWidget *grid = dialog.ui()->tblSymbols;
    for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < grid->columnCount(); ++column) {
            if (const QTableWidgetItem *item = grid->item(row, column))
                codes.append(item->data(Qt::UserRole).toUInt());
        }
    }
    return codes;
}

// Makes a one-character string from a code point; codes above 0xFFFF, such as 0x13000, become a
// surrogate pair.
QString Symbol(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

}

class TestSymbolDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Recent symbols outlive any one dialog, so each test starts with an empty list.
    void init()
    {
        TfrmSymbol::ClearRecentSymbols();
    }

    void cleanup()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }

    // The subsets are Unicode's blocks, named as Unicode names them.
    void blocksAreUnicodes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("first");
        QTest::addColumn<uint>("last");
        QTest::newRow("Basic Latin") << "Basic Latin" << 0x0000u << 0x007Fu;
        QTest::newRow("Latin-1 Supplement") << "Latin-1 Supplement" << 0x0080u << 0x00FFu;
        QTest::newRow("Latin Extended-A") << "Latin Extended-A" << 0x0100u << 0x017Fu;
        QTest::newRow("General Punctuation") << "General Punctuation" << 0x2000u << 0x206Fu;
        QTest::newRow("Arrows") << "Arrows" << 0x2190u << 0x21FFu;
        QTest::newRow("Mathematical Operators") << "Mathematical Operators" << 0x2200u << 0x22FFu;
        QTest::newRow("Box Drawing") << "Box Drawing" << 0x2500u << 0x257Fu;
        QTest::newRow("Geometric Shapes") << "Geometric Shapes" << 0x25A0u << 0x25FFu;
        QTest::newRow("Miscellaneous Symbols") << "Miscellaneous Symbols" << 0x2600u << 0x26FFu;
        QTest::newRow("Dingbats") << "Dingbats" << 0x2700u << 0x27BFu;
    }

    void blocksAreUnicodes()
    {
        QFETCH(QString, name);
        QFETCH(uint, first);
        QFETCH(uint, last);
        TfrmSymbol dialog;
        const int index = dialog.ui()->cmbBlock->findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        // The combo index is used as an index into UnicodeCatalog::Blocks(), so the combo must
        // list the blocks in the catalog's order.
        const UnicodeCatalog::TBlock &block = UnicodeCatalog::Blocks().at(index);
        QCOMPARE(uint(block.First), first);
        QCOMPARE(uint(block.Last), last);
        // BlockOf must map both ends of the range to the same block, e.g. 0x2700 and 0x27BF both
        // to Dingbats.
        QCOMPARE(UnicodeCatalog::BlockOf(char32_t(first)), index);
        QCOMPARE(UnicodeCatalog::BlockOf(char32_t(last)), index);
        // Nothing for private use or surrogates.
        QCOMPARE(dialog.ui()->cmbBlock->findText(QStringLiteral("Private Use Area")), -1);
        // 0xE000 begins the private use range, which belongs to no listed block.
        QCOMPARE(UnicodeCatalog::BlockOf(0xE000), -1);
    }

    // Only what the font or its stand-ins can show is listed: no controls,
    // nothing unassigned.
    void listsWhatTheFontShows()
    {
        TfrmSymbol dialog;
        dialog.SetFont(SymbolFont());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.objectName(), QStringLiteral("TfrmSymbol"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Symbol"));
        QCOMPARE(dialog.ui()->cmbFont->currentFont().family(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(dialog.ui()->cmbBlock->currentText(), QStringLiteral("Basic Latin"));
        // For Basic Latin the font lists 0x20 to 0x7E, 95 codes, while the controls 0x00 to 0x1F
        // and 0x7F are left out.
        QList<uint> printable;
        for (uint code = 0x20; code <= 0x7E; ++code)
            printable.append(code);
        QCOMPARE(Shown(dialog), printable);
        // The first symbol is chosen and named.
        QCOMPARE(dialog.ChosenText(), QStringLiteral(" "));
        QCOMPARE(dialog.ui()->lblCharacter->text(), QStringLiteral("U+0020 SPACE"));
        QVERIFY(dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->isEnabled());

        // Dingbats: the check marks are there; an unassigned code of the block is not.
        dialog.ui()->cmbBlock->setCurrentIndex(dialog.ui()->cmbBlock->findText(QStringLiteral("Dingbats")));
        // QComboBox emits activated only on user interaction, not on setCurrentIndex, so the test
        // emits it to make the dialog reload the grid.
        Q_EMIT dialog.ui()->cmbBlock->activated(dialog.ui()->cmbBlock->currentIndex());
        const QList<uint> dingbats = Shown(dialog);
        QVERIFY(dingbats.contains(0x2713) && dingbats.contains(0x2714));
        // Every listed Dingbat must pass IsListable, which rules out unassigned codes.
        for (uint code : dingbats)
            QVERIFY(UnicodeCatalog::IsListable(code));

        // A block that none of the installed fonts can show stays empty, and OK is off.
        const int hieroglyphs = dialog.ui()->cmbBlock->findText(QStringLiteral("Egyptian Hieroglyphs"));
        QVERIFY(hieroglyphs >= 0);
        dialog.ui()->cmbBlock->setCurrentIndex(hieroglyphs);
        Q_EMIT dialog.ui()->cmbBlock->activated(hieroglyphs);
        // The combo still names the hieroglyph block, but the grid is empty, no text is chosen and
        // OK is disabled.
        QVERIFY(Shown(dialog).isEmpty());
        QCOMPARE(dialog.ChosenText(), QString());
        QVERIFY(!dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(dialog.ui()->lblCharacter->text(), QStringLiteral("This font shows no character of this subset."));
        dialog.close();
    }

    // What is typed in the search box: a name finds by name, a code jumps to
    // the character in its block.
    void searchFindsByNameOrCode_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<uint>("chosen");        // 0: nothing
        QTest::addColumn<QString>("block");      // the subset shown; empty for a search by name
        QTest::addColumn<QList<uint>>("among");  // also listed
        QTest::addColumn<QList<uint>>("absent"); // not listed
        // A name search lists matches without switching block, so the combo reads empty: "check
        // mark" chooses 0x2713 first, also lists 0x2714, and leaves out 0x2611.
        QTest::newRow("name") << "check mark" << 0x2713u << "" << QList<uint>{0x2714} << QList<uint>{0x2611};
        // Words match regardless of case, order and extra spaces, so "MARK  heavy check" finds
        // 0x2714 and not 0x2713.
        QTest::newRow("name in other case, words apart") << "MARK  heavy check" << 0x2714u << ""
                                                         << QList<uint>{} << QList<uint>{0x2713};
        QTest::newRow("code with U+") << "U+2713" << 0x2713u << "Dingbats" << QList<uint>{0x2714, 0x2701}
                                  << QList<uint>{};
        // A code jumps to its block and selects the character: "u+00e9" shows Latin-1 Supplement
        // with 0x00E8 beside it, while the control 0x0080 is not listed.
        QTest::newRow("code in small letters") << "u+00e9" << 0x00E9u << "Latin-1 Supplement"
                                               << QList<uint>{0x00E8} << QList<uint>{0x0080};
        QTest::newRow("bare code") << "2713" << 0x2713u << "Dingbats" << QList<uint>{} << QList<uint>{};
        // Text made only of hex letters is searched as a name, so "face" finds 0x2639 rather than
        // jumping to code 0xFACE.
        QTest::newRow("hex letters alone are a name") << "face" << 0x2639u << ""
                                                      << QList<uint>{0x263A, 0x263B} << QList<uint>{0x222F};
        QTest::newRow("no such name") << "zebra crossing lights" << 0u << "" << QList<uint>{} << QList<uint>{};
        // 0x110000 is one past the largest Unicode code, so the text is taken as a name and
        // matches nothing.
        QTest::newRow("code beyond Unicode is a name") << "U+110000" << 0u << "" << QList<uint>{} << QList<uint>{};
    }

    void searchFindsByNameOrCode()
    {
        QFETCH(QString, typed);
        QFETCH(uint, chosen);
        QFETCH(QString, block);
        QFETCH(QList<uint>, among);
        QFETCH(QList<uint>, absent);
        TfrmSymbol dialog;
        dialog.SetFont(SymbolFont());
        // The checks follow setText directly, so the search must take effect on the text change
        // itself, without an event loop turn.
        dialog.ui()->edtSearch->setText(typed);
        QCOMPARE(dialog.ChosenText(), chosen ? Symbol(chosen) : QString());
        QCOMPARE(dialog.ui()->cmbBlock->currentText(), block);
        const QList<uint> shown = Shown(dialog);
        if (chosen)
            QVERIFY(shown.contains(chosen));
        else
            QVERIFY(shown.isEmpty());
        for (uint code : among)
            QVERIFY2(shown.contains(code), qPrintable(UnicodeCatalog::CodeText(code)));
        for (uint code : absent)
            QVERIFY2(!shown.contains(code), qPrintable(UnicodeCatalog::CodeText(code)));
        // OK is enabled exactly when something is chosen.
        QCOMPARE(dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->isEnabled(), chosen != 0);
        // Clearing the search shows a subset again.
        dialog.ui()->edtSearch->clear();
        QVERIFY(!dialog.ui()->cmbBlock->currentText().isEmpty());
        QVERIFY(!Shown(dialog).isEmpty());
    }

    void codeTheFontCannotShowIsSaid()
    {
        TfrmSymbol dialog;
        dialog.SetFont(SymbolFont());
        // 0x13000 lies in the Egyptian Hieroglyphs block, which the font cannot show, so the label
        // says so and the code is not listed.
        dialog.ui()->edtSearch->setText(QStringLiteral("U+13000"));
        QCOMPARE(dialog.ui()->lblCharacter->text(), QStringLiteral("U+13000 cannot be shown in this font."));
        QVERIFY(!Shown(dialog).contains(0x13000));
    }

    // The symbols chosen with OK, latest first, each once, at most 16; one of
    // them is chosen again with a click on the recent row.
    void recentSymbols()
    {
        TScriptedDialogs dialogs;
        // Queues a handler that types the search text and clicks OK, then runs ChooseSymbol with
        // no parent window; the queued handler answers the dialog ChooseSymbol opens.
        const auto choose = [&](const QString &typed) {
            dialogs.ExecHandlers << [typed](QDialog &shown) {
                auto &dialog = dynamic_cast<TfrmSymbol &>(shown);
                dialog.ui()->edtSearch->setText(typed);
                dialog.ui()->btnsDialog->button(QDialogButtonBox::Ok)->click();
                return dialog.result();
            };
            return ChooseSymbol(nullptr, SymbolFont());
        };
        QCOMPARE(choose(QStringLiteral("U+2713")), std::optional<QString>(Symbol(0x2713)));
        QCOMPARE(choose(QStringLiteral("U+00A9")), std::optional<QString>(Symbol(0x00A9)));
        // Choosing 0x2713 again moves it to the front instead of adding a second copy, so the list
        // reads 0x2713, 0x00A9.
        QCOMPARE(choose(QStringLiteral("U+2713")), std::optional<QString>(Symbol(0x2713)));
        QCOMPARE(TfrmSymbol::RecentSymbols(), (QStringList{Symbol(0x2713), Symbol(0x00A9)}));
        // Twenty arrows, 0x2190 to 0x21A3, overflow the 16-entry list. Only the newest 16 remain,
        // 0x21A3 down to 0x2194, and 0x2713 and 0x00A9 are pushed out.
        for (uint code = 0x2190; code < 0x2190 + 20; ++code)
            choose(UnicodeCatalog::CodeText(code));
        QStringList expected;
        // Counts down from 0x21A3 and stops once 16 symbols are collected, matching the
        // latest-first order.
        for (uint code = 0x2190 + 19; expected.size() < 16; --code)
            expected << Symbol(code);
        QCOMPARE(TfrmSymbol::RecentSymbols(), expected);

        // Cancel chooses nothing and keeps the row.
        dialogs.ExecHandlers << [](QDialog &shown) {
            // Rejecting directly closes without OK, so ChooseSymbol must return nullopt and record
            // nothing.
            shown.reject();
            return shown.result();
        };
        QCOMPARE(ChooseSymbol(nullptr, SymbolFont()), std::nullopt);
        QCOMPARE(TfrmSymbol::RecentSymbols(), expected);

        TfrmSymbol dialog;
        dialog.SetFont(SymbolFont());
        QTableWidget *recent = dialog.ui()->tblRecent;
        // The recent row shows the list left to right, with the newest in column 0 and the oldest
        // in column 15.
        QCOMPARE(recent->item(0, 0)->text(), expected.first());
        QCOMPARE(recent->item(0, 15)->text(), expected.last());
        // Picking column 3 chooses 0x21A0 and clears the main grid's selection, so only one choice
        // is active.
        recent->setCurrentCell(0, 3);
        QCOMPARE(dialog.ChosenText(), expected.at(3));
        QVERIFY(dialog.ui()->tblSymbols->selectedItems().isEmpty());
    }

    // Insert > Symbol: the caret's font is offered; the symbol goes in at the
    // caret, in the font chosen, as one undo step.
    void insertsAtTheCaret_data()
    {
        QTest::addColumn<QString>("font");       // chosen in the window; empty: left as offered
        QTest::addColumn<QString>("family");     // of the inserted symbol; empty: the caret's
        QTest::addColumn<bool>("accept");
        QTest::newRow("caret's font") << "" << "" << true;
        QTest::newRow("other font") << "DejaVu Sans" << "DejaVu Sans" << true;
        QTest::newRow("cancelled") << "DejaVu Sans" << "" << false;
    }

    void insertsAtTheCaret()
    {
        QFETCH(QString, font);
        QFETCH(QString, family);
        QFETCH(bool, accept);
        TRichEdit editor;
        QTextCursor cursor(editor.document());
        QTextCharFormat serif;
        // The text before the caret uses a family other than DejaVu Sans, so the offered font and
        // the inserted symbol's family show whether the caret's format was used.
        serif.setFontFamilies({QStringLiteral("Liberation Serif")});
        cursor.insertText(QStringLiteral("Done "), serif);
        editor.setTextCursor(cursor);
        QString offered;
        TScriptedDialogs dialogs;
        dialogs.ExecHandlers << [&](QDialog &shown) {
            auto &dialog = dynamic_cast<TfrmSymbol &>(shown);
            // Read before any change, so it records the font the command offered, which must be
            // the caret's.
            offered = dialog.ui()->cmbFont->currentFont().family();
            if (!font.isEmpty())
                dialog.ui()->cmbFont->setCurrentFont(QFont(font));
            dialog.ui()->edtSearch->setText(QStringLiteral("U+00B6"));
            accept ? dialog.accept() : dialog.reject();
            return dialog.result();
        };
        QCOMPARE(RunSymbolDialog(&editor), accept);
        QCOMPARE(offered, QStringLiteral("Liberation Serif"));
        if (!accept) {
            QCOMPARE(editor.document()->toPlainText(), QStringLiteral("Done "));
            return;
        }
        // U+00B6 goes in after the five characters of "Done ", leaving the caret at position 6.
        QCOMPARE(editor.document()->toPlainText(), QStringLiteral("Done ¶"));
        QCOMPARE(editor.textCursor().position(), 6);
        QTextCursor symbol(editor.document());
        // QTextCursor::charFormat gives the format of the character before the position, so
        // position 6 reads the inserted symbol.
        symbol.setPosition(6);
        QCOMPARE(symbol.charFormat().fontFamilies().toStringList().value(0),
                 family.isEmpty() ? QStringLiteral("Liberation Serif") : family);
        // A single undo removes the symbol and keeps "Done ", so the insertion was one undo step.
        editor.document()->undo();
        QCOMPARE(editor.document()->toPlainText(), QStringLiteral("Done "));
    }
};

KAVRO_TEST_MAIN(TestSymbolDialog)
#include "tst_symboldialog.moc"
