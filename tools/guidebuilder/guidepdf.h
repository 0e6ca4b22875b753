#pragma once

#include "guidesource.h"

#include <QList>
#include <QString>

// Writes the guide as one PDF: a title page, then each chapter from a new
// page, with a bookmark for every chapter and section leading to its page.
// Answers the number of pages. Throws EFileError or EKavroError.
int WriteGuidePdf(const QList<TGuideChapter> &chapters, const QString &pictureFolder, const QString &pdfPath,
                  const QString &version);
