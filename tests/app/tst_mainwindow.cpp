/*
 * Exercises the main window over a fresh test database. The tests cover its size and captions,
 * which menu items are hidden or enabled, which section or organiser page each button and menu
 * item brings up, and what closing does with unsaved work. TMainFixture writes an optional
 * settings.ini, points the program folder at the database folder, then builds the settings and the
 * window in that order. While a TScriptedDialogs object exists, the tests queue exec handlers in
 * ExecHandlers and message answers in MessageAnswers, then read back the Messages and Requests it
 * recorded. cleanup fails a test that leaves a top-level window visible.
 */
#include "about.h"
#include "document_editor.h"
#include "accounts.h"
#include "labelededit.h"
#include "main.h"
#include "organiser.h"
#include "otexchange.h"
#include "printjob.h"
#include "programfolder.h"
#include "query.h"
#include "records.h"
#include "reportlist.h"
#include "reportcanvas.h"
#include "reports.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "testdatabase.h"
#include "templates.h"
#include "testmain.h"
#include "ui_about.h"
#include "ui_document_editor.h"
#include "ui_main.h"
#include "ui_organiser.h"
#include "ui_otexchange.h"
#include "ui_records.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>
#include <memory>

namespace {
// The footer text expected for the default address, compared character for character.
const QString FirstNotice = QStringLiteral(
    "OT Exchange is a non-profit online resource available to everyone.  However, OT Exchange is in no way affiliated with KAVRO");
// The footer text expected when a different address was configured at start, compared exactly.
const QString EmbeddedNotice = QStringLiteral(
    "This website has been embeded in KAVRO and is in no way affiliated with this system");

// A main window over a fresh data file, with an optional settings.ini in its program folder.
struct TMainFixture
{
    // Members are destroyed in reverse order: the window, then the settings, then the dialogs,
    // then the database. The window therefore never outlives the connection and settings it was
    // built with.
    TTestDatabase db;
    TScriptedDialogs dialogs;
    std::unique_ptr<TAppSettings> settings;
    std::unique_ptr<TfrmMain> main;

    // An empty argument writes no file, so TAppSettings falls back on its defaults.
    // "[Program]\nDate offset=7\n" sets a single key.
    explicit TMainFixture(const QByteArray &settingsIni = {})
    {
        if (!settingsIni.isEmpty()) {
            // The folder path is joined without a separator, so it must already end in one. The
            // help-file test relies on the same thing.
            QFile file(db.Folder() + QStringLiteral("settings.ini"));
            file.open(QIODevice::WriteOnly);
            file.write(settingsIni);
        }
        // The program folder is set before TAppSettings and the window are built, so both find
        // their files in the database folder.
        SetProgramFolder(db.Folder());
        settings = std::make_unique<TAppSettings>(db.Folder());
        main = std::make_unique<TfrmMain>(*settings, db.conn);
    }
    // Clears the program folder again, so the next fixture or test starts without one.
    ~TMainFixture() { SetProgramFolder(QString()); }
    // The window's generated form, through which the tests reach buttons, menus and panels by
    // their member names.
    Ui::TfrmMain &ui() { return *main->ui(); }
};

// A caption as the user reads it: without its accelerator marks ("E&xit" reads "Exit", "&&" reads "&").
QString VisibleText(QString caption)
{
    // "&&" is parked as \x01 so the removal below only strips accelerator marks. For example,
    // "Tools && Tips" becomes "Tools \x01 Tips", stays the same after removal, and ends as "Tools
    // & Tips", while "E&xit" becomes "Exit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(u'&');
    caption.replace(u'\x01', u'&');
    return caption;
}

// The key of a caption's accelerator, or nothing when it has none.
QChar Accelerator(const QString &caption)
{
    // A single '&' marks the next character. A doubled "&&" is stepped over by the extra
    // increment. A '&' in the last position is never examined, because the loop stops one
    // character early. "Tools && &Tips" skips the pair and returns 't'. The key is lower-cased so
    // "&X" and "&x" count as the same key.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == u'&') {
            if (caption.at(i + 1) != u'&')
                return caption.at(i + 1).toLower();
            ++i;
        }
    }
    // A null QChar means the caption has no accelerator; callers test it with isNull.
    return {};
}

// Every menu of the window with the path that leads to it ("File > New").
void CollectMenus(QMenu *menu, const QString &path, QList<QPair<QString, QMenu *>> &menus)
{
    // Depth first: the menu itself, then each submenu with its visible caption added to the path,
    // as in "File > New > Client document".
    menus << qMakePair(path, menu);
    for (QAction *action : menu->actions()) {
        if (action->menu())
            CollectMenus(action->menu(), path + QStringLiteral(" > ") + VisibleText(action->text()), menus);
    }
}
}

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowAsCreated()
    {
        // The date offset of 7 is read from settings.ini and checked below against the
        // date-of-birth box.
        TMainFixture f("[Program]\nDate offset=7\n");
        QCOMPARE(f.main->windowTitle(), QStringLiteral("KAVRO"));
        QCOMPARE(f.main->size(), QSize(870, 640));
        // The records section is the one shown first.
        QCOMPARE(f.main->CurrentSection(), f.main->fmeRecords());
        // 190 is the expanded tool-menu width, the same width the toggle test returns to. While
        // the menu is expanded the toggle button reads ">>".
        QCOMPARE(f.ui().pnlToolMenu->maximumWidth(), 190);
        QCOMPARE(f.ui().btnToggleToolMenu->text(), QStringLiteral(">>"));
        QCOMPARE(f.ui().btnToggleToolMenu->toolTip(), QStringLiteral("Show / hide this toolbar"));
        // Tooltips are compared exactly, line breaks and spacing included.
        QCOMPARE(f.ui().btnRecords->toolTip(),
                 QStringLiteral("Details of all your clients,\ntheir progress and any \ncomunications with them"));
        QCOMPARE(f.ui().btnReports->toolTip(),
                 QStringLiteral("General Letters,repots and other documents\nNot associated with any one client"));
        QCOMPARE(f.ui().btnOtExchange->toolTip(), QStringLiteral("Online resources and information"));
        QCOMPARE(f.ui().btnTemplates->toolTip(), QStringLiteral("Create and edit document templates"));
        // The date of birth starts Date offset years before today; the calendar on today.
        QCOMPARE(f.main->fmeRecords()->ui()->dtDOB->date(), QDate::currentDate().addYears(-7));
        QCOMPARE(f.main->frmOrganiser()->ui()->mcCalendar->selectedDate(), QDate::currentDate());
    }

    void sectionsAreNamedAndStacked()
    {
        TMainFixture f;
        const QStringList names = {QStringLiteral("fmeRecords"), QStringLiteral("fmeReports"),
                                   QStringLiteral("frmOrganiser"), QStringLiteral("fmeOTExchange"),
                                   QStringLiteral("fmeTemplateLetters"), QStringLiteral("fmeAccounts")};
        // Each section must be findable by object name anywhere below the window.
        for (const QString &name : names)
            QVERIFY2(f.main->findChild<QWidget *>(name) != nullptr, qPrintable(name));
    }

    void toolMenuToggles()
    {
        TMainFixture f;
        // The window is shown first, because the widths checked below are the laid-out widths.
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // The first click collapses the tool menu to 26 wide and flips the caption to "<<". The
        // second click restores 190 and ">>".
        f.ui().btnToggleToolMenu->click();
        QCOMPARE(f.ui().pnlToolMenu->width(), 26);
        QCOMPARE(f.ui().btnToggleToolMenu->text(), QStringLiteral("<<"));
        f.ui().btnToggleToolMenu->click();
        QCOMPARE(f.ui().pnlToolMenu->width(), 190);
        QCOMPARE(f.ui().btnToggleToolMenu->text(), QStringLiteral(">>"));
        f.main->close();
    }

    void hiddenItemsExistButAreHidden_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("visible");
        // The first list must exist but be hidden, the second visible. Each row is titled with the
        // action's object name.
        for (const char *name : {"mnuFileOpen", "mnuNewTemplate", "mnuFileExport", "mnuCut", "mnuCopy", "mnuPaste",
                                 "mnuSearchSearch", "mnuViewTemplates", "mnuViewAccounts", "mnuRecordEdit"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        for (const char *name : {"mnuNewClientRecord", "mnuNewClientSession", "mnuNewClientNote", "mnuNewAppointment",
                                 "mnuNewContact", "mnuNewTask", "mnuNewOrganiserNote", "mnuExit", "mnuViewRecords",
                                 "mnuViewReports", "mnuViewToday", "mnuOTExchange1", "mnuOptions", "mnuAbout",
                                 "mnuHelpHelp", "mnuUserGuide"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
    }

    void hiddenItemsExistButAreHidden()
    {
        QFETCH(QString, name);
        QFETCH(bool, visible);
        TMainFixture f;
        // findChild searches the whole window tree, so an action that was renamed or removed fails
        // here with its name.
        auto *action = f.main->findChild<QAction *>(name);
        QVERIFY2(action, qPrintable(name));
        QCOMPARE(action->isVisible(), visible);
    }

    void everyMenuItemHasItsOwnAccelerator()
    {
        // The user's web site title is the one caption without an accelerator.
        TMainFixture f;
        QList<QPair<QString, QMenu *>> menus;
        QHash<QChar, QString> menuBarKeys;
        // Every menu-bar title needs an accelerator, and no two titles may share one. For example,
        // two titles both on "F" fail, and the message names both.
        for (QAction *action : f.ui().MainMenu1->actions()) {
            const QString title = action->text();
            QVERIFY2(!Accelerator(title).isNull(), qPrintable(title));
            QVERIFY2(!menuBarKeys.contains(Accelerator(title)), qPrintable(title + u'/' + menuBarKeys.value(Accelerator(title))));
            menuBarKeys.insert(Accelerator(title), title);
            // Collects every submenu below this title, labelled with its path, for the per-menu
            // check below.
            CollectMenus(action->menu(), VisibleText(title), menus);
        }
        // More than eight menus in total guards against a collection that found next to nothing
        // and let the loops below pass trivially.
        QVERIFY(menus.size() > 8);
        for (const auto &[path, menu] : menus) {
            QHash<QChar, QString> keys;
            for (QAction *action : menu->actions()) {
                // Separators have no caption. The web-site item is skipped because its caption is
                // the user's link text.
                if (action->isSeparator() || action == f.ui().mnuOTExchange1)
                    continue;
                const QString where = path + QStringLiteral(" > ") + action->text();
                const QChar key = Accelerator(action->text());
                // Every item, hidden ones too, needs an accelerator. Uniqueness is only demanded
                // among visible items of the same menu.
                QVERIFY2(!key.isNull(), qPrintable(where));
                if (action->isVisible()) {
                    QVERIFY2(!keys.contains(key), qPrintable(where + QStringLiteral(" shares its key with ") + keys.value(key)));
                    keys.insert(key, action->text());
                }
            }
        }
        // The captions read as before.
        QCOMPARE(VisibleText(f.ui().mnuExit->text()), QStringLiteral("Exit"));
        // Stripping the accelerator marks must leave the captions the user always read.
        QCOMPARE(VisibleText(f.ui().mnuNewClientSession->text()), QStringLiteral("Client session entry"));
        QCOMPARE(VisibleText(f.ui().mnuViewToDo->text()), QStringLiteral("To do"));
    }

    void aboutClosesWithEscAndItsButton_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Alt+C") << false;
    }

    void aboutClosesWithEscAndItsButton()
    {
        QFETCH(bool, escape);
        TMainFixture f;
        bool closed = false;
        // Queued before the trigger. The About dialog's exec runs this handler, and its return
        // value becomes the exec result. If the dialog never becomes active the handler returns
        // -1, and the test then fails because closed stays false.
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &about = static_cast<TfrmAbout &>(dialog);
            about.show();
            if (!QTest::qWaitForWindowActive(&about))
                return -1;
            if (escape)
                QTest::keyClick(&about, Qt::Key_Escape);
            else
                QTest::keyClick(&about, Qt::Key_C, Qt::AltModifier);
            // A button's accelerator clicks it a moment later, as a mouse click shows.
            closed = QTest::qWaitFor([&] { return !about.isVisible(); });
            // The dialog is hidden regardless, so a failing row does not also leave a visible
            // window for cleanup.
            about.hide();
            return about.result();
        };
        f.ui().mnuAbout->trigger();
        QVERIFY(closed);
    }

    void hiddenButtons()
    {
        TMainFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // Templates and accounts exist but stay hidden once the window is shown, while the
        // web-site button is visible.
        QVERIFY(!f.ui().btnTemplates->isVisible());
        QVERIFY(!f.ui().btnAccounts->isVisible());
        QVERIFY(f.ui().btnOtExchange->isVisible());
        f.main->close();
    }

    void buttonsAndViewItemsShowTheirSection()
    {
        TMainFixture f;
        // Hidden buttons and menu items still switch to their section when clicked or triggered
        // directly.
        f.ui().btnReports->click();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeReports());
        f.ui().btnOtExchange->click();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeOTExchange());
        f.ui().mnuViewRecords->trigger();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeRecords());
        f.ui().btnTemplates->click();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeTemplateLetters());
        f.ui().mnuViewAccounts->trigger();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeAccounts());
        f.ui().mnuOTExchange1->trigger();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeOTExchange());
    }

    void organiserPages_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        // Organiser pages are numbered 0 to 4: Today, Calendar, Contacts, To do, Notes. Each New
        // item opens the page of the matching View item.
        QTest::newRow("View > Today") << "mnuViewToday" << 0;
        QTest::newRow("View > Calendar") << "mnuViewCalendar" << 1;
        QTest::newRow("View > Contacts") << "mnuViewContacts" << 2;
        QTest::newRow("View > To do") << "mnuViewToDo" << 3;
        QTest::newRow("View > Notes") << "mnuViewNotes" << 4;
        QTest::newRow("New > Appointment") << "mnuNewAppointment" << 1;
        QTest::newRow("New > Contact") << "mnuNewContact" << 2;
        QTest::newRow("New > Task") << "mnuNewTask" << 3;
        QTest::newRow("New > Note") << "mnuNewOrganiserNote" << 4;
    }

    void organiserPages()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        TMainFixture f;
        f.main->findChild<QAction *>(action)->trigger();
        QCOMPARE(f.main->CurrentSection(), f.main->frmOrganiser());
        QCOMPARE(f.main->frmOrganiser()->CurrentPage(), page);
        // The organiser's button always brings it back on "Today".
        f.ui().btnRecords->click();
        // Leaving for records and coming back through the organiser's button shows page 0,
        // whatever page the trigger had opened.
        f.ui().btnOrganiser->click();
        QCOMPARE(f.main->frmOrganiser()->CurrentPage(), 0);
        f.main->frmOrganiser()->ShowPage(page);
        // Emitting aboutToShow runs the View menu's opening logic without a real popup. After it,
        // the organiser is expected back on page 0, even though it was just set to the row's page.
        Q_EMIT f.ui().mnuViewOrganiser->aboutToShow();
        QCOMPARE(f.main->frmOrganiser()->CurrentPage(), 0);
    }

    void sectionsKeepTheirStateBehindOthers()
    {
        TMainFixture f;
        // The date set here must survive a switch away and back, so the records section keeps its
        // widgets rather than being rebuilt.
        f.main->fmeRecords()->ui()->dtDOB->setDate(QDate(2015, 3, 4));
        f.ui().btnOrganiser->click();
        f.ui().btnRecords->click();
        QCOMPARE(f.main->fmeRecords()->ui()->dtDOB->date(), QDate(2015, 3, 4));
    }

    void newClientItemsNeedAClient()
    {
        TMainFixture f;
        // The enabled state is worked out when the New menu opens, so aboutToShow is emitted
        // before reading it. With no client open, the client items are disabled and the general
        // ones are enabled.
        Q_EMIT f.ui().mnuNew->aboutToShow();
        QVERIFY(!f.ui().mnuNewClientDocument->menuAction()->isEnabled());
        QVERIFY(!f.ui().mnuNewClientSession->isEnabled());
        QVERIFY(!f.ui().mnuNewClientNote->isEnabled());
        QVERIFY(f.ui().mnuNewClientRecord->isEnabled());
        QVERIFY(f.ui().mnuNewGeneralDocumentEditor->isEnabled());

        // Once a client is open they are enabled.
        f.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES ('Lee')"));
        f.main->fmeRecords()->OpenClient(int(f.db.conn.LastInsertId()));
        Q_EMIT f.ui().mnuNew->aboutToShow();
        QVERIFY(f.ui().mnuNewClientDocument->menuAction()->isEnabled());
        QVERIFY(f.ui().mnuNewClientSession->isEnabled());
        QVERIFY(f.ui().mnuNewClientNote->isEnabled());
    }

    void newClientEntriesShowTheirPage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        // Pages are given as TfmeRecords' own constants, so the rows keep working if the pages are
        // renumbered.
        QTest::newRow("session entry") << "mnuNewClientSession" << int(TfmeRecords::pgSessions);
        QTest::newRow("general note") << "mnuNewClientNote" << int(TfmeRecords::pgNotes);
        QTest::newRow("document") << "mnuNewClientDocumentEditor" << int(TfmeRecords::pgDocuments);
        QTest::newRow("imported file") << "mnuNewClientDocumentImport" << int(TfmeRecords::pgDocuments);
    }

    void newClientEntriesShowTheirPage()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        TMainFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES ('Lee')"));
        f.main->fmeRecords()->OpenClient(int(f.db.conn.LastInsertId()));
        // The organiser is shown first, so the check proves the entry brings the records section
        // back itself.
        f.ui().btnOrganiser->click();
        f.main->findChild<QAction *>(action)->trigger();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeRecords());
        QCOMPARE(f.main->fmeRecords()->CurrentPage(), page);
    }

    void newDocumentsAreStoredForTheirOwner_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("forClient");
        QTest::newRow("client document") << "mnuNewClientDocumentEditor" << true;
        QTest::newRow("general document") << "mnuNewGeneralDocumentEditor" << false;
    }

    void newDocumentsAreStoredForTheirOwner()
    {
        QFETCH(QString, action);
        QFETCH(bool, forClient);
        TMainFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName) VALUES ('Maya', 'Lee')"));
        const int clientId = int(f.db.conn.LastInsertId());
        f.main->fmeRecords()->OpenClient(clientId);
        bool mergeFieldsOffered = false;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &editor = dynamic_cast<TfrmDocumentEditor &>(dialog);
            editor.show();
            // Merge fields count as offered only when the menu is enabled and the combo is
            // visible. The first-name field is inserted only then, so a general document receives
            // plain text only.
            mergeFieldsOffered = editor.ui()->mnuMergeField->menuAction()->isEnabled()
                                 && editor.ui()->cmbMergeFields->isVisible();
            if (mergeFieldsOffered)
                editor.ui()->Firstnames1->trigger();
            editor.Editor()->insertPlainText(QStringLiteral(" - a letter"));
            editor.ui()->edtDescription->setText(QStringLiteral("New letter"));
            // Saving before Exit stores the letter, so the close raises no question and no message
            // is expected.
            editor.ui()->mitSave->trigger();
            editor.ui()->mitExit->trigger();
            return editor.result();
        };
        f.main->findChild<QAction *>(action)->trigger();
        // An empty queue proves the editor dialog was actually executed and its handler ran.
        QVERIFY(f.dialogs.ExecHandlers.isEmpty());
        QCOMPARE(mergeFieldsOffered, forClient);
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 1);
        TQuery row(f.db.conn);
        row.SetSQL(QStringLiteral("SELECT clientid, desc FROM letters WHERE id = ?"),
                   {LastId(f.db.conn, QStringLiteral("letters"))});
        row.Open();
        // A general document is stored with client id 0, while a client document carries the open
        // client's id.
        QCOMPARE(row.FieldByName(QStringLiteral("clientid")).AsInteger(), forClient ? clientId : 0);
        QCOMPARE(row.FieldByName(QStringLiteral("desc")).AsString(), QStringLiteral("New letter"));
        QVERIFY(f.dialogs.Messages().isEmpty());
        // The client's documents page lists it at once.
        const auto *clientDocuments = f.main->fmeRecords()->findChild<TReportList *>(QStringLiteral("lvLetters"));
        QVERIFY(clientDocuments);
        // The client's documents list counts the new letter without being reopened: 1 for a client
        // document, 0 for a general one.
        QCOMPARE(clientDocuments->RowCount(), forClient ? 1 : 0);
    }

    void importEntriesOpenTheExternalFileDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("client document") << "mnuNewClientDocumentImport";
        QTest::newRow("general document") << "mnuNewGeneralDocumentImport";
    }

    void importEntriesOpenTheExternalFileDialog()
    {
        QFETCH(QString, action);
        TMainFixture f;
        f.db.conn.Execute(QStringLiteral("INSERT INTO client (ledtLastName) VALUES ('Lee')"));
        f.main->fmeRecords()->OpenClient(int(f.db.conn.LastInsertId()));
        f.main->findChild<QAction *>(action)->trigger();
        // Both import entries lead to one exec request for the file-attach dialog, recorded under
        // its object name.
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(f.dialogs.Requests[0].kind, QStringLiteral("exec"));
        QCOMPARE(f.dialogs.Requests[0].text, QStringLiteral("TfrmFileAttach"));
    }

    void optionsRunTheOptionsDialogThenApplyIt()
    {
        TMainFixture f;
        // The handler changes the link text while the dialog is running and accepts only a dialog
        // named TfrmOptions. The new caption afterwards shows the window applies the options once
        // they are accepted.
        f.dialogs.ExecHandlers << [&f](QDialog &dialog) {
            f.settings->LinkText = QStringLiteral("Therapy Hub");
            return int(dialog.objectName() == QStringLiteral("TfrmOptions") ? QDialog::Accepted : QDialog::Rejected);
        };
        f.ui().mnuOptions->trigger();
        QCOMPARE(f.dialogs.Requests.first().kind, QStringLiteral("exec"));
        QCOMPARE(f.dialogs.Requests.first().text, QStringLiteral("TfrmOptions"));
        QCOMPARE(VisibleText(f.ui().btnOtExchange->text()), QStringLiteral("Therapy Hub"));
    }

    void closingTheProgramAsksAboutAnOpenDocument()
    {
        TMainFixture f;
        f.main->show();
        bool stayedOpen = false;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &editor = dynamic_cast<TfrmDocumentEditor &>(dialog);
            editor.show();
            editor.Editor()->insertPlainText(QStringLiteral("Unsaved words"));
            // Each answer is queued just before its close attempt, so Cancel answers the first
            // save question and No answers the second.
            f.dialogs.MessageAnswers << TMsgAnswer::Cancel;
            // With Cancel, the window refuses to close and the editor stays visible.
            stayedOpen = !f.main->close() && editor.isVisible();
            f.dialogs.MessageAnswers << TMsgAnswer::No;
            f.main->close();
            return editor.result();
        };
        f.ui().mnuNewGeneralDocumentEditor->trigger();
        QVERIFY(stayedOpen);
        // Two questions were asked, the first of them "Save file now?". Answering No stored
        // nothing, so the letters table stays empty.
        QCOMPARE(f.dialogs.Messages().size(), 2);
        QCOMPARE(f.dialogs.Messages()[0].text, QStringLiteral("Save file now?"));
        QVERIFY(!f.main->isVisible());
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("letters")), 0);
    }

    void linkTextCaptions()
    {
        TMainFixture f("[LinkWebsite]\nText=Therapy Hub\n");
        QCOMPARE(VisibleText(f.ui().btnOtExchange->text()), QStringLiteral("Therapy Hub"));
        QCOMPARE(VisibleText(f.ui().mnuOTExchange1->text()), QStringLiteral("Therapy Hub"));
        // ApplyOptions copies the changed link text into both the button and the menu item.
        f.settings->LinkText = QStringLiteral("Resources");
        f.main->ApplyOptions();
        QCOMPARE(VisibleText(f.ui().btnOtExchange->text()), QStringLiteral("Resources"));
        QCOMPARE(VisibleText(f.ui().mnuOTExchange1->text()), QStringLiteral("Resources"));
        // An "&" in the title is shown as it was typed.
        f.settings->LinkText = QStringLiteral("Tools & Tips");
        f.main->ApplyOptions();
        QCOMPARE(VisibleText(f.ui().btnOtExchange->text()), QStringLiteral("Tools & Tips"));
        QCOMPARE(VisibleText(f.ui().mnuOTExchange1->text()), QStringLiteral("Tools & Tips"));
    }

    void footerNoticeFollowsTheAddress()
    {
        {
            TMainFixture f;
            QCOMPARE(f.main->fmeOTExchange()->ui()->Panel1->text(), FirstNotice);
            QCOMPARE(f.main->fmeOTExchange()->ui()->wbOTExchange->url(), QUrl(QString::fromLatin1(TAppSettings::DefaultLinkUrl)));
        }
        TMainFixture f("[LinkWebsite]\nURL=http://example.org/\n");
        QCOMPARE(f.main->fmeOTExchange()->ui()->Panel1->text(), EmbeddedNotice);
        // Back to the default address, the notice stays until the next start.
        f.settings->LinkUrl = QString::fromLatin1(TAppSettings::DefaultLinkUrl);
        f.main->ApplyOptions();
        // The notice is chosen once, when the window is built, while the page address follows
        // ApplyOptions.
        QCOMPARE(f.main->fmeOTExchange()->ui()->Panel1->text(), EmbeddedNotice);
        QCOMPARE(f.main->fmeOTExchange()->ui()->wbOTExchange->url(), QUrl(QString::fromLatin1(TAppSettings::DefaultLinkUrl)));
    }

    void webPageShowsTheConfiguredPage()
    {
        // No network here: the page is a local file named by the settings.
        QTemporaryDir pages;
        const QString page = pages.filePath(QStringLiteral("resource.html"));
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><head><title>Local resource</title></head><body>Hello</body></html>");
        file.close();
        // The page is given as a file URL, so QWebEngine loads it from disk.
        TMainFixture f("[LinkWebsite]\nURL=" + QUrl::fromLocalFile(page).toString().toUtf8() + "\n");
        QWebEngineView *view = f.main->fmeOTExchange()->ui()->wbOTExchange;
        f.main->show();
        f.ui().btnOtExchange->click();
        // Loading is asynchronous, so the title is polled for up to 20 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("Local resource"), 20000);
        f.main->close();
    }

    void helpFilesOpenThroughTheShell_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("help") << "mnuHelpHelp" << "kavro_help/index.html";
        QTest::newRow("user guide") << "mnuUserGuide" << "user_guide.pdf";
    }

    void helpFilesOpenThroughTheShell()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        TMainFixture f;
        f.dialogs.ShellResult = false;   // missing file: the failure is ignored
        f.main->findChild<QAction *>(action)->trigger();
        QCOMPARE(f.dialogs.Requests.size(), 1);
        QCOMPARE(f.dialogs.Requests.first().kind, QStringLiteral("shell"));
        // The shell is asked for the program folder joined with the relative file, for example the
        // folder followed by "kavro_help/index.html".
        QCOMPARE(f.dialogs.Requests.first().text, f.db.Folder() + file);
    }

    void aboutShowsBothVersions_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("fileVersion");
        QTest::addColumn<bool>("error");
        // A blank data file reports 1.0. A missing row or an empty value shows "Unknown". A
        // missing settings table raises one error message and leaves the file-version label empty.
        QTest::newRow("blank data file") << "" << "1.0" << false;
        QTest::newRow("no version row") << "DELETE FROM settings" << "Unknown" << false;
        QTest::newRow("empty version") << "UPDATE settings SET value = ''" << "Unknown" << false;
        QTest::newRow("no settings table") << "DROP TABLE settings" << "" << true;
    }

    void aboutShowsBothVersions()
    {
        QFETCH(QString, change);
        QFETCH(QString, fileVersion);
        QFETCH(bool, error);
        TMainFixture f;
        // An empty change leaves the data file exactly as it was created.
        if (!change.isEmpty())
            f.db.conn.Execute(change);
        QString shownVersion, shownFileVersion;
        f.dialogs.ExecHandlers << [&](QDialog &dialog) {
            auto &about = static_cast<TfrmAbout &>(dialog);
            shownVersion = about.ui()->lblVersion->text();
            shownFileVersion = about.ui()->lblFileVersion->text();
            about.ui()->btnClose->click();
            return dialog.result();
        };
        f.ui().mnuAbout->trigger();
        // The program's version does not depend on the data file.
        QCOMPARE(shownVersion, QStringLiteral("1.0.20.104"));
        QCOMPARE(shownFileVersion, fileVersion);
        QCOMPARE(f.dialogs.Messages().size(), error ? 1 : 0);
        if (error)
            QVERIFY(f.dialogs.Messages().first().text.contains(QStringLiteral("no such table")));
    }

    void menuErrorIsShownAndWindowGoesOn()
    {
        TMainFixture f;
        // Without medicalTypes, opening Options runs into an SQL error, which must come back as
        // one error message.
        f.db.conn.Execute(QStringLiteral("DROP TABLE medicalTypes"));
        // A direct trigger passes no event through the application's error handler.
        f.ui().mnuOptions->trigger();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().icon, TMsgIcon::Error);
        QVERIFY2(f.dialogs.Messages().first().text.contains(QStringLiteral("no such table: medicalTypes")),
                 qPrintable(f.dialogs.Messages().first().text));
        // After the error the window still switches sections, and a second try of Options gives a
        // second message, so the failure left nothing stuck.
        f.ui().mnuViewReports->trigger();
        QCOMPARE(f.main->CurrentSection(), f.main->fmeReports());
        f.ui().mnuOptions->trigger();
        QCOMPARE(f.dialogs.Messages().size(), 2);
    }

    void printoutToAFileIsNamedInTheStatusBar_data()
    {
        QTest::addColumn<TMsgAnswer>("answer");
        QTest::newRow("Yes opens the file") << TMsgAnswer::Yes;
        QTest::newRow("No leaves it") << TMsgAnswer::No;
    }

    void printoutToAFileIsNamedInTheStatusBar()
    {
        QFETCH(TMsgAnswer, answer);
        TMainFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        // The status line lives in the banner: the window keeps its size.
        QVERIFY(f.ui().StatusBar1->isVisible());
        QCOMPARE(f.main->size(), QSize(870, 640));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("letter.pdf"));
        // The print-output choice is a PDF file at this path, and the "open it?" question is
        // answered with the row's answer.
        f.dialogs.PrintOutputs << TPrintOutput{TPrintOutput::PdfFile, path};
        f.dialogs.MessageAnswers << answer;
        TPrintJob job;
        job.OnPrint = [](TReportCanvas &canvas) { canvas.Print(QStringLiteral("Dear Sam")); };
        // The job holds no reference to the window, yet its outcome is expected in the window's
        // status bar.
        QVERIFY(job.Execute());

        // The path is shown with native separators, so on Windows it reads with backslashes.
        QCOMPARE(f.ui().StatusBar1->currentMessage(),
                 QStringLiteral("Saved the printout to ") + QDir::toNativeSeparators(path));
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("Would you like to open the exported file?"));
        const TScriptedDialogs::TRequest &last = f.dialogs.Requests.last();
        // Yes ends with a shell request for the file. With No, the question itself stays the last
        // request.
        if (answer == TMsgAnswer::Yes) {
            QCOMPARE(last.kind, QStringLiteral("shell"));
            QCOMPARE(last.text, path);
        } else {
            QCOMPARE(last.kind, QStringLiteral("message"));
        }
        f.main->close();
    }

    void aClosedWindowTakesItsStatusBarAway()
    {
        // A later printout must not reach a status bar that is gone.
        {
            // The window is built and destroyed at once, before any printout.
            TMainFixture f;
        }
        TScriptedDialogs dialogs;
        QTemporaryDir out;
        dialogs.PrintOutputs << TPrintOutput{TPrintOutput::HtmlFile, out.filePath(QStringLiteral("letter.html"))};
        TPrintJob job;
        // With no window left, the printout to an HTML file still succeeds and produces no
        // message.
        QVERIFY(job.Execute());
        QVERIFY(dialogs.Messages().isEmpty());
    }

    void exitClosesTheWindow()
    {
        TMainFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.ui().mnuExit->trigger();
        QVERIFY(!f.main->isVisible());
    }

    void closingAsksAboutTypedClientChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<int>("clients");
        // Each row gives the answer to the save question, whether the window closes, and how many
        // "Park" clients remain stored.
        QTest::newRow("Yes saves and closes") << int(TMsgAnswer::Yes) << true << 1;
        QTest::newRow("No discards and closes") << int(TMsgAnswer::No) << true << 0;
        QTest::newRow("Cancel stays open") << int(TMsgAnswer::Cancel) << false << 0;
    }

    void closingAsksAboutTypedClientChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(int, clients);
        TMainFixture f;
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main.get()));
        f.ui().mnuNewClientRecord->trigger();
        TLabeledEdit *lastName = f.main->fmeRecords()->ui()->ledtLastName;
        QVERIFY(lastName->isVisible());
        // The last name is typed key by key, so the change arrives as user input.
        QTest::keyClicks(lastName->lineEdit(), QStringLiteral("Park"));
        // One answer is queued for the single save question that Exit asks.
        f.dialogs.MessageAnswers << TMsgAnswer(answer);
        f.ui().mnuExit->trigger();
        QCOMPARE(f.dialogs.Messages().size(), 1);
        QCOMPARE(f.dialogs.Messages().first().text, QStringLiteral("Save the changes to this client?"));
        // Yes and No close the window; Cancel leaves it visible.
        QCOMPARE(f.main->isVisible(), !closed);
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT count(*) AS n FROM client WHERE ledtLastName = ?"), {QStringLiteral("Park")});
        query.Open();
        QCOMPARE(query.FieldByName(QStringLiteral("n")).AsInteger(), clients);
        // Hidden here so the Cancel row does not leave a visible window for cleanup.
        f.main->hide();
    }

    void closingStoresTheDayViewBoxBeingTypedIn()
    {
        TMainFixture f;
        f.main->show();
        // The window is activated so the focus and the typed keys reach the box below.
        f.main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.main.get()));
        f.ui().mnuViewCalendar->trigger();
        auto *box = f.main->frmOrganiser()->findChild<QLineEdit *>(QStringLiteral("Edit10"));
        QVERIFY(box && box->isVisible());
        // The box gets focus before typing, so the keys go into it and close finds it being typed
        // in.
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(box, QStringLiteral("Call school"));
        // Nothing is stored while typing; the entry only reaches the table on close.
        QCOMPARE(RowCount(f.db.conn, QStringLiteral("ocalendar")), 0);
        f.ui().mnuExit->trigger();
        QVERIFY(!f.main->isVisible());
        TQuery query(f.db.conn);
        query.SetSQL(QStringLiteral("SELECT * FROM ocalendar"));
        query.Open();
        QVERIFY(!query.Eof());
        QCOMPARE(query.FieldByName(QStringLiteral("subject")).AsString(), QStringLiteral("Call school"));
        // The stored start is today's serial date plus 9/24, that is 0.375 of a day for nine
        // o'clock. A serial day of 45000 would be stored as 45000.375.
        QCOMPARE(query.FieldByName(QStringLiteral("startdate")).AsFloat(),
                 DateToSerial(QDate::currentDate()) + 9.0 / 24);
    }

    void cleanup()
    {
        // Runs after every test. Any top-level window still visible fails it, and the message
        // names the window's objectName.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    }
};

KAVRO_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
