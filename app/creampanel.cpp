#include "creampanel.h"

#include <QPalette>
#include <QWidget>

void PaintCream(QWidget &panel)
{
    // Built from fixed colours, not from the style's palette, which may be dark too.
    QPalette palette(QColor(0xEF, 0xEF, 0xEF), CreamColour);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, CreamTextColour);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x80, 0x80, 0x80));
    panel.setPalette(palette);
    panel.setAutoFillBackground(true);
}
