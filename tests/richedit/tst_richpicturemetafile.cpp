#include "richpicture.h"
#include "richtextproperties.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

// A picture kept as a metafile, copied to a document that has no image for
// it yet (as the clipboard's copy of a selection): the image is drawn from
// the metafile's bytes.
class TestRichPictureMetafile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imageDrawnFromBytes_data();
    void imageDrawnFromBytes();
};

void TestRichPictureMetafile::imageDrawnFromBytes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");

    QTest::newRow("EMF") << "drawing.emf" << "emf";
    QTest::newRow("WMF") << "drawing.wmf" << "wmf";
}

void TestRichPictureMetafile::imageDrawnFromBytes()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);

    QFile data(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/pictures/") + file);
    QVERIFY(data.open(QIODevice::ReadOnly));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("copied-picture"));
    picture.setWidth(96);
    picture.setHeight(48);
    picture.setProperty(RichText::PictureBytes, data.readAll());
    picture.setProperty(RichText::PictureKind, kind);
    QTextDocument listing;
    QTextCursor(&listing).insertImage(picture);

    const QTextDocument emptyHolder;
    QTextDocument copy;
    RichPicture::Register(copy, listing, emptyHolder);
    const QImage image = copy.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    // Drawn at 150 dots to the inch: the drawing's red left half and blue right half.
    QCOMPARE(image.size(), QSize(150, 75));
    QCOMPARE(image.pixelColor(37, 37), QColor(Qt::red));
    QCOMPARE(image.pixelColor(112, 37), QColor(Qt::blue));
}

QTEST_MAIN(TestRichPictureMetafile)
#include "tst_richpicturemetafile.moc"
