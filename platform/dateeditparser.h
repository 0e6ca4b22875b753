#pragma once

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

// Reads a date typed as a whole into a date picker. Day, month and year are
// taken in the order of the display format, whatever separators stand between
// them; day and month may have leading zeros or not, a month may be a number
// or one of the locale's month names, a year four digits or two.
class TDateEditParser
{
public:
    enum class TField { None, Day, Month, Year };

    struct TSpan
    {
        int Start = 0;
        int Length = 0;
    };

    TDateEditParser(const QString &displayFormat, const QLocale &locale);

    // The date the text stands for, or a null date while the text is not (or
    // not yet) a real date. Nothing is guessed or carried over: a missing day,
    // a 31st of February or a three-digit year give no date.
    QDate Read(const QString &text, const QDate &today) const;

    // The field typed at a cursor position (the nearest one before it when the
    // cursor stands between fields), and where a field stands in a text.
    TField FieldAt(const QString &text, int position) const;
    TSpan SpanOf(const QString &text, TField field) const;

    // The format with a two-digit year widened to four digits, so that a
    // shown date leaves no doubt about its century.
    static QString FourDigitYearFormat(const QString &format);

private:
    // A run of digits or of letters in a typed text.
    struct TPart
    {
        TSpan Span;
        QString Text;
        bool IsNumber = false;
    };

    QList<TPart> Parts(const QString &text) const;
    // 1 to 12 for a month name or a prefix of at least three letters that
    // only one month's names share; 0 otherwise.
    int MonthOf(const QString &word) const;
    bool IsWeekday(const QString &word) const;

    QList<TField> m_fields;
    bool m_hasWeekday = false;
    QList<QStringList> m_monthNames; // per month, folded, letters only
    QStringList m_weekdayNames;
};
