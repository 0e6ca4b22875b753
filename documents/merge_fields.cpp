/*
 * Lists the merge fields the document editor can insert and turns each one into text from the
 * controls on the client details page. It also words the current date and time. Each field names
 * the control that holds its value and a kind that decides how that value is worded.
 */
#include "merge_fields.h"

#include "OControl.h"
#include "client.h"
#include "datetime.h"

#include <QLocale>

const QVector<TMergeField> &TMergeField::All()
{
    using K = TKind;
    // Built once, on the first call. D.O.B and Age read the same control and differ only in kind.
    static const QVector<TMergeField> fields {
        {QStringLiteral("First names(s)"), QStringLiteral("First name(s)"), QStringLiteral("ledtFirstName"), K::Text},
        {QStringLiteral("Last name"), QStringLiteral("Last name"), QStringLiteral("ledtLastName"), K::Text},
        {QStringLiteral("Address"), QStringLiteral("Address"), QStringLiteral("memAddress"), K::Text},
        {QStringLiteral("D.O.B"), QStringLiteral("D.O.B"), QStringLiteral("dtDOB"), K::DateOfBirth},
        {QStringLiteral("Age"), QStringLiteral("Age"), QStringLiteral("dtDOB"), K::Age},
        {QStringLiteral("School/Organisation"), QStringLiteral("School"), QStringLiteral("ledtSchool"), K::Text},
        {QStringLiteral("Teacher/Contact"), QStringLiteral("Teacher"), QStringLiteral("ledtTeacher"), K::Text},
        {QStringLiteral("Grade/Year/Other"), QStringLiteral("Grade/Year"), QStringLiteral("ledtGrade"), K::Text},
        {QStringLiteral("Mother"), QStringLiteral("Mother"), QStringLiteral("ledtMother"), K::Text},
        {QStringLiteral("Father"), QStringLiteral("Father"), QStringLiteral("ledtFather"), K::Text},
        {QStringLiteral("Work"), QStringLiteral("Work"), QStringLiteral("ledtWork"), K::Text},
        {QStringLiteral("Home"), QStringLiteral("Home"), QStringLiteral("ledtHome"), K::Text},
        {QStringLiteral("Mobile"), QStringLiteral("Mobile"), QStringLiteral("ledtMobile"), K::Text},
        {QStringLiteral("Fax"), QStringLiteral("Fax"), QStringLiteral("ledtFax"), K::Text},
        {QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("ledtEmail"), K::Text},
        {QStringLiteral("Notes"), QStringLiteral("Notes"), QStringLiteral("memNotes"), K::Text},
    };
    return fields;
}

QString TMergeField::Text(const TOControls &controls, const QDate &today) const
{
    // The column doubles as the control's name; a page without that control gives an empty text.
    const TOControl *control = controls.FindByName(Column);
    if (!control)
        return {};
    const QVariant value = control->GetValue();
    switch (Kind) {
    case TKind::Text:
        return value.toString();
    case TKind::DateOfBirth:
        // The control holds the date as a serial number, which SerialToDate converts; MMM takes
        // the locale's short month names.
        return QLocale().toString(SerialToDate(value.toDouble()), QStringLiteral("dd MMM yyyy"));
    case TKind::Age:
        return TClient::AgeText(SerialToDate(value.toDouble()), today);
    }
    // Reached only for a kind outside the three cases above.
    return {};
}

QString CurrentDateText(const QDate &date)
{
    // QLocale() is the default locale, so the day and month names follow it.
    return QLocale().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
}

QString CurrentTimeText(const QTime &time)
{
    // "AM" and "PM" as written, whatever the locale calls them; 0 and 12 o'clock are both 12.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    // For example, 00:07 gives hour 12 and "12:07 AM", while 13:05 gives hour 1 and "01:05 PM";
    // the hour is padded to two digits.
    return QStringLiteral("%1:%2 %3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}
