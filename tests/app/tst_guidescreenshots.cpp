/*
 * Takes the guide's screenshots once over a blank data file and checks them against the picture
 * list in the guide's source. ListedPictures reads the names from that list, and the program's
 * PictureNames must hold the same names in any order. Each listed name then becomes a test row. A
 * row checks that its PNG was written, is not one flat colour, has the main window's size where
 * that applies, and that the texts the generator saw while grabbing include the sample record
 * texts in ShownTexts. An EGuidePictureFailed thrown by Run is kept in m_failure and reported by
 * every row.
 */
#include "guidescreenshots.h"
#include "testdatabase.h"
#include "testmain.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
// The pictures the guide's list names, one per line ("- main-window.png: ...").
QStringList ListedPictures()
{
    // KAVRO_SOURCE_DIR is joined to the relative path at compile time, so the list is read from
    // the source tree rather than from the build folder.
    QFile list(QStringLiteral(KAVRO_SOURCE_DIR "/docs/guide/screenshots.md"));
    // An unreadable list gives no names. takesThePicturesTheGuideLists then fails on its empty
    // check, and the data function adds no rows.
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Matches only lines that start with "- " followed by a name made of letters, digits, dots,
    // underscores or hyphens, ending in ".png" and a colon. "- main-window.png: the window" yields
    // "main-window.png", while an indented line or one without the colon is skipped. The
    // expression is static, so it is compiled once.
    static const QRegularExpression entry(QStringLiteral("^- ([A-Za-z0-9._-]+\\.png):"));
    QStringList names;
    // Text mode turns CRLF into LF, so splitting on '\n' leaves no carriage return in front of a
    // name.
    for (const QString &line : QString::fromUtf8(list.readAll()).split(u'\n')) {
        if (const QRegularExpressionMatch match = entry.match(line); match.hasMatch())
            names << match.captured(1);
    }
    return names;
}

// Texts each picture is about, as its window must show them when it is grabbed.
const QMap<QString, QStringList> &ShownTexts()
{
    // Built once, on the first call. Every listed picture needs a key here, because a row fails
    // when its picture has no entry. Each value is a list of substrings that must appear among the
    // texts seen for that picture.
    static const QMap<QString, QStringList> texts = {
        {"main-window.png", {"KAVRO", "Hoffmann", "Brandt", "Cohen", "Fischer", "Lindqvist", "Okafor"}},
        {"login.png", {"KAVRO Login", "therapist"}},
        {"about.png", {"About", "1.0"}},
        {"client-details.png", {"Julia Hoffmann", "Daniel Hoffmann", "Riverside Primary School", "Ms Carter",
                                "Year 2", "7 Years 3 Months"}},
        {"advanced-search.png", {"\"Teacher/Contact\" Contains \"%Carter%\"", "\"Address\" Contains \"%Riverside%\""}},
        {"medical-details.png", {"122 cm", "23 kg", "Peanuts", "Mild, inhaler as needed", "Glasses since age 5"}},
        {"session-editor.png", {"Fine motor skills \u2014 scissors"}},
        {"client-notes.png", {"Phone call with mother", "threading beads"}},
        {"client-documents.png", {"Letter to school re classroom support", "Initial assessment report",
                                  "Referral from Dr Patel", "Export"}},
        {"document-editor.png", {"Letter to school re classroom support", "Dear Ms Carter,", "Mia Hoffmann, aged 7 Years 3 Months",
                                 "Winter Paediatric Therapy", "Select..."}},
        {"external-file.png", {"Referral from Dr Patel", "referral-dr-patel.pdf"}},
        {"output-options.png", {"Fine motor skills \u2014 scissors", "printout.pdf"}},
        {"print-preview.png", {"Fine motor skills \u2014 scissors"}},
        {"general-documents.png", {"Newsletter to parents \u2014 spring", "Practice price list", "Report on school visit",
                                   "Funding application.pdf"}},
        {"organiser-today.png", {"Mia Hoffmann \u2014 session", "Leo Brandt \u2014 assessment", "Team meeting",
                                 "Send report to Dr Patel", "Update price list"}},
        {"organiser-calendar.png", {"Mia Hoffmann \u2014 session", "Team meeting", "Ava Cohen \u2014 session"}},
        {"appointment-editor.png", {"Leo Brandt \u2014 assessment", "Leo Brandt"}},
        {"organiser-todo.png", {"Send report to Dr Patel", "Order therapy putty", "Update price list", "Renew insurance"}},
        {"organiser-contacts.png", {"Patel", "Carter", "Riverside Primary School", "Berger"}},
        {"options-general.png", {"KAVRO.kdb", "Sarah Winter\nOccupational Therapist\nWinter Paediatric Therapy"}},
        {"options-client.png", {"Medical history", "Allergies", "Asthma", "Epilepsy"}},
        {"options-security.png", {"therapist"}},
        {"options-backup.png", {"Data file before a restore"}},
        {"recovered-work.png", {"Session note", "Fine motor skills \u2014 scissors", "Document", "Assessment summary",
                                "Leo Brandt"}},
    };
    return texts;
}

bool OneColour(const QImage &image)
{
    // Converting to ARGB32 makes pixel() return comparable 32-bit values whatever format the file
    // was loaded in.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Every pixel is compared with the top-left one, and the first difference ends the
            // scan. An image with no pixels returns true without reading any.
            if (pixels.pixel(x, y) != pixels.pixel(0, 0))
                return false;
        }
    }
    return true;
}
}

class TestGuideScreenshots : public QObject
{
    Q_OBJECT

private:
    // A temporary folder, removed together with the test object. Run writes every picture into it,
    // and each row reads its picture back by file name.
    QTemporaryDir m_output;
    // Kept alive after Run because every row asks it for the texts seen while its picture was
    // grabbed.
    std::unique_ptr<TGuideScreenshots> m_screenshots;
    // Empty unless Run threw EGuidePictureFailed, in which case it holds that exception's message.
    QString m_failure;

private Q_SLOTS:
    // The pictures are taken once, as the build takes them; each test row checks one.
    void initTestCase()
    {
        // If the temporary folder could not be created, the case fails here and no picture is
        // taken.
        QVERIFY(m_output.isValid());
        m_screenshots = std::make_unique<TGuideScreenshots>(TTestDatabase::BlankPath(), m_output.path());
        try {
            // Run takes every picture in one pass. Only EGuidePictureFailed is caught, and its
            // text is turned into a failure of each picture row.
            m_screenshots->Run();
        } catch (const EGuidePictureFailed &error) {
            m_failure = QString::fromStdString(error.what());
        }
    }

    // The program takes exactly the pictures the guide lists: one missing
    // would leave a hole in the guide, one more would be never shown.
    void takesThePicturesTheGuideLists()
    {
        const QStringList listed = ListedPictures();
        QVERIFY(!listed.isEmpty());
        // Both lists are sorted before comparing, so order does not matter but duplicates do. A
        // name listed twice in the guide but produced once fails.
        QStringList taken = TGuideScreenshots::PictureNames();
        QStringList sortedListed = listed;
        taken.sort();
        sortedListed.sort();
        QCOMPARE(taken, sortedListed);
    }

    // Each picture is written, is no blank window, and was grabbed while its
    // window showed the sample records the guide describes.
    void everyPictureShowsItsWindow_data()
    {
        QTest::addColumn<QString>("picture");
        // One row per listed name, titled with the file name, so a failure points straight at the
        // picture.
        for (const QString &name : ListedPictures())
            QTest::newRow(qPrintable(name)) << name;
    }

    void everyPictureShowsItsWindow()
    {
        QFETCH(QString, picture);
        // A failure in Run fails every row with the same message, before any file is opened.
        QVERIFY2(m_failure.isEmpty(), qPrintable(m_failure));
        // A missing or unreadable file loads as a null image.
        const QImage image(m_output.filePath(picture));
        QVERIFY2(!image.isNull(), "the picture was not written");
        QVERIFY2(!OneColour(image), "the picture is one flat colour");
        // Pictures named with these prefixes show the main window and must be exactly 870 by 640,
        // the size the main window tests also expect. Dialog pictures such as login.png or
        // about.png are not size-checked.
        if (picture.startsWith(QLatin1String("main-window")) || picture.startsWith(QLatin1String("client-"))
            || picture.startsWith(QLatin1String("medical-")) || picture.startsWith(QLatin1String("organiser-"))
            || picture.startsWith(QLatin1String("general-"))) {
            QCOMPARE(image.size(), QSize(870, 640));
        }
        QVERIFY2(ShownTexts().contains(picture), "no texts are known for this picture");
        // The seen texts are joined with newlines. An expected text that itself spans several
        // lines, as the options-general entry does, can therefore still match as one substring.
        const QString seen = m_screenshots->TextsSeen(picture).join(u'\n');
        for (const QString &text : ShownTexts().value(picture))
            QVERIFY2(seen.contains(text), qPrintable(QStringLiteral("\"%1\" was not shown").arg(text)));
    }
};

KAVRO_TEST_MAIN(TestGuideScreenshots)
#include "tst_guidescreenshots.moc"
