/*
 * Qt Test suite for the session editor dialog and the session record, run against a test database.
 * Each test builds a TfrmSessionEditor and may load a stored TSession into it. It then drives the
 * widgets through ui() and checks one of four things: the getters, the row read back by plain SQL,
 * the pages that SessionPrintJob().Record() lays out, or the PDF that the Print button writes. A
 * TScriptedDialogs object collects the message boxes and print requests, and answers Exec calls
 * and print output from what the test queues on it. cleanup runs after every test and waits until
 * no top-level window is still visible.
 */
#include "datetime.h"
#include "pdftext.h"
#include "printjob.h"
#include "query.h"
#include "scripteddialogs.h"
#include "session.h"
#include "session_editor.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_session_editor.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QtTest>

#ifdef QT_PDF_LIB
#include <QPdfDocument>
#endif

namespace {

// Fixed serial for 3 March 2024 at 10:15:30. It carries seconds so the tests can see that seconds
// survive loading, picking and printing, as in the header text "03/03/2024 10:15:30".
const TDateTime March3At1015 = DateTimeToSerial(QDateTime(QDate(2024, 3, 3), QTime(10, 15, 30)));

int LastSessionId(TConnection &conn)
{
    // Id of the most recent sessions row as LastId reports it; InsertSession reads it straight
    // after its own insert, so no other insert may come in between.
    return LastId(conn, QStringLiteral("sessions"));
}

int SessionCount(TConnection &conn)
{
    return RowCount(conn, QStringLiteral("sessions"));
}

// The stored row as it is, read without the record class.
struct TStoredSession
{
    int ClientId = 0;
    // Read from the desc column, which holds the session title.
    QString Title;
    // Read from the notes column.
    QString Text;
    // Stays 0, like the other defaults, when no row has the id.
    TDateTime Date = 0;
};

TStoredSession StoredSession(TConnection &conn, int id)
{
    TQuery query(conn);
    // The id is bound as a parameter, not pasted into the SQL text.
    query.SetSQL(QStringLiteral("SELECT * FROM sessions WHERE id = ?"), {id});
    query.Open();
    // With no matching row every field keeps its default, so a missing row fails the later
    // comparisons instead of reading past the end.
    if (query.Eof())
        return {};
    return {query.FieldByName(QStringLiteral("clientid")).AsInteger(),
            query.FieldByName(QStringLiteral("desc")).AsString(),
            query.FieldByName(QStringLiteral("notes")).AsString(),
            query.FieldByName(QStringLiteral("date")).AsDateTime()};
}

int InsertSession(TConnection &conn, int clientId, const QString &title, const QString &text, TDateTime date)
{
    // Inserts through the record class itself, so the tests check what TSession::Insert really
    // writes.
    TSession(conn, clientId).Insert(title, text, date);
    return LastSessionId(conn);
}

// Every word the pages carry, in printing order.
QStringList PrintedWords(const TReportDocument &doc, int firstPage = 0)
{
    QStringList words;
    // Pages before firstPage are skipped. Each item is split on runs of whitespace with empty
    // parts dropped, so where a line wraps or an item ends does not change the word list.
    for (int page = firstPage; page < doc.Pages.size(); ++page) {
        for (const TTextItem &item : doc.Pages[page].Items)
            words << item.Text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    }
    return words;
}

QStringList WordsOf(const QString &text)
{
    // Uses the same split as PrintedWords, so printed and expected text compare word for word.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A body of numbered paragraphs, long enough for several pages.
QString LongBody()
{
    QStringList paragraphs;
    // Each paragraph starts with a zero-padded number, Paragraph001 to Paragraph120. Every
    // paragraph is distinct, so lost, repeated or reordered text changes the word list.
    for (int i = 1; i <= 120; ++i)
        paragraphs << QStringLiteral("Paragraph%1 the child practised balance and fine motor tasks with "
                                     "good attention throughout the session.")
                          .arg(i, 3, 10, QLatin1Char('0'));
    // Joined with CRLF, the line break the editor's text comes back with.
    return paragraphs.join(QStringLiteral("\r\n"));
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows for the slot of the same
// name.
class TestSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newEditorShowsNowAndNoInfo()
    {
        // The pickers take the current time when the editor is built, so the check allows one
        // second either side of construction for the clock to tick.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        TfrmSessionEditor editor;
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);

        QCOMPARE(editor.windowTitle(), QStringLiteral("Session editor"));
        QVERIFY(editor.ui()->lblInfo->isHidden());
        QCOMPARE(editor.ui()->lblInfo->text(), QString());
        const QDateTime shown(editor.ui()->dtSessionDate->date(), editor.ui()->dtSessionTime->time());
        QVERIFY2(shown >= before && shown <= after, qPrintable(shown.toString()));
        // GetDateTime joins the date picker's date with the time picker's time into one serial.
        QCOMPARE(SerialToDateTime(editor.GetDateTime()), shown);
        QCOMPARE(editor.GetTitle(), QString());
        QCOMPARE(editor.GetText(), QString());
        // The Tab-focus bit is clear, so Tab passes over Print; that is why Print is absent from
        // the tab order checked below.
        QCOMPARE(editor.ui()->btnPrint->focusPolicy() & Qt::TabFocus, 0);
    }

    // Both new and loaded sessions open ready for the title, showing its start;
    // Tab then goes through the window in reading order.
    void opensWithTheFocusInTheTitle_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::newRow("new") << false;
        QTest::newRow("loaded") << true;
    }
    void opensWithTheFocusInTheTitle()
    {
        QFETCH(bool, loaded);
        TTestDatabase db;
        TfrmSessionEditor editor;
        if (loaded) {
            TSession session(db.conn, 1);
            // Id and title are set by hand, with no database row behind them; LoadSession works
            // from the record's fields.
            session.Id = 4;
            session.Title = QStringLiteral("Assessment of fine motor skills, handwriting and scissor use, follow-up");
            editor.LoadSession(session);
        }
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // QTRY because focus only arrives once the window's activation events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), editor.ui()->edtTitle);
        // Cursor at 0 keeps the start of the long title in view.
        QCOMPARE(editor.ui()->edtTitle->cursorPosition(), 0);

        // The pickers come first in the order, above the title; Tab inside
        // them moves from one part of the date or time to the next.
        const QList<QWidget *> order = {editor.ui()->memNotes, editor.ui()->btnOk, editor.ui()->btnCancel,
                                        editor.ui()->dtSessionDate};
        // Each Tab is sent to whatever has focus now, and must land on the next widget listed:
        // from the title to the notes, Ok, Cancel, then round to the date picker.
        for (QWidget *next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY2(next->hasFocus(), qPrintable(next->objectName()));
        }
    }

    // A larger window gives the title and the notes the room.
    void fieldsGrowWithTheWindow()
    {
        TfrmSessionEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        const QSize title = editor.ui()->edtTitle->size();
        const QSize notes = editor.ui()->memNotes->size();
        // Grown well beyond the default size; the title must gain more than 400 px of width and
        // the notes more than 400 px of width and 200 px of height.
        editor.resize(1280, 860);
        // QTRY because the layout is applied after the resize events are processed.
        QTRY_VERIFY(editor.ui()->edtTitle->width() > title.width() + 400);
        QVERIFY(editor.ui()->memNotes->width() > notes.width() + 400);
        QVERIFY(editor.ui()->memNotes->height() > notes.height() + 200);
    }

    // What a screen reader says for the controls without a caption of their own.
    void controlsHaveAccessibleNames()
    {
        TfrmSessionEditor editor;
        QCOMPARE(editor.ui()->memNotes->accessibleName(), QStringLiteral("Notes"));
        QCOMPARE(editor.ui()->dtSessionTime->accessibleName(), QStringLiteral("Session time"));
        // A buddy lets the label's mnemonic move focus into the field it names.
        QCOMPARE(editor.ui()->lblTitle->buddy(), editor.ui()->edtTitle);
        QCOMPARE(editor.ui()->lblDate->buddy(), editor.ui()->dtSessionDate);
        // The ampersand marks the mnemonic letter, so it is stripped before comparing.
        QCOMPARE(editor.ui()->btnPrint->text().remove(u'&'), QStringLiteral("Print"));
    }

    void loadSessionThenReadBack()
    {
        TTestDatabase db;
        // CRLF, a tab, quotes, a percent sign, Cyrillic and Japanese must all come back unchanged
        // through the database and the plain-text edit.
        const QString text = QStringLiteral("Line one\r\n\tTabbed \"quoted\" 100%\r\nЖ 日本");
        const int id = InsertSession(db.conn, 2, QStringLiteral("Title \"quoted\""), text, March3At1015);
        TSession session(db.conn, 2);
        session.Load(id);

        TfrmSessionEditor editor;
        editor.LoadSession(session);
        QVERIFY(!editor.ui()->lblInfo->isHidden());
        // Only a loaded session shows the info label, with its id.
        QCOMPARE(editor.ui()->lblInfo->text(), QStringLiteral("Session #: %1").arg(id));
        QCOMPARE(editor.ui()->dtSessionDate->date(), QDate(2024, 3, 3));
        QCOMPARE(editor.ui()->dtSessionTime->time(), QTime(10, 15, 30));
        QCOMPARE(editor.GetTitle(), session.Title);
        QCOMPARE(editor.GetText(), text);
        // The serial matches exactly, seconds included.
        QCOMPARE(editor.GetDateTime(), March3At1015);
        // The title edit takes texts of any length.
        editor.ui()->edtTitle->setText(QString(40000, u'a'));
        QCOMPARE(editor.GetTitle().size(), 40000);
    }

    void datePickerGivesTheDateTimePickerTheTime_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QDateTime>("expected");
        // One row moves only the date, one only the time, and one sets midnight on the last day of
        // a year.
        QTest::newRow("date moved, time left") << QDate(2024, 3, 1) << QTime(10, 15, 30)
                                               << QDateTime(QDate(2024, 3, 1), QTime(10, 15, 30));
        QTest::newRow("time moved, date left") << QDate(2024, 3, 3) << QTime(16, 45)
                                               << QDateTime(QDate(2024, 3, 3), QTime(16, 45));
        QTest::newRow("midnight") << QDate(2023, 12, 31) << QTime(0, 0)
                                  << QDateTime(QDate(2023, 12, 31), QTime(0, 0));
    }

    void datePickerGivesTheDateTimePickerTheTime()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(QDateTime, expected);
        TTestDatabase db;
        const int id = InsertSession(db.conn, 2, QStringLiteral("Title"), QString(), March3At1015);
        TSession session(db.conn, 2);
        session.Load(id);

        TfrmSessionEditor editor;
        editor.LoadSession(session);
        editor.ui()->dtSessionDate->setDate(date);
        editor.ui()->dtSessionTime->setTime(time);
        // Date and time are taken from separate pickers, so changing one leaves the other's part
        // unchanged.
        QCOMPARE(SerialToDateTime(editor.GetDateTime()), expected);

        // Saved through Update and read back by SQL, so the joined value is checked all the way to
        // the stored row.
        session.Update(editor.GetTitle(), editor.GetText(), editor.GetDateTime());
        QCOMPARE(SerialToDateTime(StoredSession(db.conn, id).Date), expected);
    }

    void typingIntoThePickers()
    {
        // Closing after typing asks whether to discard it.
        TScriptedDialogs dialogs;
        TfrmSessionEditor editor;
        editor.ui()->dtSessionDate->setDate(QDate(2024, 3, 3));
        editor.ui()->dtSessionTime->setTime(QTime(10, 15, 0));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        // The day section comes first in the UK short date; typing replaces it.
        editor.ui()->dtSessionDate->setFocus();
        editor.ui()->dtSessionDate->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(editor.ui()->dtSessionDate, QStringLiteral("01"));
        QCOMPARE(SerialToDateTime(editor.GetDateTime()), QDateTime(QDate(2024, 3, 1), QTime(10, 15, 0)));
        // Closing after typing raises the discard question, which the scripted dialogs answer;
        // cleanup then checks that the window went away.
        editor.close();
    }

    void okNeedsATitle()
    {
        TScriptedDialogs dialogs;
        TfrmSessionEditor editor;
        editor.show();
        editor.ui()->memNotes->setPlainText(QStringLiteral("Notes without a title"));
        // With an empty title Ok keeps the window open and shows exactly one error message with an
        // Ok button.
        editor.ui()->btnOk->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Title is required"));
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);
        QCOMPARE(dialogs.Messages().first().buttons, TMsgButtons::Ok);

        // A single space already counts as a title, so Ok now accepts and no second message
        // appears.
        editor.ui()->edtTitle->setText(QStringLiteral(" "));
        editor.ui()->btnOk->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(dialogs.Messages().size(), 1);
    }

    void closingTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        // Only Ok accepts; every other way of closing rejects.
        QTest::newRow("Ok") << "ok" << int(QDialog::Accepted);
        QTest::newRow("Cancel") << "cancel" << int(QDialog::Rejected);
        QTest::newRow("close box") << "close" << int(QDialog::Rejected);
        QTest::newRow("Escape") << "escape" << int(QDialog::Rejected);
        QTest::newRow("Escape while typing the notes") << "escape in notes" << int(QDialog::Rejected);
    }

    void closingTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(int, result);
        TScriptedDialogs dialogs;
        TfrmSessionEditor editor;
        // Ok needs a title; the other ways close a window with nothing typed.
        if (how == u"ok")
            editor.ui()->edtTitle->setText(QStringLiteral("Title"));
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        if (how == u"ok")
            editor.ui()->btnOk->click();
        else if (how == u"cancel")
            editor.ui()->btnCancel->click();
        else if (how == u"close")
            editor.close();
        else if (how == u"escape in notes")
            QTest::keyClick(editor.ui()->memNotes, Qt::Key_Escape);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), result);
        // Nothing was typed, so no discard question or other message is expected.
        QVERIFY(dialogs.Messages().isEmpty());
    }

    // The calls the records screen makes: new, edit, print and delete.
    void newAndEditThroughTheDialogSeam()
    {
        TTestDatabase db;
        TScriptedDialogs dialogs;
        // The handler runs in place of the modal loop: it fills the pickers and fields, clicks Ok
        // and returns the dialog's result as the Exec result.
        dialogs.ExecHandlers << [](QDialog &dialog) {
            // The cast holds because only a TfrmSessionEditor is passed to Exec in this test.
            auto &editor = static_cast<TfrmSessionEditor &>(dialog);
            editor.ui()->dtSessionDate->setDate(QDate(2024, 3, 1));
            editor.ui()->dtSessionTime->setTime(QTime(10, 15));
            editor.ui()->edtTitle->setText(QStringLiteral("Intake"));
            // A bare LF typed into the notes is read back as CRLF, as the stored text below shows.
            editor.ui()->memNotes->setPlainText(QStringLiteral("Line one\nLine two"));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        {
            TfrmSessionEditor editor;
            QCOMPARE(Dialogs().Exec(editor), int(QDialog::Accepted));
            // Client 4 is the owner the stored row must carry.
            TSession(db.conn, 4).Insert(editor.GetTitle(), editor.GetText(), editor.GetDateTime());
        }
        const int id = LastSessionId(db.conn);
        TStoredSession stored = StoredSession(db.conn, id);
        QCOMPARE(stored.Title, QStringLiteral("Intake"));
        QCOMPARE(stored.Text, QStringLiteral("Line one\r\nLine two"));
        QCOMPARE(SerialToDateTime(stored.Date), QDateTime(QDate(2024, 3, 1), QTime(10, 15)));
        QCOMPARE(stored.ClientId, 4);

        // Edit: only the time picker changes, so only the time of day changes.
        dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmSessionEditor &>(dialog);
            editor.ui()->dtSessionTime->setTime(QTime(14, 0));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        {
            TfrmSessionEditor editor;
            TSession session(db.conn, 4);
            session.Load(id);
            editor.LoadSession(session);
            QCOMPARE(Dialogs().Exec(editor), int(QDialog::Accepted));
            // Update must rewrite the same row; the count below shows no second row was added.
            session.Update(editor.GetTitle(), editor.GetText(), editor.GetDateTime());
        }
        stored = StoredSession(db.conn, id);
        // 10:15 becomes 14:00 on the same 1 March.
        QCOMPARE(SerialToDateTime(stored.Date), QDateTime(QDate(2024, 3, 1), QTime(14, 0)));
        QCOMPARE(stored.Title, QStringLiteral("Intake"));
        QCOMPARE(stored.Text, QStringLiteral("Line one\r\nLine two"));
        QCOMPARE(SessionCount(db.conn), 1);
    }

    void printoutOfAStoredSession()
    {
        TTestDatabase db;
        const int id = InsertSession(db.conn, 2, QStringLiteral("Fine motor skills"),
                                     QStringLiteral("Short notes."), March3At1015);
        TSession session(db.conn, 2);
        session.Load(id);
        TfrmSessionEditor editor;
        editor.LoadSession(session);

        // Margins are in inches, the unit the PDF tests convert at 72 points each.
        const TPrintJob job = editor.SessionPrintJob();
        QCOMPARE(job.MarginTop, 0.2);
        QCOMPARE(job.MarginBottom, 0.2);
        // Record lays out the pages without a printer, so positions and fonts can be checked
        // directly.
        const TReportDocument doc = job.Record();
        QCOMPARE(doc.Pages.size(), 1);
        const QList<TTextItem> &items = doc.Pages[0].Items;
        // One page with three items in order: the header, the title, then the notes.
        QCOMPARE(items.size(), 3);

        // Header format: "Session #: " and the id, then the date as dd/MM/yyyy and the time with
        // seconds.
        QCOMPARE(items[0].Text, QStringLiteral("Session #: %1 03/03/2024 10:15:30").arg(id));
        QCOMPARE(items[0].X, 0.5);
        // Items start 0.3, 0.6 and 1.0 inches down, all at 0.5 inches from the left.
        QCOMPARE(items[0].Top, 0.3);
        QCOMPARE(items[0].Font, (TReportFont{QStringLiteral("Arial"), 10, false}));

        QCOMPARE(items[1].Text, QStringLiteral("Fine motor skills"));
        QCOMPARE(items[1].X, 0.5);
        QCOMPARE(items[1].Top, 0.6);
        QCOMPARE(items[1].Font, (TReportFont{QStringLiteral("Arial"), 14, true}));

        QCOMPARE(items[2].Text, QStringLiteral("Short notes."));
        QCOMPARE(items[2].X, 0.5);
        QCOMPARE(items[2].Top, 1.0);
        QCOMPARE(items[2].Font, (TReportFont{QStringLiteral("Arial"), 12, false}));
    }

    void printoutDateUsesTheTimeTheProgramGave()
    {
        TTestDatabase db;
        const int id = InsertSession(db.conn, 2, QStringLiteral("T"), QString(), March3At1015);
        TSession session(db.conn, 2);
        session.Load(id);
        TfrmSessionEditor editor;
        editor.LoadSession(session);
        editor.ui()->dtSessionDate->setDate(QDate(2024, 3, 1));
        // The pickers now say 1 March 11:00, but the header shows 01/03/2024 10:15:30. The date
        // comes from the date picker, while the time of day is the loaded session's.
        editor.ui()->dtSessionTime->setTime(QTime(11, 0));

        const TReportDocument doc = editor.SessionPrintJob().Record();
        QCOMPARE(doc.Pages[0].Items[0].Text, QStringLiteral("Session #: %1 01/03/2024 10:15:30").arg(id));
    }

    void printoutOfANewSessionStartsWithABlank()
    {
        TfrmSessionEditor editor;
        editor.ui()->edtTitle->setText(QStringLiteral("Unsaved"));
        const QDateTime shown(editor.ui()->dtSessionDate->date(), editor.ui()->dtSessionTime->time());

        const TReportDocument doc = editor.SessionPrintJob().Record();
        // With no session loaded the "Session #" part is absent, and the header starts with a
        // single space before the date text.
        QCOMPARE(doc.Pages[0].Items[0].Text, u' ' + DateTimeText(DateTimeToSerial(shown)));
        QCOMPARE(doc.Pages[0].Items[1].Text, QStringLiteral("Unsaved"));
    }

    void longNotesContinueOnNextPages()
    {
        TfrmSessionEditor editor;
        editor.ui()->edtTitle->setText(QStringLiteral("Long session"));
        editor.ui()->memNotes->setPlainText(LongBody());

        const TReportDocument doc = editor.SessionPrintJob().Record();
        QVERIFY(doc.Pages.size() >= 2);
        // Nothing lost, nothing repeated: the pages carry the header once and then every word in order.
        const QStringList expected = WordsOf(doc.Pages[0].Items[0].Text)
            + QStringList({QStringLiteral("Long"), QStringLiteral("session")}) + WordsOf(LongBody());
        QCOMPARE(PrintedWords(doc), expected);
        // Page two starts straight with notes at the top margin, 0.2 inches, with no repeated
        // header or title.
        const TTextItem &top = doc.Pages[1].Items.first();
        QCOMPARE(top.Top, 0.2);
        QCOMPARE(top.X, 0.5);
        QCOMPARE(top.Font, (TReportFont{QStringLiteral("Arial"), 12, false}));
        for (const TReportPage &page : doc.Pages) {
            for (const TTextItem &item : page.Items) {
                // Every item stays inside the 7.0-inch right edge and above the bottom margin;
                // 1e-6 allows for floating-point error.
                QVERIFY(item.X + item.Width <= 7.0 + 1e-6);
                QVERIFY(item.Top + item.Height <= doc.PageSize.height() - 0.2 + 1e-6);
            }
        }
    }

    void printToAPdfFile()
    {
        TScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.pdf"));
        // The queued output sends the print job to a PDF file at this path.
        dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        TfrmSessionEditor editor;
        editor.ui()->edtTitle->setText(QStringLiteral("Ωμέγα \"quoted\" 100%"));
        editor.ui()->memNotes->setPlainText(LongBody());
        editor.ui()->btnPrint->click();

        // One click makes exactly one request, of kind print.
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
        const QString first = pdf.getAllText(0).text();
        QVERIFY(first.contains(QStringLiteral("Ωμέγα \"quoted\" 100%")));
        // The title appears on the first page only.
        QVERIFY(!pdf.getAllText(1).text().contains(QStringLiteral("Ωμέγα")));
        // The words from Paragraph001 onward must equal the notes, so the real PDF loses, repeats
        // and reorders nothing; the header and title words before it are cut off by mid.
        QCOMPARE(WordsOf(all).mid(WordsOf(all).indexOf(QStringLiteral("Paragraph001"))), WordsOf(LongBody()));
#else
        QSKIP("Qt Pdf is not linked: the printed PDF is not read back");
#endif
    }

    void longTitleWrapsWithinTheColumn_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("one line") << "Fine motor skills" << false;
        QTest::newRow("several lines")
            << "Review of the sensory integration programme with both parents, the class teacher and the "
               "school's occupational therapist before the summer holidays begin"
            << true;
        // Ninety W's with no blank must be broken inside the word.
        QTest::newRow("one word wider than the column") << QString(90, u'W') << true;
    }

    // The title keeps to the column in its own font, and the notes start below its last line.
    void longTitleWrapsWithinTheColumn()
    {
        QFETCH(QString, title);
        QFETCH(bool, wraps);
        TfrmSessionEditor editor;
        editor.ui()->edtTitle->setText(title);
        editor.ui()->memNotes->setPlainText(QStringLiteral("Short notes."));

        const TReportDocument doc = editor.SessionPrintJob().Record();
        QCOMPARE(doc.Pages.size(), 1);
        const TReportFont titleFont{QStringLiteral("Arial"), 14, true};
        QList<TTextItem> lines;
        QString printed;
        for (const TTextItem &item : doc.Pages[0].Items) {
            // Title lines are recognised by their 14-point bold font; the header's 10-point and
            // the notes' 12-point fonts never match it.
            if (item.Font == titleFont) {
                lines << item;
                printed += item.Text;
            }
        }
        QCOMPARE(lines.size() > 1, wraps);
        // Every character of the title is printed, in order; only blanks where a line breaks go.
        QCOMPARE(printed.remove(u' '), QString(title).remove(u' '));
        QCOMPARE(lines.first().Top, 0.6);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each title line stays between 0.5 and 7.0 inches across.
            QVERIFY2(lines[i].X >= 0.5 - 1e-9 && lines[i].X + lines[i].Width <= 7.0 + 1e-6,
                     qPrintable(QStringLiteral("%1 to %2 in").arg(lines[i].X).arg(lines[i].X + lines[i].Width)));
            if (i > 0)
                QVERIFY(qAbs(lines[i].Top - (lines[i - 1].Top + lines[i - 1].Height)) < 1e-9);
        }

        const TTextItem &body = doc.Pages[0].Items.last();
        QCOMPARE(body.Text, QStringLiteral("Short notes."));
        QCOMPARE(body.X, 0.5);
        const double titleBottom = lines.last().Top + lines.last().Height;
        // A title of one line leaves the notes where they always were.
        QVERIFY2(qAbs(body.Top - std::max(1.0, titleBottom)) < 1e-9,
                 qPrintable(QStringLiteral("notes at %1 in, title down to %2 in").arg(body.Top).arg(titleBottom)));
    }

    // What reaches the paper: every word of a long title, all of it inside the column.
    void longTitleStaysOnThePrintedPage()
    {
        TScriptedDialogs dialogs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("session.pdf"));
        dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        const QString title = QStringLiteral("Review of the sensory integration programme with both parents, the "
                                             "class teacher and the school's occupational therapist in June");
        TfrmSessionEditor editor;
        editor.ui()->edtTitle->setText(title);
        editor.ui()->memNotes->setPlainText(QStringLiteral("Short notes."));
        editor.ui()->btnPrint->click();

        // Text of each page of the written PDF; the short notes keep everything on one page.
        const QStringList pages = PageTexts(path);
        QCOMPARE(pages.size(), 1);
        const QStringList words = WordsOf(pages.first());
        const qsizetype first = words.indexOf(QStringLiteral("Review"));
        // A positive index means the header words come before the title.
        QVERIFY(first > 0);
        QCOMPARE(words.mid(first), WordsOf(title) + WordsOf(QStringLiteral("Short notes.")));
        QPdfDocument pdf;
        QCOMPARE(pdf.load(path), QPdfDocument::Error::None);
        for (const QPolygonF &line : pdf.getAllText(0).bounds()) {
            const QRectF box = line.boundingRect();
            // PDF bounds are in points at 72 per inch, so the column runs from 36 to 504 pt, with
            // 1 pt of slack either side.
            QVERIFY2(box.left() >= 0.5 * 72 - 1 && box.right() <= 7.0 * 72 + 1,
                     qPrintable(QStringLiteral("text from %1 to %2 pt").arg(box.left()).arg(box.right())));
        }
    }

    void cleanup()
    {
        // Runs after every test. It waits because hiding a closed window can be processed later,
        // and a window left visible fails here rather than disturbing the next test.
        QTRY_VERIFY(std::none_of(QApplication::topLevelWidgets().cbegin(), QApplication::topLevelWidgets().cend(),
                                 [](QWidget *w) { return w->isVisible(); }));
    }
};

KAVRO_TEST_MAIN(TestSession)
#include "tst_session.moc"
