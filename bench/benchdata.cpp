/*
 * Builds the made-up data files the benchmarks read, and the helpers they share. SeededDatabase
 * copies the blank file to a ".part" file, SeedClients fills its client table, SeedHistory gives
 * one client dated session notes and notes, and only then is the file renamed to its final name,
 * so a run that stops halfway never leaves a half-filled target. Each seeder opens its own keyed
 * connection, writes inside one transaction, and draws every value from a generator with a fixed
 * seed. RunSqlcipherShell runs the sqlcipher shell as a child process and reads its peak memory.
 */
#include "benchdata.h"

#include "connection.h"
#include "datetime.h"
#include "dbContainer.h"
#include "query.h"
#include "storedlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>

#include <array>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// The upper bound is N - 1 because uniform_int_distribution includes both ends: for the five
// titles it draws an index from 0 to 4.
template <std::size_t N>
const char *Pick(std::mt19937 &random, const std::array<const char *, N> &items)
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

// Each character is '0' plus a draw from 0 to 9, so Digits(random, 4) gives four digit characters;
// a count of zero or less gives an empty string.
QString Digits(std::mt19937 &random, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QChar(u'0' + std::uniform_int_distribution<int>(0, 9)(random));
    return text;
}

// Both seeders open their file this way, with the program's key, so what they write is readable
// through the program's own connection.
void OpenKeyed(TConnection &conn, const QString &path)
{
    conn.SetDatabase(path, QByteArray(TdmAccess::DatabasePassword));
}

}

// The path comes from a macro fixed when the benchmarks are built.
QString BlankPath()
{
    return QStringLiteral(KAVRO_BLANK_DB);
}

void CopyFile(const QString &from, const QString &to)
{
    // QFile::copy does not overwrite an existing file, so an old target, such as a ".part" left by
    // an interrupted run, is removed first; if it cannot be removed, the copy fails and this
    // throws.
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error(qPrintable(QStringLiteral("cannot copy %1 to %2").arg(from, to)));
    // Set after the copy, so the target stays writable by its owner even when the source file is
    // read-only.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// A count of zero or less inserts no rows but still commits the empty transaction.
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
    // Three of the nine entries are empty, so about a third of the clients get no notes.
    static constexpr std::array Notes = {
        "", "", "",
        "Referred by GP for handwriting difficulties.",
        "Sensory processing assessment requested by school SENCO.",
        "Prefers morning appointments; older sibling also seen.",
        "Fine motor skills programme started. Review in six weeks.",
        "Parents report difficulty with dressing and buttons.\nFollow-up visit to school planned.",
        "Discharged after goals were met; may re-refer."};

    // A fixed seed gives the same sequence of draws on every run, so the clients of one count come
    // out the same each time.
    std::mt19937 random(20240229);
    // Birth dates are whole serial days; both ends are included, so they run from 1 January 2005
    // to 31 December 2022.
    const double oldest = DateToSerial(QDate(2005, 1, 1));
    const double youngest = DateToSerial(QDate(2022, 12, 31));
    std::uniform_int_distribution<int> dayOfBirth{int(oldest), int(youngest)};
    std::uniform_int_distribution<int> houseNumber(1, 240);
    // Decides on each of its draws whether an optional value is present: the father, the work
    // number and the email each appear for about 70 of 100 clients.
    std::bernoulli_distribution has(0.7);

    // Fifteen placeholders for fifteen columns; the values passed below must keep this column
    // order.
    const QString sql = QStringLiteral(
        "INSERT INTO \"client\" (\"ledtFirstName\", \"ledtLastName\", \"memAddress\", \"dtDOB\", "
        "\"ledtMother\", \"ledtFather\", \"ledtWork\", \"ledtHome\", \"ledtMobile\", \"ledtFax\", "
        "\"ledtEmail\", \"ledtSchool\", \"ledtTeacher\", \"ledtGrade\", \"memNotes\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    TConnection conn;
    OpenKeyed(conn, path);
    // All rows of one call go in one transaction and are committed together at the end.
    TTransaction transaction(conn);
    for (int i = 0; i < count; ++i) {
        const QString first = QString::fromUtf8(Pick(random, FirstNames));
        const QString last = QString::fromUtf8(Pick(random, LastNames));
        // The mother always shares the child's last name; the father does so when he is drawn.
        const QString mother = QString::fromUtf8(Pick(random, AdultNames)) + u' ' + last;
        const QString father = has(random)
            ? QString::fromUtf8(Pick(random, AdultNames)) + u' ' + last : QString();
        // One value per statement: the order of drawing must not depend on the compiler.
        const int house = houseNumber(random);
        const QString street = QString::fromUtf8(Pick(random, Streets));
        const QString town = QString::fromUtf8(Pick(random, Towns));
        // With district 3 and sector 7, the last address line reads "KT3 7QX".
        const QString district = Digits(random, 1);
        const QString sector = Digits(random, 1);
        // Multi-line texts are stored the way the program stores what its memo fields show.
        const QString address = ToStoredLines(QStringLiteral("%1 %2\n%3\nKT%4 %5QX")
                                                  .arg(QString::number(house), street, town, district, sector));
        const QString email = has(random)
            ? (mother.section(u' ', 0, 0) + u'.' + last).toLower().remove(u'\'')
                  + QStringLiteral("@example.com")
            : QString();
        const QString title = QString::fromUtf8(Pick(random, Titles));
        // The teacher's last name is drawn on its own, so it seldom matches the child's.
        const QString teacher = title + u' ' + QString::fromUtf8(Pick(random, LastNames));
        // A braced list is evaluated from left to right.
        conn.Execute(sql, {
            first, last, address, double(dayOfBirth(random)), mother, father,
            has(random) ? QStringLiteral("01632 96") + Digits(random, 4) : QString(),
            QStringLiteral("01632 96") + Digits(random, 4),
            QStringLiteral("07700 90") + Digits(random, 4),
            QString(), email,
            QString::fromUtf8(Pick(random, Schools)),
            teacher,
            QString::fromUtf8(Pick(random, Grades)),
            ToStoredLines(QString::fromUtf8(Pick(random, Notes))),
        });
    }
    // Only this commit keeps the rows; an exception from any insert leaves the loop before it.
    transaction.Commit();
}

// Uses its own generator and seed, so the history is the same whatever client count was seeded
// before it.
void SeedHistory(const QString &path, int clientId, int count)
{
    static constexpr std::array Titles = {
        "Initial assessment", "Handwriting", "Fine motor skills", "Sensory diet review",
        "School visit", "Dressing skills", "Ball skills and coordination", "Review with parents",
        "Scissor skills", "Keyboard skills", "Home programme check", "Bilateral integration"};
    static constexpr std::array Sentences = {
        "Worked on pencil grip with a triangular grip and slanted board.",
        "Letter formation of c, a, d, g improved; reversals of b and d persist.",
        "Tolerated the weighted vest for ten minutes before table-top work.",
        "Threading beads with the non-dominant hand stabilising: good progress.",
        "Mother reports mornings are calmer since the visual timetable started.",
        "Class teacher asked for movement breaks every twenty minutes.",
        "Buttons on a practice board: three of five fastened without help.",
        "Catching a large ball at two metres, eight out of ten.",
        "Cut along a thick line with some deviation; spring-loaded scissors tried.",
        "Home programme given: theraputty exercises, five minutes daily.",
        "Attention on task improved after the proprioceptive warm-up.",
        "Goals reviewed and agreed with parents; next review in six weeks."};

    std::mt19937 random(20240301);
    // Each body has from two to eight sentences, drawn with repeats allowed.
    std::uniform_int_distribution<int> sentenceCount(2, 8);
    // Minutes after midnight from 480 to 1020, that is from 08:00 to 17:00.
    std::uniform_int_distribution<int> minutes(8 * 60, 17 * 60);
    const int firstDay = int(DateToSerial(QDate(2010, 1, 4)));

    // A body of a few sentences, one paragraph per line, stored the way the editors store it.
    auto body = [&] {
        QStringList lines;
        for (int n = sentenceCount(random); n > 0; --n)
            lines << QString::fromUtf8(Pick(random, Sentences));
        return ToStoredLines(lines.join(u'\n'));
    };

    TConnection conn;
    OpenKeyed(conn, path);
    TQuery client(conn);
    // Checks that the client exists before writing anything, so a bad id throws with no rows
    // added.
    client.SetSQL(QStringLiteral("SELECT \"id\" FROM \"client\" WHERE \"id\" = ?"), {clientId});
    client.Open();
    if (client.Eof())
        throw std::runtime_error(qPrintable(QStringLiteral("there is no client %1 to give a history").arg(clientId)));
    // Closed before the transaction starts, so no open query is left on the connection during the
    // inserts.
    client.Close();

    TTransaction transaction(conn);
    // Both tables get `count` rows; the generator runs on from one table to the next, so the notes
    // differ from the session notes.
    for (const QString &table : {QStringLiteral("sessions"), QStringLiteral("notes")}) {
        const QString sql = QStringLiteral(
            "INSERT INTO \"%1\" (\"clientid\", \"desc\", \"date\", \"notes\") VALUES (?, ?, ?, ?)").arg(table);
        for (int i = 0; i < count; ++i) {
            // About one a week, at a time of the working day.
            const double date = firstDay + 7 * i + minutes(random) / (24.0 * 60.0);
            const QString title = QString::fromUtf8(Pick(random, Titles));
            conn.Execute(sql, {clientId, title, date, body()});
        }
    }
    transaction.Commit();
}

// Works at two levels: a map for this process, and a file beside the executable that later runs
// reuse; seeding happens only when that file is absent.
QString SeededDatabase(int clientCount)
{
    static QMap<int, QString> seeded;
    if (seeded.contains(clientCount))
        return seeded.value(clientCount);
    const QString target = QCoreApplication::applicationDirPath()
        + QStringLiteral("/clients-%1.kdb").arg(clientCount);
    if (!QFileInfo::exists(target)) {
        const QString partial = target + QStringLiteral(".part");
        QElapsedTimer timer;
        timer.start();
        CopyFile(BlankPath(), partial);
        SeedClients(partial, clientCount);
        // The client in the middle: 50,000 of 100,000, or 500,000 of 1,000,000.
        SeedHistory(partial, HistoryClientOf(clientCount), HistoryEntryCount);
        // The target is known to be absent here, so the rename only fails for reasons of the file
        // system.
        if (!QFile::rename(partial, target))
            throw std::runtime_error("cannot move the seeded data file into place");
        std::fprintf(stderr, "Seeded %d clients into %s in %lld ms (%lld bytes)\n",
                     clientCount, qPrintable(QDir::toNativeSeparators(target)),
                     timer.elapsed(), QFileInfo(target).size());
    }
    // Recorded whether the file was seeded now or already existed, so the file system is checked
    // once per count.
    seeded.insert(clientCount, target);
    return target;
}

double RunSqlcipherShell(const QString &path, const QString &sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    if (!shell.waitForStarted())
        throw std::runtime_error("the sqlcipher shell cannot be started");
    shell.write(QStringLiteral("PRAGMA key='%1';\n%2\n.quit\n")
                    .arg(QString::fromLatin1(TdmAccess::DatabasePassword), sql)
                    .toUtf8());
    shell.closeWriteChannel();
    shell.waitForFinished(-1);
    rusage usage{};
    // For children, ru_maxrss is the largest peak of any child already waited for, not of this run
    // alone; on Linux it is in kilobytes, hence the division by 1024 to give MB.
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}
