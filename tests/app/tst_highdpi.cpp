/*
 * Runs with its own main, which sets a scale factor of 2 before the application starts. It then
 * shows the main window, the login window and the splash. Each test checks that every visible
 * label is at least as large as its text or picture needs, and that the logo and splash pixmaps
 * carry a device pixel ratio of 2. screenIsDoubled confirms the scale actually took effect, and
 * cleanup fails a test that leaves a window visible.
 */
#include "application.h"
#include "login.h"
#include "main.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "splash.h"
#include "testdatabase.h"
#include "ui_main.h"
#include "user.h"

#include <QApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QtTest>

// At twice the resolution (QT_SCALE_FACTOR=2, set before the application
// starts) the windows keep their layout: no label is cut, and the pictures are
// drawn from their "@2x" versions.
class TestHighDpi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void screenIsDoubled();
    void mainWindowLabelsFit();
    void loginLabelsFit();
    void splashPicturesAreSharp();
    void cleanup();
};

namespace {
// Every visible label of the window shows all of its text or picture.
void CheckLabelsFit(QWidget &window)
{
    // Counts the labels actually measured. The final check fails a window where every label was
    // skipped, so an empty pass cannot count as success.
    int checked = 0;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        // Labels hidden within the window, or with an empty size, are skipped.
        if (!label->isVisibleTo(&window) || label->size().isEmpty())
            continue;
        const QSize hint = label->sizeHint();
        // A word-wrapped label needs the height it reports for its current width. Any other label
        // needs its size-hint height. For example, a wrapped label whose text takes two lines at
        // its width must be at least two lines high.
        const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : hint.height();
        const QString where = window.objectName() + QStringLiteral(" > ") + label->objectName();
        // Width is only checked for labels that do not wrap, because a wrapping label meets its
        // width by adding lines.
        if (!label->wordWrap())
            QVERIFY2(hint.width() <= label->width(),
                     qPrintable(where + QStringLiteral(": %1 wide, needs %2").arg(label->width()).arg(hint.width())));
        QVERIFY2(needed <= label->height(),
                 qPrintable(where + QStringLiteral(": %1 high, needs %2").arg(label->height()).arg(needed)));
        ++checked;
    }
    QVERIFY2(checked > 0, qPrintable(window.objectName()));
}

void CheckSharp(const QLabel &label)
{
    // A label showing text instead of a picture has a null pixmap, which fails the check below.
    const QPixmap pixmap = label.pixmap();
    QVERIFY2(!pixmap.isNull(), qPrintable(label.objectName()));
    // Drawn from twice as many pixels as it covers.
    QCOMPARE(pixmap.devicePixelRatio(), 2.0);
}
}

void TestHighDpi::screenIsDoubled()
{
    // Only 2 if QT_SCALE_FACTOR was read when the application started. The other tests mean
    // nothing without this.
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void TestHighDpi::mainWindowLabelsFit()
{
    TTestDatabase db;
    TScriptedDialogs dialogs;
    SetProgramFolder(db.Folder());
    TAppSettings settings(db.Folder());
    TfrmMain main(settings, db.conn);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // The logical size stays 870 by 640 at scale 2; only the device pixels double.
    QCOMPARE(main.size(), QSize(870, 640));
    CheckLabelsFit(main);
    CheckSharp(*main.ui()->imgLogo);
    // The logo keeps its logical 300 by 71, while CheckSharp above showed its pixmap carries twice
    // the pixels.
    QCOMPARE(main.ui()->imgLogo->size(), QSize(300, 71));
    main.close();
    // The program folder is cleared before the database and its folder go out of scope.
    SetProgramFolder(QString());
}

void TestHighDpi::loginLabelsFit()
{
    TTestDatabase db;
    TUser user(db.conn);
    TfrmLogin login(user);
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    CheckLabelsFit(login);
    login.close();
}

void TestHighDpi::splashPicturesAreSharp()
{
    TfrmSplash splash;
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    CheckLabelsFit(splash);
    // Both splash pictures are found by object name. A missing one fails the QVERIFY before
    // CheckSharp would dereference it.
    for (QLabel *label : {splash.findChild<QLabel *>(QStringLiteral("Image1")), splash.findChild<QLabel *>(QStringLiteral("Image2"))}) {
        QVERIFY(label);
        CheckSharp(*label);
    }
    splash.close();
}

void TestHighDpi::cleanup()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

int main(int argc, char **argv)
{
    // The scale must be known before the application reads the screens.
    qputenv("QT_SCALE_FACTOR", "2");
    // Qt WebEngine needs OpenGL context sharing requested before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TApplication app(argc, argv);
    // Test mode sends QStandardPaths to test-only locations, so the run does not touch the user's
    // real settings or data folders.
    QStandardPaths::setTestModeEnabled(true);
    TestHighDpi test;
    // qExec runs every private slot in order, calling cleanup after each one.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_highdpi.moc"
