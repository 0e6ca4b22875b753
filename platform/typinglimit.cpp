#include "typinglimit.h"

#include <QLineEdit>

TTypingLimit::TTypingLimit(QLineEdit *edit, int limit)
    : QValidator(edit)
    , m_limit(limit)
    , m_lastLength(edit->text().size())
{
    connect(edit, &QLineEdit::textChanged, this, [this](const QString &text) { m_lastLength = text.size(); });
}

QValidator::State TTypingLimit::validate(QString &input, int &pos) const
{
    const qsizetype allowed = qMax<qsizetype>(m_limit, m_lastLength);
    if (m_suspended || input.size() <= allowed)
        return Acceptable;
    // What was there stays; of the typed or pasted text, what does not fit
    // is dropped from just before the caret, where it was inserted.
    const qsizetype excess = input.size() - allowed;
    const qsizetype start = qMax<qsizetype>(0, pos - excess);
    input.remove(start, pos - start);
    pos = int(start);
    return input.size() <= allowed ? Acceptable : Invalid;
}
