/*
 * Tests the note editor dialog TfrmNoteEditor and the printout it builds, with TNote and a test
 * database for stored notes. The window tests show the editor, work its widgets through ui() and
 * read values back with GetTitle, GetText and GetDate. TScriptedDialogs records message boxes,
 * print requests and Exec calls in place of real dialogs, and ExecHandlers and PrintOutputs hold
 * its scripted answers. The printout tests record the TReportDocument from NotePrintJob() and
 * check each text item's page, position and font, where X 0.5 is the left edge and 7.0 the right
 * limit. cleanup waits after every test until no top-level window is visible.
 */
#include "datetime.h"
#include "errors.h"
#include "note.h"
#include "note_editor.h"
#include "printjob.h"
#include "query.h"
#include "scripteddialogs.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_note_editor.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#ifdef QT_PDF_LIB
#include <QPdfDocument>
#endif

namespace {

// A fixed stored date; it prints as "03/03/2024 10:15:30" in the information line.
const TDateTime March3At1015 = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15, 30)));

// Stores through TNote and takes the new id from LastId, since Insert does not fill in Id.
int InsertNote(TConnection &conn, int clientId, const QString &title, const QString &text, TDateTime date)
{
    TNote note(conn, clientId);
    note.Insert(title, text, date);
    return LastId(conn, note.TableName);
}

// Splits on runs of whitespace and drops empty parts, so word lists can be compared however the
// text was broken into lines, items or pages.
QStringList WordsOf(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Collects the words of every item on every page, in page and item order, to check that nothing is
// lost or repeated across line or page breaks.
QStringList PrintedWords(const TReportDocument &doc)
{
    QStringList words;
    for (const TReportPage &page : doc.Pages) {
        for (const TTextItem &item : page.Items)
            words << WordsOf(item.Text);
    }
    return words;
}

// A body of numbered paragraphs, long enough for several pages.
QString LongBody()
{
    // 150 paragraphs numbered with three padded digits, Paragraph001 to Paragraph150, so the PDF
    // test can find where the body starts; they are joined with CR LF, as stored notes use.
    QStringList paragraphs;
    for (int i = 1; i <= 150; ++i)
        paragraphs << QStringLiteral("Paragraph%1 the parents asked about the home programme and the "
                                     "school agreed to a weekly review.")
                          .arg(i, 3, 10, QLatin1Char('0'));
    return paragraphs.join(QStringLiteral("\r\n"));
}

} // namespace

class TestNote : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new editor shows no information line, empty title and text, no date control, and a Print
    // button that Tab skips.
    void newEditor()
    {
        TfrmNoteEditor editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("Note editor"));
        QVERIFY(editor.ui()->lblinfo->isHidden());
        QCOMPARE(editor.ui()->lblinfo->text(), QString());
        QCOMPARE(editor.GetTitle(), QString());
        QCOMPARE(editor.GetText(), QString());
        // Print lacks TabFocus, which is why it is missing from the Tab cycle checked in
        // opensWithTheFocusInTheTitle.
        QCOMPARE(editor.ui()->btnPrint->focusPolicy() & Qt::TabFocus, 0);
        // The date is fixed by the program: the window has no control for it.
        QVERIFY(editor.findChildren<QDateTimeEdit *>().isEmpty());
    }

    // Both new and loaded notes open ready for the title, showing its start;
    // Tab then goes through the window in reading order.
    void opensWithTheFocusInTheTitle_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("new") << false;
        QTest::newRow("loaded") << true;
    }
    // The loaded case fills the TNote fields by hand without storing it, so LoadNote works from
    // the object it is given.
    void opensWithTheFocusInTheTitle()
    {
        QFETCH(bool, loaded);
        TTestDatabase db;
        TfrmNoteEditor editor;
        if (loaded) {
            TNote note(db.conn, 1);
            note.Id = 4;
            note.Date = March3At1015;
            // A title longer than the field, so cursor position 0 shows the start of the title is
            // in view, not the end.
            note.Title = QStringLiteral("Telephone call with the class teacher about the new seating plan");
            editor.LoadNote(note);
        }
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // Focus arrives through the event loop after show, hence the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), editor.ui()->edtTitle);
        QCOMPARE(editor.ui()->edtTitle->cursorPosition(), 0);

        // Tab goes from the title to the note, Ok, Cancel and back to the title; Print is not in
        // the cycle.
        for (QWidget *next : {static_cast<QWidget *>(editor.ui()->memNote), static_cast<QWidget *>(editor.ui()->btnOk),
                              static_cast<QWidget *>(editor.ui()->btnCancel),
                              static_cast<QWidget *>(editor.ui()->edtTitle)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    // A larger window gives the title and the note the room.
    void fieldsGrowWithTheWindow()
    {
        TfrmNoteEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QSize title = editor.ui()->edtTitle->size();
        const QSize note = editor.ui()->memNote->size();
        // The layout is applied through events, so the first check retries; widths must grow by
        // more than 400 and the note's height by more than 200.
        editor.resize(1280, 860);
        QTRY_VERIFY(editor.ui()->edtTitle->width() > title.width() + 400);
        QVERIFY(editor.ui()->memNote->width() > note.width() + 400);
        QVERIFY(editor.ui()->memNote->height() > note.height() + 200);
    }

    // What a screen reader says for the controls without a caption of their own.
    void controlsHaveAccessibleNames()
    {
        TfrmNoteEditor editor;
        QCOMPARE(editor.ui()->memNote->accessibleName(), QStringLiteral("Note"));
        // The title field is named by its label through the buddy link; the button's text is
        // compared with its & shortcut marker removed.
        QCOMPARE(editor.ui()->lblTitle->buddy(), editor.ui()->edtTitle);
        QCOMPARE(editor.ui()->btnPrint->text().remove(u'&'), QStringLiteral("Print"));
    }

    // A new note's date is read when GetDate is called, not when the editor was created.
    void newNoteTakesTheTimeOfTheCall()
    {
        TfrmNoteEditor editor;
        const TDateTime opened = NowSerial();
        // Let the clock move on past the opening.
        QTRY_VERIFY(NowSerial() > opened);
        const TDateTime before = NowSerial();
        const TDateTime date = editor.GetDate();
        const TDateTime after = NowSerial();
        QVERIFY(date > opened);
        QVERIFY(date >= before && date <= after);
    }

    void loadNoteThenReadBack_data()
    {
        QTest::addColumn<TDateTime>("date");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("with time") << March3At1015 << "03/03/2024 10:15:30";
        // At midnight the information line shows the date without a time part.
        QTest::newRow("midnight") << DateToSerial(QDate(2024, 3, 3)) << "03/03/2024";
    }

    void loadNoteThenReadBack()
    {
        QFETCH(TDateTime, date);
        QFETCH(QString, dateText);
        TTestDatabase db;
        // CR LF, a tab, quotes, a percent sign and non-Latin letters must come back from the
        // editor unchanged.
        const QString body = QStringLiteral("Line one\r\n\tTabbed \"quoted\" 100%\r\nЖ 日本");
        const int id = InsertNote(db.conn, 8, QStringLiteral("Title 'x'"), body, date);
        TNote note(db.conn, 8);
        note.Load(id);

        TfrmNoteEditor editor;
        editor.LoadNote(note);
        QVERIFY(!editor.ui()->lblinfo->isHidden());
        QCOMPARE(editor.ui()->lblinfo->text(), QStringLiteral("Note #: %1    Date: %2").arg(id).arg(dateText));
        QCOMPARE(editor.GetTitle(), QStringLiteral("Title 'x'"));
        QCOMPARE(editor.GetText(), body);
        // Editing keeps the date the note was first stored with.
        editor.ui()->edtTitle->setText(QStringLiteral("Changed"));
        QCOMPARE(editor.GetDate(), date);
        // A 40000-character title is kept whole, so the title field does not cut it short at that
        // length.
        editor.ui()->edtTitle->setText(QString(40000, u'a'));
        QCOMPARE(editor.GetTitle().size(), 40000);
    }

    // Ok with an empty title shows one error box with an OK button and leaves the editor open;
    // once a title is typed, Ok accepts and closes it.
    void okNeedsATitle()
    {
        TScriptedDialogs dialogs;
        TfrmNoteEditor editor;
        editor.show();
        editor.ui()->memNote->setPlainText(QStringLiteral("Body only"));
        editor.ui()->btnOk->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Title is required"));
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QCOMPARE(dialogs.Messages().first().buttons, TMsgButtons::Ok);

        editor.ui()->edtTitle->setText(QStringLiteral("Now titled"));
        editor.ui()->btnOk->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    void closingTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Ok") << "ok" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
        // Escape pressed inside the note box must still close the window and not be taken by the
        // text field.
        QTest::newRow("Escape while typing the note") << "escape in note" << int(QDialog::Rejected);
    }

    void closingTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        TScriptedDialogs dialogs;
        TfrmNoteEditor editor;
        // Ok needs a title; the other ways close a window with nothing typed.
        if (how == u"ok")
            editor.ui()->edtTitle->setText(QStringLiteral("Title"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        if (how == u"ok")
            editor.ui()->btnOk->click();
        else if (how == u"cancel")
            editor.ui()->btnCancel->click();
        else if (how == u"escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (how == u"escape in note")
            QTest::keyClick(editor.ui()->memNote, Qt::Key_Escape);
        else
            editor.close();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), result);
        // None of the five ways of closing shows a message box.
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // The calls both screens make: new, edit.
    void newAndEditThroughTheDialogSeam()
    {
        TTestDatabase db;
        TScriptedDialogs dialogs;
        // The first handler types a title and a two-line note with "\n" and clicks Ok, returning
        // the accept result.
        dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmNoteEditor &>(dialog);
            editor.ui()->edtTitle->setText(QStringLiteral("Phone call"));
            editor.ui()->memNote->setPlainText(QStringLiteral("Mum called.\nAll well."));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        const TDateTime before = NowSerial();
        {
            TfrmNoteEditor editor;
            QCOMPARE(Dialogs().Exec(editor), int(QDialog::Accepted));
            TNote(db.conn, 6).Insert(editor.GetTitle(), editor.GetText(), editor.GetDate());
        }
        const int id = LastId(db.conn, QStringLiteral("notes"));
        TNote stored(db.conn, 6);
        stored.Load(id);
        QCOMPARE(stored.Title, QStringLiteral("Phone call"));
        // The "\n" typed in the editor is stored as "\r\n", so GetText gives CR LF line breaks.
        QCOMPARE(stored.Text, QStringLiteral("Mum called.\r\nAll well."));
        QVERIFY(stored.Date >= before && stored.Date <= NowSerial());
        // Kept to show that editing later does not change the stored date.
        const TDateTime firstDate = stored.Date;

        // The second handler only appends a paragraph; it is used by the second Exec call.
        dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmNoteEditor &>(dialog);
            editor.ui()->memNote->appendPlainText(QStringLiteral("Follow-up booked."));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        {
            TfrmNoteEditor editor;
            TNote note(db.conn, 6);
            note.Load(id);
            editor.LoadNote(note);
            QCOMPARE(Dialogs().Exec(editor), int(QDialog::Accepted));
            note.Update(editor.GetTitle(), editor.GetText(), editor.GetDate());
        }
        stored.Load(id);
        QCOMPARE(stored.Text, QStringLiteral("Mum called.\r\nAll well.\r\nFollow-up booked."));
        // GetDate on a loaded note gives its stored date, so Update writes the first date back
        // unchanged.
        QCOMPARE(stored.Date, firstDate);
        // Still one row: the edit went through Update, not Insert.
        QCOMPARE(RowCount(db.conn, QStringLiteral("notes")), 1);
    }

    void printoutOfAStoredNote()
    {
        TTestDatabase db;
        const int id = InsertNote(db.conn, 2, QStringLiteral("School visit"), QStringLiteral("Short body."),
                                  March3At1015);
        TNote note(db.conn, 2);
        note.Load(id);
        TfrmNoteEditor editor;
        editor.LoadNote(note);

        // Record() gives the laid-out pages without sending anything to a printer.
        const TReportDocument doc = editor.NotePrintJob().Record();
        QCOMPARE(doc.Pages.size(), 1);
        const QList<TTextItem> &items = doc.Pages[0].Items;
        // A stored note with a short body prints four items: the information line, the title,
        // "Details:" and the body.
        QCOMPARE(items.size(), 4);
        const TReportFont regular{QStringLiteral("Arial"), 10, false};
        const TReportFont bold{QStringLiteral("Arial"), 10, true};

        QCOMPARE(items[0].Text, QStringLiteral("Note #: %1    Date: 03/03/2024 10:15:30").arg(id));
        QCOMPARE(items[0].X, 0.5);
        QCOMPARE(items[0].Top, 0.3);
        QCOMPARE(items[0].Font, regular);

        // The line step is taken from the first two items, with no fixed value, so the following
        // checks work in multiples of it.
        const double line = items[1].Top - items[0].Top;
        QVERIFY(line > 0.1 && line < 0.3);
        QCOMPARE(items[1].Text, QStringLiteral("Title: School visit"));
        QCOMPARE(items[1].X, 0.5);
        QCOMPARE(items[1].Font, bold);

        // One empty line between the title and "Details:".
        QCOMPARE(items[2].Text, QStringLiteral("Details:"));
        QCOMPARE(items[2].X, 0.5);
        // Two steps below the title is one empty line followed by "Details:".
        QVERIFY(qAbs(items[2].Top - (items[1].Top + 2 * line)) < 1e-9);
        QCOMPARE(items[2].Font, bold);

        QCOMPARE(items[3].Text, QStringLiteral("Short body."));
        QCOMPARE(items[3].X, 0.5);
        QVERIFY(qAbs(items[3].Top - (items[2].Top + line)) < 1e-9);
        QCOMPARE(items[3].Font, regular);
    }

    // A new note has no information line, so nothing with text may sit at or above Top 0.3, and
    // the first text item must be the title.
    void printoutOfANewNoteStartsWithAnEmptyLine()
    {
        TfrmNoteEditor editor;
        editor.ui()->edtTitle->setText(QStringLiteral("Unsaved"));
        const TReportDocument doc = editor.NotePrintJob().Record();
        const TTextItem *title = nullptr;
        for (const TTextItem &item : doc.Pages[0].Items) {
            QVERIFY(item.Text.isEmpty() || item.Top > 0.3);   // nothing but emptiness on the first line
            if (!title && !item.Text.isEmpty())
                title = &item;
        }
        QVERIFY(title);
        QCOMPARE(title->Text, QStringLiteral("Title: Unsaved"));
    }

    void longBodyContinuesOnNextPages()
    {
        TfrmNoteEditor editor;
        editor.ui()->edtTitle->setText(QStringLiteral("Long"));
        editor.ui()->memNote->setPlainText(LongBody());

        const TReportDocument doc = editor.NotePrintJob().Record();
        // The body fills at least two pages, and the printed words equal the heading words
        // followed by every body word in order, so the page break loses or repeats nothing.
        QVERIFY(doc.Pages.size() >= 2);
        QCOMPARE(PrintedWords(doc), QStringList({QStringLiteral("Title:"), QStringLiteral("Long"),
                                                 QStringLiteral("Details:")})
                                        + WordsOf(LongBody()));
        // The body continues at the top of the next page, at the same left edge and in the regular
        // font.
        const TTextItem &top = doc.Pages[1].Items.first();
        QCOMPARE(top.Top, 0.0);
        QCOMPARE(top.X, 0.5);
        QCOMPARE(top.Font, (TReportFont{QStringLiteral("Arial"), 10, false}));
        for (const TReportPage &page : doc.Pages) {
            for (const TTextItem &item : page.Items)
                QVERIFY(item.X + item.Width <= 7.0 + 1e-6);
        }
    }

    void printToAPdfFile()
    {
        TScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("note.pdf"));
        // The queued output answers the print request with a PDF file at the temporary path.
        dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        TfrmNoteEditor editor;
        editor.ui()->edtTitle->setText(QStringLiteral("Σημείωση \"quoted\" 100%"));
        editor.ui()->memNote->setPlainText(LongBody());
        editor.ui()->btnPrint->click();

        QCOMPARE(dialogs.Requests.size(), 1);
        QCOMPARE(dialogs.Requests.first().kind, QStringLiteral("print"));
        QVERIFY(QFileInfo::exists(path));
#ifdef QT_PDF_LIB
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        QVERIFY(pdf.pageCount() >= 2);
        QString all;
        for (int page = 0; page < pdf.pageCount(); ++page)
            all += pdf.getAllText(page).text() + u'\n';
        QVERIFY(pdf.getAllText(0).text().contains(QStringLiteral("Title: Σημείωση \"quoted\" 100%")));
        // The title appears on page one only; page two holds body text.
        QVERIFY(!pdf.getAllText(1).text().contains(QStringLiteral("Title:")));
        const QStringList words = WordsOf(all);
        // Everything from Paragraph001 on must match the body word for word, so the PDF holds the
        // whole body in order.
        QCOMPARE(words.mid(words.indexOf(QStringLiteral("Paragraph001"))), WordsOf(LongBody()));
#else
        // Without Qt Pdf the test only checks that the file exists before skipping.
        QSKIP("Qt Pdf is not linked: the printed PDF is not read back");
#endif
    }

    void longTitleWrapsWithinTheColumn_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one line") << "School visit" << false;
        QTest::newRow("several lines")
            << "Telephone call with the head teacher and the special needs coordinator about the classroom "
               "assistant's hours, the sensory breaks, the seating plan and the handwriting programme for the "
               "autumn term"
            << true;
        // A single 120-character word wider than the column must still be split across lines.
        QTest::newRow("one word wider than the column") << QString(120, u'W') << true;
    }

    // "Title: " and the title keep to the column in their bold font; "Details:"
    // follows one empty line below the title's last line, the body right after.
    void longTitleWrapsWithinTheColumn()
    {
        QFETCH(QString, title);
        QFETCH(bool, wraps);
        TfrmNoteEditor editor;
        editor.ui()->edtTitle->setText(title);
        editor.ui()->memNote->setPlainText(QStringLiteral("Short body."));

        const TReportDocument doc = editor.NotePrintJob().Record();
        QCOMPARE(doc.Pages.size(), 1);
        const QList<TTextItem> &items = doc.Pages[0].Items;
        QVERIFY(items.size() >= 3);
        const TTextItem &details = items[items.size() - 2];
        const TTextItem &body = items.last();
        QCOMPARE(details.Text, QStringLiteral("Details:"));
        QCOMPARE(body.Text, QStringLiteral("Short body."));
        const QList<TTextItem> lines = items.mid(0, items.size() - 2);   // a new note has no information line
        QCOMPARE(lines.size() > 1, wraps);

        QString printed;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            printed += lines[i].Text;
            QCOMPARE(lines[i].Font, (TReportFont{QStringLiteral("Arial"), 10, true}));
            QVERIFY2(lines[i].X >= 0.5 - 1e-9 && lines[i].X + lines[i].Width <= 7.0 + 1e-6,
                     qPrintable(QStringLiteral("%1 to %2 in").arg(lines[i].X).arg(lines[i].X + lines[i].Width)));
            // Wrapped lines are stacked with no gap: each Top equals the previous line's Top plus
            // its Height.
            if (i > 0)
                QVERIFY(qAbs(lines[i].Top - (lines[i - 1].Top + lines[i - 1].Height)) < 1e-9);
        }
        // Spaces are removed before comparing, since breaking lines may drop or move spaces; the
        // joined lines must still hold "Title: " and the whole title.
        QCOMPARE(printed.remove(u' '), QString(QStringLiteral("Title: ") + title).remove(u' '));

        // The last title line's height serves as the line step for placing "Details:" and the
        // body.
        const double line = lines.last().Height;
        QVERIFY(qAbs(details.Top - (lines.last().Top + 2 * line)) < 1e-9);
        QVERIFY(qAbs(body.Top - (details.Top + line)) < 1e-9);
        QCOMPARE(body.X, 0.5);
    }

    // Runs after each test function and waits until every top-level window is hidden, so no window
    // from one test is left open during the next.
    void cleanup()
    {
        QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](QWidget *w) { return w->isVisible(); }));
    }
};

KAVRO_TEST_MAIN(TestNote)
#include "tst_note.moc"
