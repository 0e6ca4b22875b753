/*
 * Drives the document editor's Header and footer command through TScriptedDialogs, whose Requests
 * record each dialog asked for and whose ExecHandlers answer it in place of the user.
 * TEditorFixture opens an editor on a letter for one record and shows it. Each test queues a
 * handler that types into the dialog's band boxes, presses its page-field buttons and then OK or
 * Cancel; it then triggers the command and inspects the document with RichPageBand,
 * IsRichTitlePage and HasRichPageBands. Runs flattens a band into one string, so a page field's
 * text and its kind can be compared in a single QCOMPARE.
 */
#include "document_editor.h"
#include "letter.h"
#include "pagebandsdialog.h"
#include "richedit.h"
#include "richpagebands.h"
#include "richtextproperties.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_document_editor.h"
#include "ui_pagebandsdialog.h"

#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextFrame>
#include <QtTest>

// The editor's Format > Header and footer... window: what the user types in
// its boxes, with page fields put in by its buttons, becomes the document's
// headers and footers on OK; Cancel leaves the document as it was.
class TestPageBandsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void formatMenuOffersTheWindow();
    void okStoresTheBandWithItsPageField_data();
    void okStoresTheBandWithItsPageField();
    void cancelLeavesTheDocumentAlone_data();
    void cancelLeavesTheDocumentAlone();
};

namespace {

// A new document window for a client's record, shown offscreen.
struct TEditorFixture
{
    // Members are built in declaration order, so db must come first: letter and editor both take
    // its conn.
    TTestDatabase db;
    // Holds the scripted answers and the record of requests that the tests read after RunCommand.
    TScriptedDialogs dialogs;
    // editor.Letter points at this member; because it is declared before editor, it is destroyed
    // after editor.
    TLetter letter{db.conn, 7};
    TfrmDocumentEditor editor{db.conn};

    TEditorFixture()
    {
        editor.Letter = &letter;
        editor.show();
        // The window must be exposed before the key and mouse clicks that the tests send to it.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }

    QTextDocument &doc() { return *editor.Editor()->document(); }
    // Triggers the same action that the Format menu holds, so the command runs along the path a
    // user's click would take.
    void RunCommand() { editor.ui()->actHeaderFooter->trigger(); }
};

// The runs of a band as "text" or "[text:field]" for a page field run.
QString Runs(const QTextDocument &band)
{
    QString runs;
    for (QTextBlock block = band.begin(); block.isValid(); block = block.next()) {
        if (block != band.begin())
            runs += u'|';
        // Blocks are joined with "|", and page-field fragments are written as [text:value]; e.g.
        // "Page ", a fragment "#" with PageField 1, and " end" give "Page [#:1] end".
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Only fragments that carry the PageField property are bracketed; neighbouring plain
            // fragments are joined with no separator, whatever their formats.
            if (format.hasProperty(RichText::PageField))
                runs += QStringLiteral("[%1:%2]").arg(fragment.text()).arg(format.intProperty(RichText::PageField));
            else
                runs += fragment.text();
        }
    }
    return runs;
}

TPageBandsDialog &AsBandsDialog(QDialog &dialog)
{
    // Assumes the dialog is a TPageBandsDialog; formatMenuOffersTheWindow checks that the
    // command's request names that class.
    return *qobject_cast<TPageBandsDialog *>(&dialog);
}

}

void TestPageBandsDialog::formatMenuOffersTheWindow()
{
    TEditorFixture f;
    QAction *action = f.editor.ui()->actHeaderFooter;
    QVERIFY(f.editor.ui()->mnuFormat->actions().contains(action));
    // The '&' mnemonic marker is removed before comparing, so the choice of shortcut letter does
    // not matter.
    QCOMPARE(action->text().remove(u'&'), QStringLiteral("Header and footer..."));

    // No handler is queued here; only the single exec request for a TPageBandsDialog is checked.
    f.RunCommand();
    QCOMPARE(f.dialogs.Requests.size(), 1);
    QCOMPARE(f.dialogs.Requests.at(0).kind, QStringLiteral("exec"));
    QCOMPARE(f.dialogs.Requests.at(0).text, QStringLiteral("TPageBandsDialog"));
}

void TestPageBandsDialog::okStoresTheBandWithItsPageField_data()
{
    QTest::addColumn<QString>("box");       // where the user types
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<int>("kind");          // TPageBandKind of the stored band
    QTest::addColumn<int>("pages");         // TPageBandPages
    QTest::addColumn<QString>("runs");

    // The enums travel through the data table as ints and are cast back in the test.
    const int header = int(TPageBandKind::Header);
    const int footer = int(TPageBandKind::Footer);
    const int all = int(TPageBandPages::All);
    QTest::newRow("page number in the header")
        << "redtHeader" << "btnPageNumber" << false << header << all << "Page [#:1] end";
    QTest::newRow("page count in the footer")
        << "redtFooter" << "btnPageCount" << false << footer << all << "Page [##:2] end";
    // With the title page box ticked, the text typed into the first page's header box is stored
    // under TPageBandPages::First instead of All.
    QTest::newRow("page number in the first page's header")
        << "redtFirstHeader" << "btnPageNumber" << true << header << int(TPageBandPages::First) << "Page [#:1] end";
}

void TestPageBandsDialog::okStoresTheBandWithItsPageField()
{
    QFETCH(QString, box);
    QFETCH(QString, button);
    QFETCH(bool, titlePage);
    QFETCH(int, kind);
    QFETCH(int, pages);
    QFETCH(QString, runs);

    TEditorFixture f;
    QVERIFY(!f.doc().isModified());
    // Runs when the command execs the dialog; it returns the dialog's result after OK, so the
    // command sees it as accepted.
    f.dialogs.ExecHandlers << [&](QDialog &dialog) {
        TPageBandsDialog &bands = AsBandsDialog(dialog);
        dialog.show();
        if (titlePage)
            bands.ui()->chkTitlePage->click();
        auto *editor = dialog.findChild<TRichEdit *>(box);
        QTest::keyClicks(editor, QStringLiteral("Page "));
        // The field goes in at the caret, between the two typed texts.
        dialog.findChild<QPushButton *>(button)->click();
        // What follows the field is text again.
        QTest::keyClicks(editor, QStringLiteral(" end"));
        bands.ui()->btnOK->click();
        return dialog.result();
    };
    f.RunCommand();

    // OK after typing marks the document modified, unlike the unchanged OK in
    // cancelLeavesTheDocumentAlone.
    QVERIFY(f.doc().isModified());
    QCOMPARE(IsRichTitlePage(f.doc()), titlePage);
    const auto band = RichPageBand(f.doc(), TPageBandKind(kind), TPageBandPages(pages));
    QVERIFY(band);
    QCOMPARE(Runs(*band), runs);
    // Only that band was filled in.
    int stored = 0;
    // Checks all 2 × 3 combinations of kind and pages; exactly one band must be found.
    for (TPageBandKind anyKind : {TPageBandKind::Header, TPageBandKind::Footer})
        for (TPageBandPages anyPages : {TPageBandPages::All, TPageBandPages::First, TPageBandPages::Even})
            stored += RichPageBand(f.doc(), anyKind, anyPages) ? 1 : 0;
    QCOMPARE(stored, 1);

    // The window shows the stored band again when it is opened next.
    QString shown;
    // The second opening only reads the box and then rejects, so the document is not changed
    // again.
    f.dialogs.ExecHandlers << [&](QDialog &dialog) {
        shown = dialog.findChild<TRichEdit *>(box)->toPlainText();
        return int(QDialog::Rejected);
    };
    f.RunCommand();
    // The box shows plain text: the pattern removes "[" and ":digits]", so "Page [#:1] end"
    // becomes "Page # end".
    QCOMPARE(shown, QString(runs).remove(QRegularExpression(QStringLiteral(R"(\[|:\d\])"))));
}

void TestPageBandsDialog::cancelLeavesTheDocumentAlone_data()
{
    QTest::addColumn<bool>("typing");
    QTest::addColumn<QString>("button");

    QTest::newRow("Cancel after typing a header") << true << "btnCancel";
    // An OK with nothing changed must leave the document untouched, just as Cancel does.
    QTest::newRow("OK without a change") << false << "btnOK";
}

void TestPageBandsDialog::cancelLeavesTheDocumentAlone()
{
    QFETCH(bool, typing);
    QFETCH(QString, button);

    TEditorFixture f;
    QTest::keyClicks(f.editor.Editor(), QStringLiteral("Dear Maya"));
    // Clearing the flag after typing means the later check sees only what the dialog changed.
    f.doc().setModified(false);
    // The whole root frame format is kept so that the end of the test can catch any property the
    // dialog might set on it.
    const QTextFrameFormat before = f.doc().rootFrame()->frameFormat();
    f.dialogs.ExecHandlers << [&](QDialog &dialog) {
        TPageBandsDialog &bands = AsBandsDialog(dialog);
        dialog.show();
        if (typing) {
            QTest::keyClicks(bands.ui()->redtHeader, QStringLiteral("Letterhead"));
            bands.ui()->btnPageNumber->click();
            bands.ui()->chkTitlePage->click();
        }
        dialog.findChild<QPushButton *>(button)->click();
        return dialog.result();
    };
    f.RunCommand();

    // Exactly one request: the dialog itself, with nothing shown after it.
    QCOMPARE(f.dialogs.Requests.size(), 1);
    QVERIFY(!f.doc().isModified());
    QVERIFY(!HasRichPageBands(f.doc()));
    QVERIFY(!IsRichTitlePage(f.doc()));
    QVERIFY(f.doc().rootFrame()->frameFormat() == before);
    QCOMPARE(f.doc().toPlainText(), QStringLiteral("Dear Maya"));
}

KAVRO_TEST_MAIN(TestPageBandsDialog)
#include "tst_pagebandsdialog.moc"
