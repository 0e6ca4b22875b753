#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

class TOControls;

// A client's detail that the document editor inserts as plain text at the
// caret: the document keeps the text, not a field, so later changes to the
// client leave written documents alone.
struct TMergeField
{
    enum class TKind { Text, DateOfBirth, Age };

    QString MenuCaption;   // the entry of the "Merge field" submenu
    QString ListCaption;   // the entry of the merge-field list
    QString Column;        // the client column, which is also the bound control's name
    TKind Kind = TKind::Text;

    // The sixteen fields in menu order, which is also the list's order after "Select...".
    static const QVector<TMergeField> &All();

    // The text to insert for the client on the details page, as the page holds
    // it now (unsaved edits included): the value as text, line breaks kept; a
    // date of birth as "dd MMM yyyy"; the age as the client record words it
    // on `today`. Empty when the page has no such control.
    QString Text(const TOControls &controls, const QDate &today) const;
};

// The list's entry that chooses nothing and that it shows at rest.
inline const QString MergeListPrompt = QStringLiteral("Select...");

// The "Current date" text: full weekday, full month, day and year, as
// "Tuesday, March 5, 2024" with the system's names of days and months.
QString CurrentDateText(const QDate &date);
// The "Current time" text on the 12-hour clock: "12:05 AM", "02:30 PM".
QString CurrentTimeText(const QTime &time);
