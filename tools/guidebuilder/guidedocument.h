#pragma once

#include <QString>

class QTextDocument;

// How a guide document holds its pictures: embedded with their bytes, as
// the rich-text layer keeps them (for the PDF), or linked by their file
// name "screenshots/x.png" (for the HTML help, which ships the files).
enum class TGuidePictures { Embedded, Linked };

// Fills `doc` with a chapter's Markdown (or several chapters one after the
// other): headings in the guide's sizes and anchored by HeadingAnchor,
// pictures from `pictureFolder` no wider than the text (170 mm, A4 with
// 20 mm margins) and centred, links kept as written. Throws EFileError
// naming a picture that is missing or cannot be read.
void FillGuideDocument(QTextDocument &doc, const QString &markdown, const QString &pictureFolder,
                       TGuidePictures pictures);
