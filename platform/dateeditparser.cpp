/*
 * Reads typed date text against a Qt display format. The constructor turns the format into an
 * ordered list of fields and gathers the locale's month and weekday names, folded and letters
 * only. Parts splits a text into runs of digits or of letters, dropping weekday words when the
 * format shows a weekday. Read pairs those parts one to one with the fields, while FieldAt and
 * SpanOf map between cursor positions and fields; FourDigitYearFormat works on the format text
 * alone.
 */
#include "dateeditparser.h"

#include "datetime.h"

namespace {
// A run of one date pattern letter outside quotes in a Qt date format.
struct TPatternRun
{
    int Start = 0;
    int Count = 0;
    QChar Letter;
};

// A quote toggles quoted text, and each run of one repeated character is consumed whole;
// "dd/MM/yy" gives d at 0, M at 3 and y at 6, each with a count of 2.
QList<TPatternRun> PatternRuns(const QString &format)
{
    QList<TPatternRun> runs;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar letter = format.at(i);
        if (letter == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < format.size() && format.at(end) == letter)
            ++end;
        if (!quoted && (letter == u'd' || letter == u'M' || letter == u'y'))
            runs.append({int(i), int(end - i), letter});
        i = end;
    }
    return runs;
}

bool IsWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

// A name as typed words are compared with it: folded case, letters only
// ("Sept." and "sept" are the same).
QString Folded(const QString &name)
{
    QString letters;
    for (const QChar c : name)
        if (IsWordLetter(c))
            letters += c;
    return letters.toCaseFolded();
}

int NumberOf(const QString &digits)
{
    int value = 0;
    for (const QChar c : digits)
        value = value * 10 + c.digitValue();
    return value;
}
}

// A day run of three or more letters ("ddd", "dddd") is a weekday name and becomes no field, so
// "dddd, d MMMM yyyy" gives Day, Month, Year with m_hasWeekday set.
TDateEditParser::TDateEditParser(const QString &displayFormat, const QLocale &locale)
{
    for (const TPatternRun &run : PatternRuns(displayFormat)) {
        if (run.Letter == u'd' && run.Count > 2)
            m_hasWeekday = true;
        else if (run.Letter == u'd')
            m_fields.append(TField::Day);
        else if (run.Letter == u'M')
            m_fields.append(TField::Month);
        else
            m_fields.append(TField::Year);
    }
    for (int month = 1; month <= 12; ++month) {
        QStringList names;
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat}) {
            names << Folded(locale.monthName(month, type)) << Folded(locale.standaloneMonthName(month, type));
        }
        names.removeDuplicates();
        names.removeAll(QString());
        m_monthNames.append(names);
    }
    for (int day = 1; day <= 7; ++day) {
        for (const QLocale::FormatType type : {QLocale::LongFormat, QLocale::ShortFormat})
            m_weekdayNames << Folded(locale.dayName(day, type)) << Folded(locale.standaloneDayName(day, type));
    }
    m_weekdayNames.removeAll(QString());
}

// Any character that is neither digit nor letter separates, and a change between digits and
// letters starts a new part: "3Mar2024" gives "3", "Mar" and "2024".
QList<TDateEditParser::TPart> TDateEditParser::Parts(const QString &text) const
{
    QList<TPart> parts;
    for (qsizetype i = 0; i < text.size();) {
        const bool isNumber = text.at(i).isDigit();
        if (!isNumber && !IsWordLetter(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < text.size() && (isNumber ? text.at(end).isDigit() : IsWordLetter(text.at(end))))
            ++end;
        const QString partText = text.mid(i, end - i);
        // A weekday shown by the format is for reading only; the date is the day, month and year.
        if (isNumber || !m_hasWeekday || MonthOf(partText) != 0 || !IsWeekday(partText))
            parts.append({{int(i), int(end - i)}, partText, isNumber});
        i = end;
    }
    return parts;
}

// Months are tried in order: an exact name returns that month at once, a prefix of three or more
// letters is remembered, and the same prefix found in a second month returns 0. In an English
// locale "sept" begins only "september", so it gives 9.
int TDateEditParser::MonthOf(const QString &word) const
{
    const QString folded = word.toCaseFolded();
    int prefixOf = 0;
    for (int month = 1; month <= 12; ++month) {
        for (const QString &name : m_monthNames.at(month - 1)) {
            if (name == folded)
                return month;
            if (folded.size() >= 3 && name.startsWith(folded)) {
                if (prefixOf != 0 && prefixOf != month)
                    return 0;
                prefixOf = month;
            }
        }
    }
    return prefixOf;
}

// Any prefix counts, even a single letter; Parts asks only after the word has failed as a month.
bool TDateEditParser::IsWeekday(const QString &word) const
{
    const QString folded = word.toCaseFolded();
    for (const QString &name : m_weekdayNames)
        if (name.startsWith(folded))
            return true;
    return false;
}

// With "dd/MM/yyyy", "3/7/15" read on a day in 2026 gives three parts for three fields: day 3,
// month 7 and year 2015; "3/7" gives two parts and no date.
QDate TDateEditParser::Read(const QString &text, const QDate &today) const
{
    const QList<TPart> parts = Parts(text);
    if (parts.size() != m_fields.size())
        return {};
    int day = 0;
    int month = 0;
    int year = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const TPart &part = parts.at(i);
        const qsizetype digits = part.IsNumber ? part.Text.size() : 0;
        switch (m_fields.at(i)) {
        case TField::Day:
            if (digits == 0 || digits > 2)
                return {};
            day = NumberOf(part.Text);
            break;
        case TField::Month:
            if (digits > 2)
                return {};
            month = part.IsNumber ? NumberOf(part.Text) : MonthOf(part.Text);
            break;
        case TField::Year:
            if (digits == 2)
                year = ExpandTwoDigitYear(NumberOf(part.Text), today);
            else if (digits == 4)
                year = NumberOf(part.Text);
            else
                return {};
            break;
        case TField::None:
            return {};
        }
    }
    // QDate refuses a day or month of 0, a 13th month, a 31st of February and year 0.
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}

// Takes the last part that starts at or before the position, else the first part: with
// "dd/MM/yyyy", position 4 in "03/07/2015" lies in the part starting at 3, so Month.
TDateEditParser::TField TDateEditParser::FieldAt(const QString &text, int position) const
{
    const QList<TPart> parts = Parts(text);
    qsizetype index = parts.isEmpty() ? -1 : 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts.at(i).Span.Start <= position)
            index = i;
    }
    if (index < 0 || index >= m_fields.size())
        return TField::None;
    return m_fields.at(index);
}

TDateEditParser::TSpan TDateEditParser::SpanOf(const QString &text, TField field) const
{
    const qsizetype index = m_fields.indexOf(field);
    const QList<TPart> parts = Parts(text);
    if (index < 0 || index >= parts.size())
        return {};
    return parts.at(index).Span;
}

// Only runs of exactly two y's are widened: "d.M.yy" becomes "d.M.yyyy", while "yyyy" and a lone
// "y" stay as they are.
QString TDateEditParser::FourDigitYearFormat(const QString &format)
{
    QString widened = format;
    const QList<TPatternRun> runs = PatternRuns(format);
    // From the end, so that earlier positions stay true.
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        if (run->Letter == u'y' && run->Count == 2)
            widened.replace(run->Start, run->Count, QStringLiteral("yyyy"));
    }
    return widened;
}
