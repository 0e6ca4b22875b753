/*
 * Builds the main window: a cream banner and tool menu, and a stack of section screens made once
 * and switched between by the tool buttons and menus. The constructor creates the sections, wires
 * the menus through ConnectMenus, sends status messages to the banner's status line and opens on
 * the records screen. Each command for a new item first brings its section, and its page where
 * there is one, forward, then starts the item there. Closing asks the records screen and each
 * visible document editor in turn, and any refusal keeps the window open.
 */
#include "main.h"
#include "ui_main.h"

#include "about.h"
#include "backupnow.h"
#include "creampanel.h"
#include "accounts.h"
#include "dialogs.h"
#include "client_documents.h"
#include "document_editor.h"
#include "guardedconnect.h"
#include "options.h"
#include "organiser.h"
#include "picture.h"
#include "otexchange.h"
#include "programfolder.h"
#include "records.h"
#include "recoveryentry.h"
#include "reports.h"
#include "settings.h"
#include "statusmessage.h"
#include "templates.h"
#include "user.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TfrmMain::TfrmMain(TAppSettings &settings, TConnection &conn, QWidget *parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::TfrmMain>())
    , m_settings(settings)
    , m_conn(conn)
{
    m_ui->setupUi(this);
    PaintCream(*m_ui->pnlTop);
    PaintCream(*m_ui->pnlToolMenu);
    ShowPicture(*m_ui->imgLogo, QStringLiteral(":/images/logo.png"));
    // The window is sized first, then centred in the primary screen's free area. Without a screen
    // it keeps that size at the default position.
    resize(870, 640);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));

    // The section screens live for the whole run, stacked in the client area.
    // The web page goes first: the browser engine starts while the data file's
    // key is still being derived, which the records screen's first query waits for.
    m_otExchange = new TfmeOTExchange(m_settings, m_ui->pnlClient);
    m_otExchange->setObjectName(QStringLiteral("fmeOTExchange"));
    m_records = new TfmeRecords(m_conn, m_settings, m_ui->pnlClient);
    m_records->setObjectName(QStringLiteral("fmeRecords"));
    // The documents page is built with the records screen's client and is parented to the records
    // screen.
    m_records->SetDocumentsPage(new TfmeClientDocuments(m_conn, m_settings, m_records->Client(), m_records));
    m_reports = new TfmeReports(m_conn, m_settings, m_ui->pnlClient);
    m_reports->setObjectName(QStringLiteral("fmeReports"));
    m_organiser = new TfrmOrganiser(m_conn, m_ui->pnlClient);
    m_organiser->setObjectName(QStringLiteral("frmOrganiser"));
    m_templates = new TfmeTemplateLetters(m_ui->pnlClient);
    m_templates->setObjectName(QStringLiteral("fmeTemplateLetters"));
    m_accounts = new TfmeAccounts(m_ui->pnlClient);
    m_accounts->setObjectName(QStringLiteral("fmeAccounts"));
    // This sets only the order in the stack. The screen shown at start is chosen later by
    // ShowRecords.
    for (QWidget *section : {static_cast<QWidget *>(m_records), static_cast<QWidget *>(m_reports),
                             static_cast<QWidget *>(m_organiser), static_cast<QWidget *>(m_otExchange),
                             static_cast<QWidget *>(m_templates), static_cast<QWidget *>(m_accounts)})
        m_ui->pnlClient->addWidget(section);
    ConnectMenus();
    // News from below the windows (a printout saved to a file) shows in the
    // status line at the right of the banner: a bar along the bottom would make
    // the window taller than the client details page leaves room for.
    m_previousStatusSink = InstallStatusSink(
        [this](const QString &text) { m_ui->StatusBar1->showMessage(text, StatusMessageMilliseconds); });

    m_otExchange->LoadLinkPage();
    ShowRecords();
    ApplyLinkText();
    m_organiser->SetCalendarDate(QDate::currentDate());
    m_records->SetDefaultDateOfBirth(m_settings.DateOffset);

    m_ui->btnRecords->setToolTip(QStringLiteral(
        "Details of all your clients,\ntheir progress and any \ncomunications with them"));
    m_ui->btnTemplates->setToolTip(QStringLiteral("Create and edit document templates"));
    m_ui->btnReports->setToolTip(QStringLiteral(
        "General Letters,repots and other documents\nNot associated with any one client"));
    m_ui->btnOtExchange->setToolTip(QStringLiteral("Online resources and information"));
}

TfrmMain::~TfrmMain()
{
    InstallStatusSink(std::move(m_previousStatusSink));
}

void TfrmMain::ConnectMenus()
{
    Ui::TfrmMain &ui = *m_ui;
    GuardedConnect(ui.btnToggleToolMenu, &QToolButton::clicked, this, &TfrmMain::ToggleToolMenu);
    GuardedConnect(ui.btnRecords, &QPushButton::clicked, this, &TfrmMain::ShowRecords);
    GuardedConnect(ui.btnReports, &QPushButton::clicked, this, &TfrmMain::ShowReports);
    GuardedConnect(ui.btnOrganiser, &QPushButton::clicked, this, &TfrmMain::ShowOrganiser);
    GuardedConnect(ui.btnOtExchange, &QPushButton::clicked, this, &TfrmMain::ShowOTExchange);
    GuardedConnect(ui.btnTemplates, &QPushButton::clicked, this, &TfrmMain::ShowTemplates);
    GuardedConnect(ui.btnAccounts, &QPushButton::clicked, this, &TfrmMain::ShowAccounts);

    // Opening the New menu checks again whether a client is open before its client items can be
    // chosen.
    GuardedConnect(ui.mnuNew, &QMenu::aboutToShow, this, &TfrmMain::mnuNewShow);
    // Each New command brings its section and page forward first, then starts the item, so the new
    // item appears on screen.
    GuardedConnect(ui.mnuNewClientRecord, &QAction::triggered, this, [this] {
        ShowRecords();
        m_records->NewClient();
    });
    GuardedConnect(ui.mnuNewClientDocumentEditor, &QAction::triggered, this, [this] {
        ShowRecords();
        m_records->ShowPage(TfmeRecords::pgDocuments);
        m_records->NewDocument();
    });
    GuardedConnect(ui.mnuNewClientDocumentImport, &QAction::triggered, this, [this] {
        ShowRecords();
        m_records->ShowPage(TfmeRecords::pgDocuments);
        m_records->ImportDocument();
    });
    GuardedConnect(ui.mnuNewClientSession, &QAction::triggered, this, [this] {
        ShowRecords();
        m_records->ShowPage(TfmeRecords::pgSessions);
        m_records->NewSession();
    });
    GuardedConnect(ui.mnuNewClientNote, &QAction::triggered, this, [this] {
        ShowRecords();
        m_records->ShowPage(TfmeRecords::pgNotes);
        m_records->NewNote();
    });
    GuardedConnect(ui.mnuNewTemplate, &QAction::triggered, this, &TfrmMain::ShowTemplates);
    GuardedConnect(ui.mnuNewGeneralDocumentEditor, &QAction::triggered, this, [this] {
        ShowReports();
        m_reports->NewDocument();
    });
    GuardedConnect(ui.mnuNewGeneralDocumentImport, &QAction::triggered, this, [this] {
        ShowReports();
        m_reports->ImportDocument();
    });
    // A new appointment only opens the calendar page; nothing is created there.
    GuardedConnect(ui.mnuNewAppointment, &QAction::triggered, this,
                   [this] { ShowOrganiserPage(TfrmOrganiser::pgCalendar); });
    GuardedConnect(ui.mnuNewContact, &QAction::triggered, this, [this] {
        ShowOrganiserPage(TfrmOrganiser::pgContacts);
        m_organiser->NewContact();
    });
    GuardedConnect(ui.mnuNewTask, &QAction::triggered, this, [this] {
        ShowOrganiserPage(TfrmOrganiser::pgToDo);
        m_organiser->NewTask();
    });
    GuardedConnect(ui.mnuNewOrganiserNote, &QAction::triggered, this, [this] {
        ShowOrganiserPage(TfrmOrganiser::pgNotes);
        m_organiser->NewNote();
    });
    // Uses the folder stored in the settings; an empty one means the default beside the data file.
    GuardedConnect(ui.mnuBackUpNow, &QAction::triggered, this, [this] { BackUpNowAndTell(m_conn, m_settings.BackupFolder); });
    GuardedConnect(ui.mnuExit, &QAction::triggered, this, &QWidget::close);

    GuardedConnect(ui.mnuViewRecords, &QAction::triggered, this, &TfrmMain::ShowRecords);
    GuardedConnect(ui.mnuViewTemplates, &QAction::triggered, this, &TfrmMain::ShowTemplates);
    GuardedConnect(ui.mnuViewReports, &QAction::triggered, this, &TfrmMain::ShowReports);
    // This is tied to the organiser submenu opening, not to a command, so simply opening that
    // submenu already switches to the organiser's Today page.
    GuardedConnect(ui.mnuViewOrganiser, &QMenu::aboutToShow, this, &TfrmMain::ShowOrganiser);
    GuardedConnect(ui.mnuViewToday, &QAction::triggered, this, [this] { ShowOrganiserPage(TfrmOrganiser::pgToday); });
    GuardedConnect(ui.mnuViewCalendar, &QAction::triggered, this, [this] { ShowOrganiserPage(TfrmOrganiser::pgCalendar); });
    GuardedConnect(ui.mnuViewContacts, &QAction::triggered, this, [this] { ShowOrganiserPage(TfrmOrganiser::pgContacts); });
    GuardedConnect(ui.mnuViewToDo, &QAction::triggered, this, [this] { ShowOrganiserPage(TfrmOrganiser::pgToDo); });
    GuardedConnect(ui.mnuViewNotes, &QAction::triggered, this, [this] { ShowOrganiserPage(TfrmOrganiser::pgNotes); });
    GuardedConnect(ui.mnuViewAccounts, &QAction::triggered, this, &TfrmMain::ShowAccounts);
    GuardedConnect(ui.mnuOTExchange1, &QAction::triggered, this, &TfrmMain::ShowOTExchange);

    GuardedConnect(ui.mnuOptions, &QAction::triggered, this, &TfrmMain::mnuOptionsClick);
    GuardedConnect(ui.mnuAbout, &QAction::triggered, this, &TfrmMain::mnuAboutClick);
    // The help is a folder of HTML pages for the desktop's browser; its index page opens it.
    GuardedConnect(ui.mnuHelpHelp, &QAction::triggered, this,
                   [this] { OpenProgramFile(QStringLiteral("kavro_help/index.html")); });
    GuardedConnect(ui.mnuUserGuide, &QAction::triggered, this,
                   [this] { OpenProgramFile(QStringLiteral("user_guide.pdf")); });
}

void TfrmMain::ShowSection(QWidget *section)
{
    // Screens keep their state behind one another; switching never resets them.
    m_ui->pnlClient->setCurrentWidget(section);
}

QWidget *TfrmMain::CurrentSection() const
{
    return m_ui->pnlClient->currentWidget();
}

void TfrmMain::ShowRecords() { ShowSection(m_records); }
void TfrmMain::ShowReports() { ShowSection(m_reports); }
void TfrmMain::ShowOTExchange() { ShowSection(m_otExchange); }
void TfrmMain::ShowTemplates() { ShowSection(m_templates); }
void TfrmMain::ShowAccounts() { ShowSection(m_accounts); }

// Resets the organiser to Today before bringing it forward. ShowOrganiserPage works in the other
// order: it shows the section first, then the page asked for.
void TfrmMain::ShowOrganiser()
{
    m_organiser->ShowPage(TfrmOrganiser::pgToday);
    ShowSection(m_organiser);
}

void TfrmMain::ShowOrganiserPage(int page)
{
    ShowSection(m_organiser);
    m_organiser->ShowPage(page);
}

// Routes a recovered entry by its kind and client. Organiser kinds, and notes without a client (id
// 0), go to the organiser; documents and external files without a client go to reports; everything
// else goes to records. For example, a Note with clientId 12 opens in records, and one with
// clientId 0 opens in the organiser.
void TfrmMain::OpenRecovered(const TRecoveryEntry &entry)
{
    const bool organiser = entry.kind == RecoveryKind::Appointment || entry.kind == RecoveryKind::Task
                           || entry.kind == RecoveryKind::Contact || entry.kind == RecoveryKind::DayBox
                           || (entry.kind == RecoveryKind::Note && entry.clientId == 0);
    const bool generalDocument = (entry.kind == RecoveryKind::Document || entry.kind == RecoveryKind::ExternalFile)
                                 && entry.clientId == 0;
    if (organiser) {
        ShowSection(m_organiser);
        m_organiser->OpenRecovered(entry);
    } else if (generalDocument) {
        ShowReports();
        m_reports->OpenRecovered(entry);
    } else {
        // The client's details, sessions, notes and documents open from the client's record.
        ShowRecords();
        m_records->OpenRecovered(entry);
    }
}

void TfrmMain::ToggleToolMenu()
{
    // Either measure counts as open. setFixedWidth sets the maximum width at once, while the
    // actual width may lag until the layout runs.
    const bool open = m_ui->pnlToolMenu->width() == ToolMenuOpenWidth
        || m_ui->pnlToolMenu->maximumWidth() == ToolMenuOpenWidth;
    const int width = open ? ToolMenuClosedWidth : ToolMenuOpenWidth;
    // An open menu shrinks to ToolMenuClosedWidth and the toggle shows "<<"; a closed one grows to
    // ToolMenuOpenWidth and shows ">>".
    m_ui->pnlToolMenu->setFixedWidth(width);
    m_ui->btnToggleToolMenu->setText(open ? QStringLiteral("<<") : QStringLiteral(">>"));
    // Collapsed, the menu keeps only its toggle.
    for (QPushButton *button : {m_ui->btnRecords, m_ui->btnReports, m_ui->btnOrganiser, m_ui->btnOtExchange})
        button->setVisible(!open);
}

void TfrmMain::mnuNewShow()
{
    // Documents, sessions and notes need a client; a cleared screen (-1) has none either.
    const bool clientOpen = m_records->ClientId() > 0;
    m_ui->mnuNewClientDocument->setEnabled(clientOpen);
    // Both the submenu and the action that shows it in the New menu are set, so the submenu's own
    // entry greys out.
    m_ui->mnuNewClientDocument->menuAction()->setEnabled(clientOpen);
    m_ui->mnuNewClientSession->setEnabled(clientOpen);
    m_ui->mnuNewClientNote->setEnabled(clientOpen);
}

void TfrmMain::ApplyLinkText()
{
    // The title is the user's: an "&" in it is shown, not taken for an accelerator.
    QString caption = m_settings.LinkText;
    // For example, "Links & News" becomes "Links && News", which displays a single ampersand.
    caption.replace(u'&', QStringLiteral("&&"));
    m_ui->btnOtExchange->setText(caption);
    m_ui->mnuOTExchange1->setText(caption);
}

// Reads the records, the report list, the link caption and the link page again from the current
// settings.
void TfrmMain::ApplyOptions()
{
    m_records->RefreshAll();
    m_reports->RefreshList();
    ApplyLinkText();
    m_otExchange->LoadLinkPage();
}

void TfrmMain::mnuOptionsClick()
{
    // The user object of the login; a window made without one (as tests make it) asks with its own.
    TUser ownUser(m_conn);
    TfrmOptions options(m_settings, CurrentUser ? *CurrentUser : ownUser, m_conn, m_settings.Folder(), this);
    Dialogs().Exec(options);
    // Runs whether the options were accepted or cancelled, since Exec's result is not checked.
    ApplyOptions();
}

void TfrmMain::mnuAboutClick()
{
    TfrmAbout about(m_settings, m_conn, this);
    Dialogs().Exec(about);
}

void TfrmMain::OpenProgramFile(const QString &fileName)
{
    // A missing file shows nothing: the desktop's answer is ignored.
    Dialogs().ShellOpen(ProgramFolder() + fileName);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Focus goes to the records screen on the first show only. Later shows, such as after
    // un-minimising, leave the focus where the user had it.
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_records->setFocus();
    }
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A client being added or edited keeps its typed values unless the user lets them go.
    if (!m_records->FinishClientEdit()) {
        // Ignoring the event keeps the window and the program running.
        event->ignore();
        return;
    }
    // An open document asks about its unsaved changes before the program ends.
    for (TfrmDocumentEditor *editor : findChildren<TfrmDocumentEditor *>()) {
        // A hidden editor is skipped. A visible one that refuses to close stops the whole close,
        // while editors already closed before it stay closed.
        if (editor->isVisible() && !editor->close()) {
            event->ignore();
            return;
        }
    }
    // Reached only once every check has agreed, so the focused slot is stored only for a close
    // that goes ahead.
    m_organiser->StoreFocusedSlot();
    event->accept();
}
