/*
 * Tests the office-format converter, TOfficeConverter, through QTest, with one test function per
 * behaviour and table-driven rows. Each test builds a converter from an soffice path, where an
 * empty path means no LibreOffice, and finds a format index from a file name with ImportIndexOf or
 * ExportIndexOf. It then passes that index to Import or Export. Failures arrive as EFileError,
 * which ErrorOf turns into text that is checked for the quoted path and a reason. The LibreOffice
 * tests write a shell script named soffice into a temporary folder, which logs its arguments or
 * misbehaves on purpose, and shorten Timeout where the script hangs.
 */
#include "errors.h"
#include "officeconverter.h"
#include "testmain.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <unistd.h>

// The office-format converter: the formats and dialog filters it offers with
// and without LibreOffice, round trips through each format it reads and
// writes itself, the errors of unreadable and unwritable files (a failed
// export leaves no file and an existing one as it was), and LibreOffice's
// conversions: the real one where it is installed, and stand-in scripts that
// show what it is handed, and what happens when it hangs, fails or writes nothing.
class TestOfficeConverter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    // Each _data slot fills the table for the test function of the same name, and QTest runs that
    // function once per row.
    void formatsAndFilters_data();
    void formatsAndFilters();
    void indexOfExtension_data();
    void indexOfExtension();
    void roundTrip_data();
    void roundTrip();
    void odtExportIsAnOpenDocumentPackage();
    void textEncodings_data();
    void textEncodings();
    void htmlPictures_data();
    void htmlPictures();
    void unreadableFileThrows_data();
    void unreadableFileThrows();
    void unwritableExportThrowsAndLeavesNothing_data();
    void unwritableExportThrowsAndLeavesNothing();
    void libreOfficeIsHandedPlainNames_data();
    void libreOfficeIsHandedPlainNames();
    void libreOfficeFailures_data();
    void libreOfficeFailures();
    void libreOfficeRoundTrip();
};

namespace {

// This is the plain text of Letter() as Text() returns it, with its two blocks joined by one
// newline. The ü, ß and € check that non-ASCII characters survive every format.
const QString Sample = QStringLiteral("Dear parents, the session moved to Tuesday: Grüße, € 20.\nSecond paragraph");

// Two paragraphs; "the session" is bold, the rest is not.
std::unique_ptr<QTextDocument> Letter()
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    // The plain runs get an explicit Normal weight, so that the font-weight property WeightAt
    // reads sets them apart from the bold run.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Dear parents, "), plain);
    cursor.insertText(QStringLiteral("the session"), bold);
    cursor.insertText(QStringLiteral(" moved to Tuesday: Grüße, € 20."), plain);
    // insertBlock starts the second paragraph, and Text() later joins the blocks with the single
    // newline that Sample has.
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Second paragraph"), plain);
    return doc;
}

// The weight of the characters where the text first appears; -1 when it does not.
int WeightAt(const QTextDocument &doc, const QString &text)
{
    // Searches the plain text of the whole document and uses the first match only.
    const int position = doc.toPlainText().indexOf(text);
    if (position < 0)
        return -1;
    // QTextCursor needs a non-const document, and this cursor only reads formats.
    QTextCursor cursor(const_cast<QTextDocument *>(&doc));
    // charFormat gives the format of the character before the cursor, so position + 1 reads the
    // first character of the match. For example, "Dear parents" is found at 0, and the cursor at 1
    // reports the format of the D.
    cursor.setPosition(position + 1);
    return cursor.charFormat().fontWeight();
}

// The document's text with the whitespace at its ends and in its lines
// evened out, so that a format's trailing newline or line spacing does not count.
QString Text(const QTextDocument &doc)
{
    QStringList lines;
    // Walks every block in order. Any format that adds blank paragraphs or a trailing empty block
    // still compares equal to Sample.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // simplified() trims both ends and turns each inner run of whitespace into one space. A
        // block that is left empty is dropped.
        const QString line = block.text().simplified();
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines.join(u'\n');
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array instead of a failure, so callers compare
    // contents directly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // When these checks fail, they return from this helper only, and QTest still records the
    // failure against the running test.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList Entries(const QString &folder)
{
    // Hidden entries are included and sorted by name, so a leftover temporary file, even one whose
    // name starts with a dot, changes the comparison, and the order is stable.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A stand-in for soffice: a shell script in the folder, run with the arguments
// the converter gives LibreOffice.
QString WriteScript(const QString &folder, const QByteArray &body)
{
    // The converter runs this script in place of LibreOffice, so the file must carry the name
    // soffice.
    const QString path = QDir(folder).filePath(QStringLiteral("soffice"));
    QFile file(path);
    // Returns an empty path when the file cannot be written, which makes the callers' checks on
    // the path fail.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // The shebang line runs the body under /bin/sh, and the trailing newline ends its last
    // command.
    file.write("#!/bin/sh\n" + body + '\n');
    file.close();
    // Adds execute permission so that the converter can start the file as a program.
    // libreOfficeFailures takes the bit away again for its row that must not start.
    file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return path;
}

// Gone, or a zombie nobody has reaped yet.
bool ProcessGone(qint64 pid)
{
    // Signal 0 only checks that the pid exists. A failed call means the process is gone.
    if (::kill(pid_t(pid), 0) != 0)
        return true;
    // A zombie still answers kill, so the state field of /proc/<pid>/stat is read. It follows the
    // closing parenthesis of the command name and one space, hence close + 2. lastIndexOf is used
    // because the name itself may contain ')'. An empty read gives false, and QTRY_VERIFY then
    // tries again.
    const QByteArray stat = ReadAll(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && stat.mid(close + 2, 1) == "Z";
}

QString ErrorOf(const std::function<void()> &action)
{
    try {
        // Other exception types are not caught here and leave the test function.
        action();
    } catch (const EFileError &error) {
        return error.text();
    }
    // When nothing is thrown, the empty string fails every later contains() check on the path, so
    // a missing error is noticed.
    return {};
}

} // namespace

void TestOfficeConverter::cleanup()
{
    // QTest runs this after every test function. It checks that no converter call left a top-level
    // window open.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestOfficeConverter::formatsAndFilters_data()
{
    QTest::addColumn<QString>("soffice");
    QTest::addColumn<QString>("importFilter");
    QTest::addColumn<QString>("exportFilter");

    // Without LibreOffice, import has no odt while export still offers it, so the converter writes
    // ODT itself. With LibreOffice, docx and doc are added to import, with odt after them, and
    // docx is added to export. The order of the entries fixes the indexes that indexOfExtension
    // expects.
    QTest::newRow("without LibreOffice")
        << QString()
        << QStringLiteral("Rich Text Format (*.rtf);;HTML files (*.htm *.html);;Markdown (*.md *.markdown);;"
                          "Plain text (*.txt)")
        << QStringLiteral("Rich Text Format (*.rtf);;OpenDocument Text (*.odt);;HTML files (*.htm *.html);;"
                          "Markdown (*.md *.markdown);;Plain text (*.txt)");
    QTest::newRow("with LibreOffice")
        << QStringLiteral("/opt/office/soffice")
        << QStringLiteral("Rich Text Format (*.rtf);;HTML files (*.htm *.html);;Markdown (*.md *.markdown);;"
                          "Plain text (*.txt);;Word document (*.docx);;Word 97-2003 document (*.doc);;"
                          "OpenDocument Text (*.odt)")
        << QStringLiteral("Rich Text Format (*.rtf);;OpenDocument Text (*.odt);;HTML files (*.htm *.html);;"
                          "Markdown (*.md *.markdown);;Plain text (*.txt);;Word document (*.docx)");
}

void TestOfficeConverter::formatsAndFilters()
{
    QFETCH(QString, soffice);
    QFETCH(QString, importFilter);
    QFETCH(QString, exportFilter);

    const TOfficeConverter converter(soffice);
    QCOMPARE(converter.HasLibreOffice(), !soffice.isEmpty());
    QCOMPARE(converter.ImportFilter(), importFilter);
    QCOMPARE(converter.ExportFilter(), exportFilter);
    // One format per filter entry, in the same order.
    QCOMPARE(converter.ImportFormats().size(), importFilter.split(QStringLiteral(";;")).size());
    QCOMPARE(converter.ExportFormats().size(), exportFilter.split(QStringLiteral(";;")).size());
    // RTF comes first among the export formats, at index 0.
    QCOMPARE(converter.ExportFormats().constFirst().Extensions, QStringList{QStringLiteral("rtf")});
}

void TestOfficeConverter::indexOfExtension_data()
{
    QTest::addColumn<bool>("libreOffice");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("importIndex");
    QTest::addColumn<int>("exportIndex");

    // Each index is a position in the filter strings. For import, rtf is 0, html 1, md 2, txt 3,
    // docx 4, doc 5 and odt 6. For export, rtf is 0, odt 1, html 2, md 3, txt 4 and docx 5. A
    // value of -1 means no format matches.
    QTest::newRow("rtf") << false << QStringLiteral("/home/anna/letter.rtf") << 0 << 0;
    // Extensions are matched without regard to case.
    QTest::newRow("capitals") << false << QStringLiteral("LETTER.HTML") << 1 << 2;
    QTest::newRow("second extension") << false << QStringLiteral("page.htm") << 1 << 2;
    QTest::newRow("markdown") << false << QStringLiteral("notes.markdown") << 2 << 3;
    // Only the last suffix counts, so v2 is ignored.
    QTest::newRow("text") << false << QStringLiteral("notes.v2.txt") << 3 << 4;
    QTest::newRow("odt, written without LibreOffice") << false << QStringLiteral("a.odt") << -1 << 1;
    QTest::newRow("odt, read by LibreOffice") << true << QStringLiteral("a.odt") << 6 << 1;
    QTest::newRow("docx without LibreOffice") << false << QStringLiteral("a.docx") << -1 << -1;
    QTest::newRow("docx with LibreOffice") << true << QStringLiteral("a.docx") << 4 << 5;
    QTest::newRow("doc is read only") << true << QStringLiteral("a.doc") << 5 << -1;
    // The dot in the folder name must not be taken as the extension of a file that has none.
    QTest::newRow("no extension, dotted folder") << true << QStringLiteral("/tmp/v1.rtf/letter") << -1 << -1;
    QTest::newRow("unknown") << true << QStringLiteral("picture.png") << -1 << -1;
    // An extension matches only as a whole, so rtfx is not rtf.
    QTest::newRow("extension as a prefix") << true << QStringLiteral("a.rtfx") << -1 << -1;
}

void TestOfficeConverter::indexOfExtension()
{
    QFETCH(bool, libreOffice);
    QFETCH(QString, path);
    QFETCH(int, importIndex);
    QFETCH(int, exportIndex);

    // The path is only compared for lookups, so it need not exist.
    const TOfficeConverter converter(libreOffice ? QStringLiteral("/usr/bin/soffice") : QString());
    QCOMPARE(converter.ImportIndexOf(path), importIndex);
    QCOMPARE(converter.ExportIndexOf(path), exportIndex);
}

void TestOfficeConverter::roundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("keepsBold");

    QTest::newRow("rtf") << QStringLiteral("letter.rtf") << true;
    QTest::newRow("htm") << QStringLiteral("letter.htm") << true;
    QTest::newRow("html") << QStringLiteral("letter.html") << true;
    QTest::newRow("md") << QStringLiteral("letter.md") << true;
    QTest::newRow("markdown") << QStringLiteral("letter.markdown") << true;
    // Plain text cannot hold bold, so for this row only the text is compared.
    QTest::newRow("txt") << QStringLiteral("letter.txt") << false;
}

void TestOfficeConverter::roundTrip()
{
    QFETCH(QString, fileName);
    QFETCH(bool, keepsBold);

    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    const TOfficeConverter converter{QString()};
    const auto letter = Letter();
    converter.Export(converter.ExportIndexOf(path), path, *letter);
    // Only the target file remains in the folder, so the export leaves no temporary file beside
    // it.
    QCOMPARE(Entries(folder.path()), QStringList{fileName});

    QTextDocument read;
    // This text must disappear, which shows that Import replaces the document's content instead of
    // appending to it.
    read.setPlainText(QStringLiteral("replaced by the import"));
    converter.Import(converter.ImportIndexOf(path), path, read);
    QCOMPARE(Text(read), Sample);
    if (keepsBold) {
        QCOMPARE(WeightAt(read, QStringLiteral("the session")), int(QFont::Bold));
        QCOMPARE(WeightAt(read, QStringLiteral("Dear parents")), int(QFont::Normal));
    }
}

void TestOfficeConverter::odtExportIsAnOpenDocumentPackage()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("letter.odt"));
    const TOfficeConverter converter{QString()};
    converter.Export(converter.ExportIndexOf(path), path, *Letter());

    // A zip whose first entry, stored, is the mimetype that names a text document.
    const QByteArray bytes = ReadAll(path);
    // A ZIP local file header starts with this signature.
    QVERIFY(bytes.startsWith("PK\x03\x04"));
    // The fixed part of a ZIP local header is 30 bytes, so the first entry's name starts at 30.
    // The 8-byte name "mimetype" is followed directly by its data at 38 when there is no extra
    // field. Because the entry is stored uncompressed, the 39-character media type can be read as
    // it stands.
    QCOMPARE(bytes.mid(30, 8), QByteArray("mimetype"));
    QCOMPARE(bytes.mid(38, 39), QByteArray("application/vnd.oasis.opendocument.text"));
    // The content.xml entry's name appears somewhere later in the archive.
    QVERIFY(bytes.contains("content.xml"));
}

void TestOfficeConverter::textEncodings_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString text = QStringLiteral("Grüße, Łódź");
    // The explicit FF FE mark below is the little-endian byte order mark that matches this
    // encoder.
    QStringEncoder utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-8") << QStringLiteral("a.txt") << text.toUtf8() << text;
    QTest::newRow("UTF-8 with byte order mark")
        << QStringLiteral("a.txt") << QByteArray("\xEF\xBB\xBF" + text.toUtf8()) << text;
    QTest::newRow("UTF-16 with byte order mark")
        << QStringLiteral("a.txt") << QByteArray("\xFF\xFE" + QByteArray(utf16.encode(text))) << text;
    // These bytes are not valid UTF-8 and must be read as Latin-1 to give the expected Grüße.
    QTest::newRow("Latin-1") << QStringLiteral("a.txt") << QByteArray("Gr\xFC\xDF" "e") << QStringLiteral("Grüße");
    QTest::newRow("Markdown in UTF-8") << QStringLiteral("a.md") << text.toUtf8() << text;
    // When no charset is declared, the HTML must be read as UTF-8.
    QTest::newRow("HTML without charset") << QStringLiteral("a.html")
                                          << QByteArray("<p>" + text.toUtf8() + "</p>") << text;
    // The declared charset must win over that default, because the same bytes are not valid UTF-8.
    QTest::newRow("HTML naming its charset")
        << QStringLiteral("a.html")
        << QByteArray("<html><head><meta charset=\"iso-8859-1\"></head><body><p>Gr\xFC\xDF" "e</p></body></html>")
        << QStringLiteral("Grüße");
}

void TestOfficeConverter::textEncodings()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    WriteAll(path, bytes);
    const TOfficeConverter converter{QString()};
    QTextDocument doc;
    converter.Import(converter.ImportIndexOf(path), path, doc);
    QCOMPARE(Text(doc), text);
}

void TestOfficeConverter::htmlPictures_data()
{
    // The importer must keep this size and colour, which htmlPictures checks.
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("png");

    // The data URL carries the PNG itself, while the second row names a file relative to the page.
    // The test writes that file in both rows.
    QTest::newRow("data URL") << QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64()) << png;
    QTest::newRow("file beside the page") << QStringLiteral("pictures/blue.png") << png;
}

void TestOfficeConverter::htmlPictures()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, png);

    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("pictures")));
    WriteAll(folder.filePath(QStringLiteral("pictures/blue.png")), png);
    const QString path = folder.filePath(QStringLiteral("page.html"));
    WriteAll(path, QStringLiteral("<p>Before <img src=\"%1\"> after</p>").arg(source).toUtf8());

    const TOfficeConverter converter{QString()};
    QTextDocument doc;
    converter.Import(converter.ImportIndexOf(path), path, doc);

    QTextCursor cursor(&doc);
    // "Before " has 7 characters, so the image character sits at position 7 and the cursor at 8
    // reports its format.
    cursor.setPosition(QStringLiteral("Before ").size() + 1);
    const QTextImageFormat picture = cursor.charFormat().toImageFormat();
    QVERIFY(picture.isValid());
    // The picture must be reachable from the document under the name the image format holds, with
    // the right size and pixels.
    const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QImage>();
    QCOMPARE(shown.size(), QSize(32, 24));
    QCOMPARE(shown.pixelColor(5, 5), QColor(30, 120, 200));
}

void TestOfficeConverter::unreadableFileThrows_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");   // null: no such file
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("reason");

    // The ü in the name checks that the path appears unaltered in the message.
    QTest::newRow("missing") << QStringLiteral("gone ü.rtf") << QByteArray() << false
                             << QStringLiteral("No such file");
    QTest::newRow("missing html") << QStringLiteral("gone.html") << QByteArray() << false
                                  << QStringLiteral("No such file");
    // A folder named like a text file must be reported as a folder.
    QTest::newRow("a folder") << QStringLiteral("letters.txt") << QByteArray() << true
                              << QStringLiteral("folder");
    QTest::newRow("not RTF") << QStringLiteral("letter.rtf") << QByteArray("Dear parents") << false
                             << QStringLiteral("not in Rich Text Format");
    // The group is opened but never closed, so the error must say that the file ends inside a
    // group.
    QTest::newRow("truncated RTF") << QStringLiteral("letter.rtf") << QByteArray("{\\rtf1\\ansi {\\b Dear") << false
                                   << QStringLiteral("ends inside a group");
}

void TestOfficeConverter::unreadableFileThrows()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, folder);
    QFETCH(QString, reason);

    QTemporaryDir temp;
    const QString path = temp.filePath(fileName);
    // The setup leaves one of three states: a folder at the path, a file with the given bytes, or
    // nothing at all for a null array.
    if (folder)
        QVERIFY(QDir(temp.path()).mkdir(fileName));
    else if (!bytes.isNull())
        WriteAll(path, bytes);

    const TOfficeConverter converter{QString()};
    QTextDocument doc;
    const QString error = ErrorOf([&] { converter.Import(converter.ImportIndexOf(path), path, doc); });
    // Every error names the path in double quotes.
    QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(path)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

void TestOfficeConverter::unwritableExportThrowsAndLeavesNothing_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("missingFolder");

    // Each format the converter writes without LibreOffice gets two rows: a missing parent folder
    // and a folder standing at the target path.
    for (const char *name : {"letter.rtf", "letter.odt", "letter.html", "letter.md", "letter.txt"}) {
        QTest::addRow("%s in a missing folder", name) << QString::fromLatin1(name) << true;
        QTest::addRow("%s over a folder", name) << QString::fromLatin1(name) << false;
    }
}

void TestOfficeConverter::unwritableExportThrowsAndLeavesNothing()
{
    QFETCH(QString, fileName);
    QFETCH(bool, missingFolder);

    QTemporaryDir temp;
    QString path;
    if (missingFolder) {
        path = temp.filePath(QStringLiteral("missing/") + fileName);
    } else {
        // A folder of that name stands where the file would go.
        QVERIFY(QDir(temp.path()).mkdir(fileName));
        path = temp.filePath(fileName);
    }
    // This snapshot lets the test see any file, temporary or final, that a failed export leaves
    // behind.
    const QStringList before = Entries(temp.path());

    const TOfficeConverter converter{QString()};
    const QString error = ErrorOf([&] { converter.Export(converter.ExportIndexOf(path), path, *Letter()); });
    QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(path)), qPrintable(error));
    QCOMPARE(Entries(temp.path()), before);
    if (!missingFolder)
        QCOMPARE(Entries(path), QStringList());
}

void TestOfficeConverter::libreOfficeIsHandedPlainNames_data()
{
    QTest::addColumn<bool>("import");
    QTest::newRow("import") << true;
    QTest::newRow("export") << false;
}

void TestOfficeConverter::libreOfficeIsHandedPlainNames()
{
    QFETCH(bool, import);

    // The stand-in notes its arguments and its folders, then "converts" by
    // writing fixed RTF on import and copying its input on export.
    QTemporaryDir tools;
    const QString log = tools.filePath(QStringLiteral("arguments.log"));
    // The script truncates the log and writes each argument to it on its own line. Its loop stops
    // with one argument left, so $1 ends up as the input file, while --convert-to and --outdir set
    // target and out. For rtf it writes a fixed document with one bold word, and otherwise it
    // copies the input under the target extension.
    const QString soffice = WriteScript(tools.path(), QStringLiteral(R"sh(
: > '%1'
for a in "$@"; do printf '%s\n' "$a" >> '%1'; done
while [ $# -gt 1 ]; do
  if [ "$1" = --convert-to ]; then target=$2; fi
  if [ "$1" = --outdir ]; then out=$2; fi
  shift
done
name=$(basename "$1"); name=${name%.*}
if [ "$target" = rtf ]; then
  printf '{\\rtf1\\ansi Converted by the {\\b stand-in}\\par}' > "$out/$name.rtf"
else
  cp "$1" "$out/$name.$target"
fi)sh").arg(log).toUtf8());
    QVERIFY(!soffice.isEmpty());

    // A file name that would pass for options on a command line.
    QTemporaryDir temp;
    // The name looks like command-line options, so the converter must not pass it on as it is.
    const QString path = temp.filePath(QStringLiteral("--outdir -env:X ü.docx"));
    TOfficeConverter converter(soffice);
    QTextDocument doc;
    if (import) {
        WriteAll(path, "any bytes");
        converter.Import(converter.ImportIndexOf(path), path, doc);
        QCOMPARE(Text(doc), QStringLiteral("Converted by the stand-in"));
        QCOMPARE(WeightAt(doc, QStringLiteral("stand-in")), int(QFont::Bold));
    } else {
        converter.Export(converter.ExportIndexOf(path), path, *Letter());
        // What LibreOffice wrote is the file, here the RTF it was handed.
        QVERIFY(ReadAll(path).startsWith("{\\rtf1"));
        // Only the requested file remains in the user's folder.
        QCOMPARE(Entries(temp.path()), QStringList{QFileInfo(path).fileName()});
    }

    const QStringList arguments = QString::fromUtf8(ReadAll(log)).split(u'\n', Qt::SkipEmptyParts);
    // There are nine arguments: three flags, the profile setting, --convert-to with its value,
    // --outdir with its value, and the input.
    QCOMPARE(arguments.size(), 9);
    const QString input = arguments.last();
    // The input is a copy named document with the source extension, so the user's file name never
    // reaches the command line.
    QCOMPARE(QFileInfo(input).fileName(), import ? QStringLiteral("document.docx") : QStringLiteral("document.rtf"));
    // The working folder is the parent of the input's folder, and the profile and out folders must
    // sit beside it, under the same parent.
    const QString work = QFileInfo(input).absoluteDir().absoluteFilePath(QStringLiteral(".."));
    const QStringList expected = {
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(QDir::cleanPath(work + QStringLiteral("/profile"))).toString(),
        QStringLiteral("--convert-to"),
        import ? QStringLiteral("rtf") : QStringLiteral("docx"),
        QStringLiteral("--outdir"),
        QDir::cleanPath(work + QStringLiteral("/out")),
        input,
    };
    QCOMPARE(arguments, expected);
    // The private folder is gone once the conversion is over.
    QVERIFY(!QFileInfo::exists(QDir::cleanPath(work)));
}

void TestOfficeConverter::libreOfficeFailures_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("said");

    // The stand-in leaves the id of a process it started, which must not outlive the stop.
    QTest::newRow("hangs") << QByteArray("sleep 30 &\necho $! > \"$KAVRO_TEST_PID\"\nwait") << 300
                           << QStringLiteral("LibreOffice took longer than 0.3 seconds") << QString();
    // A non-zero exit must be reported with its code and with what the program printed.
    QTest::newRow("exits 1") << QByteArray("echo 'Error: source file could not be loaded' >&2\nexit 1") << 60000
                             << QStringLiteral("(exit code 1)")
                             << QStringLiteral("LibreOffice said: Error: source file could not be loaded");
    QTest::newRow("writes nothing") << QByteArray("echo 'convert nothing'\nexit 0") << 60000
                                    << QStringLiteral("LibreOffice wrote no converted file")
                                    << QStringLiteral("LibreOffice said: convert nothing");
    // The shell kills itself with a signal, which must be reported as an unexpected stop and not
    // as an exit code.
    QTest::newRow("crashes") << QByteArray("kill -SEGV $$") << 60000
                             << QStringLiteral("LibreOffice stopped unexpectedly") << QString();
    // The empty script is made non-executable below, so starting it fails.
    QTest::newRow("cannot be started") << QByteArray() << 60000
                                       << QStringLiteral("could not be started") << QString();
}

void TestOfficeConverter::libreOfficeFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(int, timeoutMs);
    QFETCH(QString, reason);
    QFETCH(QString, said);

    QTemporaryDir tools;
    const QString pidFile = tools.filePath(QStringLiteral("pid"));
    // The environment variable tells the hanging script where to write the pid of its background
    // sleep. Other rows ignore it.
    qputenv("KAVRO_TEST_PID", QFile::encodeName(pidFile));
    QString soffice = WriteScript(tools.path(), script);
    if (script.isEmpty())
        QVERIFY(QFile::setPermissions(soffice, QFile::ReadOwner | QFile::WriteOwner));
    TOfficeConverter converter(soffice);
    // The 60-second value in the other rows only keeps them from timing out while the script runs.
    converter.Timeout = std::chrono::milliseconds(timeoutMs);

    QTemporaryDir temp;
    const QString source = temp.filePath(QStringLiteral("report.docx"));
    WriteAll(source, "any bytes");
    const QString target = temp.filePath(QStringLiteral("letter.docx"));
    WriteAll(target, "the letter as it was");

    // Import: the error names the file, and the document keeps its content.
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Kept"));
    QString error = ErrorOf([&] { converter.Import(converter.ImportIndexOf(source), source, doc); });
    QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(source)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(error.contains(said), qPrintable(error));
    QCOMPARE(doc.toPlainText(), QStringLiteral("Kept"));
    // Only the hang row writes the pid file. QTRY_VERIFY polls until the background sleep is gone
    // or QTest's default wait runs out.
    if (QFile::exists(pidFile)) {
        const qint64 pid = ReadAll(pidFile).trimmed().toLongLong();
        QTRY_VERIFY(ProcessGone(pid));
    }

    // Export: the existing file stays as it was and nothing else is left.
    error = ErrorOf([&] { converter.Export(converter.ExportIndexOf(target), target, *Letter()); });
    QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(target)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(ReadAll(target), QByteArray("the letter as it was"));
    // Both original files are still there and no temporary file is left.
    QCOMPARE(Entries(temp.path()), (QStringList{QStringLiteral("letter.docx"), QStringLiteral("report.docx")}));
}

void TestOfficeConverter::libreOfficeRoundTrip()
{
    // An empty result means that no LibreOffice was found, and the test is skipped.
    const QString soffice = TOfficeConverter::FindLibreOffice();
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");

    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("letter.docx"));
    const TOfficeConverter converter(soffice);
    converter.Export(converter.ExportIndexOf(path), path, *Letter());
    // A docx file is a ZIP archive, so it starts with PK.
    QVERIFY(ReadAll(path).startsWith("PK"));
    QCOMPARE(Entries(temp.path()), QStringList{QStringLiteral("letter.docx")});

    QTextDocument read;
    converter.Import(converter.ImportIndexOf(path), path, read);
    QCOMPARE(Text(read), Sample);
    QCOMPARE(WeightAt(read, QStringLiteral("the session")), int(QFont::Bold));
    QCOMPARE(WeightAt(read, QStringLiteral("Dear parents")), int(QFont::Normal));
}

KAVRO_TEST_MAIN(TestOfficeConverter)
#include "tst_officeconverter.moc"
