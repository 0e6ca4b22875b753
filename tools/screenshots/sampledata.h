#pragma once

#include <QDate>
#include <QString>

class TConnection;

// The rows of the sample practice that the pictures open.
struct TSampleIds
{
    int mia = 0;
    int leo = 0;
    int ava = 0;
    // Mia's session note "Fine motor skills — scissors".
    int scissorsSession = 0;
    // Mia's second note, "Phone call with mother".
    int phoneNote = 0;
    int schoolLetter = 0;
    int referralFile = 0;
    // Today's appointment "Leo Brandt — assessment".
    int leoAppointment = 0;
};

// The made-up records of the sample practice, written through the program's
// own records or statements with bound values. `today` is the day of the
// pictures: ages, sessions and appointments are placed around it.
namespace SampleData {

inline const QString SessionTitle = QStringLiteral("Fine motor skills \u2014 scissors");
inline const QString LetterTitle = QStringLiteral("Letter to school re classroom support");
inline const QString ReferralTitle = QStringLiteral("Referral from Dr Patel");
inline const QString ReferralFileName = QStringLiteral("referral-dr-patel.pdf");
inline const QString Signature = QStringLiteral("Sarah Winter\r\nOccupational Therapist\r\nWinter Paediatric Therapy");

// The medical items of the options, both kinds.
void AddMedicalTypes(TConnection &conn);
// Adds one of the six clients (0 to 5) with parents, address and school;
// Mia (0) also gets her medical details. Answers the new id.
int AddClient(TConnection &conn, int index, const QDate &today);
constexpr int ClientCount = 6;
// Mia's session notes and notes.
void AddSessionsAndNotes(TConnection &conn, TSampleIds &ids, const QDate &today);
// Mia's letter, report and imported file, and the general documents.
// `scratchFolder` takes the files imported on the way.
void AddDocuments(TConnection &conn, TSampleIds &ids, const QDate &today, const QString &scratchFolder);
// Today's appointments (and one of tomorrow), the tasks and the contacts.
void AddOrganiser(TConnection &conn, TSampleIds &ids, const QDate &today);

}
