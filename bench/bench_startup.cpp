// Start-up of the program up to the shown main window, the way entry.cpp runs
// it: settings, database module, login check, main window. The splash closes
// itself two seconds later on a timer; that wait is not part of the figure.
//
// Each iteration brings a TStartup up over a prepared program folder and
// processes events until the main window is exposed; shutting it down again
// happens outside the timing and is reported as the counter "shutdown_ms".

#include "application.h"
#include "connection.h"
#include "datetime.h"
#include "dbContainer.h"
#include "main.h"
#include "programfolder.h"
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace {

constexpr int SeededClientCount = 100'000;

QString BlankPath()
{
    return QStringLiteral(KAVRO_BLANK_DB);
}

void CopyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(qPrintable(QStringLiteral("cannot copy %1 to %2").arg(from, to)));
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// A program folder as the installed program has it after its first run:
// "blank.kdb" beside the executable and the data file "KAVRO.kdb", no settings.ini.
class TProgramFolder
{
public:
    explicit TProgramFolder(const QString &database)
    {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        CopyFile(BlankPath(), Folder() + QStringLiteral("blank.kdb"));
        CopyFile(database, Folder() + QStringLiteral("KAVRO.kdb"));
    }
    QString Folder() const { return m_dir.path() + u'/'; }

private:
    QTemporaryDir m_dir;
};

template <std::size_t N>
const char *Pick(std::mt19937 &random, const std::array<const char *, N> &items)
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

QString Digits(std::mt19937 &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(random));
    return text;
}

// Fills the client table of `path` (a copy of blank.kdb) with made-up but
// plausible children, always the same ones.
void SeedClients(const QString &path, int count)
{
    static constexpr std::array FirstNames = {
        "Oliver", "Amelia", "Harry", "Isla", "Jack", "Ava", "George", "Mia", "Noah", "Emily",
        "Charlie", "Sophia", "Jacob", "Grace", "Alfie", "Lily", "Freddie", "Olivia", "Oscar",
        "Evie", "Leo", "Ella", "Thomas", "Poppy", "Arthur", "Freya", "Muhammad", "Aisha",
        "Zoe", "Ethan", "Chloe", "Samuel", "Ruby", "Daniel", "Hannah", "Liam", "Maya",
        "Joshua", "Anya", "Seren", "Callum", "Niamh", "Rhys", "Siobhan", "Tomasz", "Zofia"};
    static constexpr std::array LastNames = {
        "Smith", "Jones", "Taylor", "Brown", "Williams", "Wilson", "Johnson", "Davies",
        "Robinson", "Wright", "Thompson", "Evans", "Walker", "White", "Roberts", "Green",
        "Hall", "Wood", "Jackson", "Clarke", "Patel", "Khan", "Lewis", "James", "Phillips",
        "Mason", "Mitchell", "Rose", "Davis", "Rodriguez", "Cox", "Alexander", "Morgan",
        "Hughes", "Edwards", "Hill", "Moore", "Clark", "Harrison", "Scott", "Young",
        "Morris", "O'Brien", "MacDonald", "Nowak", "Kowalski", "Nguyen", "Okafor", "Ahmed"};
    static constexpr std::array AdultNames = {
        "Sarah", "David", "Emma", "James", "Laura", "Paul", "Rachel", "Mark", "Claire",
        "Andrew", "Helen", "Richard", "Nicola", "Stephen", "Joanne", "Michael", "Fatima",
        "Imran", "Agnieszka", "Piotr", "Kerry", "Gareth"};
    static constexpr std::array Streets = {
        "Mill Lane", "Church Street", "Station Road", "High Street", "Victoria Road",
        "Green Lane", "Manor Road", "Park Avenue", "Kings Road", "Queens Drive",
        "The Crescent", "Orchard Close", "Meadow View", "Windsor Gardens", "Chapel Row",
        "Elm Grove", "Beech Way", "Riverside Walk", "Hillcrest", "Forge Court"};
    static constexpr std::array Towns = {
        "Ashford", "Bexley", "Carlton", "Dunmore", "Eastleigh", "Fernhill", "Glenbrook",
        "Harton", "Ivybridge", "Kingsmead", "Littleton", "Marsden", "Northam", "Oakhurst"};
    static constexpr std::array Schools = {
        "St Mary's Primary", "Oakhurst Primary", "Riverside Infants", "Kingsmead Academy",
        "Harton Junior School", "Northam Community School", "Greenfield Special School",
        "Little Acorns Nursery", "Marsden High School", "Home educated"};
    static constexpr std::array Titles = {"Mrs", "Mr", "Ms", "Miss", "Dr"};
    static constexpr std::array Grades = {
        "Nursery", "Reception", "Year 1", "Year 2", "Year 3", "Year 4", "Year 5", "Year 6",
        "Year 7", "Year 8", "Year 9"};
    static constexpr std::array Notes = {
        "", "", "",
        "Referred by GP for handwriting difficulties.",
        "Sensory processing assessment requested by school SENCO.",
        "Prefers morning appointments; older sibling also seen.",
        "Fine motor skills programme started. Review in six weeks.",
        "Parents report difficulty with dressing and buttons.\nFollow-up visit to school planned.",
        "Discharged after goals were met; may re-refer."};

    std::mt19937 random(20240229);
    const double oldest = DateToSerial(QDate(2005, 1, 1));
    const double youngest = DateToSerial(QDate(2022, 12, 31));
    std::uniform_int_distribution<int> dayOfBirth{int(oldest), int(youngest)};
    std::uniform_int_distribution<int> houseNumber(1, 240);
    std::bernoulli_distribution has(0.7);

    const QString sql = QStringLiteral(
        "INSERT INTO \"client\" (\"ledtFirstName\", \"ledtLastName\", \"memAddress\", \"dtDOB\", "
        "\"ledtMother\", \"ledtFather\", \"ledtWork\", \"ledtHome\", \"ledtMobile\", \"ledtFax\", "
        "\"ledtEmail\", \"ledtSchool\", \"ledtTeacher\", \"ledtGrade\", \"memNotes\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    TConnection conn;
    conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
    TTransaction transaction(conn);
    for (int i = 0; i < count; ++i) {
        const QString first = QString::fromUtf8(Pick(random, FirstNames));
        const QString last = QString::fromUtf8(Pick(random, LastNames));
        const QString mother = QString::fromUtf8(Pick(random, AdultNames)) + u' ' + last;
        const QString father = has(random)
            ? QString::fromUtf8(Pick(random, AdultNames)) + u' ' + last : QString();
        // One value per statement: the order of drawing must not depend on the compiler.
        const int house = houseNumber(random);
        const QString street = QString::fromUtf8(Pick(random, Streets));
        const QString town = QString::fromUtf8(Pick(random, Towns));
        const QString district = Digits(random, 1);
        const QString sector = Digits(random, 1);
        const QString address = QStringLiteral("%1 %2\n%3\nKT%4 %5QX")
                                    .arg(QString::number(house), street, town, district, sector);
        const QString email = has(random)
            ? (mother.section(u' ', 0, 0) + u'.' + last).toLower().remove(u'\'')
                  + QStringLiteral("@example.com")
            : QString();
        const QString title = QString::fromUtf8(Pick(random, Titles));
        const QString teacher = title + u' ' + QString::fromUtf8(Pick(random, LastNames));
        conn.Execute(sql, {
            first, last, address, double(dayOfBirth(random)), mother, father,
            has(random) ? QStringLiteral("01632 96") + Digits(random, 4) : QString(),
            QStringLiteral("01632 96") + Digits(random, 4),
            QStringLiteral("07700 90") + Digits(random, 4),
            QString(), email,
            QString::fromUtf8(Pick(random, Schools)),
            teacher,
            QString::fromUtf8(Pick(random, Grades)),
            QString::fromUtf8(Pick(random, Notes)),
        });
    }
    transaction.Commit();
}

// The seeded data file is kept beside the benchmark so that it can be opened
// by hand afterwards (with the sqlcipher shell and the program's key).
QString SeededDatabase()
{
    static const QString path = [] {
        const QString target = QCoreApplication::applicationDirPath()
            + QStringLiteral("/clients-%1.kdb").arg(SeededClientCount);
        const QString partial = target + QStringLiteral(".part");
        QElapsedTimer timer;
        timer.start();
        CopyFile(BlankPath(), partial);
        SeedClients(partial, SeededClientCount);
        QFile::remove(target);
        if (!QFile::rename(partial, target))
            throw std::runtime_error("cannot move the seeded data file into place");
        std::fprintf(stderr, "Seeded %d clients into %s in %lld ms (%lld bytes)\n",
                     SeededClientCount, qPrintable(QDir::toNativeSeparators(target)),
                     timer.elapsed(), QFileInfo(target).size());
        return target;
    }();
    return path;
}

// Processes events until the window system reports the window as visible.
bool WaitUntilExposed(QWidget &window)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::processEvents();
        if (const QWindow *handle = window.windowHandle(); handle && handle->isExposed())
            return true;
        if (timer.elapsed() > 30'000)
            return false;
    }
}

// Lets the objects that asked for a later deletion go, so iterations do not pile them up.
void FlushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void RunStartup(benchmark::State &state, const QString &folder)
{
    SetProgramFolder(folder);
    double shutdownSeconds = 0;
    for (auto _ : state) {
        auto startup = std::make_unique<TStartup>(folder);
        if (!startup->Start()) {
            state.SkipWithError("start-up ended before the main window");
            break;
        }
        if (!WaitUntilExposed(*startup->MainWindow())) {
            state.SkipWithError("the main window was never exposed");
            break;
        }

        state.PauseTiming();
        const auto down = std::chrono::steady_clock::now();
        startup.reset();
        FlushDeferredDeletes();
        shutdownSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - down).count();
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        state.counters["shutdown_ms"] = 1000 * shutdownSeconds / double(state.iterations());
}

void BM_StartupBlankDatabase(benchmark::State &state)
{
    static const TProgramFolder folder(BlankPath());
    RunStartup(state, folder.Folder());
}

void BM_StartupWith100kClients(benchmark::State &state)
{
    static const TProgramFolder folder(SeededDatabase());
    state.counters["clients"] = SeededClientCount;
    RunStartup(state, folder.Folder());
}

}

// Real time: much of the work (the browser engine above all) runs outside this thread.
BENCHMARK(BM_StartupBlankDatabase)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_StartupWith100kClients)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char **argv)
{
    // As entry.cpp: the browser shares its drawing context, and runs as root only without its sandbox.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
