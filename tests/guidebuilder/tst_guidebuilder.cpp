/*
 * Builds a small sample guide once in a temporary folder, then checks it and the program's own
 * built guide in the same way. The PDF's bookmarks, page texts and pictures are compared with the
 * Markdown chapters, and every link of the HTML help with the files and anchors it points to.
 * initTestCase must run first, since the sample data row points into its output folder. Chapters
 * are read by ReadGuideChapters, written by WriteGuidePdf and WriteGuideHtml, and read back
 * through Bookmarks, PageTexts and PicturesPerPage. The file also checks how headings become
 * anchors and that a chapter showing a missing picture fails with EFileError.
 */
#include "errors.h"
#include "guidehtml.h"
#include "guidepdf.h"
#include "guidesource.h"
#include "pdfbookmarks.h"
#include "pdftext.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Where the build put the program and what stands beside it: the guide and the help among them.
QString ProgramOutput()
{
    // The guide PDF and the kavro_help folder are looked for in the folder of the blank data file.
    // The trailing slash lets callers append file names.
    return QFileInfo(QStringLiteral(KAVRO_BLANK_DB)).path() + u'/';
}

QString ReadText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty string, so the link checks fail on it later
    // instead of here.
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString &path, const QString &text)
{
    QFile file(path);
    // QVERIFY returns only from this helper, so the test is marked failed but the caller carries
    // on to checks that then fail on the missing file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

void WritePicture(const QString &path, QSize size, QColor colour)
{
    // A solid colour is enough: only the file and its size matter, and one sample picture is wider
    // than the text.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

// Every link and picture address of an HTML page.
QStringList Addresses(const QString &html)
{
    // Static, so the pattern is compiled once. Only double-quoted href and src values are taken.
    static const QRegularExpression address(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    QStringList addresses;
    for (auto it = address.globalMatch(html); it.hasNext();)
        addresses << it.next().captured(1);
    return addresses;
}

}

class TestGuideBuilder : public QObject
{
    Q_OBJECT

    QTemporaryDir m_sample;   // chapters/, screenshots/, out/

    QString Sample(const QString &name) const { return m_sample.filePath(name); }

private Q_SLOTS:
    // A guide of two chapters with a picture each, one wider than the text,
    // and a link from the first to a section of the second.
    void initTestCase()
    {
        // screenshots.md is written among the chapters, but the count of two checked below shows
        // that ReadGuideChapters does not take it as one.
        QDir(m_sample.path()).mkpath(QStringLiteral("chapters"));
        QDir(m_sample.path()).mkpath(QStringLiteral("screenshots"));
        // The .md link with a section anchor lets the help check prove that no .md address
        // survives and that the anchor exists in the target page.
        WriteText(Sample(QStringLiteral("chapters/01-start.md")),
                  QStringLiteral("# Getting started\n\nFirst words; see [finding a client](02-clients.md#finding-a-client).\n\n"
                                 "![The main window](screenshots/main.png)\n\n## First steps\n\nMore words.\n"));
        WriteText(Sample(QStringLiteral("chapters/02-clients.md")),
                  QStringLiteral("# Clients\n\n## Finding a client\n\nType a name.\n\n"
                                 "![The list](screenshots/list.png)\n\n### The Search page\n\nIt lists.\n"));
        WriteText(Sample(QStringLiteral("chapters/screenshots.md")), QStringLiteral("- main.png: not a chapter\n"));
        WritePicture(Sample(QStringLiteral("screenshots/main.png")), {600, 400}, Qt::darkBlue);
        // 2400 pixels wide: this is the picture that is wider than the text.
        WritePicture(Sample(QStringLiteral("screenshots/list.png")), {2400, 1200}, Qt::darkGreen);
        const QList<TGuideChapter> chapters = ReadGuideChapters(Sample(QStringLiteral("chapters")));
        QCOMPARE(chapters.size(), 2);
        QDir(m_sample.path()).mkpath(QStringLiteral("out"));
        QCOMPARE(WriteGuidePdf(chapters, Sample(QStringLiteral("screenshots")), Sample(QStringLiteral("out/user_guide.pdf")),
                               QStringLiteral("1.2.3.4")),
                 3);
        // Output goes into out/ beside the PDF, matching the out/user_guide.pdf and out/kavro_help
        // paths the sample data row expects.
        WriteGuideHtml(chapters, Sample(QStringLiteral("screenshots")), Sample(QStringLiteral("out/kavro_help")),
                       QStringLiteral("1.2.3.4"));
    }

    void headingAnchor_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("anchor");
        // Lower case, each run of spaces and punctuation becomes one hyphen, quotes and dots at
        // the ends vanish, and letters beyond ASCII stay: "Documents: the editor" gives
        // documents-the-editor.
        QTest::newRow("words") << "The Backup page" << "the-backup-page";
        QTest::newRow("punctuation") << "Documents: the editor, merge fields" << "documents-the-editor-merge-fields";
        QTest::newRow("dots and quotes") << "\"Back up now...\" and restore" << "back-up-now-and-restore";
        QTest::newRow("letters beyond ASCII") << "Überblick für Ärzte" << "überblick-für-ärzte";
    }

    void headingAnchor()
    {
        QFETCH(QString, title);
        QFETCH(QString, anchor);
        QCOMPARE(HeadingAnchor(title), anchor);
    }

    // Both the sample and the program's own guide, as the build made it.
    void guides_data()
    {
        QTest::addColumn<QString>("chapters");
        QTest::addColumn<QString>("output");
        QTest::newRow("sample") << Sample(QStringLiteral("chapters")) << Sample(QStringLiteral("out/"));
        // This row reads the guide the build wrote beside the program, so it fails if the build
        // did not produce it.
        QTest::newRow("user guide") << QStringLiteral(KAVRO_SOURCE_DIR "/docs/guide") << ProgramOutput();
    }

    // Every chapter has a bookmark leading to the page that shows its title,
    // with a bookmark under it for each of its sections.
    void pdfBookmarksEveryChapterAndSection_data() { guides_data(); }
    void pdfBookmarksEveryChapterAndSection()
    {
        QFETCH(QString, chapters);
        QFETCH(QString, output);
        const QString pdf = output + QStringLiteral("user_guide.pdf");
        QVERIFY2(QFile::exists(pdf), qPrintable(pdf));
        const QStringList bookmarks = Bookmarks(pdf);
        const QStringList pages = PageTexts(pdf);
        for (const TGuideChapter &chapter : ReadGuideChapters(chapters)) {
            // Indented lines can only match a title that starts with spaces, so in practice only
            // top-level lines match. When several match, the last one's page wins.
            static const QRegularExpression topLevel(QStringLiteral("^(.*) -> (\\d+)$"));
            int page = 0;
            for (const QString &line : bookmarks) {
                const QRegularExpressionMatch match = topLevel.match(line);
                if (match.hasMatch() && match.captured(1) == chapter.title)
                    page = match.captured(2).toInt();
            }
            // page stays 0 when no bookmark carries the chapter title.
            QVERIFY2(page > 0, qPrintable(chapter.title));
            // Pages count from 1, hence page - 1. The title is looked for with its whitespace
            // collapsed by simplified().
            QVERIFY2(pages.value(page - 1).contains(chapter.title.simplified()),
                     qPrintable(QStringLiteral("%1 on page %2").arg(chapter.title).arg(page)));
            for (const TGuideSection &section : chapter.sections) {
                // Two spaces per level below the first: a level 2 section is expected after 2
                // spaces, a level 3 one after 4.
                const QString indent(2 * (section.level - 1), u' ');
                const bool found = std::any_of(bookmarks.begin(), bookmarks.end(), [&](const QString &line) {
                    // Only that such a line exists is checked, not its page or the chapter it sits
                    // under.
                    return line.startsWith(indent + section.title.simplified() + QStringLiteral(" -> "));
                });
                QVERIFY2(found, qPrintable(section.title));
            }
        }
    }

    // Each chapter's pictures are drawn on the pages of that chapter.
    void pdfShowsEveryPicture_data() { guides_data(); }
    void pdfShowsEveryPicture()
    {
        QFETCH(QString, chapters);
        QFETCH(QString, output);
        const QString pdf = output + QStringLiteral("user_guide.pdf");
        const QList<int> perPage = PicturesPerPage(pdf);
        const QStringList bookmarks = Bookmarks(pdf);
        QList<int> chapterPages;   // the first page of each chapter, then one past the last page
        for (const QString &line : bookmarks) {
            // Section lines are indented, so only chapter lines add a page, in bookmark order.
            if (!line.startsWith(u' '))
                chapterPages << line.section(QStringLiteral(" -> "), -1).toInt();
        }
        // perPage has one entry per page, so its size plus one closes the last chapter's range.
        // With 5 pages and chapters at 1 and 3 this gives [1, 3, 6], so the second chapter spans
        // pages 3 to 5.
        chapterPages << int(perPage.size()) + 1;
        const QList<TGuideChapter> guide = ReadGuideChapters(chapters);
        // One entry more than chapters, or some top-level bookmark is not a chapter.
        QCOMPARE(chapterPages.size(), guide.size() + 1);
        for (qsizetype i = 0; i < guide.size(); ++i) {
            int drawn = 0;
            for (int page = chapterPages.at(i); page < chapterPages.at(i + 1); ++page)
                drawn += perPage.value(page - 1);
            // At least, not exactly, as many drawings as pictures named in the chapter's Markdown.
            QVERIFY2(drawn >= GuidePictures(guide.at(i).markdown).size(), qPrintable(guide.at(i).title));
        }
    }

    // The index leads to every chapter, and no link or picture of any page
    // leads nowhere: files exist, anchors stand in their pages.
    void helpLinksEveryChapterAndNothingIsBroken_data() { guides_data(); }
    void helpLinksEveryChapterAndNothingIsBroken()
    {
        QFETCH(QString, chapters);
        QFETCH(QString, output);
        const QDir help(output + QStringLiteral("kavro_help"));
        const QStringList indexLinks = Addresses(ReadText(help.filePath(QStringLiteral("index.html"))));
        for (const TGuideChapter &chapter : ReadGuideChapters(chapters))
            QVERIFY2(indexLinks.contains(chapter.HtmlName()), qPrintable(chapter.HtmlName()));
        // More than one page is required, so an index alone does not pass.
        const QStringList pages = help.entryList({QStringLiteral("*.html")}, QDir::Files);
        QVERIFY(pages.size() > 1);
        for (const QString &page : pages) {
            for (const QString &address : Addresses(ReadText(help.filePath(page)))) {
                const QString where = page + QStringLiteral(": ") + address;
                // An empty address, or one still naming a .md file, means a Markdown link was not
                // turned into a help page.
                QVERIFY2(!address.isEmpty() && !address.contains(QStringLiteral(".md")), qPrintable(where));
                // External addresses are skipped; only local files and anchors are checked.
                if (address.contains(QStringLiteral("://")) || address.startsWith(QStringLiteral("mailto:")))
                    continue;
                // The file part ends at the first #, and the anchor is everything after it:
                // page.html#part gives page.html and part. An empty file part, as in #part, points
                // into the same page.
                const QString file = address.section(u'#', 0, 0);
                const QString anchor = address.section(u'#', 1);
                const QString target = file.isEmpty() ? help.filePath(page) : help.filePath(file);
                QVERIFY2(QFileInfo::exists(target), qPrintable(where));
                if (!anchor.isEmpty())
                    QVERIFY2(ReadText(target).contains(QStringLiteral("name=\"%1\"").arg(anchor)), qPrintable(where));
            }
        }
    }

    // A chapter that shows a picture nobody made stops the build, naming it.
    void missingPictureIsNamed()
    {
        // The temporary folder holds the one chapter and is also passed as the picture folder,
        // where gone.png was never written.
        QTemporaryDir folder;
        WriteText(folder.filePath(QStringLiteral("01-only.md")), QStringLiteral("# Only\n\n![Gone](screenshots/gone.png)\n"));
        const QList<TGuideChapter> chapters = ReadGuideChapters(folder.path());
        const QString pdf = folder.filePath(QStringLiteral("user_guide.pdf"));
        try {
            WriteGuidePdf(chapters, folder.path(), pdf, QStringLiteral("1"));
            QFAIL("no error");
        } catch (const EFileError &error) {
            QVERIFY2(error.text().contains(QStringLiteral("gone.png")), qPrintable(error.text()));
        }
        // A failed build must leave no PDF behind.
        QVERIFY(!QFile::exists(pdf));
        // The HTML help must fail the same way for the same chapter.
        QVERIFY_THROWS_EXCEPTION(EFileError, WriteGuideHtml(chapters, folder.path(), folder.filePath(QStringLiteral("help")),
                                                            QStringLiteral("1")));
    }
};

KAVRO_TEST_MAIN(TestGuideBuilder)
#include "tst_guidebuilder.moc"
