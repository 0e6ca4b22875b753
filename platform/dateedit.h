#pragma once

#include "dateeditparser.h"

#include <QDateEdit>

// A date picker that takes a whole date typed in one go. Its text is plain
// text while the user types (a separator is typed, not a jump to the next
// section); the date is taken from it when typing ends (Enter, leaving the
// field, an arrow key) and only if it is a real date, else the picker goes
// back to the date it had. It shows the locale's short date format with a
// four-digit year. Arrow keys step the day, month or year at the cursor;
// the calendar popup is the base class's. Forms use it as a promoted widget.
class TDateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit TDateEdit(QWidget *parent = nullptr);

    void clear() override;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    QString textFromDateTime(const QDateTime &dateTime) const override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    TDateEditParser Parser() const;
    // The typed date if it is real and within the picker's range; else null.
    QDate TypedDate(const QString &text) const;
};
