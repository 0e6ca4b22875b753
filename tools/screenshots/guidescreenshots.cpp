/*
 * Produces the user guide's pictures by driving the real program. Run makes the output folder and
 * calls Start, which builds the dialog seam, the sample practice and the program, then waits until
 * the main window is drawn. Each picture function then runs in the order Pictures lists, usually
 * ending in Take, which shows, checks, grabs and saves a window and records its visible texts. Any
 * failure is rethrown as EGuidePictureFailed naming the start or the picture. m_dialogs is shared
 * by every step: a question it recorded fails the start or the next grab.
 */
#include "guidescreenshots.h"

#include "dbContainer.h"
#include "main.h"
#include "programfolder.h"
#include "samplepractice.h"
#include "silentdialogs.h"
#include "startup.h"
#include "visibletexts.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

namespace {
// Long enough for a slow build machine; a state not reached by then never will be.
constexpr int StateTimeoutMs = 20000;

// True when every pixel has the colour of the first: a window drawn blank.
bool OneColour(const QImage &image)
{
    // ARGB32 stores each pixel as one QRgb, so each scanline can be read as an array of them;
    // alpha counts in the comparison.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb first = pixels.pixel(0, 0);
    for (int y = 0; y < pixels.height(); ++y) {
        // Rows are read through constScanLine so the image's own row stride is followed.
        const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            if (line[x] != first)
                return false;
        }
    }
    return true;
}
}

// The output folder is made absolute and ends in '/', so Take builds paths by appending the file
// name; today is fixed once, so every sample date and picture agrees even if the run passes
// midnight.
TGuideScreenshots::TGuideScreenshots(const QString &blankDatabase, const QString &outputFolder)
    : m_blankDatabase(blankDatabase)
    , m_outputFolder(QDir(outputFolder).absolutePath() + u'/')
    , m_today(QDate::currentDate())
{
}

TGuideScreenshots::~TGuideScreenshots()
{
    // A run that threw part way still shuts the program and removes the sample practice here; Stop
    // does nothing if Start never ran or Stop already did.
    Stop();
}

// Built once on the first call; this order is both the order pictures are taken and the order
// PictureNames reports.
const QList<TGuideScreenshots::TPicture> &TGuideScreenshots::Pictures()
{
    // The main window's pictures go in the order a user would reach them;
    // the Today page comes before the day view adds an appointment to today.
    static const QList<TPicture> pictures = {
        {QStringLiteral("main-window.png"), &TGuideScreenshots::MainWindow},
        {QStringLiteral("advanced-search.png"), &TGuideScreenshots::AdvancedSearch},
        {QStringLiteral("login.png"), &TGuideScreenshots::Login},
        {QStringLiteral("about.png"), &TGuideScreenshots::About},
        {QStringLiteral("client-details.png"), &TGuideScreenshots::ClientDetails},
        {QStringLiteral("medical-details.png"), &TGuideScreenshots::MedicalDetails},
        {QStringLiteral("session-editor.png"), &TGuideScreenshots::SessionEditor},
        {QStringLiteral("output-options.png"), &TGuideScreenshots::OutputOptions},
        {QStringLiteral("print-preview.png"), &TGuideScreenshots::PrintPreview},
        {QStringLiteral("client-notes.png"), &TGuideScreenshots::ClientNotes},
        {QStringLiteral("client-documents.png"), &TGuideScreenshots::ClientDocuments},
        {QStringLiteral("document-editor.png"), &TGuideScreenshots::DocumentEditor},
        {QStringLiteral("external-file.png"), &TGuideScreenshots::ExternalFile},
        {QStringLiteral("general-documents.png"), &TGuideScreenshots::GeneralDocuments},
        {QStringLiteral("organiser-today.png"), &TGuideScreenshots::OrganiserToday},
        {QStringLiteral("organiser-calendar.png"), &TGuideScreenshots::OrganiserCalendar},
        {QStringLiteral("appointment-editor.png"), &TGuideScreenshots::AppointmentEditor},
        {QStringLiteral("organiser-todo.png"), &TGuideScreenshots::OrganiserToDo},
        {QStringLiteral("organiser-contacts.png"), &TGuideScreenshots::OrganiserContacts},
        {QStringLiteral("options-general.png"), &TGuideScreenshots::OptionsGeneral},
        {QStringLiteral("options-client.png"), &TGuideScreenshots::OptionsClient},
        {QStringLiteral("options-security.png"), &TGuideScreenshots::OptionsSecurity},
        {QStringLiteral("options-backup.png"), &TGuideScreenshots::OptionsBackup},
        {QStringLiteral("recovered-work.png"), &TGuideScreenshots::RecoveredWork},
    };
    return pictures;
}

QStringList TGuideScreenshots::PictureNames()
{
    QStringList names;
    // main prints the size of this list as the number of pictures taken.
    for (const TPicture &picture : Pictures())
        names << picture.name;
    return names;
}

void TGuideScreenshots::Run()
{
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_outputFolder))
        throw EGuidePictureFailed("cannot make the folder " + m_outputFolder.toStdString());
    try {
        Start();
    } catch (const std::exception &error) {
        throw EGuidePictureFailed(std::string("the sample practice could not be started: ") + error.what());
    }
    // The first failing picture ends the loop, so later pictures are not taken; the destructor
    // then runs Stop.
    for (const TPicture &picture : Pictures()) {
        try {
            (this->*picture.take)();
        } catch (const std::exception &error) {
            // The message reads, for example, "login.png: never reached: …" when that picture's
            // WaitFor times out.
            throw EGuidePictureFailed(picture.name.toStdString() + ": " + error.what());
        }
    }
    Stop();
}

void TGuideScreenshots::Start()
{
    // The seam is made first so any question asked while the practice or program starts is caught
    // rather than shown.
    m_dialogs = std::make_unique<TSilentDialogs>();
    m_practice = std::make_unique<TSamplePractice>(m_blankDatabase, m_today);
    m_ids = m_practice->Ids();
    // The program folder points at the practice before TStartup is built on that folder.
    SetProgramFolder(m_practice->Folder());
    m_startup = std::make_unique<TStartup>(m_practice->Folder());
    // The recorded questions explain why the start failed.
    if (!m_startup->Start())
        throw std::runtime_error(("the program did not start: " + m_dialogs->TakeRequests().join(u"; ")).toStdString());
    // The splash closes on its timer; the pictures never show it.
    if (!QTest::qWaitForWindowExposed(m_startup->MainWindow()))
        throw std::runtime_error("the main window was never drawn");
    // A start that asked anything fails, since its answers were not the user's.
    if (const QStringList asked = m_dialogs->TakeRequests(); !asked.isEmpty())
        throw std::runtime_error(("the start asked: " + asked.join(u"; ")).toStdString());
}

// Teardown runs in the reverse order of Start: the program first, then its folder setting, the
// practice, and the seam last so it outlives the program's shutdown.
void TGuideScreenshots::Stop()
{
    if (!m_startup)
        return;
    m_startup.reset();
    SetProgramFolder(QString());
    m_practice.reset();
    m_dialogs.reset();
}

TConnection &TGuideScreenshots::Conn() const
{
    // Requires a successful Start; m_startup is dereferenced without a check.
    return m_startup->Database()->conn;
}

// Polls every 10 ms while events run, for at most StateTimeoutMs; a state already reached returns
// at once.
void TGuideScreenshots::WaitFor(const std::function<bool()> &reached, const QString &state)
{
    QDeadlineTimer deadline(StateTimeoutMs);
    while (!reached()) {
        if (deadline.hasExpired())
            throw std::runtime_error(("never reached: " + state).toStdString());
        QTest::qWait(10);
    }
}

void TGuideScreenshots::Take(QWidget &window, const QString &name, QSize size)
{
    // The default QSize is invalid, so without a size the window keeps its own.
    if (size.isValid())
        window.resize(size);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was never drawn");
    // Offscreen windows are activated at once; focus frames then draw as on a desktop.
    if (!window.isActiveWindow())
        (void)QTest::qWaitForWindowActive(&window, 1000);
    // A window's size limits can override resize; asking 800 x 600 of one at least 900 wide fails
    // as "the window is 900 x 600, not 800 x 600".
    if (size.isValid() && window.size() != size)
        throw std::runtime_error(QStringLiteral("the window is %1 x %2, not %3 x %4")
                                     .arg(window.width()).arg(window.height()).arg(size.width()).arg(size.height())
                                     .toStdString());
    // Layouts settle and lazily filled lists draw their rows over a few turns of the loop.
    for (int turn = 0; turn < 3; ++turn) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
    // A question recorded by the seam means the window is not in the state the guide describes, so
    // no picture is saved.
    if (const QStringList asked = m_dialogs->TakeRequests(); !asked.isEmpty())
        throw std::runtime_error(("the program asked: " + asked.join(u"; ")).toStdString());
    const QPixmap picture = window.grab();
    // A null grab or a single colour means nothing was drawn.
    if (picture.isNull() || OneColour(picture.toImage()))
        throw std::runtime_error("the window was drawn blank");
    const QString path = m_outputFolder + name;
    if (!picture.save(path, "PNG"))
        throw std::runtime_error(("cannot write " + path).toStdString());
    // Stored under the picture's file name for TextsSeen; a second picture with the same name
    // would replace the first's texts.
    m_textsSeen.insert(name, VisibleTexts(window));
}
