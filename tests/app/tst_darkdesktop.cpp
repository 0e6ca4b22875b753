/*
 * Checks that the cream panels of the main window, the About window and the splash keep their
 * cream background and readable text when the application palette turns dark. The dark palette is
 * applied either before the windows are built or after the main window is already on screen.
 * Luminance and Contrast turn two colours into a ratio, and DarkPalette supplies light text on
 * dark windows and buttons. CheckPanel measures every label, tool button and push button on a
 * panel against the 4.5 threshold. Each row puts the original application palette back, and
 * cleanup fails a row that leaves a top-level window visible.
 */
#include "about.h"
#include "main.h"
#include "otexchange.h"
#include "programfolder.h"
#include "scripteddialogs.h"
#include "settings.h"
#include "splash.h"
#include "testdatabase.h"
#include "testmain.h"
#include "ui_main.h"
#include "ui_otexchange.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <cmath>
#include <memory>

// On a desktop with a dark palette the cream panels stay cream, and every
// text on them stays dark enough to read.
class TestDarkDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Two rows. One sets the dark palette before any window exists, testing how the windows first
    // style themselves. The other sets it after the main window is shown, testing how they react
    // to a palette change.
    void textOnCreamPanelsStaysReadable_data();
    void textOnCreamPanelsStaysReadable();
    void cleanup();
};

namespace {
// Relative luminance and contrast ratio as accessibility guidelines define them.
double Luminance(const QColor &colour)
{
    // Linearises one sRGB channel given in 0..1. Values at or below 0.03928 are divided by 12.92,
    // and larger ones follow the 2.4 power curve. For example 0.5 becomes (0.555 / 1.055)^2.4,
    // about 0.214.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so white gives luminance 1 and black gives 0. Green weighs most and
    // blue least.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double Contrast(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter luminance always goes on top, so the order of the arguments does not matter. The
    // result runs from 1 for equal colours up to 21 for white on black: (1 + 0.05) / (0 + 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a desktop's dark theme hands the program: light text on dark windows and buttons.
QPalette DarkPalette()
{
    // Only the window, base and button roles and their text roles are set. Every other role keeps
    // what a freshly constructed QPalette holds.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    return dark;
}

// Normal text needs a contrast of at least 4.5 to 1.
constexpr double ReadableContrast = 4.5;

// Every text on the panel: labels against the panel, flat tool buttons against
// the panel, push buttons against their own face.
void CheckPanel(QWidget &panel, const QString &name)
{
    // Polishing first lets the style and any palette set on the panel take effect before its
    // colours are read.
    panel.ensurePolished();
    const QColor cream = panel.palette().color(QPalette::Window);
    // The panel must still report exactly this cream as its Window colour. If the dark palette
    // reached the panel, the check fails here, before any contrast is measured.
    QCOMPARE(cream, QColor(0xFF, 0xF8, 0xE7));
    QList<QLabel *> labels = panel.findChildren<QLabel *>();
    // findChildren only returns descendants, so a panel that is itself a label is added by hand to
    // be checked as well.
    if (auto *label = qobject_cast<QLabel *>(&panel))
        labels << label;
    for (QLabel *label : labels) {
        label->ensurePolished();
        // The label's own foreground role is read, so the colour measured is the one the label
        // draws with, even if that role is not WindowText.
        const double contrast = Contrast(label->palette().color(label->foregroundRole()), cream);
        QVERIFY2(contrast >= ReadableContrast,
                 qPrintable(QStringLiteral("%1 > %2: %3").arg(name, label->objectName()).arg(contrast)));
    }
    // Tool-button text is compared with the panel's cream rather than with the Button role,
    // matching the flat buttons the class comment describes.
    for (QToolButton *button : panel.findChildren<QToolButton *>()) {
        const double contrast = Contrast(button->palette().color(QPalette::ButtonText), cream);
        QVERIFY2(contrast >= ReadableContrast, qPrintable(name + QStringLiteral(" > ") + button->objectName()));
    }
    for (QPushButton *button : panel.findChildren<QPushButton *>()) {
        const QPalette &palette = button->palette();
        // Push buttons are measured against their own Button colour. A dark button face therefore
        // fails even when the panel around it stays cream.
        const double contrast = Contrast(palette.color(QPalette::ButtonText), palette.color(QPalette::Button));
        QVERIFY2(contrast >= ReadableContrast, qPrintable(name + QStringLiteral(" > ") + button->objectName()));
    }
}
}

void TestDarkDesktop::textOnCreamPanelsStaysReadable_data()
{
    QTest::addColumn<bool>("darkBeforeStart");
    QTest::newRow("dark from the start") << true;
    QTest::newRow("desktop turns dark while running") << false;
}

void TestDarkDesktop::textOnCreamPanelsStaysReadable()
{
    QFETCH(bool, darkBeforeStart);
    // The application palette is saved so it can be restored after the windows are gone. Later
    // rows and tests then start from the palette they expect.
    const QPalette original = QApplication::palette();
    if (darkBeforeStart)
        QApplication::setPalette(DarkPalette());
    {
        // The windows live inside this block, so they are destroyed before the original palette is
        // put back.
        TTestDatabase db;
        TScriptedDialogs dialogs;
        // Program-folder lookups point at the test database's folder while the windows exist. The
        // path is cleared again before the block ends.
        SetProgramFolder(db.Folder());
        TAppSettings settings(db.Folder());
        TfrmMain main(settings, db.conn);
        TfrmAbout about(settings, db.conn);
        TfrmSplash splash;
        main.show();
        // The second row waits until the window is really on screen, so the palette change below
        // arrives as a change rather than as the start-up palette.
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        if (!darkBeforeStart)
            QApplication::setPalette(DarkPalette());
        // QTRY_COMPARE keeps processing events until the main window reports the dark Window
        // colour. This proves the new palette reached the window before any panel is judged.
        QTRY_COMPARE(main.palette().color(QPalette::Window), QColor(0x2B, 0x2B, 0x2B));

        CheckPanel(*main.ui()->pnlTop, QStringLiteral("banner"));
        CheckPanel(*main.ui()->pnlToolMenu, QStringLiteral("tool menu"));
        CheckPanel(*main.fmeOTExchange()->ui()->Panel1, QStringLiteral("web page footer"));
        CheckPanel(about, QStringLiteral("About"));
        CheckPanel(splash, QStringLiteral("splash"));
        // Only the main window was shown, so closing it leaves nothing visible for cleanup. About
        // and splash are measured without ever being shown.
        main.close();
        SetProgramFolder(QString());
    }
    QApplication::setPalette(original);
}

void TestDarkDesktop::cleanup()
{
    // Runs after every row. Any top-level window still visible fails the row, and the message
    // names the window's objectName.
    for (QWidget *widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

KAVRO_TEST_MAIN(TestDarkDesktop)
#include "tst_darkdesktop.moc"
