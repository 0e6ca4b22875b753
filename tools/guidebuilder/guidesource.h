#pragma once

#include <QList>
#include <QString>

// One heading of a chapter below its title, and the anchor that leads to it.
struct TGuideSection
{
    int level = 2;
    QString title;
    QString anchor;
};

// One chapter of the guide: a Markdown file "NN-name.md" whose first line
// is its title ("# Title") and whose "##" and "###" headings are its sections.
struct TGuideChapter
{
    QString fileName;   // "03-clients.md"
    QString markdown;
    QString title;
    QList<TGuideSection> sections;

    // "03-clients.html": the chapter's page in the HTML help.
    QString HtmlName() const;
};

// The chapters of the folder, in the order of their file names. Throws
// EFileError naming the file when one cannot be read or has no title.
QList<TGuideChapter> ReadGuideChapters(const QString &folder);

// The anchor of a heading as the chapters link to it: lower case, blanks
// as hyphens, other punctuation left out ("The Backup page" gives
// "the-backup-page").
QString HeadingAnchor(const QString &title);

// The file names of every picture the Markdown shows ("![...](screenshots/x.png)"
// gives "x.png"), in order, each once.
QStringList GuidePictures(const QString &markdown);
