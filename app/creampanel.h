#pragma once

#include <QColor>

class QWidget;

// The program's cream panels (the banner, the tool menu, the About box, the
// splash window, the web page's footer) keep their colour on any desktop. So
// that their text stays readable under a dark system palette, each carries a
// light palette of its own: dark text, light buttons, the cream background.
inline constexpr QColor CreamColour {0xFF, 0xF8, 0xE7};
inline constexpr QColor CreamTextColour {0x1F, 0x1F, 0x1F};

void PaintCream(QWidget &panel);
