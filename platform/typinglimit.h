#pragma once

#include <QValidator>

class QLineEdit;

// Limits how long the user can make a one-line text by typing or pasting,
// without ever cutting a text the program shows: a stored value longer than
// the limit appears whole and can be shortened, never lengthened. (A line
// edit's own maximum length would cut such a value on display, and the cut
// value would be saved back.)
class TTypingLimit : public QValidator
{
    Q_OBJECT
public:
    TTypingLimit(QLineEdit *edit, int limit);

    int Limit() const { return m_limit; }
    // While suspended, texts are taken as they come: the program is setting them.
    void SetSuspended(bool suspended) { m_suspended = suspended; }

    State validate(QString &input, int &pos) const override;

private:
    int m_limit;
    qsizetype m_lastLength = 0;
    bool m_suspended = false;
};
