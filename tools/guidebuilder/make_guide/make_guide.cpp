// Builds "user_guide.pdf" and the HTML help "kavro_help/" from the guide's
// Markdown chapters and the screenshots of the program's windows:
//   kavro_make_guide <chapters folder> <screenshots folder> <output folder>

#include "errors.h"
#include "guidehtml.h"
#include "guidepdf.h"
#include "guidesource.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    // Laying the text out needs the fonts, which need the application.
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: kavro_make_guide <chapters folder> <screenshots folder> <output folder>\n");
        return 2;
    }
    const QString chaptersFolder = arguments.at(1);
    const QString pictures = arguments.at(2);
    QDir().mkpath(arguments.at(3));
    const QDir output(arguments.at(3));
    const QString version = QStringLiteral(KAVRO_VERSION);
    try {
        const QList<TGuideChapter> chapters = ReadGuideChapters(chaptersFolder);
        if (chapters.isEmpty())
            throw EFileError(QStringLiteral("No chapters in \"%1\".").arg(chaptersFolder));
        const int pages = WriteGuidePdf(chapters, pictures, output.filePath(QStringLiteral("user_guide.pdf")), version);
        WriteGuideHtml(chapters, pictures, output.filePath(QStringLiteral("kavro_help")), version);
        std::printf("user_guide.pdf: %d pages, %d chapters; kavro_help/ written\n", pages, int(chapters.size()));
    } catch (const EKavroError &error) {
        std::fprintf(stderr, "kavro_make_guide: %s\n", qPrintable(error.text()));
        return 1;
    }
    return 0;
}
