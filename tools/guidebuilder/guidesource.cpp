/*
 * Reads the guide's chapter files and derives what the PDF and HTML builders need.
 * ReadGuideChapters picks the files named "NN-….md" in name order. ReadChapter takes each file's
 * first level-1 heading as its title, and its level-2 and level-3 headings as sections, with
 * anchors from HeadingAnchor. GuidePictures lists the screenshot names that a chapter's Markdown
 * refers to.
 */
#include "guidesource.h"

#include "errors.h"
#include "pathformessage.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

QString TGuideChapter::HtmlName() const
{
    QString name = fileName;
    // The copy is changed, not the member. Only a trailing ".md" is replaced; a name without it
    // comes back unchanged.
    return name.replace(QRegularExpression(QStringLiteral("\\.md$")), QStringLiteral(".html"));
}

QString HeadingAnchor(const QString &title)
{
    QString anchor;
    // "Backup & restore" gives "backup--restore": the '&' is dropped and both spaces become
    // hyphens. Letters of any script are kept.
    for (const QChar c : title.toLower()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            anchor += c;
        else if (c == u' ')
            anchor += u'-';
    }
    return anchor;
}

QStringList GuidePictures(const QString &markdown)
{
    // The capture stops at ')' or whitespace, so "![Main](screenshots/main.png)" gives "main.png".
    // Pictures outside "screenshots/" are not listed.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(screenshots/([^)\\s]+)\\)"));
    QStringList names;
    for (auto it = picture.globalMatch(markdown); it.hasNext();) {
        const QString name = it.next().captured(1);
        // The first occurrence keeps its place, so the order is that of first appearance.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

namespace {

TGuideChapter ReadChapter(const QString &path)
{
    QFile file(path);
    // Text mode turns CRLF into '\n', so neither the split nor the '$' of the pattern sees a '\r'.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2").arg(PathForMessage(path), file.errorString()));
    TGuideChapter chapter;
    chapter.fileName = QFileInfo(path).fileName();
    chapter.markdown = QString::fromUtf8(file.readAll());
    // Headings inside fenced code are no headings.
    bool fenced = false;
    // The lazy title and the trailing "#*" drop closing hashes, so "## Setup ##" gives level 2 and
    // "Setup". "#### x" does not match, since its fourth character is not a blank.
    static const QRegularExpression heading(QStringLiteral("^(#{1,3})\\s+(.+?)\\s*#*\\s*$"));
    for (const QString &line : chapter.markdown.split(u'\n')) {
        if (line.startsWith(QLatin1String("```")))
            fenced = !fenced;
        const QRegularExpressionMatch match = heading.match(line);
        if (fenced || !match.hasMatch())
            continue;
        const int level = int(match.captured(1).size());
        const QString title = match.captured(2);
        // Only the first level-1 heading becomes the title. Later ones are neither title nor
        // section.
        if (level == 1 && chapter.title.isEmpty())
            chapter.title = title;
        else if (level > 1)
            chapter.sections.append({level, title, HeadingAnchor(title)});
    }
    if (chapter.title.isEmpty())
        throw EFileError(QStringLiteral("The chapter \"%1\" has no title (a first line \"# Title\").").arg(PathForMessage(path)));
    return chapter;
}

}

QList<TGuideChapter> ReadGuideChapters(const QString &folder)
{
    QList<TGuideChapter> chapters;
    const QDir dir(folder);
    // "README.md" passes the "*.md" filter but not this pattern. The two-digit prefix makes name
    // order the chapter order ("02-…" before "10-…").
    static const QRegularExpression chapterName(QStringLiteral("^\\d\\d-.+\\.md$"));
    for (const QString &name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) {
        if (chapterName.match(name).hasMatch())
            chapters << ReadChapter(dir.filePath(name));
    }
    return chapters;
}
