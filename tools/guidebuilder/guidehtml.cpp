/*
 * Produces the HTML help from the chapters it is given. WriteGuideHtml first copies every picture
 * the chapters show into "screenshots/" under the output folder, then writes one page per chapter,
 * and finally "index.html". Each chapter page is made by laying the chapter's Markdown into a
 * QTextDocument with linked pictures and rewriting ".md" chapter links to ".html". The document is
 * then exported as HTML, and the style sheet and a navigation bar at the top and bottom are
 * spliced into that text. Both the navigation bars and the contents page take their file names
 * from HtmlName, so the order of the list sets the Previous/Next chain and the contents order.
 */
#include "guidehtml.h"

#include "errors.h"
#include "guidedocument.h"
#include "pathformessage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The same sheet goes into every page's head. The img rule lets the screenshots shrink with a
// narrow window instead of overflowing it.
const QString Style = QStringLiteral(
    "<style>body{font-family:'DejaVu Sans',sans-serif;max-width:52em;margin:1em auto;padding:0 1em;}"
    "p.nav{font-size:90%;border-bottom:1px solid #ccc;padding-bottom:.4em;}"
    "p.nav.bottom{border-top:1px solid #ccc;border-bottom:none;padding-top:.4em;}"
    "img{max-width:100%;height:auto;}</style>");

void WriteFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(). A failed
    // open, a short write or a failed commit therefore leaves any older file as it was, and throws
    // with Qt's error text.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2").arg(PathForMessage(path), file.errorString()));
}

// "03-clients.md#search" leads to "03-clients.html#search"; other links stay.
void RetargetChapterLinks(QTextDocument &doc)
{
    // The pattern matches only a bare name of two digits, a hyphen and no '/' or '#', ending in
    // ".md", with an optional fragment. "03-clients.md#search" captures "03-clients" and
    // "#search", while "../x.md" or a web address does not match.
    static const QRegularExpression chapterLink(QStringLiteral("^(\\d\\d-[^/#]+)\\.md(#.*)?$"));
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A fragment is a run of text with one character format, so each link is rewritten as a
        // whole.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            const QRegularExpressionMatch match = chapterLink.match(format.anchorHref());
            if (!format.isAnchor() || !match.hasMatch())
                continue;
            // Capture 2 is empty when there is no fragment, so "03-clients.md" becomes
            // "03-clients.html".
            format.setAnchorHref(match.captured(1) + QStringLiteral(".html") + match.captured(2));
            // The fragment's format is only a copy, so the new one is applied through a cursor
            // that spans exactly the fragment.
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

QString Link(const QString &href, const QString &text)
{
    // Both parts are escaped, so a title containing "&" or "<" shows literally.
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(href.toHtmlEscaped(), text.toHtmlEscaped());
}

QString Navigation(const QList<TGuideChapter> &chapters, qsizetype index, const QString &cssClass)
{
    // The bar always has Contents; Previous appears only when index > 0, and Next only when index
    // + 1 < size. With three chapters, index 0 gives "Contents · Next: second", and index 2 gives
    // "Contents · Previous: second".
    QStringList links{Link(QStringLiteral("index.html"), QStringLiteral("Contents"))};
    if (index > 0)
        links << QStringLiteral("Previous: ") + Link(chapters.at(index - 1).HtmlName(), chapters.at(index - 1).title);
    if (index + 1 < chapters.size())
        links << QStringLiteral("Next: ") + Link(chapters.at(index + 1).HtmlName(), chapters.at(index + 1).title);
    // The class "nav bottom" matches both the p.nav and p.nav.bottom rules, so the bottom bar gets
    // its border on top instead of below.
    return QStringLiteral("<p class=\"%1\">%2</p>").arg(cssClass, links.join(QStringLiteral(" &middot; ")));
}

QString ChapterPage(const QList<TGuideChapter> &chapters, qsizetype index, const QString &pictureFolder)
{
    const TGuideChapter &chapter = chapters.at(index);
    QTextDocument doc;
    FillGuideDocument(doc, chapter.markdown, pictureFolder, TGuidePictures::Linked);
    RetargetChapterLinks(doc);
    // This becomes the page's <title> in the exported HTML.
    doc.setMetaInformation(QTextDocument::DocumentTitle, chapter.title + QStringLiteral(" - KAVRO help"));
    QString html = doc.toHtml();
    html.replace(QStringLiteral("</head>"), Style + QStringLiteral("</head>"));
    // toHtml writes attributes into the body tag, so the top bar goes after the first '>' that
    // follows "<body".
    const qsizetype bodyStart = html.indexOf(u'>', html.indexOf(QStringLiteral("<body"))) + 1;
    html.insert(bodyStart, Navigation(chapters, index, QStringLiteral("nav")));
    html.replace(QStringLiteral("</body>"), Navigation(chapters, index, QStringLiteral("nav bottom")) + QStringLiteral("</body>"));
    return html;
}

QString IndexPage(const QList<TGuideChapter> &chapters, const QString &version)
{
    // The contents page is written by hand, not through QTextDocument. The PDF link points one
    // folder up, where make_guide writes user_guide.pdf beside the help folder.
    QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>KAVRO help</title>")
                   + Style + QStringLiteral("</head><body>\n<h1>KAVRO help</h1>\n")
                   + QStringLiteral("<p>Version %1. The same guide, ready to print: %2.</p>\n")
                         .arg(version.toHtmlEscaped(), Link(QStringLiteral("../user_guide.pdf"), QStringLiteral("user_guide.pdf")))
                   + QStringLiteral("<h2>Contents</h2>\n<ol>\n");
    for (const TGuideChapter &chapter : chapters) {
        html += QStringLiteral("<li>") + Link(chapter.HtmlName(), chapter.title);
        QString sections;
        for (const TGuideSection &section : chapter.sections) {
            // Only level-2 sections are listed, each linking to its chapter page plus '#' and its
            // anchor. Level-3 headings are left out.
            if (section.level == 2)
                sections += QStringLiteral("<li>") + Link(chapter.HtmlName() + u'#' + section.anchor, section.title)
                            + QStringLiteral("</li>");
        }
        // A chapter without level-2 sections gets no empty <ul>.
        if (!sections.isEmpty())
            html += QStringLiteral("\n<ul>") + sections + QStringLiteral("</ul>");
        html += QStringLiteral("</li>\n");
    }
    return html + QStringLiteral("</ol>\n</body></html>\n");
}

}

void WriteGuideHtml(const QList<TGuideChapter> &chapters, const QString &pictureFolder, const QString &folder,
                    const QString &version)
{
    const QDir dir(folder);
    // mkpath creates the output folder and its "screenshots" folder in one call.
    if (!dir.mkpath(QStringLiteral("screenshots")))
        throw EFileError(QStringLiteral("Cannot create the folder \"%1\".").arg(PathForMessage(dir.filePath(QStringLiteral("screenshots")))));
    for (const TGuideChapter &chapter : chapters) {
        // GuidePictures lists each name once per chapter only, so a picture shown by two chapters
        // is copied twice to the same file.
        for (const QString &picture : GuidePictures(chapter.markdown)) {
            QFile source(QDir(pictureFolder).filePath(picture));
            if (!source.open(QIODevice::ReadOnly))
                throw EFileError(QStringLiteral("The picture \"%1\" of the guide is missing.").arg(PathForMessage(source.fileName())));
            WriteFile(dir.filePath(QStringLiteral("screenshots/") + picture), source.readAll());
        }
    }
    // The pages are written only after all pictures were copied, and "index.html" comes last.
    for (qsizetype i = 0; i < chapters.size(); ++i)
        WriteFile(dir.filePath(chapters.at(i).HtmlName()), ChapterPage(chapters, i, pictureFolder).toUtf8());
    WriteFile(dir.filePath(QStringLiteral("index.html")), IndexPage(chapters, version).toUtf8());
}
