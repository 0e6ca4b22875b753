#include "dateedit.h"

#include <QLineEdit>

TDateEdit::TDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setDisplayFormat(TDateEditParser::FourDigitYearFormat(locale().dateFormat(QLocale::ShortFormat)));
    // The date changes when typing ends, never on a half-typed text: "29/02/20"
    // on the way to "29/02/2015" must not stand as a date of its own.
    setKeyboardTracking(false);
    // The base class moves the cursor and reverts the text by its sections
    // whenever the cursor moves; here the text is the user's until typing ends.
    disconnect(lineEdit(), &QLineEdit::cursorPositionChanged, this, nullptr);
}

void TDateEdit::clear()
{
    QAbstractSpinBox::clear();
}

TDateEditParser TDateEdit::Parser() const
{
    return TDateEditParser(displayFormat(), locale());
}

QDate TDateEdit::TypedDate(const QString &text) const
{
    const QDate date = Parser().Read(text, QDate::currentDate());
    if (!date.isValid() || date < minimumDate() || date > maximumDate())
        return {};
    return date;
}

QValidator::State TDateEdit::validate(QString &input, int &) const
{
    // Every text may stand while typing; only a real date is taken.
    return TypedDate(input).isValid() ? QValidator::Acceptable : QValidator::Intermediate;
}

void TDateEdit::fixup(QString &) const
{
    // A text that is no date is never bent into one: the picker keeps its date.
}

QDateTime TDateEdit::dateTimeFromText(const QString &text) const
{
    QDateTime result = dateTime();
    const QDate date = TypedDate(text);
    if (date.isValid())
        result.setDate(date);
    return result;
}

QString TDateEdit::textFromDateTime(const QDateTime &dateTime) const
{
    // Also when a screen sets the locale's two-digit-year format itself.
    return locale().toString(dateTime.date(), TDateEditParser::FourDigitYearFormat(displayFormat()));
}

void TDateEdit::stepBy(int steps)
{
    QLineEdit *edit = lineEdit();
    const QString text = edit->text();
    const TDateEditParser parser = Parser();
    const TDateEditParser::TField field =
        parser.FieldAt(text, edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());

    // A whole date typed and not yet taken is the one stepped from.
    QDate stepped = TypedDate(text);
    if (!stepped.isValid())
        stepped = date();
    switch (field) {
    case TDateEditParser::TField::Day:
        stepped = stepped.addDays(steps);
        break;
    case TDateEditParser::TField::Month:
        stepped = stepped.addMonths(steps);
        break;
    case TDateEditParser::TField::Year:
        stepped = stepped.addYears(steps);
        break;
    case TDateEditParser::TField::None:
        return;
    }
    if (stepped < minimumDate() || stepped > maximumDate())
        return;
    setDate(stepped);

    const TDateEditParser::TSpan span = parser.SpanOf(edit->text(), field);
    edit->setSelection(span.Start, span.Length);
}

QAbstractSpinBox::StepEnabled TDateEdit::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    return StepUpEnabled | StepDownEnabled;
}

void TDateEdit::keyPressEvent(QKeyEvent *event)
{
    // The base date edit turns a typed separator into a jump to the next
    // section; here every character goes into the text as typed.
    QAbstractSpinBox::keyPressEvent(event);
}

void TDateEdit::focusInEvent(QFocusEvent *event)
{
    // Tabbing in selects the whole date, ready to be typed over.
    QAbstractSpinBox::focusInEvent(event);
}

bool TDateEdit::focusNextPrevChild(bool next)
{
    // Tab leaves the field rather than walking its sections.
    return QAbstractSpinBox::focusNextPrevChild(next);
}
