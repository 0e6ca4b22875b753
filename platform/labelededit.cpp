#include "labelededit.h"

#include "typinglimit.h"

#include <QBoxLayout>
#include <QLabel>
#include <limits>

namespace {
// Gap between caption and edit, in pixels.
constexpr int LabelSpacing = 3;
}

TLabeledEdit::TLabeledEdit(QWidget *parent)
    : QWidget(parent),
      m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)),
      m_label(new QLabel(this)),
      m_edit(new QLineEdit(this))
{
    m_label->setObjectName(QStringLiteral("label"));
    m_edit->setObjectName(QStringLiteral("edit"));
    // The edit itself never cuts a text; the typing limit below governs typing.
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    // Clicking the caption or its mnemonic puts the caret into the edit.
    m_label->setBuddy(m_edit);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(LabelSpacing);
    m_layout->addWidget(m_label);
    m_layout->addWidget(m_edit, 1);
    setLabelPosition(LabelLeft);

    // The widget stands for its edit: focus, tab order and height are the edit's.
    setFocusProxy(m_edit);
    setFocusPolicy(m_edit->focusPolicy());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    connect(m_edit, &QLineEdit::textChanged, this, &TLabeledEdit::textChanged);
    connect(m_edit, &QLineEdit::textEdited, this, &TLabeledEdit::textEdited);
    connect(m_edit, &QLineEdit::returnPressed, this, &TLabeledEdit::returnPressed);
}

QString TLabeledEdit::text() const
{
    return m_edit->text();
}

void TLabeledEdit::setText(const QString &text)
{
    if (m_typingLimit)
        m_typingLimit->SetSuspended(true);
    m_edit->setText(text);
    if (m_typingLimit)
        m_typingLimit->SetSuspended(false);
    // A value longer than the field shows its start, as a record is read from the left.
    m_edit->setCursorPosition(0);
}

QString TLabeledEdit::labelText() const
{
    return m_label->text();
}

void TLabeledEdit::setLabelText(const QString &text)
{
    m_label->setText(text);
}

int TLabeledEdit::maxLength() const
{
    return m_typingLimit ? m_typingLimit->Limit() : 0;
}

void TLabeledEdit::setMaxLength(int length)
{
    delete m_typingLimit;
    m_typingLimit = length > 0 ? new TTypingLimit(m_edit, length) : nullptr;
    m_edit->setValidator(m_typingLimit);
}

QLineEdit::EchoMode TLabeledEdit::echoMode() const
{
    return m_edit->echoMode();
}

void TLabeledEdit::setEchoMode(QLineEdit::EchoMode mode)
{
    m_edit->setEchoMode(mode);
}

bool TLabeledEdit::isReadOnly() const
{
    return m_edit->isReadOnly();
}

void TLabeledEdit::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

void TLabeledEdit::setLabelPosition(LabelPosition position)
{
    m_labelPosition = position;
    if (position == LabelAbove) {
        m_layout->setDirection(QBoxLayout::TopToBottom);
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    } else {
        m_layout->setDirection(QBoxLayout::LeftToRight);
        m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
}
