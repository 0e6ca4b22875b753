#pragma once

#include "guidesource.h"

#include <QList>
#include <QString>

// Writes the guide as HTML help into `folder`: "index.html" with the table
// of contents (every chapter and its sections), one page per chapter with
// links to the contents and the pages before and after, and the pictures in
// "screenshots/". Links between chapters lead to their pages. Every file is
// written whole or not at all. Throws EFileError.
void WriteGuideHtml(const QList<TGuideChapter> &chapters, const QString &pictureFolder, const QString &folder,
                    const QString &version);
