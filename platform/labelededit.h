#pragma once

#include <QLineEdit>
#include <QWidget>

class QBoxLayout;
class QLabel;
class TTypingLimit;

// A one-line edit with its own caption label, left of it or above it. The
// widget's object name is the control's name; the edit and the label inside
// are named "edit" and "label". Forms use it as a promoted widget.
class TLabeledEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged USER true)
    Q_PROPERTY(QString labelText READ labelText WRITE setLabelText)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)
    Q_PROPERTY(QLineEdit::EchoMode echoMode READ echoMode WRITE setEchoMode)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
    Q_PROPERTY(LabelPosition labelPosition READ labelPosition WRITE setLabelPosition)

public:
    enum LabelPosition { LabelLeft, LabelAbove };
    Q_ENUM(LabelPosition)

    explicit TLabeledEdit(QWidget *parent = nullptr);

    QString text() const;
    // The caret goes to the start, so a long value shows its beginning.
    void setText(const QString &text);

    QString labelText() const;
    void setLabelText(const QString &text);

    // The longest text the user can type; texts the program sets show whole
    // however long they are. 0 or less: no limit.
    int maxLength() const;
    void setMaxLength(int length);

    QLineEdit::EchoMode echoMode() const;
    void setEchoMode(QLineEdit::EchoMode mode);

    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    LabelPosition labelPosition() const { return m_labelPosition; }
    void setLabelPosition(LabelPosition position);

    QLineEdit *lineEdit() const { return m_edit; }
    QLabel *label() const { return m_label; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void textEdited(const QString &text);
    void returnPressed();

private:
    QBoxLayout *m_layout;
    QLabel *m_label;
    QLineEdit *m_edit;
    TTypingLimit *m_typingLimit = nullptr;
    LabelPosition m_labelPosition = LabelLeft;
};
