/*
 * Lets a QDoubleSpinBox show blank. While blank is allowed, the range reaches one step below the
 * minimum, and that lowest value shows a space as special text. Show sets and records the value,
 * Value and Changed read it back against that record, and SetRange moves the limits.
 */
#include "richparagraphspin.h"

#include <QDoubleSpinBox>
#include <QLocale>

#include <cmath>

TRichParagraphSpin::TRichParagraphSpin(QDoubleSpinBox *box, double minimum, double maximum)
    : m_box(box)
    , m_minimum(minimum)
    , m_maximum(maximum)
{
    ApplyRange(false);
}

// E.g. two decimals and a minimum of 0 make the blank value -0.01.
double TRichParagraphSpin::Blank() const
{
    // One step of the last decimal below the range: no typed number falls between.
    return m_minimum - std::pow(10.0, -m_box->decimals());
}

void TRichParagraphSpin::ApplyRange(bool blank)
{
    const QString unit = m_box->suffix().trimmed();
    const QLocale locale = m_box->locale();
    m_box->setToolTip(QStringLiteral("%1 \u2013 %2 %3")
                          .arg(locale.toString(m_minimum, 'f', m_box->decimals() > 0 ? 2 : 0),
                               locale.toString(m_maximum, 'f', m_box->decimals() > 0 ? 2 : 0), unit)
                          .trimmed());
    // Special text shows only at the box's minimum, which is the blank value while blank is
    // allowed.
    m_box->setSpecialValueText(m_canBeBlank ? QStringLiteral(" ") : QString());
    m_box->setRange(m_canBeBlank ? Blank() : m_minimum, m_maximum);
    if (blank)
        m_box->setValue(m_box->minimum());
}

void TRichParagraphSpin::Show(std::optional<double> value)
{
    m_canBeBlank = !value.has_value();
    ApplyRange(m_canBeBlank);
    if (value)
        m_box->setValue(*value);
    m_shown = Value();
}

std::optional<double> TRichParagraphSpin::Value() const
{
    // Anything below the minimum while blank is allowed is the blank value.
    if (m_canBeBlank && m_box->value() < m_minimum)
        return std::nullopt;
    return m_box->value();
}

std::optional<double> TRichParagraphSpin::Changed() const
{
    const std::optional<double> value = Value();
    if (!value || value == m_shown)
        return std::nullopt;
    return value;
}

void TRichParagraphSpin::SetRange(double minimum, double maximum)
{
    // Read before the limits move, since the blank value moves with them.
    const bool blank = !Value().has_value();
    m_minimum = minimum;
    m_maximum = maximum;
    ApplyRange(blank);
}
