/*
 * Writes made-up clients, their medical page, sessions and notes into the sample database.
 * AddMedicalTypes adds the medical types; AddClient inserts one row of the fixed table, giving it
 * a birth date counted back from today so ages stay the same on any day, and fills the medical
 * page for the first client only. AddSessionsAndNotes then adds Mia's sessions and notes and
 * stores the ids of the scissors session and the phone note in TSampleIds, so it needs ids.mia set
 * first. Every date is relative to today.
 */
#include "sampledata.h"

#include "connection.h"
#include "datetime.h"
#include "medical.h"
#include "note.h"
#include "session.h"
#include "storedlines.h"

#include <QDateTime>
#include <QTime>

namespace {
// One fixed client; strings are UTF-8 literals decoded through Text when written.
struct TSampleClient
{
    const char *firstName;
    const char *lastName;
    // Converted with ToStoredLines before it is stored.
    const char *address;   // lines joined by LF
    // Age before today in whole years plus months, turned into a birth date by AddClient.
    int ageYears;
    int ageMonths;
    const char *mother;
    const char *father;
    const char *home;
    const char *mobile;
    const char *email;
    const char *school;
    const char *teacher;
    const char *grade;
    const char *notes;
};

// Every name, address, number and school is made up.
const TSampleClient Clients[SampleData::ClientCount] = {
    {"Mia", "Hoffmann", "14 Riverside Road\nLakeford LK3 7QT", 7, 3, "Julia Hoffmann", "Daniel Hoffmann",
     "01632 960412", "07700 900123", "julia.hoffmann@example.com", "Riverside Primary School", "Ms Carter", "Year 2",
     "Referred by Dr Patel for handwriting and scissor skills. Enjoys drawing; tires quickly at the table."},
    {"Leo", "Brandt", "3 Mill Lane\nLakeford LK1 2AB", 5, 8, "Anna Brandt", "Peter Brandt", "01632 960377",
     "07700 900456", "anna.brandt@example.com", "Hillside Infant School", "Mr Osei", "Reception",
     "Assessment booked for coordination."},
    {"Ava", "Cohen", "27 Orchard Close\nBrookby BK4 9LD", 9, 1, "Rachel Cohen", "David Cohen", "01632 960588",
     "07700 900789", "rachel.cohen@example.com", "Brookby Primary", "Mrs Young", "Year 4",
     "Sensory processing programme."},
    {"Noah", "Fischer", "8 Station Street\nLakeford LK2 5HF", 6, 5, "Maria Fischer", "Jonas Fischer",
     "01632 960231", "07700 900234", "maria.fischer@example.com", "Riverside Primary School", "Mr Hughes", "Year 1",
     "Pencil grip and posture."},
    {"Emma", "Lindqvist", "52 Meadow View\nBrookby BK1 3RS", 8, 0, "Karin Lindqvist", "Erik Lindqvist",
     "01632 960964", "07700 900567", "karin.lindqvist@example.com", "St Anne's Primary", "Ms Carter", "Year 3",
     "Balance and ball skills after a long illness."},
    {"Samuel", "Okafor", "19 Canal Walk\nLakeford LK3 1DW", 10, 6, "Grace Okafor", "Michael Okafor",
     "01632 960815", "07700 900890", "grace.okafor@example.com", "Lakeford Junior School", "Mr Novak", "Year 5",
     "Typing practice as an alternative to handwriting."},
};

QString Text(const char *text)
{
    // UTF-8 decoding keeps any non-ASCII character in the literals intact.
    return QString::fromUtf8(text);
}

// Mia's medical page: the fixed values and one value per item of the options.
void AddMiaMedical(TConnection &conn, int clientId)
{
    TMedicalInfo medical(conn);
    // Loading first fills the item and type lists for this client, which the loops below rewrite.
    medical.Load(clientId);
    medical.Height = QStringLiteral("122 cm");
    medical.Weight = QStringLiteral("23 kg");
    medical.Physician = ToStoredLines(QStringLiteral("Dr Anil Patel\nLakeford Health Centre\n01632 960100"));
    medical.MedicalNotes = ToStoredLines(QStringLiteral(
        "Born at 36 weeks; walked at 15 months.\nNo known reactions to therapy materials other than peanut-based putty."));
    // Values go by position: with the types AddMedicalTypes adds, Allergies gets "Peanuts", Asthma
    // the inhaler note and Epilepsy nothing.
    const QStringList history = {QStringLiteral("Peanuts"), QStringLiteral("Mild, inhaler as needed"), QString()};
    const QStringList other = {QStringLiteral("Normal"), QStringLiteral("Glasses since age 5"), QString()};
    for (qsizetype i = 0; i < medical.HistoryItems.size(); ++i)
        medical.HistoryItems[i] = {0, medical.HistoryTypes.at(i).ID, history.value(i)};
    for (qsizetype i = 0; i < medical.OtherItems.size(); ++i)
        medical.OtherItems[i] = {0, medical.OtherTypes.at(i).ID, other.value(i)};
    medical.Save();
}
}

namespace SampleData {

// Three types of each kind, one row per type.
void AddMedicalTypes(TConnection &conn)
{
    // Kind 0 is "Medical history", kind 1 "Other", as the options list them.
    const QList<QPair<int, QString>> types = {
        {0, QStringLiteral("Allergies")}, {0, QStringLiteral("Asthma")}, {0, QStringLiteral("Epilepsy")},
        {1, QStringLiteral("Hearing")}, {1, QStringLiteral("Vision")}, {1, QStringLiteral("Medication")}};
    for (const auto &[kind, name] : types)
        conn.Execute(QStringLiteral("INSERT INTO medicalTypes (type, name) VALUES (?, ?)"), {kind, name});
}

// index must be within 0 to ClientCount - 1; it is not checked.
int AddClient(TConnection &conn, int index, const QDate &today)
{
    const TSampleClient &client = Clients[index];
    // Months go back first, then years: Mia, 7 years 3 months old, is born three months and then
    // seven years before today; addMonths clamps a day the shorter month lacks to its last day.
    const QDate born = today.addMonths(-client.ageMonths).addYears(-client.ageYears);
    // Work and fax are left empty; the address is converted to stored lines.
    conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName, memAddress, dtDOB, ledtMother, "
                                "ledtFather, ledtWork, ledtHome, ledtMobile, ledtFax, ledtEmail, ledtSchool, "
                                "ledtTeacher, ledtGrade, memNotes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {Text(client.firstName), Text(client.lastName), ToStoredLines(Text(client.address)),
                  DateToSerial(born), Text(client.mother), Text(client.father), QString(), Text(client.home),
                  Text(client.mobile), QString(), Text(client.email), Text(client.school), Text(client.teacher),
                  Text(client.grade), Text(client.notes)});
    // Read straight after the insert, before AddMiaMedical writes rows of its own.
    const int id = int(conn.LastInsertId());
    if (index == 0)
        AddMiaMedical(conn, id);
    return id;
}

void AddSessionsAndNotes(TConnection &conn, TSampleIds &ids, const QDate &today)
{
    // at(23, 10) is 10:00 on the day 23 days before today.
    const auto at = [&](int daysBack, int hour) { return DateTimeToSerial(QDateTime(today.addDays(-daysBack), QTime(hour, 0))); };
    TSession sessions(conn, ids.mia);
    sessions.Insert(QStringLiteral("Initial assessment"),
                    ToStoredLines(QStringLiteral("Standardised motor assessment completed.\n"
                                                 "Mother present throughout; Mia settled quickly.")),
                    at(23, 10));
    sessions.Insert(QStringLiteral("Pencil grip"),
                    ToStoredLines(QStringLiteral("Tried three grips; the triangular grip suits her best.")), at(16, 10));
    sessions.Insert(SessionTitle,
                    ToStoredLines(QStringLiteral(
                        "Warm-up with therapy putty: rolling, pinching and hiding beads, five minutes.\n\n"
                        "Cut along thick straight lines with loop scissors, then along gentle curves. Mia held "
                        "the paper with her helper hand after two reminders.\n\n"
                        "Home programme: cut out pictures from a catalogue three times a week; next session we "
                        "move to spring scissors and zig-zag lines.")),
                    at(2, 10));
    // The session titled SessionTitle is the last one inserted, so the last insert id is its id.
    ids.scissorsSession = int(conn.LastInsertId());

    TNote notes(conn, ids.mia);
    notes.Insert(QStringLiteral("Referral received"),
                 ToStoredLines(QStringLiteral("Referral letter from Dr Patel filed under documents.")), at(30, 9));
    notes.Insert(QStringLiteral("Phone call with mother"),
                 ToStoredLines(QStringLiteral(
                     "Julia called to say Mia has been cutting out pictures every evening and asks for more "
                     "activities.\nSuggested threading beads and peg games; will bring a sheet to the next session.")),
                 at(5, 16));
    // Taken before the next note's insert changes the last insert id.
    ids.phoneNote = int(conn.LastInsertId());
    notes.Insert(QStringLiteral("School visit planned"),
                 ToStoredLines(QStringLiteral("Ms Carter agreed to a classroom visit next month.")), at(1, 12));
}

}
