/*
 * Drives the client records screen (TfmeRecords) through Qt Test over a fresh test database. It
 * checks search, the add, edit, save, cancel and delete layouts, medical details, sessions, notes,
 * printouts, and the screen's look and keyboard use. Each test builds a TRecordsFixture, which
 * owns the database, a TScriptedDialogs that records message and print requests and hands back
 * queued answers and dialog handlers, the settings and the screen. Clients are usually inserted
 * straight into the client table, announced to the screen through ClientWritten, then reached
 * through OpenClient, the buttons or keys. Answers and handlers must be queued on the dialogs
 * before the click that asks, and results are read back from the widgets, the recorded messages or
 * fresh queries.
 */
#include "client.h"
#include "connection.h"
#include "datetime.h"
#include "dialogs.h"
#include "labelededit.h"
#include "query.h"
#include "records.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "programfolder.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_records.h"
#include "note_editor.h"
#include "session_editor.h"
#include "ui_note_editor.h"
#include "ui_session_editor.h"

#include <QFile>
#include <QTabBar>
#include <QToolButton>
#include <QScopeGuard>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <QtTest>
#include <memory>

namespace {
// The width the main window at its default size (870 x 640) leaves the screen.
const int ScreenWidthAtDefaultSize = 680;

// A caption as the user reads it: without the "&" that marks its accelerator.
QString PlainText(const QAbstractButton *button)
{
    // Escaped ampersands are parked as \x01 first so removing accelerator markers leaves them
    // alone; for "Save && &Close" the steps give "Save \x01 &Close", then "Save \x01 Close", then
    // "Save & Close".
    QString text = button->text();
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(u'&').replace(u'\x01', u'&');
}

// The name of the control that holds the focus: an edit inside a labelled
// edit or a date picker stands for its owner.
QString FocusedControl(const QWidget *page)
{
    // Starts from the application-wide focus widget, so the result only means something while the
    // screen's window holds the focus.
    const QWidget *focus = QApplication::focusWidget();
    // Climbs past unnamed widgets, inner widgets named "edit" and Qt's own "qt_" children until a
    // named owner is found; the parent check stops the climb at a top-level widget even if it has
    // no name.
    while (focus && focus->parentWidget()
           && (focus->objectName().isEmpty() || focus->objectName() == u"edit" || focus->objectName().startsWith(u"qt_")))
        focus = focus->parentWidget();
    // A focus that never reached a control of this page, including no focus at all, reads as
    // "<outside the page>", so a tab-order comparison fails with a readable value.
    return focus && page->isAncestorOf(focus) ? focus->objectName() : QStringLiteral("<outside the page>");
}

// The client records screen over a fresh data file.
struct TRecordsFixture
{
    // Must stay declared before settings: members are built in declaration order and settings is
    // initialised from db.Folder(), so db has to exist first.
    TTestDatabase db;
    // Records each message, dialog and print request the screen makes and answers them from the
    // queued MessageAnswers, ExecHandlers and PrintOutputs, as the tests below use it.
    TScriptedDialogs dialogs;
    TAppSettings settings {db.Folder()};
    // Replaced as a whole by NewScreen; assigning a new screen destroys the old one.
    std::unique_ptr<TfmeRecords> screen;

    // DoNotWait lets a test act while the screen is still reading its client list.
    enum TListWait { WaitForList, DoNotWait };
    explicit TRecordsFixture(TListWait wait = WaitForList)
    {
        // Set before the screen is built; the tests expect a blank date of birth of today six
        // years back.
        settings.DateOffset = 6;
        NewScreen(wait);
    }
    // A new screen, by default once it has read the clients for its list.
    void NewScreen(TListWait wait = WaitForList)
    {
        // The screen reads the clients of the table as they are now, so clients meant to be listed
        // at start must be inserted before this call.
        screen = std::make_unique<TfmeRecords>(db.conn, settings);
        if (wait == WaitForList)
            WaitForClientList();
    }
    void WaitForClientList()
    {
        // qWaitFor keeps processing events until the loading flag drops or its default timeout
        // passes; qFatal then aborts the whole test run, not just the one test.
        if (!QTest::qWaitFor([this] { return !screen->ClientListLoading(); }))
            qFatal("the clients were not read for the search list");
    }
    Ui::TfmeRecords &ui() { return *screen->ui(); }

    // All text of a PDF, page after page.
    static QString PdfText(const QString &path)
    {
        // A file that is missing or cannot be loaded gives an empty string, so every contains
        // check on it fails.
        QPdfDocument pdf;
        if (pdf.load(path) != QPdfDocument::Error::None)
            return {};
        QString text;
        // Each page is followed by a newline, so positions found with indexOf keep page order.
        for (int page = 0; page < pdf.pageCount(); ++page)
            text += pdf.getAllText(page).text() + u'\n';
        return text;
    }

    // Writes the client row directly rather than through the screen's Add, so tests can set up
    // data in any layout; the date of birth is stored with a 09:30 time of day.
    int AddClient(const QString &first, const QString &last, const QString &address = {},
                  const QString &school = {}, const QDate &born = QDate(2015, 4, 1))
    {
        db.conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName, memAddress, ledtSchool, dtDOB) "
                                       "VALUES (?, ?, ?, ?, ?)"),
                        {first, last, address, school, QDateTime(born, QTime(9, 30))});
        // The id of the row just inserted on this connection, returned so tests can open or look
        // up the client later.
        const int id = int(db.conn.LastInsertId());
        // Tells the screen that the row with this id was written, so it can take the client into
        // account, for example while its client list is still loading.
        screen->ClientWritten(id);
        return id;
    }
    QStringList ListedNames()
    {
        QStringList names;
        // Column 1 of each search row holds the full name as "first last"; with an empty first
        // name it reads " Park".
        for (int row = 0; row < ui().lvSearchResults->RowCount(); ++row)
            names << ui().lvSearchResults->Text(row, 1);
        return names;
    }
    void QuickSearch(const QString &text)
    {
        // Sets the text and clicks Go, so the search runs through the button's handler; no keys
        // are typed.
        ui().edtQuickSearch->setText(text);
        ui().btnGo->click();
    }
    // Asks the tab widget only; whether the tab bar itself is shown is handled separately in
    // VisibleTabs.
    bool TabVisible(int page) { return ui().pcRecords->isTabVisible(page); }

    // The screen as the user sees it, in a window of the main window's size.
    bool Show(QSize size = QSize(870, 640))
    {
        // The size is set before showing so the first layout pass uses it; the default matches the
        // main window's default size.
        screen->resize(size);
        screen->show();
        // False when the window never gets exposed, which callers wrap in QVERIFY.
        return QTest::qWaitForWindowExposed(screen.get());
    }
    QString VisibleTabs()
    {
        QString tabs;
        // Builds one digit per visible page index: all six gives "012345", search and details only
        // gives "01", and a hidden tab bar gives "" however many tabs are marked visible.
        for (int page = 0; page < ui().pcRecords->count(); ++page)
            if (TabVisible(page) && ui().pcRecords->tabBar()->isVisible())
                tabs += QString::number(page);
        return tabs;
    }
    // Types into a field as the user would: select all, then the keys.
    void Type(TLabeledEdit *field, const QString &text)
    {
        // Focus comes first so the keys reach the line edit and the screen's focus-driven handling
        // runs as in real use.
        field->lineEdit()->setFocus();
        // Selecting all makes the typed text replace what the field held; typing "Leeson" over
        // "Lee" gives "Leeson", not "LeeLeeson".
        field->lineEdit()->selectAll();
        // Key clicks pass through the edit as real typing does, including its length limit (see
        // editsStopAtFiftyCharacters).
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Return goes to the line edit inside the labelled edit, where the screen's Enter handling
    // acts for the current layout.
    void PressEnter(TLabeledEdit *field) { QTest::keyClick(field->lineEdit(), Qt::Key_Return); }
    void DoubleClickRow(TReportList *list, int row)
    {
        // Aims at the centre of column 1 of the row; the list must be laid out for the rect to be
        // useful, so the screen should be shown first.
        const QRect rect = list->visualRect(list->model()->index(row, 1));
        // The single click selects the row before the double click, so the activation acts on that
        // row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QString StoredLastName(int id)
    {
        // A separate query on the fixture's connection reads what is actually stored, whatever the
        // screen shows.
        TQuery query(db.conn);
        query.SetSQL(QStringLiteral("SELECT ledtLastName FROM client WHERE id = ?"), {id});
        query.Open();
        return query.Eof() ? QStringLiteral("<none>") : query.FieldByName(QStringLiteral("ledtLastName")).AsString();
    }
    int ClientCount()
    {
        TQuery query(db.conn);
        // Counts the rows of the table itself; tests compare the count with the clients they
        // inserted or added.
        query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM client"));
        query.Open();
        return query.FieldByName(QStringLiteral("n")).AsInteger();
    }
};

// The ways a user reaches each layout of the details page.
void Drive(TRecordsFixture &f, const QString &path)
{
    // Each path string is a name used by the data tables of the layout, tab-order and accelerator
    // tests; the screen ends in the layout that path leads to.
    auto &ui = f.ui();
    // Nothing is done: the screen stays as the fixture built it, on the search page with a blank
    // details page.
    if (path == u"created") {
    } else if (path == u"File New Record at start") {
        f.screen->NewClient();
    } else if (path == u"New then Cancel at start") {
        f.screen->NewClient();
        // In the adding layout the Edit button reads Cancel, so this click cancels the new record.
        ui.btnEditClient->click();
    } else if (path == u"Add then New") {
        f.screen->NewClient();
        f.Type(ui.ledtLastName, QStringLiteral("Park"));
        // The first click is Add and stores "Park"; the view layout then labels the same button
        // New, so the second click starts another new client.
        ui.btnNewClient->click();
        ui.btnNewClient->click();
    } else if (path == u"Enter twice in a field") {
        f.screen->NewClient();
        f.Type(ui.ledtLastName, QStringLiteral("Park"));
        // The first Enter adds "Park" and leaves the adding layout; the second lands in the view
        // layout, where Enter does nothing.
        f.PressEnter(ui.ledtLastName);
        f.PressEnter(ui.ledtLastName);
    } else if (path == u"opened") {
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
    } else if (path == u"Edit") {
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
        // Switches the opened client into the editing layout.
        ui.btnEditClient->click();
    } else if (path == u"Delete") {
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
        // Yes is queued before the click because the delete question is answered from this queue
        // while the click is still running.
        f.dialogs.MessageAnswers << TMsgAnswer::Yes;
        ui.btnDeleteClient->click();
    } else if (path == u"New after Delete") {
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
        f.dialogs.MessageAnswers << TMsgAnswer::Yes;
        ui.btnDeleteClient->click();
        // After a delete the button reads New, so this click starts adding a client.
        ui.btnNewClient->click();
    } else {
        // An unknown path name fails the test with that name in the message.
        QFAIL(qPrintable(QStringLiteral("unknown path ") + path));
    }
}
}

// Each private slot is one Qt Test case, and a slot ending in _data supplies the rows its partner
// runs once each; every case builds its own fixture, so no data carries over between them.
class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks a screen just built: search page current, list filled, details blank with Add and a
    // disabled Cancel, and no client tabs.
    void createdBlankAndListingAllClients()
    {
        TRecordsFixture f;
        f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        // Builds a second screen after the insert so the list it reads at creation includes Ann
        // Lee.
        f.NewScreen();
        QCOMPARE(f.screen->CurrentPage(), int(TfmeRecords::pgSearch));
        QCOMPARE(f.ListedNames(), QStringList{QStringLiteral("Ann Lee")});
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("Add"));
        QCOMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Cancel"));
        QVERIFY(!f.ui().btnEditClient->isEnabled());
        QVERIFY(!f.ui().btnPrintClient->isEnabled());
        QVERIFY(!f.ui().btnDeleteClient->isEnabled());
        // Every page from medical through notes stays hidden while no client is open.
        for (int page = TfmeRecords::pgMedical; page <= TfmeRecords::pgNotes; ++page)
            QVERIFY(!f.TabVisible(page));
        // The blank date of birth is today six years back, matching the fixture's DateOffset of 6,
        // and the age label agrees with it.
        QCOMPARE(f.ui().dtDOB->date(), QDate::currentDate().addYears(-6));
        QCOMPARE(f.ui().lblAge->text(), TClient::AgeText(QDate::currentDate().addYears(-6), QDate::currentDate()));
        // A freshly built screen has id 0; after a cancelled new record or a delete the tests
        // expect -1 instead.
        QCOMPARE(f.screen->ClientId(), 0);
    }

    // Search text and the names expected, in list order, which follows the order the four clients
    // are added in quickSearch.
    void quickSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // Case does not matter and first and last names are both searched: "smith" finds a last
        // name and a first name.
        QTest::newRow("last name") << "smith" << QStringList{"Jo Smith", "Smith Ray"};
        QTest::newRow("address") << "Mill Lane" << QStringList{"Al Brown"};
        QTest::newRow("school") << "Oak" << QStringList{"Kim O\"Hara"};
        QTest::newRow("double quote") << "O\"H" << QStringList{"Kim O\"Hara"};
        // % and _ act as wildcards: "M%l L" reaches "2 Mill Lane", and "Sm_th" reaches both
        // Smiths.
        QTest::newRow("percent wildcard") << "M%l L" << QStringList{"Al Brown"};
        QTest::newRow("underscore wildcard") << "Sm_th" << QStringList{"Jo Smith", "Smith Ray"};
        // A negative number is searched as text rather than opened as a client id, and matches
        // nobody.
        QTest::newRow("minus one is text") << "-1" << QStringList{};
        // Quotes and SQL keywords are searched as plain text: no match, no message, and the check
        // after the search still finds all four clients.
        QTest::newRow("sql fragment") << "\" OR 1=1 --" << QStringList{};
        QTest::newRow("sql statement") << "x'; DROP TABLE client; --" << QStringList{};
        // Empty text lists every client.
        QTest::newRow("empty lists all") << "" << QStringList{"Jo Smith", "Smith Ray", "Al Brown", "Kim O\"Hara"};
    }

    void quickSearch()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        // A fresh fixture per row; the four clients cover a first-name hit, an address, a school
        // and a double quote inside a name.
        TRecordsFixture f;
        f.AddClient(QStringLiteral("Jo"), QStringLiteral("Smith"));
        f.AddClient(QStringLiteral("Smith"), QStringLiteral("Ray"));
        f.AddClient(QStringLiteral("Al"), QStringLiteral("Brown"), QStringLiteral("2 Mill Lane"));
        f.AddClient(QStringLiteral("Kim"), QStringLiteral("O\"Hara"), QString(), QStringLiteral("Oak Primary"));
        f.QuickSearch(text);
        QCOMPARE(f.ListedNames(), names);
        // No message at all, so no search text led to a reported database error.
        QVERIFY(f.dialogs.Messages().isEmpty());
        // Nothing was harmed: every client is still there.
        f.ui().btnClearSearch->click();
        // Clearing brings back the full list of four, which also shows no row was removed by the
        // search text.
        QCOMPARE(f.ListedNames().size(), 4);
        // Clear restores the list but keeps the typed search text.
        QCOMPARE(f.ui().edtQuickSearch->text(), text);
    }

    // A search for a number that is a client id opens that client instead of filtering the list.
    void quickSearchByNumberOpensTheClient()
    {
        TRecordsFixture f;
        f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        const int id = f.AddClient(QStringLiteral("Ben"), QStringLiteral("Ng"));
        // Refresh first so both clients are listed; the row count afterwards shows the list was
        // left as it was.
        f.ui().btnRefresh->click();
        f.QuickSearch(QString::number(id));
        QCOMPARE(f.screen->ClientId(), id);
        QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Ng"));
        QCOMPARE(f.screen->CurrentPage(), int(TfmeRecords::pgClientDetails));
        // The list was not searched.
        QCOMPARE(f.ListedNames().size(), 2);
    }

    // With an empty table 4711 is no client id: one information message naming the number, and the
    // screen keeps its start state with id 0.
    void openingAMissingClientChangesNothing()
    {
        TRecordsFixture f;
        f.QuickSearch(QStringLiteral("4711"));
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Information);
        QVERIFY(f.dialogs.Messages().first().text.contains(QStringLiteral("4711")));
        QCOMPARE(f.screen->ClientId(), 0);
        QCOMPARE(f.screen->CurrentPage(), int(TfmeRecords::pgSearch));
        QVERIFY(!f.TabVisible(TfmeRecords::pgSessions));
        QVERIFY(!f.ui().btnDeleteClient->isEnabled());
    }

    // Line breaks in a stored address show as spaces in the list, and Refresh reruns the last
    // search rather than listing everyone.
    void refreshRepeatsTheSearchAndAddressesShowOnOneLine()
    {
        TRecordsFixture f;
        f.AddClient(QStringLiteral("Jo"), QStringLiteral("Smith"), QStringLiteral("1 Road\r\nTown"));
        f.QuickSearch(QStringLiteral("Smith"));
        // Column 2 of the search list holds the address; "1 Road\r\nTown" reads "1 Road Town".
        QCOMPARE(f.ui().lvSearchResults->Text(0, 2), QStringLiteral("1 Road Town"));
        f.AddClient(QStringLiteral("Al"), QStringLiteral("Smithers"));
        f.AddClient(QStringLiteral("Al"), QStringLiteral("Other"));
        // Refresh repeats the search for "Smith": Smithers matches as a substring, Other does not.
        f.ui().btnRefresh->click();
        QCOMPARE(f.ListedNames(), (QStringList{QStringLiteral("Jo Smith"), QStringLiteral("Al Smithers")}));
    }

    void listReselectsTheRememberedRowAfterRefill()
    {
        TRecordsFixture f;
        f.AddClient(QStringLiteral("A"), QStringLiteral("One"));
        const int id = f.AddClient(QStringLiteral("B"), QStringLiteral("Two"));
        f.ui().btnRefresh->click();
        // The selection is made by id; after a refill with a new row the same client must be
        // selected again, not merely the same row number.
        f.ui().lvSearchResults->SelectId(id);
        f.AddClient(QStringLiteral("C"), QStringLiteral("Three"));
        f.ui().btnRefresh->click();
        QCOMPARE(f.ui().lvSearchResults->SelectedId(), std::optional<int>(id));
    }

    // Built without waiting, so the list is still loading when the window is shown and the search
    // is clicked.
    void searchTypedWhileTheClientsLoadRunsWhenTheyAreIn()
    {
        TRecordsFixture f(TRecordsFixture::DoNotWait);
        f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.AddClient(QStringLiteral("Bo"), QStringLiteral("Green"));
        QVERIFY(f.Show());
        QVERIFY(f.screen->ClientListLoading());
        // While loading, the list has no rows and shows the loading placeholder.
        QCOMPARE(f.ui().lvSearchResults->RowCount(), 0);
        QCOMPARE(f.ui().lvSearchResults->PlaceholderText(), QStringLiteral("Loading clients…"));
        // Clicked before the load ends; the test expects the search to be held and run against the
        // list once it is loaded.
        f.QuickSearch(QStringLiteral("lee"));
        f.WaitForClientList();
        QCOMPARE(f.ListedNames(), QStringList{QStringLiteral("Ann Lee")});
        // The placeholder is gone once the clients are in.
        QVERIFY(f.ui().lvSearchResults->PlaceholderText().isEmpty());
        QCOMPARE(f.ui().edtQuickSearch->text(), QStringLiteral("lee"));
        QVERIFY(f.dialogs.Messages().isEmpty());
    }

    // One client is inserted directly and one added through the screen while the list loads;
    // afterwards each must be listed exactly once.
    void clientAddedWhileTheClientsLoadIsListedOnce()
    {
        TRecordsFixture f(TRecordsFixture::DoNotWait);
        f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.screen->NewClient();
        // setText without typing; the first name stays empty, so the listed name is " Park".
        f.ui().ledtLastName->setText(QStringLiteral("Park"));
        // In the adding layout this button is Add.
        f.ui().btnNewClient->click();
        f.WaitForClientList();
        QCOMPARE(f.ListedNames(), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral(" Park")}));
    }

    // Reading the client list fails when the data file is not at its path, while the screen's open
    // connection keeps working; the error is reported once and the list and later searches are
    // served through that connection.
    void clientsThatCannotBeReadAreReportedAndSearchedInTheDataFile()
    {
        TRecordsFixture f(TRecordsFixture::DoNotWait);
        f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.AddClient(QStringLiteral("Bo"), QStringLiteral("Green"));
        // The open connection keeps reading the moved file; a new one cannot find it.
        const QString moved = f.db.Folder() + QStringLiteral("moved.kdb");
        // Moved away only until the load has finished, then moved back so the rest of the test and
        // the fixture find it.
        QVERIFY(QFile::rename(f.db.Path(), moved));
        f.WaitForClientList();
        QVERIFY(QFile::rename(moved, f.db.Path()));
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Error);
        // QVERIFY2 prints the actual message when the expected prefix is missing.
        QVERIFY2(f.dialogs.Messages().first().text.startsWith(QStringLiteral("The list of clients could not be read: ")),
                 qPrintable(f.dialogs.Messages().first().text));
        // Despite the error both clients are listed.
        QCOMPARE(f.ListedNames(), (QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Bo Green")}));
        // Upper-case search text still finds Bo Green.
        f.QuickSearch(QStringLiteral("GREEN"));
        QCOMPARE(f.ListedNames(), QStringList{QStringLiteral("Bo Green")});
        f.AddClient(QStringLiteral("Cy"), QStringLiteral("Greenwood"));
        // Refresh reruns "GREEN" and now also finds Greenwood as a substring match.
        f.ui().btnRefresh->click();
        QCOMPARE(f.ListedNames(), (QStringList{QStringLiteral("Bo Green"), QStringLiteral("Cy Greenwood")}));
    }

    // Walks one screen through a cancelled new record, a refused add, an add, a cancelled edit, a
    // saved edit and a cancelled new record, checking captions, read-only state, tabs and the
    // client id after each step.
    void addEditSaveCancelLayouts()
    {
        TRecordsFixture f;
        // New at start-up, then Cancel: the blank layout with read-only controls.
        f.screen->NewClient();
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("Add"));
        QCOMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Cancel"));
        QVERIFY(f.ui().btnEditClient->isEnabled());
        // While adding, the tab bar is hidden.
        QVERIFY(!f.ui().pcRecords->tabBar()->isVisible());
        QVERIFY(!f.ui().ledtLastName->isReadOnly());
        f.ui().btnEditClient->click();
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("Add"));
        QVERIFY(!f.ui().btnEditClient->isEnabled());
        QVERIFY(f.ui().ledtLastName->isReadOnly());
        // A cancelled new record at start leaves id -1, unlike the 0 of a freshly built screen.
        QCOMPARE(f.screen->ClientId(), -1);

        // Add without a last name is refused.
        f.screen->NewClient();
        f.ui().ledtFirstName->setText(QStringLiteral("Mia"));
        // Add with no last name shows one error and stays in the adding layout.
        f.ui().btnNewClient->click();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("Please enter a Last name"));
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Error);
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("Add"));

        // Add: stored, opened in the view layout, listed.
        f.ui().ledtLastName->setText(QStringLiteral("Park"));
        // The date is set on the picker directly before Add; the cancelled edit later must bring
        // back exactly this date.
        f.ui().dtDOB->setDate(QDate(2016, 1, 2));
        f.ui().btnNewClient->click();
        const int id = f.screen->ClientId();
        // A stored client has a positive id; 0 and -1 mean no client.
        QVERIFY(id > 0);
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("New"));
        QCOMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Edit"));
        QVERIFY(f.ui().btnPrintClient->isEnabled() && f.ui().btnDeleteClient->isEnabled());
        QVERIFY(f.ui().ledtLastName->isReadOnly());
        QVERIFY(!f.ui().dtDOB->isEnabled());
        // All six tabs, pages 0 to 5, are visible once a client is stored.
        for (int page = 0; page < 6; ++page)
            QVERIFY(f.TabVisible(page));
        // The new client is listed without a refresh.
        QCOMPARE(f.ListedNames(), QStringList{QStringLiteral("Mia Park")});

        // Edit, change the date of birth, Cancel: the stored one is back with its age.
        f.ui().btnEditClient->click();
        // In editing, New becomes Cancel and Edit becomes Save, and print is disabled until the
        // edit ends.
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("Cancel"));
        QCOMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Save"));
        QVERIFY(!f.ui().btnPrintClient->isEnabled());
        f.ui().dtDOB->setDate(QDate(2010, 5, 5));
        // Cancel puts back the stored date 2016-01-02 and recomputes the age label from it.
        f.ui().btnNewClient->click();
        QCOMPARE(f.ui().dtDOB->date(), QDate(2016, 1, 2));
        QCOMPARE(f.ui().lblAge->text(), TClient::AgeText(QDate(2016, 1, 2), QDate::currentDate()));

        // Save a new last name: the page shows it, the list keeps the old one until refreshed.
        f.ui().btnEditClient->click();
        f.ui().ledtLastName->setText(QStringLiteral("Parker"));
        // The second Edit click is Save.
        f.ui().btnEditClient->click();
        QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Parker"));
        QCOMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Edit"));
        // The saved name is not pushed into the search list, which still shows "Mia Park".
        QCOMPARE(f.ListedNames(), QStringList{QStringLiteral("Mia Park")});

        // New, then Cancel: back to that client.
        f.ui().btnNewClient->click();
        QVERIFY(f.ui().ledtLastName->text().isEmpty());
        // In the adding layout Edit reads Cancel; cancelling a new record started from a shown
        // client goes back to that client.
        f.ui().btnEditClient->click();
        QCOMPARE(f.screen->ClientId(), id);
        QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Parker"));
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("New"));
    }

    // Delete with no client open asks nothing; with a client it asks, No keeps the client, and Yes
    // removes it and resets the details page.
    void deleteAsksAndClears()
    {
        TRecordsFixture f;
        // No client loaded: nothing is asked.
        f.ui().btnDeleteClient->setEnabled(true);
        f.ui().btnDeleteClient->click();
        // Requests records every dialog request, so an empty list means no question was asked.
        QVERIFY(f.dialogs.Requests.isEmpty());

        const int id = f.AddClient(QStringLiteral("Zoe"), QStringLiteral("Quinn"));
        f.screen->OpenClient(id);
        // No is queued before the click that asks.
        f.dialogs.MessageAnswers << TMsgAnswer::No;
        f.ui().btnDeleteClient->click();
        QCOMPARE(f.dialogs.Messages().last().text, QStringLiteral("Are you sure you want to delete this client?"));
        QCOMPARE(f.screen->ClientId(), id);

        f.dialogs.MessageAnswers << TMsgAnswer::Yes;
        f.ui().btnDeleteClient->click();
        // After a delete the id is -1, the buttons read New and a disabled Cancel, and the list no
        // longer holds the client.
        QCOMPARE(f.screen->ClientId(), -1);
        QCOMPARE(PlainText(f.ui().btnNewClient), QStringLiteral("New"));
        QCOMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Cancel"));
        QVERIFY(!f.ui().btnEditClient->isEnabled());
        QVERIFY(!f.TabVisible(TfmeRecords::pgSessions));
        QVERIFY(f.ListedNames().isEmpty());
        // The date of birth returns to the blank default of six years back.
        QCOMPARE(f.ui().dtDOB->date(), QDate::currentDate().addYears(-6));
    }

    // One row per Drive path; tabs is the expected VisibleTabs string, readOnly applies to the
    // details fields, and page is the page expected on screen.
    void layoutsAsTheUserSeesThem_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("newButton");
        QTest::addColumn<QString>("editButton");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<bool>("printDeleteEnabled");
        QTest::addColumn<QString>("tabs");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("page");
        const int search = TfmeRecords::pgSearch;
        const int details = TfmeRecords::pgClientDetails;
        // At creation the search page shows and only tabs 0 and 1 are listed.
        QTest::newRow("blank at creation") << "created" << "Add" << "Cancel" << false << false << "01" << false << search;
        // Adding hides the tab bar, hence the empty tabs string.
        QTest::newRow("adding from the menu at start") << "File New Record at start" << "Add" << "Cancel" << true << false
                                                       << "" << false << details;
        // Cancelling a new record at start leaves a read-only blank details page with tabs 0 and
        // 1.
        QTest::newRow("blank after a cancelled new") << "New then Cancel at start" << "Add" << "Cancel" << false << false
                                                     << "01" << true << details;
        QTest::newRow("adding after an add") << "Add then New" << "Add" << "Cancel" << true << false << "" << false << details;
        QTest::newRow("view after Enter, Enter") << "Enter twice in a field" << "New" << "Edit" << true << true
                                                 << "012345" << true << details;
        QTest::newRow("view") << "opened" << "New" << "Edit" << true << true << "012345" << true << details;
        QTest::newRow("editing") << "Edit" << "Cancel" << "Save" << true << false << "" << false << details;
        // After a delete the details page stays shown and read-only, with a disabled Cancel.
        QTest::newRow("after delete") << "Delete" << "New" << "Cancel" << false << false << "01" << true << details;
        QTest::newRow("adding after delete") << "New after Delete" << "Add" << "Cancel" << true << false << "" << false
                                             << details;
    }

    // Shows the screen before driving the path so the visibility checks reflect real on-screen
    // state, then compares the whole layout with the row.
    void layoutsAsTheUserSeesThem()
    {
        QFETCH(QString, path);
        QFETCH(QString, newButton);
        QFETCH(QString, editButton);
        QFETCH(bool, editEnabled);
        QFETCH(bool, printDeleteEnabled);
        QFETCH(QString, tabs);
        QFETCH(bool, readOnly);
        QFETCH(int, page);
        TRecordsFixture f;
        QVERIFY(f.Show());
        Drive(f, path);

        auto &ui = f.ui();
        QCOMPARE(PlainText(ui.btnNewClient), newButton);
        QCOMPARE(PlainText(ui.btnEditClient), editButton);
        QCOMPARE(ui.btnEditClient->isEnabled(), editEnabled);
        QCOMPARE(ui.btnPrintClient->isEnabled(), printDeleteEnabled);
        QCOMPARE(ui.btnDeleteClient->isEnabled(), printDeleteEnabled);
        QCOMPARE(f.VisibleTabs(), tabs);
        // The tab bar is shown exactly when some tab is listed, which matches the empty string for
        // adding and editing.
        QCOMPARE(ui.pcRecords->tabBar()->isVisible(), !tabs.isEmpty());
        // The page is on screen, not only current: its fields can be seen and typed into.
        QWidget *shown = ui.pcRecords->widget(page);
        QVERIFY(shown->isVisible());
        // Every other page must be hidden.
        for (int other = 0; other < ui.pcRecords->count(); ++other)
            if (other != page)
                QVERIFY(!ui.pcRecords->widget(other)->isVisible());
        // Field checks are made only when the details page is the one shown.
        if (page == TfmeRecords::pgClientDetails) {
            QVERIFY(ui.ledtLastName->isVisible());
            QVERIFY(ui.btnNewClient->isVisible());
            QCOMPARE(ui.ledtLastName->isReadOnly(), readOnly);
            QCOMPARE(ui.memNotes->isReadOnly(), readOnly);
            // The date picker is disabled rather than read-only when the page is read-only.
            QCOMPARE(ui.dtDOB->isEnabled(), !readOnly);
        }
        QVERIFY(f.dialogs.Messages().size() <= 1);   // only the delete question
    }

    // Adds three clients in a row by typing and Enter, each time starting a new record while the
    // previous client is shown.
    void addingOneClientAfterAnother()
    {
        TRecordsFixture f;
        QVERIFY(f.Show());
        for (const QString &name : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}) {
            f.screen->NewClient();
            // The last-name field must be on screen before typing, since Type relies on focus.
            QVERIFY(f.ui().ledtLastName->isVisible());
            f.Type(f.ui().ledtLastName, name);
            f.PressEnter(f.ui().ledtLastName);
            QCOMPARE(f.ui().ledtLastName->text(), name);
            // Enter in the adding layout adds the client and switches to View.
            QCOMPARE(f.screen->Layout(), TDetailsLayout::View);
        }
        // Three rows, and no message on the way.
        QCOMPARE(f.ClientCount(), 3);
        QVERIFY(f.dialogs.Messages().isEmpty());
    }

    // Enter does the current layout's own action: Save while editing, nothing in View, Add while
    // adding.
    void enterConfirmsTheLayoutsOwnAction()
    {
        TRecordsFixture f;
        QVERIFY(f.Show());
        const int id = f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.screen->OpenClient(id);

        // Editing: Enter saves what was typed.
        f.ui().btnEditClient->click();
        f.Type(f.ui().ledtLastName, QStringLiteral("Leeson"));
        // Enter is pressed in a different field from the one typed into; the save still takes the
        // typed last name.
        f.PressEnter(f.ui().ledtFirstName);
        QCOMPARE(f.StoredLastName(id), QStringLiteral("Leeson"));
        QCOMPARE(f.screen->Layout(), TDetailsLayout::View);
        QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Leeson"));

        // View: Enter does nothing.
        f.PressEnter(f.ui().ledtLastName);
        // In View, Enter leaves the layout and the client as they were.
        QCOMPARE(f.screen->Layout(), TDetailsLayout::View);
        QCOMPARE(f.screen->ClientId(), id);

        // Adding: Enter adds; without a last name it is refused and the typing stays.
        f.ui().btnNewClient->click();
        // New while viewing starts adding; typing only a first name leaves the required last name
        // empty.
        f.Type(f.ui().ledtFirstName, QStringLiteral("Mia"));
        f.PressEnter(f.ui().ledtFirstName);
        // Refused with the last-name message; the layout stays Adding and keeps "Mia".
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("Please enter a Last name"));
        QCOMPARE(f.screen->Layout(), TDetailsLayout::Adding);
        QCOMPARE(f.ui().ledtFirstName->text(), QStringLiteral("Mia"));
        f.Type(f.ui().ledtLastName, QStringLiteral("Park"));
        f.PressEnter(f.ui().ledtLastName);
        // Ann Lee plus the stored Mia Park make two.
        QCOMPARE(f.ClientCount(), 2);
        QCOMPARE(f.StoredLastName(f.screen->ClientId()), QStringLiteral("Park"));
    }

    // Each row sets where the typing happens, how the user leaves, what is typed and which answer
    // is queued, then whether a client should be stored and whether the user got away.
    void typedChangesAreAskedAbout_data()
    {
        QTest::addColumn<QString>("layout");     // "start", "adding" or "editing"
        QTest::addColumn<QString>("leaveBy");    // what takes the user away
        QTest::addColumn<QString>("lastName");   // typed; empty types only a first name
        QTest::addColumn<int>("answer");         // -1: nothing is asked
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("left");
        const int yes = int(TMsgAnswer::Yes), no = int(TMsgAnswer::No), cancel = int(TMsgAnswer::Cancel);
        // Three ways of leaving times two layouts times three answers give eighteen rows; five
        // more cover typing at start, a refused Yes and an untouched edit.
        for (const char *leave : {"double click", "quick search number", "File New Record"}) {
            const QByteArray by = QByteArray(" by ") + leave;
            // Yes stores and leaves, No leaves without storing, Cancel neither stores nor leaves.
            QTest::newRow("editing, Yes" + by) << "editing" << leave << "Changed" << yes << true << true;
            QTest::newRow("editing, No" + by) << "editing" << leave << "Changed" << no << false << true;
            QTest::newRow("editing, Cancel" + by) << "editing" << leave << "Changed" << cancel << false << false;
            QTest::newRow("adding, Yes" + by) << "adding" << leave << "Added" << yes << true << true;
            QTest::newRow("adding, No" + by) << "adding" << leave << "Added" << no << false << true;
            QTest::newRow("adding, Cancel" + by) << "adding" << leave << "Added" << cancel << false << false;
        }
        // At start the user clicked the details tab without New; typing there counts as adding, so
        // Yes adds a third client.
        QTest::newRow("typed at start, Yes") << "start" << "double click" << "Added" << yes << true << true;
        QTest::newRow("typed at start, No") << "start" << "File New Record" << "Added" << no << false << true;
        QTest::newRow("typed at start, Cancel") << "start" << "quick search number" << "Added" << cancel << false << false;
        // Yes with no last name tries to add, the add is refused, and the user stays on the page
        // with no new row.
        QTest::newRow("adding, Yes without a last name") << "adding" << "double click" << "" << yes << false << false;
        // Typing "Lee" over "Lee" changes nothing, so no question is asked and the user leaves
        // directly.
        QTest::newRow("editing, nothing typed") << "editing" << "double click" << "Lee" << -1 << false << true;
    }

    // Sets up two clients, puts the details page in the row's layout, types, queues the answer,
    // leaves, then checks the question, the table and where the screen ended.
    void typedChangesAreAskedAbout()
    {
        QFETCH(QString, layout);
        QFETCH(QString, leaveBy);
        QFETCH(QString, lastName);
        QFETCH(int, answer);
        QFETCH(bool, stored);
        QFETCH(bool, left);
        TRecordsFixture f;
        QVERIFY(f.Show());
        const int edited = f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        const int other = f.AddClient(QStringLiteral("Ben"), QStringLiteral("Ng"));
        // Refresh lists both clients so SelectId below finds the other one.
        f.ui().btnRefresh->click();
        // At start the details tab is made current by hand and nothing is opened; otherwise Ann
        // Lee is opened and then edited or replaced by a new record.
        if (layout == u"start")
            f.ui().pcRecords->setCurrentIndex(TfmeRecords::pgClientDetails);   // the user clicks the tab
        else
            f.screen->OpenClient(edited);
        if (layout == u"editing")
            f.ui().btnEditClient->click();
        else if (layout == u"adding")
            f.ui().btnNewClient->click();
        // An empty lastName types only "Mia" into the first name.
        if (lastName.isEmpty())
            f.Type(f.ui().ledtFirstName, QStringLiteral("Mia"));
        else
            f.Type(f.ui().ledtLastName, lastName);
        // Only rows that expect a question queue an answer.
        if (answer >= 0)
            f.dialogs.MessageAnswers << TMsgAnswer(answer);

        // The list is on the search page, which the user reaches through the tabs once the edit ends;
        // here the leaving actions are driven directly, as from the menu or the keyboard.
        if (leaveBy == u"double click") {
            // Selecting by id and emitting RowActivated acts as a double click on the other
            // client's row without making the search page visible.
            f.ui().lvSearchResults->SelectId(other);
            Q_EMIT f.ui().lvSearchResults->RowActivated();
        } else if (leaveBy == u"quick search number") {
            // The other client's id in the quick search opens it, as in
            // quickSearchByNumberOpensTheClient.
            f.ui().edtQuickSearch->setText(QString::number(other));
            f.ui().btnGo->click();
        } else {
            // The File New Record way of leaving calls NewClient.
            f.screen->NewClient();
        }

        // Messages holds only message-box requests, in the order made; the save question must be
        // the first.
        const QList<TScriptedDialogs::TRequest> asked = f.dialogs.Messages();
        if (answer < 0) {
            QVERIFY(asked.isEmpty());
        } else {
            QVERIFY(!asked.isEmpty());
            QCOMPARE(asked.first().text, QStringLiteral("Save the changes to this client?"));
            QCOMPARE(asked.first().buttons, TMsgButtons::YesNoCancel);
        }
        // Typing at start and adding both create a client when stored, so the count goes from 2 to
        // 3; an edit changes Ann Lee's stored last name instead.
        const bool adding = layout != u"editing";
        if (adding)
            QCOMPARE(f.ClientCount(), stored ? 3 : 2);
        else
            QCOMPARE(f.StoredLastName(edited), stored ? lastName : QStringLiteral("Lee"));
        // When the user did not get away, the layout must still hold the typed values and show
        // them.
        if (!left) {
            // Still on the details page with the typed values.
            QVERIFY(TDetailsLook::HoldsTypedValues(f.screen->Layout()));
            QVERIFY(f.ui().ledtLastName->isVisible());
            if (!lastName.isEmpty())
                QCOMPARE(f.ui().ledtLastName->text(), lastName);
            else
                QCOMPARE(f.ui().ledtFirstName->text(), QStringLiteral("Mia"));
        } else if (leaveBy == u"File New Record") {
            // Leaving by File New Record ends in a new, empty adding layout.
            QCOMPARE(f.screen->Layout(), TDetailsLayout::Adding);
            QVERIFY(f.ui().ledtLastName->text().isEmpty());
        } else {
            // Leaving by the list or by number ends on the other client, Ben Ng.
            QCOMPARE(f.screen->ClientId(), other);
            QCOMPARE(f.ui().ledtLastName->text(), QStringLiteral("Ng"));
        }
    }

    // Stored values longer than can be typed come back whole after Edit and Save with nothing
    // changed.
    void storedValuesLongerThanTheTypingLimitSurviveEditAndSave()
    {
        TRecordsFixture f;
        // Thirty N then thirty m: 60 characters, ten over the typing limit shown in
        // editsStopAtFiftyCharacters.
        const QString longName = QString(30, u'N') + QString(30, u'm');
        const QString longSchool = QStringLiteral("St. Mary's Catholic Primary School and Nursery, Upper Street");
        // Guards the premise that the school name is longer than fifty characters.
        QVERIFY(longSchool.size() > 50);
        const int id = f.AddClient(QStringLiteral("Ann"), longName, QString(), longSchool);
        f.screen->OpenClient(id);
        QCOMPARE(f.ui().ledtLastName->text(), longName);
        QCOMPARE(f.ui().ledtSchool->text(), longSchool);
        f.ui().btnEditClient->click();
        f.ui().btnEditClient->click();   // Save
        QCOMPARE(f.StoredLastName(id), longName);
        // The school is checked with its own query, since StoredLastName reads only the last name.
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT ledtSchool FROM client WHERE id = ?"), {id});
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("ledtSchool")).AsString(), longSchool);
    }

    // In the second row the client is deleted from the table after it was listed, so the list
    // shows a client that no longer exists.
    void doubleClickOpensTheClientOnce_data()
    {
        QTest::addColumn<bool>("deletedMeanwhile");
        QTest::newRow("stored client") << false;
        QTest::newRow("client deleted meanwhile") << true;
    }

    // A double click opens the listed client once with no message; if it was deleted meanwhile one
    // message is shown and nothing opens. Return on the list then behaves the same way.
    void doubleClickOpensTheClientOnce()
    {
        QFETCH(bool, deletedMeanwhile);
        TRecordsFixture f;
        QVERIFY(f.Show());
        const int id = f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.ui().btnRefresh->click();
        if (deletedMeanwhile)
            f.db.conn.Execute(QStringLiteral("DELETE FROM client WHERE id = ?"), {id});
        f.DoubleClickRow(f.ui().lvSearchResults, 0);
        if (deletedMeanwhile) {
            // Exactly one message shows the click tried to open the client at most once.
            QCOMPARE(f.dialogs.Messages().size(), 1);
            QCOMPARE(f.screen->ClientId(), 0);
        } else {
            QVERIFY(f.dialogs.Messages().isEmpty());
            QCOMPARE(f.screen->ClientId(), id);
            QVERIFY(f.ui().ledtLastName->isVisible());
        }
        // Enter on the selected row opens it the same way.
        f.ui().pcRecords->setCurrentIndex(TfmeRecords::pgSearch);
        f.dialogs.ClearRequests();
        QTest::keyClick(f.ui().lvSearchResults, Qt::Key_Return);
        // Return on the still-selected row gives the message again for a deleted client and none
        // for a stored one.
        QCOMPARE(f.dialogs.Messages().size(), deletedMeanwhile ? 1 : 0);
    }

    // Typed forms of the same date: full, without leading zeros, and with a two-digit year read as
    // 2015.
    void typedDateOfBirthIsStored_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("whole date") << "03/03/2015" << QDate(2015, 3, 3);
        QTest::newRow("no leading zeros") << "3/3/2015" << QDate(2015, 3, 3);
        QTest::newRow("two-digit year") << "3/3/15" << QDate(2015, 3, 3);
    }

    void typedDateOfBirthIsStored()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        TRecordsFixture f;
        QVERIFY(f.Show());
        f.screen->NewClient();
        f.Type(f.ui().ledtLastName, QStringLiteral("Park"));
        f.ui().dtDOB->setFocus();
        // Ctrl+A selects the picker's text so the typed date replaces it.
        QTest::keyClick(f.ui().dtDOB, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.ui().dtDOB, typed);
        f.ui().btnNewClient->setFocus();   // leaving the field, as a click on Add does
        // Add stores the client; the date must already have been taken from the typing.
        f.ui().btnNewClient->click();
        QCOMPARE(f.screen->Layout(), TDetailsLayout::View);
        QCOMPARE(f.ui().dtDOB->date(), expected);
        QCOMPARE(f.ui().lblAge->text(), TClient::AgeText(expected, QDate::currentDate()));
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT dtDOB FROM client WHERE id = ?"), {f.screen->ClientId()});
        query.Open();
        // The stored value is turned back with SerialToDateTime and only its date part is
        // compared.
        QCOMPARE(SerialToDateTime(query.FieldByName(QStringLiteral("dtDOB")).AsDateTime()).date(), expected);
    }

    // Typing sixty characters into a field keeps fifty of them.
    void editsStopAtFiftyCharacters()
    {
        TRecordsFixture f;
        f.screen->NewClient();
        QTest::keyClicks(f.ui().ledtFirstName->lineEdit(), QString(60, u'x'));
        QCOMPARE(f.ui().ledtFirstName->text().size(), 50);
    }

    // Medical types of type 0 fill the medical history grid, one row each, and the other grid
    // keeps one empty row when it has no types; Edit hides the tab bar, Save stores a row per
    // value, and reopening shows them.
    void medicalDetailsEditAndSave()
    {
        TRecordsFixture f;
        // Inserted before NewScreen, since the grids are filled when the screen is built.
        f.db.conn.Execute(QStringLiteral("INSERT INTO medicalTypes (type, name) VALUES (0, 'Allergies'), (0, 'Asthma')"));
        f.NewScreen();
        QCOMPARE(f.ui().sgMedicalHistory->rowCount(), 2);
        QCOMPARE(f.ui().sgOther->rowCount(), 1);   // no types: one empty row
        const int id = f.AddClient(QStringLiteral("Eva"), QStringLiteral("Stone"));
        f.screen->OpenClient(id);
        QVERIFY(f.ui().ledtHeight->isReadOnly());

        f.ui().btnEditMedicalDetails->click();
        QCOMPARE(PlainText(f.ui().btnEditMedicalDetails), QStringLiteral("Save"));
        // While medical details are edited the tab bar is hidden.
        QVERIFY(!f.ui().pcRecords->tabBar()->isVisible());
        f.ui().ledtHeight->setText(QStringLiteral("120"));
        // Row 1 is the second type, Asthma, and column 1 holds its value.
        f.ui().sgMedicalHistory->item(1, 1)->setText(QStringLiteral("mild"));
        f.ui().btnEditMedicalDetails->click();
        QCOMPARE(PlainText(f.ui().btnEditMedicalDetails), QStringLiteral("Edit"));
        QVERIFY(f.ui().ledtHeight->isReadOnly());

        // Four fixed values and one per type, also the empty ones.
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM medicalDetails WHERE clientID = ?"), {id});
        query.Open();
        // Four fixed values plus two types give 6 rows, including the empty value for Allergies.
        QCOMPARE(query.FieldByName(QStringLiteral("n")).AsInteger(), 6);

        // Reopening reads the stored values back into the fields and grid.
        f.screen->OpenClient(id);
        QCOMPARE(f.ui().ledtHeight->text(), QStringLiteral("120"));
        QCOMPARE(f.ui().sgMedicalHistory->item(1, 1)->text(), QStringLiteral("mild"));
        QVERIFY(f.ui().sgMedicalHistory->item(0, 1)->text().isEmpty());
    }

    void sessionPageNewEditDelete()
    {
        TRecordsFixture f;
        const int id = f.AddClient(QStringLiteral("Eli"), QStringLiteral("Fox"));
        f.screen->OpenClient(id);
        // Each queued ExecHandler runs when the screen executes a dialog: it fills the session
        // editor, clicks OK and returns the dialog's result in place of exec.
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            // The cast holds only because the next dialog executed is the session editor.
            auto &editor = static_cast<TfrmSessionEditor &>(dialog);
            editor.ui()->edtTitle->setText(QStringLiteral("First session"));
            editor.ui()->memNotes->setPlainText(QStringLiteral("Fine motor work\nHomework: \"threading\""));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        // New runs the first handler and lists the new session.
        f.ui().btnNewSession->click();
        QCOMPARE(f.ui().lvSessions->RowCount(), 1);
        QCOMPARE(f.ui().lvSessions->Text(0, 1), QStringLiteral("First session"));

        // Edit the selected session.
        f.ui().lvSessions->SelectRow(0);
        f.dialogs.ExecHandlers << [](QDialog &dialog) {
            auto &editor = static_cast<TfrmSessionEditor &>(dialog);
            // Appends to the title the editor opened with, so the result shows the edit loaded the
            // stored session.
            editor.ui()->edtTitle->setText(editor.ui()->edtTitle->text() + QStringLiteral(" (revised)"));
            editor.ui()->btnOk->click();
            return editor.result();
        };
        f.ui().btnEditSession->click();
        QCOMPARE(f.ui().lvSessions->Text(0, 1), QStringLiteral("First session (revised)"));
        // The edited row stays selected.
        QVERIFY(f.ui().lvSessions->SelectedId().has_value());

        // Delete: asked, then the row goes without a refill and nothing is selected.
        f.dialogs.MessageAnswers << TMsgAnswer::Yes;
        f.ui().btnDeleteSession->click();
        QCOMPARE(f.dialogs.Messages().last().text, QStringLiteral("Are you sure you want to delete this session?"));
        QCOMPARE(f.ui().lvSessions->RowCount(), 0);
        QVERIFY(!f.ui().lvSessions->SelectedId());
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM sessions"));
        query.Open();
        // The sessions table is empty afterwards, so the delete reached the database.
        QVERIFY(query.Eof());
    }

    // The note viewer shows a note's text only when its row is clicked: opening a client does not
    // fill it, and opening another client leaves it unchanged.
    void notePageViewerFollowsClicksOnly()
    {
        TRecordsFixture f;
        const int id = f.AddClient(QStringLiteral("Ida"), QStringLiteral("Gray"));
        // The note is stored with \r\n; the viewer is expected to show it with a plain \n.
        f.db.conn.Execute(QStringLiteral("INSERT INTO notes (clientid, \"desc\", \"date\", notes) VALUES (?, 'Phone call', 45000, ?)"),
                          {id, QStringLiteral("Mother called.\r\nWill bring the report.")});
        f.screen->OpenClient(id);
        QCOMPARE(f.ui().lvNotes->RowCount(), 1);
        QVERIFY(f.ui().memNoteViewer->toPlainText().isEmpty());
        // The list is shown so visualRect gives usable coordinates for the click.
        f.ui().lvNotes->show();
        const QRect row = f.ui().lvNotes->visualRect(f.ui().lvNotes->model()->index(0, 1));
        QTest::mouseClick(f.ui().lvNotes->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(f.ui().memNoteViewer->toPlainText(), QStringLiteral("Mother called.\nWill bring the report."));

        // Another client leaves the text until a row is clicked.
        f.screen->OpenClient(f.AddClient(QStringLiteral("Jon"), QStringLiteral("Hay")));
        QCOMPARE(f.ui().lvNotes->RowCount(), 0);
        QCOMPARE(f.ui().memNoteViewer->toPlainText(), QStringLiteral("Mother called.\nWill bring the report."));
    }

    // The print button reads reports.rav from the program folder: when missing it reports an error
    // naming the full path, and when present it prints to the queued PDF output.
    void clientPrintoutRunsTheReportProject()
    {
        TRecordsFixture f;
        QTemporaryDir out;
        const QDate born = QDate::currentDate().addYears(-5);
        const int id = f.AddClient(QStringLiteral("Noor"), QStringLiteral("Haddad"), QStringLiteral("3 Elm Row"),
                                   QStringLiteral("Elm School"), born);
        f.screen->OpenClient(id);

        // Without the project file: an error naming it, and no output is asked for.
        SetProgramFolder(f.db.Folder());
        // Resets the program folder when the test ends, also after a failed check.
        const auto restoreFolder = qScopeGuard([] { SetProgramFolder(QString()); });
        f.ui().btnPrintClient->click();
        // One request only, the error, so no print output was asked for.
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY2(f.dialogs.Messages().first().text.contains(f.db.Folder() + QStringLiteral("reports.rav")),
                 qPrintable(f.dialogs.Messages().first().text));
        // Cleared so later checks see only the requests of the second print.
        f.dialogs.ClearRequests();

        // With the shipped project: the client's row, age and date of birth are printed.
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_SOURCE_DIR "/resources/reports.rav"),
                            f.db.Folder() + QStringLiteral("reports.rav")));
        const QString pdf = out.filePath(QStringLiteral("client.pdf"));
        // The next print request writes to this PDF file.
        f.dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, pdf};
        f.ui().btnPrintClient->click();
        const QString text = TRecordsFixture::PdfText(pdf);
        // Born exactly five years before today, so the age reads "5 Years 0 Months"; the date of
        // birth is expected in the locale's short format.
        for (const QString &expected : {QStringLiteral("Noor"), QStringLiteral("Haddad"), QStringLiteral("3 Elm Row"),
                                        QStringLiteral("Elm School"), QStringLiteral("5 Years 0 Months"),
                                        QLocale().toString(born, QLocale::ShortFormat)})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));
    }

    // Three medical types, two for the history grid and one for the other grid; the printout lists
    // each name once, in its own section.
    void medicalPrintoutHasOneLinePerGridRow()
    {
        TRecordsFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO medicalTypes (type, name) VALUES (0, 'Allergies'), (0, 'Asthma'), (1, 'Diet')"));
        f.NewScreen();
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ola"), QStringLiteral("Berg")));
        // Edit, set the values, then the second click saves them.
        f.ui().btnEditMedicalDetails->click();
        f.ui().ledtHeight->setText(QStringLiteral("121 cm"));
        f.ui().memDoctor->setPlainText(QStringLiteral("Dr Shaw\nHigh Street Surgery"));
        f.ui().sgMedicalHistory->item(0, 1)->setText(QStringLiteral("peanuts"));
        f.ui().btnEditMedicalDetails->click();

        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("medical.pdf"));
        f.dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, pdf};
        // Button1 on the medical page produces this printout.
        f.ui().Button1->click();
        const QString text = TRecordsFixture::PdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Client medical details")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Ola Berg")));
        QVERIFY(text.contains(QStringLiteral("121 cm")));
        QVERIFY(text.contains(QStringLiteral("High Street Surgery")));
        // Each type name appears once, so no grid row is printed twice.
        QCOMPARE(text.count(QStringLiteral("Allergies")), 1);
        QCOMPARE(text.count(QStringLiteral("Asthma")), 1);
        QCOMPARE(text.count(QStringLiteral("Diet")), 1);
        // The indexOf order checks that each value sits after its section heading.
        QVERIFY(text.indexOf(QStringLiteral("peanuts")) > text.indexOf(QStringLiteral("Medical history:")));
        QVERIFY(text.indexOf(QStringLiteral("Diet")) > text.indexOf(QStringLiteral("Other:")));
    }

    // All six captions can be read without scrolling in the room the main
    // window leaves the screen at its default size (870 x 640), and larger.
    void tabCaptionsFitTheDefaultWindow_data()
    {
        QTest::addColumn<int>("width");
        // 680 is the room the main window leaves the screen at its default size; 1280 stands for a
        // maximised window.
        QTest::newRow("default main window") << ScreenWidthAtDefaultSize;
        QTest::newRow("maximised") << 1280;
    }
    void tabCaptionsFitTheDefaultWindow()
    {
        QFETCH(int, width);
        TRecordsFixture f;
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
        // Shown 600 high at the row's width.
        QVERIFY(f.Show(QSize(width, 600)));
        QTabBar *tabs = f.ui().pcRecords->tabBar();
        QCOMPARE(f.VisibleTabs(), QStringLiteral("012345"));
        // The tab bar's preferred width must fit inside the tab widget so it has no need to
        // scroll.
        QVERIFY2(tabs->sizeHint().width() <= f.ui().pcRecords->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(tabs->sizeHint().width()).arg(f.ui().pcRecords->width())));
        const QStringList captions = {"Search", "Client details", "Client medical details",
                                      "Client documents and files", "Client session notes", "General client notes"};
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), captions.at(i));
            // Each tab lies wholly inside the bar.
            QVERIFY(tabs->rect().contains(tabs->tabRect(i)));
            // The caption is drawn whole: its tab is at least as wide as the text.
            QVERIFY(tabs->tabRect(i).width() > tabs->fontMetrics().horizontalAdvance(captions.at(i)));
        }
        // The tab bar's scroll arrows are QToolButton children; none may be shown.
        for (const QToolButton *arrow : tabs->findChildren<QToolButton *>())
            QVERIFY(!arrow->isVisible());
    }

    // Read-only fields are drawn on the window's background, editable ones on
    // the edit background; the text can still be selected in either.
    void readOnlyFieldsLookReadOnly()
    {
        TRecordsFixture f;
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("1 Hill Road")));
        QVERIFY(f.Show());
        auto &ui = f.ui();
        // Window and Base must differ for the background checks to mean anything.
        const QColor window = f.screen->palette().color(QPalette::Window);
        const QColor base = f.screen->palette().color(QPalette::Base);
        QVERIFY(window != base);
        // A field is filled with its Base colour; read-only fields are expected to carry the
        // window colour there.
        const auto background = [](QWidget *w) { return w->palette().color(QPalette::Base); };
        QCOMPARE(background(ui.ledtLastName->lineEdit()), window);
        QCOMPARE(background(ui.memAddress), window);
        QCOMPARE(background(ui.memNotes), window);
        // The text colour is unchanged, so read-only text reads like editable text.
        QCOMPARE(ui.ledtLastName->lineEdit()->palette().color(QPalette::Text),
                 f.screen->palette().color(QPalette::Text));
        // Text in a read-only field can still be selected.
        ui.ledtLastName->lineEdit()->selectAll();
        QCOMPARE(ui.ledtLastName->lineEdit()->selectedText(), QStringLiteral("Lee"));
        QVERIFY(ui.memAddress->textInteractionFlags() & Qt::TextSelectableByKeyboard);

        ui.btnEditClient->click();
        QCOMPARE(background(ui.ledtLastName->lineEdit()), base);
        QCOMPARE(background(ui.memAddress), base);
        ui.btnNewClient->click();   // Cancel
        QCOMPARE(background(ui.ledtLastName->lineEdit()), window);

        // The medical fields and the note viewer are read-only too; Edit on medical details gives
        // its fields the edit background.
        f.screen->ShowPage(TfmeRecords::pgMedical);
        QCOMPARE(background(ui.ledtHeight->lineEdit()), window);
        QCOMPARE(background(ui.memDoctor), window);
        QCOMPARE(background(ui.memNoteViewer), window);
        ui.btnEditMedicalDetails->click();
        QCOMPARE(background(ui.ledtHeight->lineEdit()), base);
        QCOMPARE(background(ui.memDoctor), base);
    }

    // Maximising the window gives the fields, memos and lists the room.
    void fieldsGrowWithTheWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("details") << int(TfmeRecords::pgClientDetails)
            << QStringList{"ledtFirstName", "ledtLastName", "memAddress", "ledtMother", "ledtWork", "ledtSchool",
                           "memNotes"};
        QTest::newRow("medical") << int(TfmeRecords::pgMedical)
            << QStringList{"ledtHeight", "ledtWeight", "memDoctor", "sgMedicalHistory", "sgOther", "memMedicalNotes"};
        QTest::newRow("sessions") << int(TfmeRecords::pgSessions) << QStringList{"lvSessions"};
        QTest::newRow("notes") << int(TfmeRecords::pgNotes) << QStringList{"lvNotes", "memNoteViewer"};
    }
    void fieldsGrowWithTheWindow()
    {
        QFETCH(int, page);
        QFETCH(QStringList, controls);
        TRecordsFixture f;
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
        // The page is chosen before showing so the widths measured at the default size come from a
        // laid-out page.
        f.screen->ShowPage(page);
        QVERIFY(f.Show());
        QHash<QString, int> atDefault;
        for (const QString &name : controls)
            atDefault[name] = f.screen->findChild<QWidget *>(name)->width();
        // Grown to 1280 x 860; each control must then be more than 100 pixels wider.
        f.screen->resize(1280, 860);
        // QTRY_COMPARE waits until the window has really taken the new width.
        QTRY_COMPARE(f.screen->width(), 1280);
        // Lets pending layout events run so child widths are updated before they are read.
        QCoreApplication::processEvents();
        for (const QString &name : controls) {
            const int wider = f.screen->findChild<QWidget *>(name)->width();
            // The failure message shows the control's name, its old width and its new width.
            QVERIFY2(wider > atDefault[name] + 100,
                     qPrintable(QStringLiteral("%1: %2 -> %3").arg(name).arg(atDefault[name]).arg(wider)));
        }
    }

    // Tab goes through each page in reading order: left to right, then down.
    void tabOrderFollowsReadingOrder_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QStringList>("order");
        // Each row gives a page, a Drive path and the control names expected in Tab order.
        QTest::newRow("search") << int(TfmeRecords::pgSearch) << "opened"
            << QStringList{"edtQuickSearch", "btnGo", "btnAdvSearch", "btnClearSearch", "btnRefresh", "lvSearchResults"};
        // Shown, the date of birth cannot be changed and is passed over.
        QTest::newRow("details, shown") << int(TfmeRecords::pgClientDetails) << "opened"
            << QStringList{"ledtFirstName", "ledtLastName", "memAddress", "ledtMother", "ledtFather",
                           "btnNewClient", "btnEditClient", "btnPrintClient", "btnDeleteClient",
                           "ledtWork", "ledtHome", "ledtMobile", "ledtFax", "ledtEmail",
                           "ledtSchool", "ledtTeacher", "ledtGrade", "memNotes"};
        // While editing, the date picker takes part and Print and Delete are disabled; the order
        // is checked in two rows, one ending at dtDOB and one starting after it at ledtMother.
        QTest::newRow("details, editing") << int(TfmeRecords::pgClientDetails) << "Edit"
            << QStringList{"ledtFirstName", "ledtLastName", "memAddress", "dtDOB"};
        QTest::newRow("details, editing, after the date") << int(TfmeRecords::pgClientDetails) << "Edit"
            << QStringList{"ledtMother", "ledtFather", "btnNewClient", "btnEditClient",
                           "ledtWork", "ledtHome", "ledtMobile", "ledtFax", "ledtEmail",
                           "ledtSchool", "ledtTeacher", "ledtGrade", "memNotes"};
        // Button1 comes right after the medical Edit button.
        QTest::newRow("medical") << int(TfmeRecords::pgMedical) << "opened"
            << QStringList{"ledtHeight", "ledtWeight", "btnEditMedicalDetails", "Button1", "memDoctor",
                           "sgMedicalHistory", "sgOther", "memMedicalNotes"};
        QTest::newRow("sessions") << int(TfmeRecords::pgSessions) << "opened"
            << QStringList{"btnNewSession", "btnEditSession", "btnPrintSession", "btnDeleteSession", "lvSessions"};
        QTest::newRow("notes") << int(TfmeRecords::pgNotes) << "opened"
            << QStringList{"btnNewNotes", "btnEditNotes", "btnPrintNotes", "btnDeleteNotes", "lvNotes",
                           "memNoteViewer"};
    }
    void tabOrderFollowsReadingOrder()
    {
        QFETCH(int, page);
        QFETCH(QString, layout);
        QFETCH(QStringList, order);
        TRecordsFixture f;
        // The screen is driven into the row's layout, then the page is made current before
        // showing.
        Drive(f, layout);
        f.screen->ShowPage(page);
        QVERIFY(f.Show());
        QWidget *shown = f.ui().pcRecords->widget(page);
        // Focus is set on the first control directly; QTRY waits for it to arrive after the window
        // shows.
        f.screen->findChild<QWidget *>(order.first())->setFocus();
        QTRY_COMPARE(FocusedControl(shown), order.first());
        for (int i = 1; i < order.size(); ++i) {
            // Tab goes to whatever holds the focus now, and FocusedControl names its owner, so an
            // inner edit of a labelled field counts as that field.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(FocusedControl(shown), order.at(i));
        }
    }

    // Screen readers name the controls that have no caption beside them.
    void controlsHaveAccessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("quick search") << "edtQuickSearch" << "Quick search";
        QTest::newRow("search results") << "lvSearchResults" << "Search results";
        QTest::newRow("address") << "memAddress" << "Address";
        QTest::newRow("client notes") << "memNotes" << "Notes";
        QTest::newRow("physician") << "memDoctor" << "Physician";
        QTest::newRow("medical history") << "sgMedicalHistory" << "Medical history";
        QTest::newRow("other") << "sgOther" << "Other";
        QTest::newRow("medical notes") << "memMedicalNotes" << "Medical notes";
        QTest::newRow("session list") << "lvSessions" << "Session notes";
        QTest::newRow("note list") << "lvNotes" << "General client notes";
        QTest::newRow("note viewer") << "memNoteViewer" << "Note text";
    }
    void controlsHaveAccessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        TRecordsFixture f;
        // Checked without showing the screen; the accessible name is a plain widget property.
        QCOMPARE(f.screen->findChild<QWidget *>(control)->accessibleName(), name);
    }

    // Every button of a page can be pressed with Alt and a letter of its
    // caption, and no two buttons of a page share the letter.
    void buttonsHaveAccelerators_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("layout");
        QTest::newRow("search") << int(TfmeRecords::pgSearch) << "opened";
        // The details page is checked in four layouts, since its button captions change with the
        // layout.
        for (const char *layout : {"created", "opened", "Edit", "Delete"})
            QTest::newRow(qPrintable(QStringLiteral("details, %1").arg(layout)))
                << int(TfmeRecords::pgClientDetails) << layout;
        QTest::newRow("medical") << int(TfmeRecords::pgMedical) << "opened";
        QTest::newRow("sessions") << int(TfmeRecords::pgSessions) << "opened";
        QTest::newRow("notes") << int(TfmeRecords::pgNotes) << "opened";
    }
    void buttonsHaveAccelerators()
    {
        QFETCH(int, page);
        QFETCH(QString, layout);
        TRecordsFixture f;
        Drive(f, layout);
        QWidget *shown = f.ui().pcRecords->widget(page);
        // Accelerators seen so far on this page.
        QSet<QKeySequence> taken;
        // All push buttons of the page, hidden or disabled ones included.
        for (const QPushButton *button : shown->findChildren<QPushButton *>()) {
            // QKeySequence::mnemonic gives Alt plus the letter after a single &, and an empty
            // sequence when the caption has none.
            const QKeySequence accelerator = QKeySequence::mnemonic(button->text());
            QVERIFY2(!accelerator.isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(!taken.contains(accelerator), qPrintable(button->objectName()));
            taken << accelerator;
        }
    }

    // Alt+E on a shown client is the Edit button; Alt+C then cancels.
    void acceleratorRunsTheButton()
    {
        TRecordsFixture f;
        f.screen->OpenClient(f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee")));
        QVERIFY(f.Show());
        // The window must be active for Alt shortcuts to reach its buttons.
        f.screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.screen.get()));
        f.ui().ledtLastName->setFocus();
        // A button pressed by its accelerator shows itself pressed for a moment first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
        // Alt+E clicks Edit, which then reads Save; QTRY waits through the brief pressed look.
        QTRY_COMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Save"));
        QVERIFY(!f.ui().ledtLastName->isReadOnly());
        // In editing the New button reads Cancel, so Alt+C is its accelerator and ends the edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(PlainText(f.ui().btnEditClient), QStringLiteral("Edit"));
        QVERIFY(f.ui().ledtLastName->isReadOnly());
    }

    // A long stored value shows its start when the client is opened.
    void longValuesShowTheirStart()
    {
        TRecordsFixture f;
        const int id = f.AddClient(QStringLiteral("Ann"), QStringLiteral("Lee"), {},
                                   QStringLiteral("St Bartholomew's Primary School and Nursery, Upper Wickham"));
        QVERIFY(f.Show());
        f.screen->OpenClient(id);
        QLineEdit *school = f.ui().ledtSchool->lineEdit();
        // Premise: the school name is wider than its field.
        QVERIFY(school->fontMetrics().horizontalAdvance(school->text()) > school->width());
        // A cursor at 0 means the field is scrolled to show the start of the text.
        QCOMPARE(school->cursorPosition(), 0);
    }

    // The six buttons of the session and note pages that act on a selected row.
    void listActionsNeedASelectedRow_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *name : {"btnEditSession", "btnPrintSession", "btnDeleteSession", "btnEditNotes",
                                 "btnPrintNotes", "btnDeleteNotes"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void listActionsNeedASelectedRow()
    {
        QFETCH(QString, button);
        TRecordsFixture f;
        f.screen->OpenClient(f.AddClient(QStringLiteral("A"), QStringLiteral("B")));
        // Clicked right after opening, with no row selected in either list.
        f.screen->findChild<QPushButton *>(button)->click();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("You have not selected an item from the list"));
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Information);
    }
};

KAVRO_TEST_MAIN(TestRecords)
#include "tst_records.moc"
