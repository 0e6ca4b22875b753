/*
 * Checks how RTF pictures stored as EMF or WMF metafiles are read, drawn and stored again,
 * including shape pictures and inputs that are damaged or scrambled. Each test builds or loads
 * RTF, reads it through TRtfReader into a QTextDocument, then inspects the image formats that
 * Pictures returns. It also checks the image resource that each format's name refers to. Other
 * tests call RenderMetafile directly, write with WriteRtf, or go through the native format and
 * ProvideRichPictures.
 */
#include "richsample.h"
#include "rtfio.h"
#include "metafilerender.h"
#include "nativeformat.h"
#include "richpages.h"
#include "richtextproperties.h"
#include "rtfreader.h"
#include "rtfwriter.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTest>
#include <QtEndian>

#include <memory>

// Registers TMetafileKind with the meta-type system so it can be a QTest data column and be
// fetched with QFETCH in survivesScrambledBytes.
Q_DECLARE_METATYPE(TMetafileKind)

// Pictures kept as Windows metafiles (WMF) and enhanced metafiles (EMF), and
// pictures inside shapes. The metafiles are LibreOffice's, of a drawing with
// a red left half and a blue right half (see the fixtures' script).
class TestRtfPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs each _data slot first and then the matching test once for each row it adds.
    void metafileShown_data();
    void metafileShown();
    void ownSizeWithoutGoal_data();
    void ownSizeWithoutGoal();
    void bitmapAlternativeWins_data();
    void bitmapAlternativeWins();
    void damagedMetafile_data();
    void damagedMetafile();
    void survivesScrambledBytes_data();
    void survivesScrambledBytes();
    void hugeGoalSizeIsCapped();
    void writtenBack_data();
    void writtenBack();
    void keptByNativeFormat();
    void drawnWhenProvided();
    void shapePictures_data();
    void shapePictures();
};

namespace {

// Holds the RTF opening and font table but leaves the outer group open, so each test appends its
// body and the closing brace.
const QByteArray Header = R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}})";

// Reads a fixture from the source tree's pictures folder; qFatal stops the whole run instead of
// failing only the current test.
QByteArray ReadFile(const QString &name)
{
    QFile file(QStringLiteral(KAVRO_SOURCE_DIR "/tests/richtext/data/pictures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Each call reads the fixture file again, so callers get an independent copy to patch.
QByteArray Emf() { return ReadFile(QStringLiteral("drawing.emf")); }
QByteArray Wmf() { return ReadFile(QStringLiteral("drawing.wmf")); }

// Builds a solid 16 by 8 PNG in colour (0, 160, 0); bitmapAlternativeWins compares stored bytes
// against a second call, so it relies on the encoding coming out the same each time.
QByteArray GreenPng()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(0, 160, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the document even when reading fails; the error text is filled only if reading fails and
// a pointer was passed, so callers without one ignore failures.
std::unique_ptr<QTextDocument> Read(const QByteArray &rtf, QString *error = nullptr)
{
    auto document = std::make_unique<QTextDocument>();
    QBuffer buffer;
    buffer.setData(rtf);
    buffer.open(QIODevice::ReadOnly);
    TRtfReader reader;
    if (!reader.read(&buffer, document.get()) && error)
        *error = reader.errorString();
    return document;
}

using RichSample::Pictures;

// Looks up the image resource under the picture's name; the QImage is null when no such resource
// exists or it holds no image.
QImage ImageOf(const QTextDocument &document, const QTextImageFormat &picture)
{
    return document.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
}

// One channel above 200 and the other two below 80, which allows for smoothing and slight colour
// shifts from drawing.
bool IsRed(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
bool IsBlue(QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; }

// The drawing's red left half and blue right half, looked at away from the edges.
bool ShowsDrawing(const QImage &image)
{
    // Samples the middle row at a quarter and three quarters of the width, so for 150 by 75 it
    // reads pixels (37, 37) and (112, 37).
    const int y = image.height() / 2;
    return IsRed(image.pixelColor(image.width() / 4, y)) && IsBlue(image.pixelColor(image.width() * 3 / 4, y));
}

// Hex doubles the length, and a newline follows every 128 hex digits: the first goes in at 128,
// and the string grows by one, so the next goes in at 257.
QByteArray Hex(const QByteArray &bytes)
{
    QByteArray hex = bytes.toHex();
    for (qsizetype at = 128; at < hex.size(); at += 129)
        hex.insert(at, '\n');
    return hex;
}

// Takes the bytes by value, so the caller's copy stays as it was; offset at + 4 must lie inside
// the array.
QByteArray Patched(QByteArray bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// Prepends a 22-byte header with width at offset 10, height at 12 and units per inch at 14; the
// other bytes after the first four stay zero.
QByteArray Placeable(const QByteArray &wmf, quint16 width, quint16 height, quint16 unitsPerInch)
{
    QByteArray header(22, '\0');
    qToLittleEndian<quint32>(0x9AC6CDD7, header.data());
    qToLittleEndian<quint16>(width, header.data() + 10);
    qToLittleEndian<quint16>(height, header.data() + 12);
    qToLittleEndian<quint16>(unitsPerInch, header.data() + 14);
    quint16 checksum = 0;
    // The checksum is the XOR of the first ten 16-bit words, bytes 0 to 19, and is stored at
    // offset 20.
    for (int word = 0; word < 10; ++word)
        checksum ^= qFromLittleEndian<quint16>(header.constData() + 2 * word);
    qToLittleEndian<quint16>(checksum, header.data() + 20);
    return header + wmf;
}

// Where the first record of a type starts.
qsizetype EmfRecord(const QByteArray &emf, quint32 type)
{
    // Each record starts with a 32-bit type and a 32-bit size in bytes, so the walk steps by the
    // size it reads; it stops once fewer than 8 bytes remain.
    for (qsizetype at = 0; at + 8 <= emf.size(); at += qFromLittleEndian<quint32>(emf.constData() + at + 4)) {
        if (qFromLittleEndian<quint32>(emf.constData() + at) == type)
            return at;
    }
    qFatal("no EMF record of type %u", type);
}

qsizetype WmfRecord(const QByteArray &wmf, quint16 function)
{
    // Starts after the 18-byte header, with no placeable header before it; a record's 32-bit size
    // counts 16-bit words, hence the doubling, and its function sits at offset 4.
    for (qsizetype at = 18; at + 6 <= wmf.size(); at += 2 * qFromLittleEndian<quint32>(wmf.constData() + at)) {
        if (qFromLittleEndian<quint16>(wmf.constData() + at + 4) == function)
            return at;
    }
    qFatal("no WMF record of function %x", function);
}

// Record identifiers used to find the first bitmap record in each fixture, which the damaged cases
// patch.
constexpr quint32 EmrStretchDiBits = 81;
constexpr quint16 MetaStretchDib = 0x0F43;

} // namespace

// Columns: the fixture file, the expected kind property, the exact stored bytes, and the size
// shown in document units.
void TestRtfPictures::metafileShown_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSizeF>("shown");

    // 1440 by 720 twips, at 15 twips to the 1/96 inch.
    QTest::newRow("EMF") << "emf-only.rtf" << "emf" << Emf() << QSizeF(96, 48);
    QTest::newRow("WMF") << "wmf-only.rtf" << "wmf" << Wmf() << QSizeF(96, 48);
    // LibreOffice's own: the EMF with a WMF for readers without it, and
    // its goal size scaled by 98 and 97 percent.
    QTest::newRow("LibreOffice's EMF") << "libreoffice-emf.rtf" << "emf" << Emf()
                                       << QSizeF(1455 / 15.0 * 0.98, 735 / 15.0 * 0.97);
}

void TestRtfPictures::metafileShown()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(QSizeF, shown);

    QString error;
    const auto document = Read(ReadFile(file), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A picture that cannot be shown leaves the text "[picture]", as damagedMetafile checks, so
    // its absence shows the picture was accepted.
    QVERIFY(!document->toPlainText().contains(QStringLiteral("[picture]")));
    const QList<QTextImageFormat> pictures = Pictures(*document);
    QCOMPARE(pictures.size(), 1);
    const QTextImageFormat picture = pictures.first();
    QCOMPARE(picture.stringProperty(RichText::PictureKind), kind);
    // For the third row the stored bytes equal the EMF fixture, although its RTF also carries a
    // WMF.
    QCOMPARE(picture.property(RichText::PictureBytes).toByteArray(), bytes);
    // For the third row, 1455 / 15 = 97 times 0.98 gives 95.06, and 735 / 15 = 49 times 0.97 gives
    // 47.53.
    QCOMPARE(QSizeF(picture.width(), picture.height()), shown);

    // Drawn for the size shown, at 150 dots to the inch.
    const QImage image = ImageOf(*document, picture);
    QVERIFY(!image.isNull());
    // 96 by 48 units become 150 by 75 pixels; the tolerance of one allows rounding, as 95.06 * 150
    // / 96 = 148.5.
    QVERIFY2(qAbs(image.width() - shown.width() * 150 / 96) <= 1, qPrintable(QString::number(image.width())));
    QVERIFY2(qAbs(image.height() - shown.height() * 150 / 96) <= 1, qPrintable(QString::number(image.height())));
    QVERIFY(ShowsDrawing(image));
}

void TestRtfPictures::ownSizeWithoutGoal_data()
{
    QTest::addColumn<QByteArray>("blip");
    QTest::addColumn<QByteArray>("bytes");

    // The EMF header carries its own frame size, so no extra header is needed.
    QTest::newRow("EMF") << QByteArray("emfblip") << Emf();
    // A Windows metafile tells its size only in the placeable header before
    // it: LibreOffice's drawing spans 2566 by 1296 units, 2566 to the inch.
    QTest::newRow("WMF with the placeable header") << QByteArray("wmetafile8") << Placeable(Wmf(), 2566, 1296, 2566);
}

void TestRtfPictures::ownSizeWithoutGoal()
{
    QFETCH(QByteArray, blip);
    QFETCH(QByteArray, bytes);

    // Without \picwgoal and \pichgoal the drawing is shown at the size it
    // gives itself: an inch by half an inch, 96 by 48 in the document.
    const auto document = Read(Header + "{\\pict\\" + blip + " " + Hex(bytes) + "}}");
    const QList<QTextImageFormat> pictures = Pictures(*document);
    QCOMPARE(pictures.size(), 1);
    // The tolerance of two covers the placeable height: 1296 / 2566 of an inch is about 48.5
    // units.
    QVERIFY2(qAbs(pictures.first().width() - 96) <= 2, qPrintable(QString::number(pictures.first().width())));
    QVERIFY2(qAbs(pictures.first().height() - 48) <= 2, qPrintable(QString::number(pictures.first().height())));
    QVERIFY(ShowsDrawing(ImageOf(*document, pictures.first())));
}

void TestRtfPictures::bitmapAlternativeWins_data()
{
    QTest::addColumn<QByteArray>("body");

    const QByteArray png = Hex(GreenPng());
    const QByteArray wmf = Hex(Wmf());
    const QByteArray emf = Hex(Emf());
    // The picture property group and blip identifier before the PNG data must be skipped rather
    // than taken as data.
    QTest::newRow("PNG, then the WMF for older readers")
        << "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv }}}\\picwgoal1440\\pichgoal720\\pngblip"
           "{\\*\\blipuid 0123456789abcdef0123456789abcdef}\n" + png + "}}"
           "{\\nonshppict{\\pict\\picwgoal1440\\pichgoal720\\wmetafile8\n" + wmf + "}}";
    // The same pair with the order reversed, so the choice does not depend on which alternative
    // comes first.
    QTest::newRow("the WMF for older readers, then PNG")
        << "{\\nonshppict{\\pict\\wmetafile8\\picwgoal1440\\pichgoal720\n" + wmf + "}}"
           "{\\*\\shppict{\\pict\\pngblip\\picwgoal1440\\pichgoal720{\\*\\blipuid 0011}\n" + png + "}}";
    QTest::newRow("PNG, then the EMF for older readers")
        << "{\\*\\shppict{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + png + "}}"
           "{\\nonshppict{\\pict\\emfblip\\picwgoal1440\\pichgoal720 " + emf + "}}";
}

void TestRtfPictures::bitmapAlternativeWins()
{
    QFETCH(QByteArray, body);

    QString error;
    const auto document = Read(Header + "a" + body + "b}", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Exactly one object replacement character between a and b shows the metafile alternative
    // added nothing to the text.
    QCOMPARE(document->toPlainText(), QStringLiteral("a\uFFFCb"));
    const QList<QTextImageFormat> pictures = Pictures(*document);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().stringProperty(RichText::PictureKind), QStringLiteral("png"));
    QCOMPARE(pictures.first().property(RichText::PictureBytes).toByteArray(), GreenPng());
    QCOMPARE(ImageOf(*document, pictures.first()).pixelColor(4, 4), QColor(0, 160, 0));
}

void TestRtfPictures::damagedMetafile_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray emf = Emf();
    const QByteArray wmf = Wmf();
    // Offsets of each fixture's first bitmap record, the targets of the patched rows below.
    const qsizetype emfBitmap = EmfRecord(emf, EmrStretchDiBits);
    const qsizetype wmfBitmap = WmfRecord(wmf, MetaStretchDib);

    QTest::newRow("EMF cut in half") << QByteArray("emfblip") << emf.left(emf.size() / 2);
    QTest::newRow("EMF header only") << QByteArray("emfblip") << emf.left(88);
    // The record's size field, at offset 4, is set far beyond the length of the file.
    QTest::newRow("EMF record longer than the file")
        << QByteArray("emfblip") << Patched(emf, emfBitmap + 4, 0x7FFFFFF0);
    QTest::newRow("EMF record of no length") << QByteArray("emfblip") << Patched(emf, emfBitmap + 4, 0);
    // The bitmap's header claims a picture of 2^31 by 2^31 pixels.
    QTest::newRow("EMF bitmap of a huge size")
        << QByteArray("emfblip")
        << Patched(Patched(emf, emfBitmap + qFromLittleEndian<quint32>(emf.constData() + emfBitmap + 48) + 4,
                           0x7FFFFFFF),
                   emfBitmap + qFromLittleEndian<quint32>(emf.constData() + emfBitmap + 48) + 8, 0x7FFFFFFF);
    // The 32-bit value at record offset 48 is the one the huge-size row above follows to reach the
    // bitmap's width and height; here it points far past the record.
    QTest::newRow("EMF bitmap outside its record") << QByteArray("emfblip") << Patched(emf, emfBitmap + 48, 0xFFFFFF00);
    QTest::newRow("WMF cut in half") << QByteArray("wmetafile8") << wmf.left(wmf.size() / 2);
    // A WMF record's size is its first field, counted in 16-bit words.
    QTest::newRow("WMF record longer than the file")
        << QByteArray("wmetafile8") << Patched(wmf, wmfBitmap, 0x7FFFFFFF);
    QTest::newRow("WMF bitmap of a huge size")
        << QByteArray("wmetafile8") << Patched(wmf, wmfBitmap + 6 + 22 + 4, 0x00FFFFFF);
    // Only the 18 bytes that WmfRecord skips as the header remain.
    QTest::newRow("WMF header only") << QByteArray("wmetafile8") << wmf.left(18);
    QTest::newRow("text, not a metafile") << QByteArray("emfblip") << QByteArray("not a picture at all");
    // The EMF bytes are labelled as WMF, so the kind the RTF names must not be trusted over what
    // the bytes hold.
    QTest::newRow("an EMF given as WMF") << QByteArray("wmetafile8") << emf;
}

void TestRtfPictures::damagedMetafile()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, bytes);

    QString error;
    // The goal size of 1440 by 720 twips matches the 150 by 75 pixels used for the direct render
    // below.
    const QByteArray rtf = Header + "a{\\pict\\" + kind + "\\picwgoal1440\\pichgoal720 " + Hex(bytes) + "}b}";
    const auto document = Read(rtf, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // A picture that cannot be drawn is replaced by the text "[picture]", and reading still
    // reports no error.
    QCOMPARE(document->toPlainText(), QStringLiteral("a[picture]b"));

    // Maps the control word back to the renderer's kind so the same bytes can be checked without
    // RTF.
    const TMetafileKind metafile = kind == "emfblip" ? TMetafileKind::Emf : TMetafileKind::Wmf;
    QString why;
    // The renderer must both return a null image and give a reason for it.
    QVERIFY(RenderMetafile(bytes, metafile, QSize(150, 75), &why).isNull());
    QVERIFY(!why.isEmpty());
}

void TestRtfPictures::survivesScrambledBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TMetafileKind>("kind");

    QTest::newRow("EMF") << Emf() << TMetafileKind::Emf;
    QTest::newRow("WMF") << Wmf() << TMetafileKind::Wmf;
}

void TestRtfPictures::survivesScrambledBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TMetafileKind, kind);

    // Bytes changed at random places, the header included: each is drawn or
    // refused, and none brings the program down or runs for long.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false")); // about what it cannot draw
    // A fixed seed makes every run scramble the same bytes, so a failure can be repeated.
    QRandomGenerator random(20260514);
    int drawn = 0;
    for (int round = 0; round < 300; ++round) {
        QByteArray scrambled = bytes;
        for (int change = 0; change < 6; ++change) {
            // About half the changes land in the first 200 bytes, where the headers are, and the
            // rest anywhere; bounded excludes its upper limit, so the index stays in range.
            const qsizetype at = random.bounded(qsizetype(400)) < 200 ? random.bounded(qsizetype(200))
                                                                      : random.bounded(scrambled.size());
            scrambled[at] = char(random.bounded(256));
        }
        QString error;
        const QImage image = RenderMetafile(scrambled, kind, QSize(150, 75), &error);
        // The contract holds either way: a null image comes with a reason, and a drawn one comes
        // with none.
        QVERIFY(image.isNull() != error.isEmpty());
        drawn += image.isNull() ? 0 : 1;
    }
    QVERIFY(drawn > 0); // changes to pixels or colours alone still draw
}

void TestRtfPictures::hugeGoalSizeIsCapped()
{
    // A goal of 100,000 by 50,000 pixels is drawn smaller, in proportion.
    QString why;
    // The requested size is far above the limits declared beside RenderMetafile.
    const QImage image = RenderMetafile(Emf(), TMetafileKind::Emf, QSize(100000, 50000), &why);
    QVERIFY2(!image.isNull(), qPrintable(why));
    QVERIFY(image.width() <= MaxMetafileSide && image.height() <= MaxMetafileSide);
    QVERIFY(qint64(image.width()) * image.height() <= MaxMetafilePixels);
    // The 2 to 1 proportion of the request is kept within two pixels after shrinking.
    QVERIFY(qAbs(image.width() - 2 * image.height()) <= 2);
    QVERIFY(ShowsDrawing(image));
}

void TestRtfPictures::writtenBack_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("blip");
    QTest::addColumn<QByteArray>("bytes");

    // The blip column includes the backslash so indexOf finds the control word itself.
    QTest::newRow("EMF") << "emf-only.rtf" << QByteArray("\\emfblip") << Emf();
    QTest::newRow("WMF") << "wmf-only.rtf" << QByteArray("\\wmetafile8") << Wmf();
}

void TestRtfPictures::writtenBack()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, blip);
    QFETCH(QByteArray, bytes);

    const auto document = Read(ReadFile(file));
    const QByteArray rtf = WriteRtf(*document);

    // The metafile itself, as other readers know it, not a stand-in.
    const qsizetype at = rtf.indexOf(blip);
    QVERIFY(at > 0);
    // The control words lie between the opening of the enclosing picture group and the first
    // newline after the blip word, where the hex data begins.
    const qsizetype start = rtf.lastIndexOf("{\\pict", at);
    const qsizetype hex = rtf.indexOf('\n', at);
    const QByteArray words = rtf.mid(start, hex - start);
    QVERIFY2(words.contains("\\picwgoal1440") && words.contains("\\pichgoal720"), words.constData());
    // The writer adds no PNG version alongside the metafile.
    QVERIFY(!rtf.contains("\\pngblip"));
    // The hex runs from that newline to the group's closing brace; line breaks are removed before
    // decoding.
    QByteArray data = rtf.mid(hex, rtf.indexOf('}', hex) - hex);
    QCOMPARE(QByteArray::fromHex(data.replace('\n', "")), bytes);

    // Reading the written RTF again must give the same bytes, the same 96 by 48 size and a
    // drawable image.
    const auto again = Read(rtf);
    const QList<QTextImageFormat> pictures = Pictures(*again);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().property(RichText::PictureBytes).toByteArray(), bytes);
    QCOMPARE(QSizeF(pictures.first().width(), pictures.first().height()), QSizeF(96, 48));
    QVERIFY(ShowsDrawing(ImageOf(*again, pictures.first())));
}

void TestRtfPictures::keptByNativeFormat()
{
    const auto document = Read(ReadFile(QStringLiteral("wmf-only.rtf")));
    // Stores the document in the native format and reads it back into a fresh document, which must
    // draw the picture again from its stored bytes.
    QByteArray stored = NativeBytes(*document);
    QBuffer buffer(&stored);
    buffer.open(QIODevice::ReadOnly);
    QTextDocument again;
    QString error;
    QVERIFY2(ReadNative(&buffer, &again, &error), qPrintable(error));

    const QList<QTextImageFormat> pictures = Pictures(again);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first().stringProperty(RichText::PictureKind), QStringLiteral("wmf"));
    QCOMPARE(pictures.first().property(RichText::PictureBytes).toByteArray(), Wmf());
    const QImage image = ImageOf(again, pictures.first());
    // 96 by 48 units at 150 / 96 give 150 by 75 pixels.
    QCOMPARE(image.size(), QSize(150, 75));
    QVERIFY(ShowsDrawing(image));
}

void TestRtfPictures::drawnWhenProvided()
{
    // A document whose pictures have bytes but no images yet, as one built in code.
    QTextDocument document;
    QTextImageFormat picture;
    picture.setName(QStringLiteral("picture-emf"));
    // 192 by 96 units at 150 / 96 should give an image of 300 by 150 pixels.
    picture.setWidth(192);
    picture.setHeight(96);
    picture.setProperty(RichText::PictureBytes, Emf());
    picture.setProperty(RichText::PictureKind, QStringLiteral("emf"));
    QTextCursor(&document).insertImage(picture);

    // Fills the document's image resources from each picture's stored bytes and kind; before this
    // the resource is missing.
    ProvideRichPictures(document);
    const QImage image = ImageOf(document, picture);
    QCOMPARE(image.size(), QSize(300, 150));
    QVERIFY(ShowsDrawing(image));
}

void TestRtfPictures::shapePictures_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("kinds");

    const QByteArray png = Hex(GreenPng());
    const QByteArray emf = Hex(Emf());
    const QByteArray wmf = Hex(Wmf());
    // What the shape looks like for readers without shapes is not read twice.
    const QByteArray result = "{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbx}}{\\*\\shppict{\\pict\\pngblip " + png + "}}}";

    // The picture of a shape sits inside the value of its pib property.
    QTest::newRow("EMF picture of a shape")
        << "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1440\\shpbottom720{\\sp{\\sn shapeType}{\\sv 75}}"
           "{\\sp{\\sn pib}{\\sv {\\pict\\emfblip\\picwgoal1440\\pichgoal720\n" + emf + "}}}}" + result + "}"
        << QStringList{"emf"};
    // The pib property lies between two other properties, which must not disturb it.
    QTest::newRow("WMF picture of a shape, among other properties")
        << "{\\shp{\\*\\shpinst{\\sp{\\sn fFilled}{\\sv 0}}{\\sp{\\sn pib}{\\sv {\\pict\\wmetafile8\\picwgoal1440"
           "\\pichgoal720\n" + wmf + "}}}{\\sp{\\sn fLine}{\\sv 0}}}" + result + "}"
        << QStringList{"wmf"};
    // Of the three shapes in the group, the middle one has no picture, so two pictures follow in
    // document order.
    QTest::newRow("group of shapes")
        << "{\\shpgrp{\\*\\shpinst{\\sp{\\sn groupLeft}{\\sv 0}}"
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\emfblip\\picwgoal1440\\pichgoal720 " + emf + "}}}}}"
           "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}}"
           "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal240\\pichgoal120 " + png + "}}}}}}"
           + result + "}"
        << QStringList{"emf", "png"};
    // Inside the pib value the PNG alternative is chosen over the WMF, as with pictures outside
    // shapes.
    QTest::newRow("shape picture with a PNG alternative")
        << "{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv {\\*\\shppict{\\pict\\pngblip " + png + "}}"
           "{\\nonshppict{\\pict\\wmetafile8 " + wmf + "}}}}}}"
        << QStringList{"png"};
}

void TestRtfPictures::shapePictures()
{
    QFETCH(QByteArray, body);
    QFETCH(QStringList, kinds);

    QString error;
    const auto document = Read(Header + "a" + body + "b}", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // One object replacement character for each expected picture, and none for the skipped
    // fallback result.
    QCOMPARE(document->toPlainText(), "a" + QString(kinds.size(), QChar::ObjectReplacementCharacter) + "b");
    const QList<QTextImageFormat> pictures = Pictures(*document);
    QStringList read;
    for (const QTextImageFormat &picture : pictures) {
        read << picture.stringProperty(RichText::PictureKind);
        QVERIFY(!ImageOf(*document, picture).isNull());
    }
    QCOMPARE(read, kinds);
    // The PNG is solid green, so the red and blue check only applies when the first picture is a
    // metafile.
    if (kinds.first() != u"png")
        QVERIFY(ShowsDrawing(ImageOf(*document, pictures.first())));
}

// QTEST_MAIN supplies main() and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRtfPictures)
#include "tst_rtfpictures.moc"
