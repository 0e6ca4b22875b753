/*
 * Fills the sample practice's documents, both Mia's and the practice's own (client id 0). Written
 * documents turn their paragraphs into the rich editor's native body and are saved through
 * TLetter::Update; imported ones are first drawn as one-page PDFs in the scratch folder and then
 * stored from that file with UpdateFromFile. AddDocuments records the ids of the school letter and
 * the referral in TSampleIds. Dates count back from today.
 */
#include "sampledata.h"

#include "client.h"
#include "connection.h"
#include "datetime.h"
#include "errors.h"
#include "letter.h"
#include "merge_fields.h"
#include "richedit.h"
#include "storedlines.h"

#include <QPageSize>
#include <QPainter>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTime>

namespace {
// Document types as the type boxes number them.
constexpr int Letters = 1;
constexpr int Reports = 2;
constexpr int Forms = 4;
// Every imported document is stored as this type.
constexpr int Other = 5;

// A written document's body in the native format, with the editor's own
// defaults (font, tab stops, page) under the paragraphs.
QByteArray WrittenBody(const QStringList &paragraphs)
{
    TRichEdit editor;
    // Clearing first puts the editor's defaults under the text that follows.
    editor.Clear();
    QTextCursor cursor(editor.document());
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        // A block is opened between paragraphs, not before the first, so n strings give n
        // paragraphs; an empty string gives a blank line.
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(paragraphs.at(i));
    }
    return editor.NativeBytes();
}

void AddWritten(TConnection &conn, int clientId, const QString &title, int type, const QString &category,
                TDateTime date, const QStringList &paragraphs, int *id = nullptr)
{
    TLetter letter(conn, clientId);
    letter.Update(title, category, QString(), type, 0, date, WrittenBody(paragraphs));
    // The id is written back only when the caller asks for it.
    if (id)
        *id = letter.Id;
}

// A one-page PDF standing in for a file made elsewhere.
QString MakePdf(const QString &path, const QStringList &lines)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch drawing units are points; lines start 80 down and step 22, so four lines
    // sit at 80, 102, 124 and 146.
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("Sans Serif"), 12));
    int y = 80;
    for (const QString &line : lines) {
        painter.drawText(60, y, line);
        y += 22;
    }
    painter.end();
    // Returning the path lets the call sit inside AddImported's arguments.
    return path;
}

void AddImported(TConnection &conn, int clientId, const QString &title, const QString &path, TDateTime date,
                 int *id = nullptr)
{
    TLetter letter(conn, clientId);
    // The stored file name is the PDF's own name without its folder.
    letter.UpdateFromFile(title, QString(), QFileInfo(path).fileName(), Other, date, path);
    if (id)
        *id = letter.Id;
}
}

namespace SampleData {

void AddDocuments(TConnection &conn, TSampleIds &ids, const QDate &today, const QString &scratchFolder)
{
    const auto at = [&](int daysBack, int hour) { return DateTimeToSerial(QDateTime(today.addDays(-daysBack), QTime(hour, 0))); };
    // Same 7 years 3 months as Mia's client row, so the letter's age text matches her details.
    const QString miaAge = TClient::AgeText(today.addMonths(-3).addYears(-7), today);

    // The letter as the editor's merge fields and Signature command wrote it, three days ago.
    QStringList letter = {CurrentDateText(today.addDays(-3)), QString(), QStringLiteral("Ms Carter"),
                          QStringLiteral("Riverside Primary School"), QString(), QStringLiteral("Dear Ms Carter,"),
                          QString(), QStringLiteral("Re: Mia Hoffmann, aged %1").arg(miaAge), QString(),
                          QStringLiteral("Mia has been coming to occupational therapy for her handwriting and scissor "
                                         "skills. She works hard and is making good progress. In class she may "
                                         "benefit from a sloped writing board, a pencil grip and short movement "
                                         "breaks between table tasks."),
                          QString(), QStringLiteral("I would be glad to visit the classroom to talk these through."),
                          QString(), QStringLiteral("Yours sincerely,"), QString()};
    // The signature is split on LF so each of its lines becomes its own paragraph.
    letter << FromStoredLines(Signature).split(u'\n');
    // Dated three days back, the same day as the date text at the top of the letter.
    AddWritten(conn, ids.mia, LetterTitle, Letters, QStringLiteral("School"), at(3, 11), letter, &ids.schoolLetter);
    AddWritten(conn, ids.mia, QStringLiteral("Initial assessment report"), Reports, QStringLiteral("Assessment"),
               at(20, 15),
               {QStringLiteral("Initial assessment report"), QString(),
                QStringLiteral("Mia Hoffmann, aged %1").arg(miaAge), QString(),
                QStringLiteral("Fine motor skills are below what is expected for her age; gross motor skills are "
                               "age-appropriate. Recommended: weekly sessions for twelve weeks.")});
    // The PDF is written to the scratch folder first, then imported from there.
    AddImported(conn, ids.mia, ReferralTitle,
                MakePdf(scratchFolder + ReferralFileName,
                        {QStringLiteral("Lakeford Health Centre"), QStringLiteral("Referral to occupational therapy"),
                         QStringLiteral("Patient: Mia Hoffmann"),
                         QStringLiteral("Reason: difficulties with handwriting and scissors.")}),
                at(30, 9), &ids.referralFile);

    // The practice's own documents.
    AddWritten(conn, 0, QStringLiteral("Newsletter to parents \u2014 spring"), Letters, QStringLiteral("Parents"),
               at(12, 9),
               {QStringLiteral("Dear parents,"), QString(),
                QStringLiteral("This spring we start a new handwriting group on Tuesday afternoons.")});
    // A tab separates each item from its price.
    AddWritten(conn, 0, QStringLiteral("Practice price list"), Forms, QString(), at(40, 9),
               {QStringLiteral("Price list"), QString(), QStringLiteral("Assessment with report\t\u00a3180"),
                QStringLiteral("Therapy session, 45 minutes\t\u00a365")});
    AddWritten(conn, 0, QStringLiteral("Report on school visit"), Reports, QStringLiteral("Progress"), at(8, 14),
               {QStringLiteral("Report on school visit"), QString(),
                QStringLiteral("Visited two Year 2 classes to advise on seating and writing tools.")});
    AddImported(conn, 0, QStringLiteral("Funding application.pdf"),
                MakePdf(scratchFolder + QStringLiteral("Funding application.pdf"),
                        {QStringLiteral("Winter Paediatric Therapy"), QStringLiteral("Application for a grant")}),
                at(25, 10));
}

}
