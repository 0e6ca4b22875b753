#include "application.h"
#include "guidescreenshots.h"

#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>

// Takes the user guide's pictures: kavro_screenshots <blank.kdb> <output folder>.
// Run offscreen at build time; a picture that cannot be taken as the guide
// describes it fails the run, so that no wrong picture is shipped.
int main(int argc, char **argv)
{
    // The embedded browser shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: kavro_screenshots <blank.kdb> <output folder>\n");
        return 2;
    }
    // The guide shows one language and one date format wherever it is built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QElapsedTimer timer;
    timer.start();
    try {
        TGuideScreenshots screenshots(arguments.at(1), arguments.at(2));
        screenshots.Run();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "kavro_screenshots: %s\n", error.what());
        return 1;
    }
    std::printf("kavro_screenshots: %lld pictures in %.1f s\n", static_cast<long long>(TGuideScreenshots::PictureNames().size()),
                timer.elapsed() / 1000.0);
    return 0;
}
