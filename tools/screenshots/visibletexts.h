#pragma once

#include <QStringList>

class QWidget;

// What a window shows in words: its title, then the texts of its visible
// labels, fields (not password fields), buttons, boxes, tabs and list cells,
// in the order of the widget tree, captions as read (without their
// accelerator marks). What a picture of it can be checked against.
QStringList VisibleTexts(const QWidget &window);
