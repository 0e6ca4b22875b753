#pragma once

#include <optional>

class QDoubleSpinBox;

// A spin box of a paragraph window that can show no value: where the
// selected paragraphs differ, it stays blank, and a box the user leaves
// alone is not applied. Blank is a special value just below the range, so
// a typed number is always within the limits the box shows.
class TRichParagraphSpin
{
public:
    // The box keeps its own decimals, suffix and step; the range is set here.
    TRichParagraphSpin(QDoubleSpinBox *box, double minimum, double maximum);

    // Shows a value, or blank for none; what is shown counts as unchanged.
    void Show(std::optional<double> value);
    // The value in the box; none while it is blank.
    std::optional<double> Value() const;
    // A value the user set, differing from what Show showed.
    std::optional<double> Changed() const;
    // Moves the limits; a blank box stays blank, a value is kept within them.
    void SetRange(double minimum, double maximum);
    double Minimum() const { return m_minimum; }

    QDoubleSpinBox *Box() const { return m_box; }

private:
    double Blank() const;
    void ApplyRange(bool blank);

    QDoubleSpinBox *m_box;
    double m_minimum;
    double m_maximum;
    bool m_canBeBlank = false;
    std::optional<double> m_shown;
};
