#pragma once

#include <QString>

class QLabel;

// Shows one of the program's pictures (":/images/logo.png") in a label, sharp
// on a high-resolution screen: where the screen has two or more device pixels
// to a pixel the "@2x" version is drawn. Qt picks such versions for icons, not
// for a picture a label loads by name.
void ShowPicture(QLabel &label, const QString &resource);
