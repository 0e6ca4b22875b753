/*
 * Tests the document editor window over a test database, mostly through a fixture that opens a new
 * editor bound to a letter for client 7 and shows it. A second helper builds a page of named
 * client controls that the merge-field test reads from. The slots check captions, shortcuts and
 * enable states of the menu actions, the close question and its answers, and that repeated saves
 * keep one row. They also cover loading good and damaged bodies, export, import, PDF output, merge
 * fields, the font boxes, printing, inserting files, pictures and tables, and emptying the body.
 * Scripted dialogs record each request and supply queued answers, file names and exec handlers in
 * place of real dialogs.
 */
#include "client.h"
#include "dateedit.h"
#include "document_editor.h"
#include "labelededit.h"
#include "letter.h"
#include "nativeformat.h"
#include "query.h"
#include "richdecorations.h"
#include "richedit.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "tablesizepicker.h"
#include "testmain.h"
#include "ui_document_editor.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextTable>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolBar>
#include <QtTest>

namespace {

// A new document window for a client's record, shown offscreen.
struct TEditorFixture
{
    TTestDatabase db;
    TScriptedDialogs dialogs;
    // The letter belongs to client 7, the id the client page helper also uses.
    TLetter letter{db.conn, 7};
    TfrmDocumentEditor editor{db.conn};

    TEditorFixture()
    {
        // The editor saves into this letter, so after a save its Id names the stored row.
        editor.Letter = &letter;
        editor.show();
        // The window must be exposed before focus and visibility can be checked.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
    }

    Ui::TfrmDocumentEditor &ui() { return *editor.ui(); }
    TRichEdit &body() { return *editor.Editor(); }

    // Focusing the body first makes the key clicks arrive as typed input, which sets the modified
    // flag and fills the undo stack.
    void Type(const QString &text)
    {
        body().setFocus();
        QTest::keyClicks(&body(), text);
    }

    // Counts every row of the letters table, whichever client owns it.
    int Rows() { return RowCount(db.conn, QStringLiteral("letters")); }

    // The plain text of the stored body of the one row there is.
    QString StoredText()
    {
        TLetter stored(db.conn, 0);
        // The row is loaded by the last inserted id, whatever its owner.
        stored.Load(LastId(db.conn, QStringLiteral("letters")));
        QTextDocument doc;
        TNativeReader reader;
        // A body that cannot be read gives a marker text, so a comparison fails visibly instead of
        // matching an empty body.
        if (!reader.Read(stored.file, &doc))
            return QStringLiteral("<unreadable>");
        return doc.toPlainText();
    }
};

// The bound controls of a client details page.
struct TClientPage
{
    QWidget page;
    TClient client;

    // The merge-field test expects these texts and this date in the body, so the names and values
    // here must stay in step with it.
    explicit TClientPage(TConnection &conn) : client(conn)
    {
        auto *first = new TLabeledEdit(&page);
        first->setObjectName(QStringLiteral("ledtFirstName"));
        first->setText(QStringLiteral("Maya"));
        auto *address = new QPlainTextEdit(QStringLiteral("1 High Street\nLittle Town\nShire"), &page);
        address->setObjectName(QStringLiteral("memAddress"));
        auto *notes = new QPlainTextEdit(QStringLiteral("Likes trains."), &page);
        notes->setObjectName(QStringLiteral("memNotes"));
        auto *born = new TDateEdit(&page);
        born->setObjectName(QStringLiteral("dtDOB"));
        born->setDate(QDate(2001, 3, 5));
        // Gathers the controls just created under the page into the client's bound controls.
        client.Controls.Collect(&page);
        // Matches the owner of the fixture's letter.
        client.Id = 7;
    }
};

QStringList Paragraphs(const QTextDocument &doc)
{
    // Splitting on both paragraph separators and newlines makes a value inserted as separate
    // paragraphs and one inserted as separate lines compare the same way.
    return doc.toPlainText().split(QChar::ParagraphSeparator).join(u'\n').split(u'\n');
}

}

class TestDocumentEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowShowsItsPanelsBandsAndStatus()
    {
        TEditorFixture f;
        QCOMPARE(f.editor.windowTitle(), QStringLiteral("Document Editor"));
        QCOMPARE(f.ui().lblDescription->text(), QStringLiteral("Descriptiion"));
        QVERIFY(f.ui().dtDate->isVisible());
        // A new document is dated today.
        QCOMPARE(f.ui().dtDate->date(), QDate::currentDate());
        QCOMPARE(f.ui().cmbDocType->count(), 6);
        QCOMPARE(f.ui().cmbDocType->currentText(), QStringLiteral("General"));
        // "General" has no categories in a new data file.
        QCOMPARE(f.ui().cmbCat->count(), 0);
        // Only the visible toolbars count, in the order findChildren returns them.
        QStringList bands;
        for (QToolBar *band : f.editor.findChildren<QToolBar *>())
            if (band->isVisible())
                bands << band->windowTitle();
        QCOMPARE(bands, (QStringList{QStringLiteral("Main"), QStringLiteral("Formatting")}));
        QVERIFY(f.ui().tbFont->isVisible());
        QVERIFY(f.ui().cmbFont->isVisible());
        QVERIFY(f.ui().cmbFontSize->isVisible());
        // A new document starts at size 12.
        QCOMPARE(f.ui().cmbFontSize->currentText(), QStringLiteral("12"));
        QVERIFY(f.ui().reEditor->isVisible());
        QVERIFY(f.ui().reEditor->hasFocus());
        // Lines break where they break on A4 paper with 20 mm margins.
        QCOMPARE(f.ui().reEditor->lineWrapMode(), QTextEdit::FixedPixelWidth);
        // 170 mm is the A4 width of 210 mm less two 20 mm margins; at 96 dpi that is 170 / 25.4 *
        // 96 = 642.5, rounded to 643 pixels.
        QCOMPARE(f.ui().reEditor->lineWrapColumnOrWidth(), qRound(170 / 25.4 * RichFormatDpi()));
        auto *ruler = f.editor.findChild<QWidget *>(QStringLiteral("rulEditor"));
        QVERIFY(ruler && ruler->isVisible());
        // The ruler sits between the summary panel above and the editor below.
        QVERIFY(ruler->geometry().bottom() <= f.ui().reEditor->geometry().top());
        QVERIFY(ruler->geometry().top() >= f.ui().pnlSummary->geometry().bottom());
        auto *modified = f.editor.findChild<QLabel *>(QStringLiteral("lblModified"));
        auto *style = f.editor.findChild<QLabel *>(QStringLiteral("lblStyle"));
        QVERIFY(modified && style);
        // The modified label stays blank until the body changes.
        QCOMPARE(modified->text(), QString());
        QVERIFY(style->text().startsWith(QStringLiteral("Style : ")));
        f.Type(QStringLiteral("a"));
        // A single typed character sets the label and enables undo.
        QCOMPARE(modified->text(), QStringLiteral("Modified"));
        QVERIFY(f.ui().actUndo->isEnabled());
    }

    void menusHaveTheirCaptionsAndKeys_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << "mitNew" << "New" << "Ctrl+N" << true;
        QTest::newRow("open") << "mitOpen" << "Open..." << "Ctrl+O" << true;
        QTest::newRow("save") << "mitSave" << "Save" << "Ctrl+S" << true;
        QTest::newRow("export") << "mitSaveAs" << "Export..." << "" << true;
        QTest::newRow("print") << "actPrint" << "Print..." << "Ctrl+P" << true;
        QTest::newRow("find") << "actFind" << "Find..." << "Ctrl+F" << true;
        QTest::newRow("find next") << "actFindNext" << "Find Next" << "F3" << true;
        QTest::newRow("replace") << "actReplace" << "Replace..." << "Ctrl+H" << true;
        QTest::newRow("character case") << "actCharCase" << "Character Case" << "Shift+F3" << true;
        QTest::newRow("page break") << "actInsertPageBreak" << "Insert Page Break" << "Ctrl+Return" << true;
        QTest::newRow("bold") << "actBold" << "Bold" << "Ctrl+B" << true;
        QTest::newRow("object properties") << "actObjectProperties" << "Object Properties..." << "Alt+Return" << true;
        QTest::newRow("paragraph") << "actParagraph" << "Paragraph..." << "" << true;
        QTest::newRow("bullets and numbering") << "actBulletsNumbering" << "Bullets and Numbering..." << "" << true;
        QTest::newRow("insert table") << "actInsertTable" << "Insert Table..." << "" << true;
        QTest::newRow("background") << "actBackground" << "Background..." << "" << true;
        QTest::newRow("insert file") << "actInsertFile" << "File..." << "" << true;
        QTest::newRow("symbol") << "actInsertSymbol" << "Symbol..." << "" << true;
        QTest::newRow("first merge field") << "Firstnames1" << "First names(s)" << "" << true;
        QTest::newRow("current time") << "Currenttime1" << "Current time" << "" << true;
    }

    void menusHaveTheirCaptionsAndKeys()
    {
        QFETCH(QString, action);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        TEditorFixture f;
        // The action is looked up by its object name from the data row.
        auto *found = f.editor.findChild<QAction *>(action);
        QVERIFY(found);
        QCOMPARE(found->text().remove(u'&'), caption);
        QCOMPARE(found->shortcut().toString(), shortcut);
        QCOMPARE(found->isEnabled(), enabled);
        // Each action must be placed in at least one menu or toolbar.
        QVERIFY(!found->associatedObjects().isEmpty());
    }

    // Entries are disabled only where the caret's place rules them out, never for want of a window.
    void onlyThePlaceOfTheCaretDisablesEntries()
    {
        TEditorFixture f;
        // These are the only entries allowed to be disabled. Submenus count by their menu's object
        // name.
        const QSet<QString> byPlace{
            "actUndo", "actRedo", "actCut", "actCopy", "actPaste", "actPasteSpecial", "actRemovePageBreak",
            "actInsertColumnLeft", "actInsertColumnRight", "actInsertRowAbove", "actInsertRowBelow",
            "actDeleteRows", "actDeleteColumns", "actDeleteTable", "actMergeCells", "actSplitCells",
            "actTableProperties", "mnuTableSelect", "mnuCellAlign", "mnuCellBorders"};
        QStringList disabled;
        // A std::function is used because the lambda calls itself to walk submenus.
        const std::function<void(QMenu *)> visit = [&](QMenu *menu) {
            for (QAction *action : menu->actions()) {
                // Separators and hidden entries are not checked.
                if (action->isSeparator() || !action->isVisible())
                    continue;
                const QString name = action->menu() ? action->menu()->objectName() : action->objectName();
                if (!action->isEnabled() && !byPlace.contains(name))
                    disabled << name;
                if (action->menu())
                    visit(action->menu());
            }
        };
        // The walk starts from each top-level menu of the menu bar.
        for (QAction *top : f.ui().mnuMain->actions())
            visit(top->menu());
        QCOMPARE(disabled, QStringList());
    }

    void closingAnUntouchedDocumentAsksNothingAndStoresNothing()
    {
        TEditorFixture f;
        // Changing only the description is not a modification of the document.
        f.ui().edtDescription->setText(QStringLiteral("Only the summary changed"));
        QVERIFY(f.editor.close());
        // With nothing to save, closing asks nothing and still gives Accepted.
        QCOMPARE(f.editor.result(), int(QDialog::Accepted));
        QVERIFY(f.dialogs.Messages().isEmpty());
        QCOMPARE(f.Rows(), 0);
    }

    void theCloseQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("rows");
        QTest::newRow("yes saves and closes") << int(TMsgAnswer::Yes) << true << 1;
        QTest::newRow("no closes without a row") << int(TMsgAnswer::No) << true << 0;
        QTest::newRow("cancel stays open") << int(TMsgAnswer::Cancel) << false << 0;
    }

    void theCloseQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, rows);
        TEditorFixture f;
        f.ui().edtDescription->setText(QStringLiteral("Letter to school"));
        f.Type(QStringLiteral("Dear Sir"));
        // Exactly one answer is queued, for the single save question.
        f.dialogs.MessageAnswers << TMsgAnswer(answer);
        // close returns false when Cancel keeps the window open.
        QCOMPARE(f.editor.close(), closed);
        QCOMPARE(f.editor.isVisible(), !closed);
        const auto messages = f.dialogs.Messages();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Save file now?"));
        QCOMPARE(messages[0].title, QStringLiteral("File was modified"));
        QCOMPARE(messages[0].buttons, TMsgButtons::YesNoCancel);
        QCOMPARE(f.Rows(), rows);
        // Both Yes and No close with Accepted.
        if (closed)
            QCOMPARE(f.editor.result(), int(QDialog::Accepted));
        if (rows)
            QCOMPARE(f.StoredText(), QStringLiteral("Dear Sir"));
    }

    void yesWithoutADescriptionKeepsTheWindowOpen()
    {
        TEditorFixture f;
        f.Type(QStringLiteral("Typed"));
        // Yes answers the save question and Ok the error that follows.
        f.dialogs.MessageAnswers << TMsgAnswer::Yes << TMsgAnswer::Ok;
        // Without a description the save fails, so the close is refused.
        QVERIFY(!f.editor.close());
        QVERIFY(f.editor.isVisible());
        QCOMPARE(f.dialogs.Messages().last().text, QStringLiteral("Description is required"));
        QCOMPARE(f.dialogs.Messages().last().icon, TMsgIcon::Error);
        QCOMPARE(f.Rows(), 0);
        // The failed save leaves the typed body untouched.
        QCOMPARE(f.body().toPlainText(), QStringLiteral("Typed"));
    }

    void twoSavesMakeOneRowWithTheLaterBody()
    {
        TEditorFixture f;
        // Index 1 is "Letters"; activating it fills the categories, with "Referral" first.
        f.ui().cmbDocType->setCurrentIndex(1);
        Q_EMIT f.ui().cmbDocType->activated(1);
        QCOMPARE(f.ui().cmbCat->currentText(), QStringLiteral("Referral"));
        // Index 2 of the categories is "School", as the stored row shows below.
        f.ui().cmbCat->setCurrentIndex(2);
        f.ui().edtDescription->setText(QStringLiteral("School report"));
        f.ui().dtDate->setDate(QDate(2024, 3, 5));
        f.Type(QStringLiteral("First"));
        f.ui().mitSave->trigger();
        // The first save inserts the row and clears the modified flag.
        QCOMPARE(f.Rows(), 1);
        QVERIFY(!f.editor.IsModified());
        f.Type(QStringLiteral(" and second"));
        QTest::keyClick(&f.body(), Qt::Key_S, Qt::ControlModifier);
        // The second save, by Ctrl+S, updates the same row instead of adding one.
        QCOMPARE(f.Rows(), 1);
        QCOMPARE(f.StoredText(), QStringLiteral("First and second"));
        TQuery owner(f.db.conn);
        // The owner comes from the fixture's letter, client 7.
        owner.SetSQL(QStringLiteral("SELECT clientid FROM letters WHERE id = ?"), {f.letter.Id});
        owner.Open();
        QCOMPARE(owner.FieldByName(QStringLiteral("clientid")).AsInteger(), 7);
        TLetter stored(f.db.conn, 7);
        stored.Load(f.letter.Id);
        QCOMPARE(stored.desc, QStringLiteral("School report"));
        QCOMPARE(stored.type, 1);
        QCOMPARE(stored.category, QStringLiteral("School"));
        // Documents written in the editor are stored with source 0.
        QCOMPARE(stored.source, 0);
        // The date is stored as a serial value and read back as a date.
        QCOMPARE(SerialToDate(stored.date), QDate(2024, 3, 5));
        QVERIFY(f.editor.close());
        // After the saves nothing is left to ask on close.
        QVERIFY(f.dialogs.Messages().isEmpty());
    }

    void loadingShowsTheRowAndKeepsItsTimeOfDay()
    {
        // This test builds its own database and editor, because it must store a row before the
        // editor loads it.
        TTestDatabase db;
        TScriptedDialogs dialogs;
        QTextDocument body;
        body.setPlainText(QStringLiteral("Stored body"));
        TLetter stored(db.conn, 7);
        // The time 14:30 must survive a save even though the date box shows only the date.
        const TDateTime date = DateTimeToSerial(QDateTime(QDate(2020, 1, 2), QTime(14, 30)));
        // "Gone" is no longer among the categories of "Letters".
        stored.Insert(QStringLiteral("Old letter"), QStringLiteral("Gone"), QString(), 1, 0, date, NativeBytes(body));
        TLetter letter(db.conn, 7);
        letter.Load(LastId(db.conn, QStringLiteral("letters")));

        TfrmDocumentEditor editor(db.conn);
        editor.LoadDocument(&letter);
        editor.show();
        QCOMPARE(editor.ui()->cmbDocType->currentText(), QStringLiteral("Letters"));
        // A category the type no longer has gives way to the type's first category.
        QCOMPARE(editor.ui()->cmbCat->currentText(), QStringLiteral("Referral"));
        QCOMPARE(editor.ui()->edtDescription->text(), QStringLiteral("Old letter"));
        QCOMPARE(editor.ui()->dtDate->date(), QDate(2020, 1, 2));
        QCOMPARE(editor.Editor()->toPlainText(), QStringLiteral("Stored body"));
        // Loading does not count as a modification.
        QVERIFY(!editor.IsModified());
        QVERIFY(editor.ui()->mnuMergeField->menuAction()->isEnabled());
        // Saving at once writes the replacement category and the original date and time back to
        // the same single row.
        QVERIFY(editor.mitSaveClick());
        TLetter saved(db.conn, 0);
        saved.Load(letter.Id);
        QCOMPARE(saved.category, QStringLiteral("Referral"));
        QCOMPARE(SerialToDateTime(saved.date), QDateTime(QDate(2020, 1, 2), QTime(14, 30)));
        QCOMPARE(RowCount(db.conn, QStringLiteral("letters")), 1);
    }

    void aDamagedBodyShowsWhatCouldBeReadAndLeavesTheRow()
    {
        TTestDatabase db;
        TScriptedDialogs dialogs;
        QTextDocument body;
        body.setPlainText(QStringLiteral("Readable start"));
        QByteArray bytes = NativeBytes(body);
        // A third of the bytes is cut off; for example 300 bytes would leave 200.
        bytes.chop(bytes.size() / 3);
        TLetter stored(db.conn, 0);
        stored.Insert(QStringLiteral("Damaged"), QString(), QString(), 0, 0, 45000, bytes);
        TLetter letter(db.conn, 0);
        letter.Load(LastId(db.conn, QStringLiteral("letters")));

        TfrmDocumentEditor editor(db.conn);
        editor.LoadDocument(&letter);
        // Loading a damaged body shows one message with the text "Error".
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages()[0].text, QStringLiteral("Error"));
        QVERIFY(!editor.IsModified());
        // Nothing counts as modified, so closing asks nothing.
        QVERIFY(editor.close());
        TLetter again(db.conn, 0);
        again.Load(letter.Id);
        // The stored bytes stay exactly as they were.
        QCOMPARE(again.file, bytes);
    }

    void exportThenOpenBringsTheTextAndFormatBack()
    {
        TEditorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("letter.kvd"));
        f.Type(QStringLiteral("Plain "));
        // Bold is switched on at the caret, so only the text typed after it is bold.
        f.ui().actBold->trigger();
        f.Type(QStringLiteral("bold words"));
        f.dialogs.FileAnswers << path;
        f.ui().mitSaveAs->trigger();
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(f.dialogs.Requests.last().title, QStringLiteral("Export document"));
        QVERIFY(f.dialogs.Requests.last().filter.startsWith(
            QStringLiteral("KAVRO document files (*.kvd);;PDF (*.pdf);;")));
        QVERIFY(f.dialogs.Messages().isEmpty());
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The exported document file begins with an RTF header.
        QVERIFY(written.readAll().startsWith("{\\rtf1"));
        f.ui().mitSave->trigger();   // no description: nothing stored, the flag stays
        QVERIFY(f.editor.IsModified());

        f.body().clear();
        f.dialogs.FileAnswers << path;
        // The same file is imported back into the emptied body.
        f.ui().mitOpen->trigger();
        QCOMPARE(f.dialogs.Requests.last().title, QStringLiteral("Import document"));
        QCOMPARE(f.body().toPlainText(), QStringLiteral("Plain bold words"));
        QTextCursor cursor(f.body().document());
        // "Plain " takes positions 0 to 5, so positions 8 and 14 fall inside "bold words" and
        // position 3 inside "Plain".
        for (int position : {8, 14}) {
            cursor.setPosition(position);
            QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
        }
        cursor.setPosition(3);
        QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
        // Opening a file counts as a change, and the status label says so.
        QVERIFY(f.editor.IsModified());
        QCOMPARE(f.editor.findChild<QLabel *>(QStringLiteral("lblModified"))->text(), QStringLiteral("Modified"));
    }

    void anUnreadableFileSaysErrorAndCountsAsAChange()
    {
        TEditorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("broken.kvd"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The RTF group is left unclosed, so the file cannot be read.
        file.write("{\\rtf1 {\\b unfinished");
        file.close();
        f.dialogs.FileAnswers << path;
        f.ui().mitOpen->trigger();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages()[0].text, QStringLiteral("Error"));
        QCOMPARE(f.dialogs.Messages()[0].title, QStringLiteral("Error"));
        // Even a failed open marks the document as modified.
        QVERIFY(f.editor.IsModified());
    }

    void exportToAFolderThatCannotBeWrittenSaysSoAndLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("document file") << "letter.kvd";
        QTest::newRow("pdf") << "letter.pdf";
    }

    void exportToAFolderThatCannotBeWrittenSaysSoAndLeavesNoFile()
    {
        QFETCH(QString, name);
        TEditorFixture f;
        QTemporaryDir folder;
        // The subfolder does not exist, so the export cannot be written there.
        const QString path = folder.filePath(QStringLiteral("missing/") + name);
        f.Type(QStringLiteral("Some text"));
        f.dialogs.FileAnswers << path;
        f.ui().mitSaveAs->trigger();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages()[0].title, QStringLiteral("Error"));
        // The failed export leaves no file, no row and the modified flag still set.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(f.editor.IsModified());
        QCOMPARE(f.Rows(), 0);
    }

    void pdfExportWritesTheFileAndOpensIt()
    {
        TEditorFixture f;
        QTemporaryDir folder;
        f.Type(QStringLiteral("For the PDF"));
        f.dialogs.FileAnswers << folder.filePath(QStringLiteral("report.kvd"));
        // The PDF filter is chosen although the name ends in .kvd.
        f.dialogs.FilterAnswers << QStringLiteral("PDF (*.pdf)");
        f.ui().mitSaveAs->trigger();
        // The chosen filter's extension replaces the typed one.
        const QString pdf = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(QFileInfo(pdf).size() > 0);
        // After writing the PDF the editor asks the shell to open it.
        QCOMPARE(f.dialogs.Requests.last().kind, QStringLiteral("shell"));
        QCOMPARE(f.dialogs.Requests.last().text, pdf);
    }

    void mergeFieldsInsertTheClientsValues()
    {
        TEditorFixture f;
        TClientPage page(f.db.conn);
        f.editor.SetClient(&page.client);
        // false here enables the merge fields and shows their box.
        f.editor.DisableMergeFields(false);
        QVERIFY(f.ui().cmbMergeFields->isVisible());
        QCOMPARE(f.ui().cmbMergeFields->currentText(), QStringLiteral("Select..."));
        f.body().setFocus();

        // The address is inserted as its three separate lines.
        f.ui().Address1->trigger();
        QCOMPARE(Paragraphs(*f.body().document()),
                 (QStringList{"1 High Street", "Little Town", "Shire"}));
        // Return starts a new paragraph for the fields that follow.
        QTest::keyClick(&f.body(), Qt::Key_Return);
        // The list: first entry, then the last; each choice goes back to "Select...".
        for (int index : {1, 16, 1}) {
            f.ui().cmbMergeFields->setCurrentIndex(index);
            Q_EMIT f.ui().cmbMergeFields->activated(index);
            QCOMPARE(f.ui().cmbMergeFields->currentText(), QStringLiteral("Select..."));
        }
        QCOMPARE(Paragraphs(*f.body().document()).last(), QStringLiteral("MayaLikes trains.Maya"));
        f.ui().DOB1->trigger();
        // The date of birth is inserted as day, short month and year, as in "05 Mar 2001".
        QVERIFY(f.body().toPlainText().endsWith(QStringLiteral("05 Mar 2001")));
    }

    void aGeneralDocumentOffersNoMergeFields()
    {
        TEditorFixture f;
        // true disables the merge-field menu and hides its box, while date and time entries stay
        // enabled.
        f.editor.DisableMergeFields(true);
        QVERIFY(!f.ui().mnuMergeField->menuAction()->isEnabled());
        QVERIFY(!f.ui().cmbMergeFields->isVisible());
        QVERIFY(f.ui().Currentdate1->isEnabled());
        // The CR LF pair in the signature gives two separate paragraphs.
        f.editor.SetSignature(QStringLiteral("Jo Smith\r\nTherapist"));
        f.ui().Signature1->trigger();
        QCOMPARE(Paragraphs(*f.body().document()), (QStringList{"Jo Smith", "Therapist"}));
    }

    void enterInTheFontListAppliesTheSizeShown()
    {
        TEditorFixture f;
        f.Type(QStringLiteral("Sized"));
        f.body().selectAll();
        // The size box is changed without applying its value yet.
        f.ui().cmbFontSize->setEditText(QStringLiteral("20"));
        f.ui().cmbFont->setFocus();
        // Return in the font name box applies the size shown to the selection.
        QTest::keyClick(f.ui().cmbFont->lineEdit(), Qt::Key_Return);
        // Return must not close the window.
        QVERIFY(f.editor.isVisible());
        QTextCursor cursor(f.body().document());
        cursor.setPosition(3);
        // Position 3 lies inside the selected word.
        QCOMPARE(cursor.charFormat().fontPointSize(), 20.0);
    }

    void theFontBoxesFollowTheCaret()
    {
        TEditorFixture f;
        QTextCharFormat big;
        big.setFontPointSize(18);
        f.body().textCursor().insertText(QStringLiteral("small "));
        // "small " takes positions 0 to 5 and "big" positions 6 to 8.
        f.body().textCursor().insertText(QStringLiteral("big"), big);
        QTextCursor cursor(f.body().document());
        cursor.setPosition(2);
        f.body().setTextCursor(cursor);
        // Near the start the caret is in unsized text, so the box shows the default 12.
        QCOMPARE(f.ui().cmbFontSize->currentText(), QStringLiteral("12"));
        cursor.setPosition(8);
        f.body().setTextCursor(cursor);
        // At position 8 the caret is inside "big", so the box shows 18.
        QCOMPARE(f.ui().cmbFontSize->currentText(), QStringLiteral("18"));
        // Following the caret applied nothing.
        cursor.setPosition(2);
        QVERIFY(!cursor.charFormat().hasProperty(QTextFormat::FontPointSize));
    }

    void printingAnEmptyDocumentShowsNothing()
    {
        TEditorFixture f;
        // With an empty body printing requests nothing at all.
        f.editor.PrintDocument();
        QVERIFY(f.dialogs.Requests.isEmpty());
        f.Type(QStringLiteral("Page one"));
        f.dialogs.ExecHandlers << [](QDialog &preview) {
            // The handler returns -1 when the preview has no child widgets; otherwise it closes
            // the preview with Rejected.
            return preview.findChildren<QWidget *>().isEmpty() ? -1 : int(QDialog::Rejected);
        };
        f.editor.PrintDocument();
        // With text in the body there is exactly one exec request, the preview.
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(f.dialogs.Requests[0].kind, QStringLiteral("exec"));
    }

    void insertFileAddsAnotherDocumentAtTheCaret()
    {
        TEditorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("closing.rtf"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short bold RTF closing line to insert.
        file.write("{\\rtf1\\ansi {\\b Kind regards}\\par}");
        file.close();
        f.Type(QStringLiteral("Dear Sir, "));
        f.dialogs.FileAnswers << path;
        f.ui().actInsertFile->trigger();
        QVERIFY(f.dialogs.Messages().isEmpty());
        // The file's text lands at the caret, after what was typed.
        QVERIFY(f.body().toPlainText().startsWith(QStringLiteral("Dear Sir, Kind regards")));
        QCOMPARE(f.dialogs.Requests.last().title, QStringLiteral("Insert File"));
    }

    void aPictureThatCannotBeReadInsertsNothing()
    {
        TEditorFixture f;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("scan.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file starts with a PNG signature but holds no picture.
        file.write("\x89PNG but nothing of a picture");
        file.close();
        f.dialogs.FileAnswers << path;
        f.ui().actInsertPicture->trigger();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages()[0].icon, TMsgIcon::Error);
        // The failed insert leaves the body empty and unmodified, after one error message.
        QVERIFY(f.body().document()->isEmpty());
        QVERIFY(!f.editor.IsModified());
    }

    void aNameWithoutExtensionTakesTheChosenType()
    {
        TEditorFixture f;
        QTemporaryDir folder;
        f.Type(QStringLiteral("Saved as typed"));
        f.dialogs.FileAnswers << folder.filePath(QStringLiteral("letter"));
        f.ui().mitSaveAs->trigger();
        // A name without an extension takes .kvd from the default filter.
        QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("letter.kvd"))));
        QVERIFY(f.dialogs.Messages().isEmpty());
    }

    void tableCommandsFollowTheCaret()
    {
        TEditorFixture f;
        // Without a table at the caret, the row command and the cell border menu are disabled.
        QVERIFY(!f.ui().actInsertRowBelow->isEnabled());
        QVERIFY(!f.ui().mnuCellBorders->menuAction()->isEnabled());
        auto *picker = f.editor.findChild<TTableSizePicker *>();
        QVERIFY(picker);
        // The picker's choice inserts a table of 2 rows by 3 columns and leaves the caret inside
        // it.
        Q_EMIT picker->Chosen(2, 3);
        QTextTable *table = f.body().textCursor().currentTable();
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 3);
        QVERIFY(f.ui().actInsertRowBelow->isEnabled());
        QVERIFY(f.ui().actTableProperties->isEnabled());
        QVERIFY(f.ui().mnuCellBorders->menuAction()->isEnabled());
        // Merging needs a block of two or more whole cells.
        QVERIFY(!f.ui().actMergeCells->isEnabled());
        QTextCursor cells = f.body().textCursor();
        // The selection runs from the start of cell (0,0) to the start of cell (0,1), which covers
        // two whole cells.
        cells.setPosition(table->cellAt(0, 0).firstPosition());
        cells.setPosition(table->cellAt(0, 1).firstPosition(), QTextCursor::KeepAnchor);
        f.body().setTextCursor(cells);
        QVERIFY(f.ui().actMergeCells->isEnabled());
        // Collapsing the selection back to the first cell leaves a single caret there.
        cells.setPosition(table->cellAt(0, 0).firstPosition());
        f.body().setTextCursor(cells);
        f.ui().actInsertRowBelow->trigger();
        f.ui().actInsertColumnRight->trigger();
        // One row below and one column to the right turn 2 by 3 into 3 by 4.
        QCOMPARE(table->rows(), 3);
        QCOMPARE(table->columns(), 4);
        f.ui().actDeleteTable->trigger();
        QVERIFY(!f.body().textCursor().currentTable());
        // Once the table is gone, the table commands are disabled again.
        QVERIFY(!f.ui().actInsertRowBelow->isEnabled());
        QVERIFY(f.editor.IsModified());
    }

    void newEmptiesTheBodyAfterTheQuestion()
    {
        TEditorFixture f;
        f.Type(QStringLiteral("To go"));
        // Cancel answers the first New and Ok the second.
        f.dialogs.MessageAnswers << TMsgAnswer::Cancel << TMsgAnswer::Ok;
        f.ui().mitNew->trigger();
        // The cancelled New leaves the body as it was.
        QCOMPARE(f.body().toPlainText(), QStringLiteral("To go"));
        f.ui().mitNew->trigger();
        QCOMPARE(f.dialogs.Messages()[0].text, QStringLiteral("Empty contents of document?"));
        QCOMPARE(f.body().toPlainText(), QString());
        // Emptying the body by New counts as a modification.
        QVERIFY(f.editor.IsModified());
    }
};

KAVRO_TEST_MAIN(TestDocumentEditor)
#include "tst_documenteditor.moc"
