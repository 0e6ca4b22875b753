// Unsaved work on the client records screen, its session editor and its note
// editor: what is typed survives a killed program and comes back exactly, and
// saving or discarding it leaves nothing behind.

#include "client.h"
#include "connection.h"
#include "datetime.h"
#include "dbContainer.h"
#include "editor_recovery.h"
#include "installedwriter.h"
#include "killedchild.h"
#include "labelededit.h"
#include "note.h"
#include "note_editor.h"
#include "query.h"
#include "records.h"
#include "recoverysnapshots.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "scripteddialogs.h"
#include "session.h"
#include "session_editor.h"
#include "settings.h"
#include "testdatabase.h"
#include "ui_note_editor.h"
#include "ui_records.h"
#include "ui_session_editor.h"

#include <QApplication>
#include <QDateEdit>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

namespace {

// The key the child opens the data file with, alongside the path it is given on its command line.
const QByteArray Key(TdmAccess::DatabasePassword);

// Typed in the child before it is killed, and expected back exactly.
const QString TypedFirstName = QStringLiteral("Zoë");
// The hyphen goes through the ASCII branch of KeyClicks, while the ë of the first name goes
// through the other branch, so both kinds of key press reach the snapshot.
const QString TypedLastName = QStringLiteral("Okafor-Lindqvist");
// The em dash is beyond ASCII and is sent as a key event carrying its own text. The control shows
// the two lines joined by \n, and the stored row holds them joined by \r\n.
const QStringList TypedMemoLines = {QStringLiteral("Allergic to nuts"), QStringLiteral("Mother calls after 5 — not before")};
// Once a title is typed, it is also the caption the session entry is listed under.
const QString TypedSessionTitle = QStringLiteral("Second visit");
// A day of this month other than today, typed into the date picker.
int TypedSessionDay()
{
    // Always a day every month has, and never today: on the 1st it gives 2, on the 15th it gives
    // 1, so the recovered date differs from the editor's default.
    return QDate::currentDate().day() == 1 ? 2 : 1;
}
// The empty middle line types nothing between two Returns, so the control holds "Talked about
// school\n\nDrew a house; 3 windows & a door", a blank line included.
const QStringList TypedSessionLines = {QStringLiteral("Talked about school"), QString(),
                                       QStringLiteral("Drew a house; 3 windows & a door")};

// Key presses for each character; those beyond ASCII come as a keyboard
// layout sends them, the character's own key with its text.
void KeyClicks(QWidget *control, const QString &text)
{
    // Each character is one click, so the control sees key events as from a keyboard rather than
    // text set directly.
    for (const QChar c : text) {
        // ASCII goes through keyClick, which takes a char. For ë the key code is that of Ë, the
        // upper case form, and the text stays "ë".
        if (c.unicode() < 0x80)
            QTest::keyClick(control, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, control, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    }
}

// Types as the user would over what the control holds: select all, then
// the keys, lines ended by Return; no lines empties it.
void TypeLines(QWidget *control, const QStringList &lines)
{
    control->setFocus();
    // selectAll is invoked by name, so the same code serves a QLineEdit and a QPlainTextEdit,
    // which both have that slot. The keys typed next replace the selection.
    QMetaObject::invokeMethod(control, "selectAll");
    // Typing nothing would leave the selection in place, so Delete clears it. Type(field, "")
    // passes {""} and so empties the field.
    if (lines.isEmpty() || lines == QStringList{QString()})
        QTest::keyClick(control, Qt::Key_Delete);
    for (int i = 0; i < lines.size(); ++i) {
        // Return goes only between lines, so {"One", "Two"} gives "One\nTwo" with no trailing line
        // break.
        if (i > 0)
            QTest::keyClick(control, Qt::Key_Return);
        KeyClicks(control, lines.at(i));
    }
}

void Type(TLabeledEdit *field, const QString &text)
{
    // One line into the edit inside the labeled field, replacing what it held.
    TypeLines(field->lineEdit(), {text});
}

// The snapshot keeper of a window (the screen's own, or an editor's), made to snapshot at once.
void SnapshotNow(QObject *window, Qt::FindChildOptions options = Qt::FindChildrenRecursively)
{
    // With FindDirectChildrenOnly, only the window's own keeper is found and not one belonging to
    // a nested widget. The records screen is searched that way.
    auto *snapshots = window->findChild<TRecoverySnapshots *>(QString(), options);
    // A failed check here returns only from this helper, and the calling test still records the
    // failure.
    QVERIFY(snapshots);
    snapshots->SnapshotNow();
}

int AddClientRow(TConnection &conn, const QString &first, const QString &last)
{
    // The birth date is fixed at 2015-04-01, so a row added here differs from another only in its
    // names.
    conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName, dtDOB) VALUES (?, ?, ?)"),
                 {first, last, QDateTime(QDate(2015, 4, 1), QTime(0, 0))});
    // The id of the row just inserted, on this same connection.
    return int(conn.LastInsertId());
}

// The records screen over a fresh data file, snapshots written to it.
struct TRecoveryFixture
{
    // Members are built in declaration order, so the database exists before the writer and
    // settings that take its path and folder, and the screen is made last.
    TTestDatabase db;
    TScriptedDialogs dialogs;
    TInstalledWriter installed {db.Path()};
    TAppSettings settings {db.Folder()};
    std::unique_ptr<TfmeRecords> screen;

    TRecoveryFixture() { NewScreen(); }
    // The screen goes before the dialogs, writer, settings and database it was built over.
    ~TRecoveryFixture() { screen.reset(); }
    // A new screen, as at the next start of the program.
    void NewScreen()
    {
        // A second call replaces the screen, so the previous one is destroyed and a fresh one
        // reads the client list again.
        screen = std::make_unique<TfmeRecords>(db.conn, settings);
        // A screen still reading its list would miss clients added by the test. If the wait fails,
        // the whole run stops with qFatal.
        if (!QTest::qWaitFor([this] { return !screen->ClientListLoading(); }))
            qFatal("the client list was not read");
    }
    Ui::TfmeRecords &ui() { return *screen->ui(); }
    // Only the records screen's own keeper is snapshotted, not one inside an editor it has open.
    void SnapshotDetails() { SnapshotNow(screen.get(), Qt::FindDirectChildrenOnly); }
    // The entries in the data file once every snapshot given has been written.
    QList<TRecoveryEntry> Entries() { return installed.Entries(db.conn); }
    // A single entry is read back through the installed writer, as with Entries.
    TRecoveryEntry OnlyEntry() { return installed.OnlyEntry(db.conn); }
    QString StoredLastName(int id)
    {
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT ledtLastName FROM client WHERE id = ?"), {id});
        query.Open();
        return query.Eof() ? QStringLiteral("<none>") : query.FieldByName(QStringLiteral("ledtLastName")).AsString();
    }
    int ClientsNamed(const QString &last)
    {
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT COUNT(*) AS n FROM client WHERE ledtLastName = ?"), {last});
        query.Open();
        // COUNT(*) always yields one row, so there is no Eof check here. No match gives 0.
        return query.FieldByName(QStringLiteral("n")).AsInteger();
    }
};

// The titled, dated texts of a client: the session and note editors and their tables.
struct TTextKind
{
    QString kind;
    QString table;
    // Object names differ by kind: memNotes in the session editor, memNote in the note editor.
    QString memo;   // the editor's text control
};

TTextKind TextKind(const QString &kind)
{
    // Any kind other than Session is treated as a note.
    if (kind == RecoveryKind::Session)
        return {kind, QStringLiteral("sessions"), QStringLiteral("memNotes")};
    return {kind, QStringLiteral("notes"), QStringLiteral("memNote")};
}

// Returned as a QDialog so the tests can drive both editors alike. The client id is set before the
// editor is shown.
std::unique_ptr<QDialog> NewEditor(const QString &kind, int clientId)
{
    if (kind == RecoveryKind::Session) {
        auto editor = std::make_unique<TfrmSessionEditor>();
        editor->SetClientId(clientId);
        return editor;
    }
    auto editor = std::make_unique<TfrmNoteEditor>();
    editor->SetClientId(clientId);
    return editor;
}

// Both kinds are stored at 2024-05-06 09:00 as a serial date, and the new row's id is read from
// that kind's table.
int AddTextRow(TConnection &conn, const QString &kind, int clientId, const QString &title, const QString &text)
{
    if (kind == RecoveryKind::Session)
        TSession(conn, clientId).Insert(title, text, DateTimeToSerial(QDateTime(QDate(2024, 5, 6), QTime(9, 0))));
    else
        TNote(conn, clientId).Insert(title, text, DateTimeToSerial(QDateTime(QDate(2024, 5, 6), QTime(9, 0))));
    return LastId(conn, TextKind(kind).table);
}

struct TStoredText
{
    int clientId = 0;
    QString title;
    QString text;
};

TStoredText StoredText(TConnection &conn, const QString &table, int id)
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE id = ?").arg(table), {id});
    query.Open();
    // A client id of -1 marks a missing row, since no stored text has that id.
    if (query.Eof())
        return {-1, {}, {}};
    return {query.FieldByName(QStringLiteral("clientid")).AsInteger(),
            query.FieldByName(QStringLiteral("desc")).AsString(),
            query.FieldByName(QStringLiteral("notes")).AsString()};
}

// ---- The child part: types, waits for the snapshot, and is killed ---------

int TypeClientDetails(const QString &path)
{
    // The child runs as its own process, so it opens the data file and builds its own dialogs,
    // writer, settings and screen from the path alone.
    TConnection conn;
    conn.SetDatabase(path, Key);
    TScriptedDialogs dialogs;
    TInstalledWriter installed(path);
    // The settings folder is the data file's folder with a trailing slash.
    TAppSettings settings(QFileInfo(path).path() + u'/');
    TfmeRecords screen(conn, settings);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return 1;
    // Adding a client, so the entry has record id 0 and the caption is built from the names typed.
    screen.NewClient();
    Type(screen.ui()->ledtFirstName, TypedFirstName);
    Type(screen.ui()->ledtLastName, TypedLastName);
    TypeLines(screen.ui()->memNotes, TypedMemoLines);
    // The wait runs past the idle delay, so the snapshot comes from the idle timer as in real use,
    // not from SnapshotNow.
    QTest::qWait(TRecoverySnapshots::IdleDelayMs + 500);
    // Flushed so the snapshot is in the data file before the parent is told it may kill the child.
    installed.writer.Flush();
    ChildReady();
}

int TypeSession(const QString &path, int clientId)
{
    TConnection conn;
    conn.SetDatabase(path, Key);
    TScriptedDialogs dialogs;
    TInstalledWriter installed(path);
    TAppSettings settings(QFileInfo(path).path() + u'/');
    TfmeRecords screen(conn, settings);
    screen.show();
    if (!QTest::qWaitForWindowExposed(&screen))
        return 1;
    // The client must be open, because the new session belongs to it.
    screen.OpenClient(clientId);
    // The editor runs modally inside NewSession. This handler is what runs in its place, so the
    // typing happens while the editor is open, as it would for a user.
    dialogs.ExecHandlers << [&installed](QDialog &dialog) {
        auto &editor = static_cast<TfrmSessionEditor &>(dialog);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            return int(QDialog::Rejected);
        editor.ui()->dtSessionDate->setFocus();
        // With the day section selected, "0" then the day (for example "01") replaces only the
        // day, leaving month and year as they were.
        editor.ui()->dtSessionDate->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(editor.ui()->dtSessionDate, QStringLiteral("0%1").arg(TypedSessionDay()));
        TypeLines(editor.ui()->edtTitle, {TypedSessionTitle});
        TypeLines(editor.ui()->memNotes, TypedSessionLines);
        QTest::qWait(TRecoverySnapshots::IdleDelayMs + 500);
        installed.writer.Flush();
        ChildReady();
    };
    // NewSession runs the handler above.
    screen.NewSession();
    return 1;
}

int ChildMain(const QStringList &arguments)
{
    // The first argument picks the work, the second is the data file path, and for a session the
    // third is the client id.
    if (arguments.value(0) == u"details")
        return TypeClientDetails(arguments.value(1));
    if (arguments.value(0) == u"session")
        return TypeSession(arguments.value(1), arguments.value(2).toInt());
    // 2 is returned for an argument list that names no known work.
    return 2;
}

} // namespace

// Each slot builds its own data file, so entries left by one test never reach another.
class TestClientRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- Killed while typing ----------------------------------------------

    void clientTypedWhileAddingComesBackAfterAKill()
    {
        TTestDatabase db;
        QString output;
        // The child's output is kept so a failed run shows what the child printed.
        QVERIFY2(RunChildUntilKilled({QStringLiteral("details"), db.Path()}, &output), qPrintable(output));

        // The child's connection is gone, and the entry is read here from the same file on the
        // test's own connection.
        const QList<TRecoveryEntry> entries = TRecoveryStore(db.conn).List();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, RecoveryKind::ClientDetails);
        // Record id 0 because the client was never stored.
        QCOMPARE(entries.first().recordId, 0);
        // The caption joins first and last names with one space: "Zoë Okafor-Lindqvist".
        QCOMPARE(entries.first().caption, TypedFirstName + u' ' + TypedLastName);
        // List gives the entries to pick from, and Read fetches the full entry with its fields for
        // OpenRecovered.
        const TRecoveryEntry entry = TRecoveryStore(db.conn).Read(entries.first().id);

        TScriptedDialogs dialogs;
        TInstalledWriter installed(db.Path());
        TAppSettings settings(db.Folder());
        TfmeRecords screen(db.conn, settings);
        // A fresh screen, as at the next start, is given the entry to reopen.
        screen.OpenRecovered(entry);
        QCOMPARE(screen.Layout(), TDetailsLayout::Adding);
        QCOMPARE(screen.ui()->ledtFirstName->text(), TypedFirstName);
        QCOMPARE(screen.ui()->ledtLastName->text(), TypedLastName);
        QCOMPARE(screen.ui()->memNotes->toPlainText(), TypedMemoLines.join(u'\n'));
        // Recovery fills the page only and stores nothing until the user saves.
        QCOMPARE(RowCount(db.conn, QStringLiteral("client")), 0);

        // Not saved yet: leaving asks, and Yes stores it and ends the entry.
        dialogs.MessageAnswers << TMsgAnswer::Yes;
        // Leaving the recovered page asks once, and the queued Yes answers it.
        screen.NewClient();
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("Save the changes to this client?"));
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM client"));
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("ledtLastName")).AsString(), TypedLastName);
        // The control shows lines joined by \n, while the stored memo holds them joined by \r\n.
        QCOMPARE(query.FieldByName(QStringLiteral("memNotes")).AsString(), TypedMemoLines.join(QStringLiteral("\r\n")));
        // Flushed before the check, so removing the entry has reached the file.
        installed.writer.Flush();
        QVERIFY(TRecoveryStore(db.conn).IsEmpty());
    }

    void sessionNoteTypedInTheEditorComesBackAfterAKill()
    {
        TTestDatabase db;
        // The session needs a stored client, and its id is passed to the child.
        const int clientId = AddClientRow(db.conn, QStringLiteral("Ann"), QStringLiteral("Lee"));
        QString output;
        QVERIFY2(RunChildUntilKilled({QStringLiteral("session"), db.Path(), QString::number(clientId)}, &output),
                 qPrintable(output));

        const QList<TRecoveryEntry> entries = TRecoveryStore(db.conn).List();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, RecoveryKind::Session);
        // The entry keeps the client it belongs to, and record id 0 since the session was never
        // stored.
        QCOMPARE(entries.first().clientId, clientId);
        QCOMPARE(entries.first().recordId, 0);
        QCOMPARE(entries.first().caption, TypedSessionTitle);
        const TRecoveryEntry entry = TRecoveryStore(db.conn).Read(entries.first().id);

        TScriptedDialogs dialogs;
        TInstalledWriter installed(db.Path());
        TAppSettings settings(db.Folder());
        TfmeRecords screen(db.conn, settings);
        QString shownTitle, shownText;
        QDate shownDate;
        bool modified = false;
        // Reopening runs the editor through this handler, which records what it shows and then
        // presses Ok.
        dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &editor = static_cast<TfrmSessionEditor &>(dialog);
            shownDate = editor.ui()->dtSessionDate->date();
            shownTitle = editor.ui()->edtTitle->text();
            shownText = editor.ui()->memNotes->toPlainText();
            modified = editor.isWindowModified();
            editor.ui()->btnOk->click();
            return editor.result();
        };
        screen.OpenRecovered(entry);
        // Reopening moved the screen to the entry's client and its sessions page.
        QCOMPARE(screen.ClientId(), clientId);
        QCOMPARE(screen.CurrentPage(), int(TfmeRecords::pgSessions));
        QCOMPARE(shownTitle, TypedSessionTitle);
        QCOMPARE(shownText, TypedSessionLines.join(u'\n'));
        // Only the day is compared, since the child changed no other part of the date.
        QCOMPARE(shownDate.day(), TypedSessionDay());
        // The window shows as modified because the recovered text is not yet stored.
        QVERIFY(modified);

        // Ok stored it as the client's session and ended the entry.
        const TStoredText stored = StoredText(db.conn, QStringLiteral("sessions"), LastId(db.conn, QStringLiteral("sessions")));
        QCOMPARE(stored.clientId, clientId);
        QCOMPARE(stored.title, TypedSessionTitle);
        QCOMPARE(stored.text, TypedSessionLines.join(QStringLiteral("\r\n")));
        installed.writer.Flush();
        QVERIFY(TRecoveryStore(db.conn).IsEmpty());
    }

    // ---- The client details page ------------------------------------------

    void detailsSnapshotFollowsTheTyping_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::newRow("adding") << false;
        QTest::newRow("editing") << true;
    }

    void detailsSnapshotFollowsTheTyping()
    {
        QFETCH(bool, editing);
        TRecoveryFixture f;
        const int id = AddClientRow(f.db.conn, QStringLiteral("Ann"), QStringLiteral("Lee"));
        if (editing) {
            f.screen->OpenClient(id);
            f.ui().btnEditClient->click();
        } else {
            f.screen->NewClient();
        }
        Type(f.ui().ledtLastName, QStringLiteral("Park"));
        f.SnapshotDetails();
        TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.kind, RecoveryKind::ClientDetails);
        // Adding gives record id 0, editing gives the client's id, and in both cases the entry's
        // client id equals its record id.
        QCOMPARE(entry.recordId, editing ? id : 0);
        QCOMPARE(entry.clientId, entry.recordId);
        // Adding with an empty first name gives "Park" with no space before it, while editing
        // joins the stored first name: "Ann Park".
        QCOMPARE(entry.caption, editing ? QStringLiteral("Ann Park") : QStringLiteral("Park"));

        // Typed later: the same entry holds the newest values.
        TypeLines(f.ui().memAddress, {QStringLiteral("1 Hill Rd"), QStringLiteral("Leeds")});
        f.SnapshotDetails();
        entry = f.OnlyEntry();
        QCOMPARE(entry.fields.value(QStringLiteral("ledtLastName")).toString(), QStringLiteral("Park"));
        QCOMPARE(entry.fields.value(QStringLiteral("memAddress")).toString(), QStringLiteral("1 Hill Rd\nLeeds"));
    }

    void detailsEntryEndsWithTheEdit_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("finish");
        // Column answer holds the reply queued for the only question expected, or -1 when none
        // should be asked.
        QTest::addColumn<int>("answer");          // to the one question asked; -1 none is asked
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("entryKept");
        const QString save = QStringLiteral("Save the changes to this client?");
        const QString discard = DiscardTypedChangesQuestion;
        const int yes = int(TMsgAnswer::Yes), no = int(TMsgAnswer::No);
        for (const bool editing : {false, true}) {
            const QByteArray layout = editing ? "editing, " : "adding, ";
            // Saving stores the client and ends the entry without a question.
            QTest::newRow(layout + "saved") << editing << "save" << -1 << QString() << false;
            // No to the save question drops the typed values and ends the entry.
            QTest::newRow(layout + "No to the save question") << editing << "leave" << no << save << false;
            // Cancel asks whether to discard: Yes discards and ends the entry, while No keeps both
            // the typed values and the entry.
            QTest::newRow(layout + "Cancel, discarded") << editing << "cancel" << yes << discard << false;
            QTest::newRow(layout + "Cancel, kept") << editing << "cancel" << no << discard << true;
            // Typing the old value back leaves nothing changed, so the entry ends with no
            // question.
            QTest::newRow(layout + "typed back as it was") << editing << "type back" << -1 << QString() << false;
        }
    }

    void detailsEntryEndsWithTheEdit()
    {
        QFETCH(bool, editing);
        QFETCH(QString, finish);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(bool, entryKept);
        TRecoveryFixture f;
        const int id = AddClientRow(f.db.conn, QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.screen->OpenClient(id);
        // From the view layout, btnEditClient starts editing the open client and btnNewClient
        // starts adding a new one.
        if (editing)
            f.ui().btnEditClient->click();
        else
            f.ui().btnNewClient->click();
        // In the adding case this is whatever the new page shows, so "type back" restores exactly
        // that, an empty field included.
        const QString before = f.ui().ledtLastName->text();
        Type(f.ui().ledtLastName, QStringLiteral("Park"));
        f.SnapshotDetails();
        QCOMPARE(f.Entries().size(), 1);

        if (answer >= 0)
            f.dialogs.MessageAnswers << TMsgAnswer(answer);
        // Once in the edit, the two buttons change roles: btnEditClient saves while editing and
        // cancels while adding, and btnNewClient does the opposite.
        if (finish == u"save")
            (editing ? f.ui().btnEditClient : f.ui().btnNewClient)->click();   // Save, Add
        else if (finish == u"leave")
            f.screen->NewClient();
        else if (finish == u"cancel")
            (editing ? f.ui().btnNewClient : f.ui().btnEditClient)->click();   // Cancel
        else
            Type(f.ui().ledtLastName, before);

        const QList<TScriptedDialogs::TRequest> asked = f.dialogs.Messages();
        // No question when answer is -1, exactly one otherwise.
        QCOMPARE(asked.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0)
            QCOMPARE(asked.first().text, question);
        QCOMPARE(f.Entries().size(), entryKept ? 1 : 0);
        if (entryKept) {
            // A kept entry leaves the page in a layout that holds the typed values, so "Park" is
            // still shown.
            QVERIFY(TDetailsLook::HoldsTypedValues(f.screen->Layout()));
            QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Park"));
        }
        const bool stored = finish == u"save";
        // Editing checks the stored row, while adding counts new clients named Park: one if saved,
        // none otherwise.
        if (editing)
            QCOMPARE(f.StoredLastName(id), stored ? QStringLiteral("Park") : QStringLiteral("Lee"));
        else
            QCOMPARE(f.ClientsNamed(QStringLiteral("Park")), stored ? 1 : 0);
    }

    void programFillingThePageIsNoTypedWork()
    {
        TRecoveryFixture f;
        const int first = AddClientRow(f.db.conn, QStringLiteral("Ann"), QStringLiteral("Lee"));
        const int second = AddClientRow(f.db.conn, QStringLiteral("Ben"), QStringLiteral("Ng"));
        f.screen->OpenClient(first);
        // Editing, then cancelling with nothing typed, must neither ask nor leave an entry.
        f.ui().btnEditClient->click();
        f.ui().btnNewClient->click();   // Cancel, nothing typed
        f.screen->OpenClient(second);
        f.screen->NewClient();
        // A default birth date set by the program counts as filling the page, not as typed work.
        f.screen->SetDefaultDateOfBirth(9);
        f.SnapshotDetails();
        QVERIFY(f.Entries().isEmpty());
        QVERIFY(f.dialogs.Messages().isEmpty());
    }

    void recoveredDetailsOpenAndSave_data()
    {
        QTest::addColumn<bool>("clientDeleted");
        QTest::newRow("client still stored: edited in place") << false;
        QTest::newRow("client deleted meanwhile: added again") << true;
    }

    void recoveredDetailsOpenAndSave()
    {
        QFETCH(bool, clientDeleted);
        TRecoveryFixture f;
        const int id = AddClientRow(f.db.conn, QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.screen->OpenClient(id);
        f.ui().btnEditClient->click();
        Type(f.ui().ledtLastName, QStringLiteral("Park"));
        // The date is set in code, but it is part of the snapshot taken after the typed change: 29
        // February, a leap day.
        f.ui().dtDOB->setDate(QDate(2012, 2, 29));
        f.SnapshotDetails();
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.recordId, id);
        if (clientDeleted)
            f.db.conn.Execute(QStringLiteral("DELETE FROM client WHERE id = ?"), {id});

        f.NewScreen();
        // Reopened on a fresh screen, as after a restart.
        f.screen->OpenRecovered(entry);
        // A stored client is edited in place, while a deleted one is added again from the
        // recovered values.
        QCOMPARE(f.screen->Layout(), clientDeleted ? TDetailsLayout::Adding : TDetailsLayout::Editing);
        QCOMPARE(f.ui().ledtFirstName->text(), QStringLiteral("Ann"));
        QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Park"));
        QCOMPARE(f.ui().dtDOB->date(), QDate(2012, 2, 29));
        // The age label is worked out again from the recovered date, not taken from the entry.
        QCOMPARE(f.ui().lblAge->text(), TClient::AgeText(QDate(2012, 2, 29), QDate::currentDate()));

        // A change typed now replaces the recovered entry rather than adding one.
        Type(f.ui().ledtMother, QStringLiteral("Joy"));
        f.SnapshotDetails();
        const QList<TRecoveryEntry> entries = f.Entries();
        QCOMPARE(entries.size(), 1);
        // The new snapshot keeps the recovered entry's id, so work is never split over two
        // entries.
        QCOMPARE(entries.first().id, entry.id);
        // After the client was deleted, the entry now holds record id 0, matching the adding
        // layout.
        QCOMPARE(entries.first().recordId, clientDeleted ? 0 : id);

        (clientDeleted ? f.ui().btnNewClient : f.ui().btnEditClient)->click();   // Add, Save
        QVERIFY(f.dialogs.Messages().isEmpty());
        QCOMPARE(f.screen->Layout(), TDetailsLayout::View);
        QCOMPARE(f.ClientsNamed(QStringLiteral("Park")), 1);
        // One client row in both cases, the old row updated or a new one added in place of the
        // deleted one, with no duplicate.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("client")), 1);
        if (!clientDeleted)
            QCOMPARE(f.screen->ClientId(), id);
        QVERIFY(f.Entries().isEmpty());
    }

    // ---- The session and note editors ---------------------------------------

    void editorWorkIsKeptUntilSavedOrDiscarded_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("finish");
        // Column answer is the reply to the discard question, or -1 when Ok stores the work
        // without asking.
        QTest::addColumn<int>("answer");   // to the discard question; -1 not asked
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("entryKept");
        const int yes = int(TMsgAnswer::Yes), no = int(TMsgAnswer::No);
        for (const QString &kind : {RecoveryKind::Session, RecoveryKind::Note}) {
            const QByteArray name = kind.toUtf8() + ", ";
            QTest::newRow(name + "Ok") << kind << "ok" << -1 << true << false;
            QTest::newRow(name + "Cancel, discarded") << kind << "cancel" << yes << true << false;
            QTest::newRow(name + "Cancel, kept") << kind << "cancel" << no << false << true;
            QTest::newRow(name + "Escape, discarded") << kind << "escape" << yes << true << false;
            // Closing with the box asks like Cancel, and No keeps the editor open and the entry
            // stored.
            QTest::newRow(name + "close box, kept") << kind << "close" << no << false << true;
        }
    }

    void editorWorkIsKeptUntilSavedOrDiscarded()
    {
        QFETCH(QString, kind);
        QFETCH(QString, finish);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, entryKept);
        TTestDatabase db;
        TScriptedDialogs dialogs;
        TInstalledWriter installed(db.Path());
        // Client 7 needs no stored row, since the editor only records the id in its entry.
        const std::unique_ptr<QDialog> editor = NewEditor(kind, 7);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        auto *memo = editor->findChild<QPlainTextEdit *>(TextKind(kind).memo);
        TypeLines(memo, {QStringLiteral("First words of a note that has no title yet"), QStringLiteral("more")});
        SnapshotNow(editor.get());
        installed.writer.Flush();
        QList<TRecoveryEntry> entries = TRecoveryStore(db.conn).List();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().kind, kind);
        QCOMPARE(entries.first().clientId, 7);
        QCOMPARE(entries.first().recordId, 0);
        // With no title typed, the caption comes from the text's first line, cut with an ellipsis:
        // "First words of a note that has no title yet" becomes "First words of a note that has
        // no…".
        QCOMPARE(entries.first().caption, QStringLiteral("First words of a note that has no…"));

        auto *title = editor->findChild<QLineEdit *>(QStringLiteral("edtTitle"));
        // The title is typed after the snapshot, so the editor holds unsaved work when it is
        // finished.
        TypeLines(title, {QStringLiteral("Review")});
        if (answer >= 0)
            dialogs.MessageAnswers << TMsgAnswer(answer);
        if (finish == u"ok")
            editor->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        else if (finish == u"cancel")
            editor->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        else if (finish == u"escape")
            QTest::keyClick(memo, Qt::Key_Escape);
        else
            editor->close();

        const QList<TScriptedDialogs::TRequest> asked = dialogs.Messages();
        // Every finish except Ok asks the discard question once, offering Yes and No.
        QCOMPARE(asked.size(), answer >= 0 ? 1 : 0);
        if (answer >= 0) {
            QCOMPARE(asked.first().text, DiscardTypedChangesQuestion);
            QCOMPARE(asked.first().buttons, TMsgButtons::YesNo);
        }
        // Only Yes to the question, or Ok, closes the editor. No keeps it open.
        QCOMPARE(editor->isVisible(), !closed);
        // The title typed after the snapshot stays in the editor whether or not it closed.
        QCOMPARE(title->text(), QStringLiteral("Review"));
        installed.writer.Flush();
        // Flushed so the check sees the entry ended or kept in the file itself.
        QCOMPARE(TRecoveryStore(db.conn).List().size(), entryKept ? 1 : 0);
    }

    void editorFilledByTheProgramClosesWithoutAsking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("session") << RecoveryKind::Session;
        QTest::newRow("note") << RecoveryKind::Note;
    }

    void editorFilledByTheProgramClosesWithoutAsking()
    {
        QFETCH(QString, kind);
        TTestDatabase db;
        TScriptedDialogs dialogs;
        TInstalledWriter installed(db.Path());
        // A stored row for client 3, loaded into the editor so every field is filled by the
        // program.
        const int id = AddTextRow(db.conn, kind, 3, QStringLiteral("Stored"), QStringLiteral("Stored text"));
        const std::unique_ptr<QDialog> editor = NewEditor(kind, 3);
        if (kind == RecoveryKind::Session) {
            TSession session(db.conn, 3);
            session.Load(id);
            static_cast<TfrmSessionEditor &>(*editor).LoadSession(session);
        } else {
            TNote note(db.conn, 3);
            note.Load(id);
            static_cast<TfrmNoteEditor &>(*editor).LoadNote(note);
        }
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // A snapshot with nothing typed must leave no entry.
        SnapshotNow(editor.get());
        // Cancel on text only loaded, never typed, closes the editor without asking.
        editor->findChild<QPushButton *>(QStringLiteral("btnCancel"))->click();
        QVERIFY(!editor->isVisible());
        QVERIFY(dialogs.Messages().isEmpty());
        installed.writer.Flush();
        QVERIFY(TRecoveryStore(db.conn).IsEmpty());
    }

    void recoveredTextOpensInItsEditor_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("deleted");   // "", "row" or "client"
        for (const QString &kind : {RecoveryKind::Session, RecoveryKind::Note}) {
            const QByteArray name = kind.toUtf8() + ", ";
            QTest::newRow(name + "row still stored: updated in place") << kind << "";
            QTest::newRow(name + "row deleted meanwhile: stored as a new row") << kind << "row";
            QTest::newRow(name + "client deleted meanwhile: shown, not stored") << kind << "client";
        }
    }

    void recoveredTextOpensInItsEditor()
    {
        QFETCH(QString, kind);
        QFETCH(QString, deleted);
        const TTextKind text = TextKind(kind);
        TRecoveryFixture f;
        const int clientId = AddClientRow(f.db.conn, QStringLiteral("Ann"), QStringLiteral("Lee"));
        // A second client, opened before recovery so reopening must switch clients.
        const int other = AddClientRow(f.db.conn, QStringLiteral("Ben"), QStringLiteral("Ng"));
        const int id = AddTextRow(f.db.conn, kind, clientId, QStringLiteral("Stored"), QStringLiteral("Stored text"));

        // Typed into the stored row's editor, then the program ended without a word.
        f.screen->OpenClient(clientId);
        f.ui().pcRecords->setCurrentIndex(kind == RecoveryKind::Session ? TfmeRecords::pgSessions : TfmeRecords::pgNotes);
        TReportList *list = kind == RecoveryKind::Session ? f.ui().lvSessions : f.ui().lvNotes;
        list->SelectId(id);
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            dialog.show();
            TypeLines(dialog.findChild<QLineEdit *>(QStringLiteral("edtTitle")), {QStringLiteral("Changed")});
            TypeLines(dialog.findChild<QPlainTextEdit *>(text.memo), {QStringLiteral("One"), QStringLiteral("Two")});
            SnapshotNow(&dialog);
            // Returning Rejected without pressing Cancel is as if killed: no question asked, and
            // the entry left in place.
            return int(QDialog::Rejected);   // as if killed: nothing asked, nothing forgotten
        };
        (kind == RecoveryKind::Session ? f.ui().btnEditSession : f.ui().btnEditNotes)->click();
        // The entry keeps the stored row's id and the typed title as caption.
        const TRecoveryEntry entry = f.OnlyEntry();
        QCOMPARE(entry.kind, kind);
        QCOMPARE(entry.clientId, clientId);
        QCOMPARE(entry.recordId, id);
        QCOMPARE(entry.caption, QStringLiteral("Changed"));
        if (deleted == u"row")
            f.db.conn.Execute(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(text.table), {id});
        else if (deleted == u"client")
            f.db.conn.Execute(QStringLiteral("DELETE FROM client WHERE id = ?"), {clientId});

        f.NewScreen();
        f.screen->OpenClient(other);
        // Requests from the first screen are cleared so only questions asked during recovery are
        // counted.
        f.dialogs.ClearRequests();
        QString shownTitle, shownText;
        bool modified = false, okShown = false;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            shownTitle = dialog.findChild<QLineEdit *>(QStringLiteral("edtTitle"))->text();
            shownText = dialog.findChild<QPlainTextEdit *>(text.memo)->toPlainText();
            modified = dialog.isWindowModified();
            auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("btnOk"));
            // Ok is pressed when shown. Otherwise the editor is rejected, which asks the discard
            // question.
            okShown = !ok->isHidden();
            if (okShown)
                ok->click();
            else
                dialog.reject();
            return dialog.result();
        };
        if (deleted == u"client")
            f.dialogs.MessageAnswers << TMsgAnswer::Ok << TMsgAnswer::No;   // the deleted client told, then kept
        f.screen->OpenRecovered(entry);
        QCOMPARE(shownTitle, QStringLiteral("Changed"));
        QCOMPARE(shownText, QStringLiteral("One\nTwo"));
        QVERIFY(modified);

        if (deleted == u"client") {
            // With the client deleted, Ok is hidden because the text has no client to be stored
            // under.
            QVERIFY(!okShown);
            const QList<TScriptedDialogs::TRequest> asked = f.dialogs.Messages();
            QCOMPARE(asked.size(), 2);
            QVERIFY(asked.at(0).text.contains(QStringLiteral("deleted")));
            QCOMPARE(asked.at(1).text, DiscardTypedChangesQuestion);
            QCOMPARE(f.screen->ClientId(), other);
            // The row of the deleted client's text is still in its table, and nothing new was
            // stored.
            QCOMPARE(RowCount(f.db.conn, text.table), 1);
            // The work stays recoverable until the user says to discard it.
            QCOMPARE(f.Entries().size(), 1);
            return;
        }
        QVERIFY(okShown);
        // Otherwise the screen switches to the entry's client and the page for its kind.
        QCOMPARE(f.screen->ClientId(), clientId);
        QCOMPARE(f.screen->CurrentPage(), int(kind == RecoveryKind::Session ? TfmeRecords::pgSessions : TfmeRecords::pgNotes));
        QCOMPARE(RowCount(f.db.conn, text.table), 1);
        const int storedId = LastId(f.db.conn, text.table);
        // The stored row keeps its id, or a new row replaces a deleted one, so the table holds one
        // row either way.
        QCOMPARE(storedId == id, deleted.isEmpty());
        const TStoredText stored = StoredText(f.db.conn, text.table, storedId);
        QCOMPARE(stored.clientId, clientId);
        QCOMPARE(stored.title, QStringLiteral("Changed"));
        // The control shows "One\nTwo", while the stored text holds the lines joined by \r\n.
        QCOMPARE(stored.text, QStringLiteral("One\r\nTwo"));
        // The screen's list shows the stored text without being reopened.
        QCOMPARE((kind == RecoveryKind::Session ? f.ui().lvSessions : f.ui().lvNotes)->RowCount(), 1);
        QVERIFY(f.dialogs.Messages().isEmpty());
        QVERIFY(f.Entries().isEmpty());
    }

    void organiserNoteKeepsItsWorkWithoutAClient()
    {
        TTestDatabase db;
        TScriptedDialogs dialogs;
        TInstalledWriter installed(db.Path());
        // Client id 0 is a note with no client, and such notes are stored in onotes.
        TNote stored(db.conn, 0);
        stored.Insert(QStringLiteral("Rota"), QStringLiteral("Mon"), DateTimeToSerial(QDateTime(QDate(2023, 1, 9), QTime(8, 0))));
        stored.Load(LastId(db.conn, QStringLiteral("onotes")));

        TRecoveryEntry entry;
        {
            TfrmNoteEditor editor;
            editor.LoadNote(stored);
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
            TypeLines(editor.ui()->memNote, {QStringLiteral("Mon, Tue")});
            SnapshotNow(&editor);
            installed.writer.Flush();
            const QList<TRecoveryEntry> entries = TRecoveryStore(db.conn).List();
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries.first().kind, RecoveryKind::Note);
            QCOMPARE(entries.first().clientId, 0);
            // The entry keeps client id 0 and the stored note's id.
            QCOMPARE(entries.first().recordId, stored.Id);
            entry = TRecoveryStore(db.conn).Read(entries.first().id);
        }

        // Its row deleted meanwhile: the recovered note keeps the date it had.
        TfrmNoteEditor editor;
        // Restored straight into the editor, with no records screen or client involved.
        editor.RestoreRecovered(entry);
        QCOMPARE(editor.GetTitle(), QStringLiteral("Rota"));
        QCOMPARE(editor.GetText(), QStringLiteral("Mon, Tue"));
        // The date comes back as the stored note's, not as the time of recovery.
        QCOMPARE(editor.GetDate(), stored.Date);
        // The restored text is not stored, so the window shows as modified.
        QVERIFY(editor.isWindowModified());
    }
};

KAVRO_TEST_MAIN_WITH_CHILD(TestClientRecovery, ChildMain)
#include "tst_clientrecovery.moc"
