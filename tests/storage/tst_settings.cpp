/*
 * Tests the program's settings. TAppSettings reads settings.ini from the folder it is given and
 * falls back to defaults for missing or bad values. Save writes the values back while keeping
 * lines and sections it does not own. initTestCase points TMPDIR at a private folder for the whole
 * run, so the scratch folder the settings create lands there; cleanupTestCase restores TMPDIR or
 * removes it, and init gives each test a fresh program folder. Loads are checked against
 * hand-written files, and saves against the exact bytes expected on disk, then read back.
 */
#include "errors.h"
#include "inifile.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Marker in data rows for the default database path, which depends on each test's folder and so is
// filled in by load().
const QString DefaultDb = QStringLiteral("(default)");

// Zero bytes, invalid UTF-8 and a broken header that hides the offset below it.
const char BinaryJunk[] = "\x00\xFF[\x01]\n\n\n=\x00=\n[Program\nDate offset=2\n";

// QVERIFY here returns from this helper only, so a failed open ends the helper, not the calling
// test.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array when the file cannot be opened.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
}

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void defaultsWithoutFile();
    void tempDirFailureIgnored();
    void load_data();
    void load();
    void dateOffsetHeldToAge_data();
    void dateOffsetHeldToAge();
    void saveNewFile();
    void saveKeepsOtherContent();
    void saveSignature_data();
    void saveSignature();
    void saveFailure_data();
    void saveFailure();

private:
    // Program folder with a trailing slash; the default database path is this folder plus the file
    // name.
    QString folder() const { return m_dir->path() + u'/'; }
    QString iniPath() const { return m_dir->filePath(QStringLiteral("settings.ini")); }

    // The scratch folder is made under the temporary folder of the system;
    // the tests move that into a folder of their own.
    QTemporaryDir m_tempRoot;
    // TMPDIR as it was before the run; a null array means it was unset.
    QByteArray m_savedTmpDir;
    // Replaced in init so each test starts with an empty program folder; the previous one is
    // deleted when replaced.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestSettings::initTestCase()
{
    QVERIFY(m_tempRoot.isValid());
    m_savedTmpDir = qgetenv("TMPDIR");
    // From here on every temporary folder, each m_dir included, is made under m_tempRoot.
    qputenv("TMPDIR", QFile::encodeName(m_tempRoot.path()));
}

void TestSettings::cleanupTestCase()
{
    // qgetenv gives a null array for an unset variable, so unset and set-but-empty are restored
    // differently.
    if (m_savedTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_savedTmpDir);
}

void TestSettings::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestSettings::defaultsWithoutFile()
{
    const TAppSettings settings(folder());
    // Without a settings.ini each value is its default: offset 10, the default database file in
    // the program folder, an empty signature and the built-in link.
    QCOMPARE(settings.DateOffset, 10);
    QCOMPARE(settings.DatabasePath, folder() + QStringLiteral("KAVRO.kdb"));
    QCOMPARE(settings.Signature, QString());
    QCOMPARE(settings.LinkText, QStringLiteral("OT Exchange"));
    QCOMPARE(settings.LinkUrl, QString::fromLatin1(TAppSettings::DefaultLinkUrl));

    // The scratch folder is a fixed subfolder of TMPDIR, and reading the settings creates it.
    QCOMPARE(settings.TempDir, m_tempRoot.path() + QStringLiteral("/kavro/"));
    QVERIFY(QFileInfo(settings.TempDir).isDir());
    // The existing comment covers the absent file; creating the scratch folder does not count as
    // writing settings.
    QVERIFY(!QFile::exists(iniPath()));  // reading never creates the file
}

void TestSettings::tempDirFailureIgnored()
{
    // A file stands where the scratch folder's parent should be.
    const QString blocker = m_dir->filePath(QStringLiteral("not a folder"));
    // With TMPDIR naming a plain file, creating the scratch folder below it must fail; TMPDIR is
    // set back right after construction so later tests are not affected.
    WriteFile(blocker, "x");
    qputenv("TMPDIR", QFile::encodeName(blocker));
    const TAppSettings settings(folder());
    qputenv("TMPDIR", QFile::encodeName(m_tempRoot.path()));

    // TempDir still holds the computed path though nothing was created, and the other settings
    // load as usual.
    QCOMPARE(settings.TempDir, blocker + QStringLiteral("/kavro/"));
    QVERIFY(!QFileInfo(settings.TempDir).isDir());
    QCOMPARE(settings.DateOffset, 10);
}

void TestSettings::load_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("dateOffset");
    QTest::addColumn<QString>("databasePath");
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("linkUrl");

    const QString url = QString::fromLatin1(TAppSettings::DefaultLinkUrl);

    // Signature lines are joined with CR LF into one string.
    QTest::newRow("all values")
        << QByteArray("[Signature]\n0=Jane\n1=Smith\n[Program]\nDB=/data/my records.kdb\n"
                      "Date offset=4\n[LinkWebsite]\nText=Therapy site\nURL=http://example.org/\n")
        << 4 << "/data/my records.kdb" << "Jane\r\nSmith" << "Therapy site" << "http://example.org/";
    // An empty DB value counts as absent.
    QTest::newRow("empty DB gives the default path")
        << QByteArray("[Program]\nDB=\nDate offset=3\n")
        << 3 << DefaultDb << "" << "OT Exchange" << url;
    // Signature lines follow file order; their keys are neither sorted nor parsed.
    QTest::newRow("signature in file order, not key order")
        << QByteArray("[Signature]\n1=B\n0=A\n")
        << 10 << DefaultDb << "B\r\nA" << "OT Exchange" << url;
    // Only the first '=' splits key from value, so "Dr. A=B" stays whole, and repeated keys in the
    // signature each add a line.
    QTest::newRow("signature keys are ignored")
        << QByteArray("[Signature]\nfirst=Dr. A=B\nfirst=Clinic\n")
        << 10 << DefaultDb << "Dr. A=B\r\nClinic" << "OT Exchange" << url;
    // An empty line in the middle is kept, but no CR LF follows the last line.
    QTest::newRow("empty signature lines kept, none added at the end")
        << QByteArray("[Signature]\n0=A\n1=\n2=B\n")
        << 10 << DefaultDb << "A\r\n\r\nB" << "OT Exchange" << url;
    // An empty Signature section does not swallow the next section, whose offset of 0 is read.
    QTest::newRow("empty signature section")
        << QByteArray("[Signature]\n[Program]\nDate offset=0\n")
        << 0 << DefaultDb << "" << "OT Exchange" << url;
    // A date offset that is not a whole decimal number, or a key spelled differently, leaves the
    // default of 10.
    QTest::newRow("non-numeric date offset")
        << QByteArray("[Program]\nDate offset=ten\n")
        << 10 << DefaultDb << "" << "OT Exchange" << url;
    QTest::newRow("date offset with a fraction")
        << QByteArray("[Program]\nDate offset=5.5\n")
        << 10 << DefaultDb << "" << "OT Exchange" << url;
    QTest::newRow("key without its space is another key")
        << QByteArray("[Program]\nDateoffset=5\n")
        << 10 << DefaultDb << "" << "OT Exchange" << url;
    // Section names and keys match regardless of case, spaces around keys and values are trimmed,
    // the first of repeated keys wins, the UTF-8 byte order mark is skipped, and lines with no
    // '=', a bare '[' or a comment are ignored.
    QTest::newRow("Windows file with mark, duplicates and garbage")
        << QByteArray("\xEF\xBB\xBF[program]\r\nDB = C:\\kavro\\a.kdb \r\nDB=C:\\other.kdb\r\n"
                      "garbage line\r\n[\r\n=\r\n; comment\r\n[SIGNATURE]\r\n0=Line 1\r\n"
                      "junk\r\n1=Line 2\r\n[LinkWebsite]\r\nurl=http://a.example/\r\n"
                      "URL=http://b.example/\r\n")
        << 10 << "C:\\kavro\\a.kdb" << "Line 1\r\nLine 2" << "OT Exchange" << "http://a.example/";
    // sizeof minus one keeps the embedded zero bytes and drops only the terminator; every value
    // falls back to its default.
    QTest::newRow("binary junk")
        << QByteArray(BinaryJunk, sizeof(BinaryJunk) - 1)
        << 10 << DefaultDb << "" << "OT Exchange" << url;
}

void TestSettings::load()
{
    QFETCH(QByteArray, content);
    QFETCH(int, dateOffset);
    QFETCH(QString, databasePath);
    QFETCH(QString, signature);
    QFETCH(QString, linkText);
    QFETCH(QString, linkUrl);

    WriteFile(iniPath(), content);
    const TAppSettings settings(folder());
    QCOMPARE(settings.DateOffset, dateOffset);
    // DefaultDb rows compare against the default file in this test's folder.
    QCOMPARE(settings.DatabasePath,
             databasePath == DefaultDb ? folder() + QStringLiteral("KAVRO.kdb") : databasePath);
    QCOMPARE(settings.Signature, signature);
    QCOMPARE(settings.LinkText, linkText);
    QCOMPARE(settings.LinkUrl, linkUrl);
}

void TestSettings::dateOffsetHeldToAge_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("dateOffset");

    // Out-of-range offsets are clamped to 0..150 rather than rejected, even past 64 bits: 151
    // gives 150 and -1 gives 0. A plus sign is accepted, but "0x20" is not decimal and falls back
    // to 10.
    QTest::newRow("zero") << QByteArray("0") << 0;
    QTest::newRow("oldest") << QByteArray("150") << 150;
    QTest::newRow("one year more") << QByteArray("151") << 150;
    QTest::newRow("negative") << QByteArray("-1") << 0;
    QTest::newRow("largest int") << QByteArray("2147483647") << 150;
    QTest::newRow("2^31") << QByteArray("2147483648") << 150;
    QTest::newRow("-2^31") << QByteArray("-2147483648") << 0;
    QTest::newRow("-2^31 - 1") << QByteArray("-2147483649") << 0;
    QTest::newRow("more digits than 64 bits") << QByteArray("123456789012345678901234567890") << 150;
    QTest::newRow("negative beyond 64 bits") << QByteArray("-123456789012345678901234567890") << 0;
    QTest::newRow("plus sign") << QByteArray("+12") << 12;
    QTest::newRow("hexadecimal is no decimal") << QByteArray("0x20") << 10;
}

void TestSettings::dateOffsetHeldToAge()
{
    QFETCH(QByteArray, value);
    QFETCH(int, dateOffset);

    WriteFile(iniPath(), "[Program]\nDate offset=" + value + "\n");
    QCOMPARE(TAppSettings(folder()).DateOffset, dateOffset);
}

void TestSettings::saveNewFile()
{
    TAppSettings settings(folder());
    settings.Signature = QStringLiteral("Jane Smith\r\nTherapist");
    settings.DatabasePath = QStringLiteral("/data/my records.kdb");
    settings.DateOffset = 7;
    settings.LinkText = QStringLiteral("Therapy site");
    settings.LinkUrl = QStringLiteral("http://example.org/");
    settings.Save();

    // A new file gets LF line ends, one numbered key per signature line, and a blank line between
    // sections, in the order Signature, Program, LinkWebsite.
    QCOMPARE(ReadFile(iniPath()),
             QByteArray("[Signature]\n"
                        "0=Jane Smith\n"
                        "1=Therapist\n"
                        "\n"
                        "[Program]\n"
                        "DB=/data/my records.kdb\n"
                        "Date offset=7\n"
                        "\n"
                        "[LinkWebsite]\n"
                        "Text=Therapy site\n"
                        "URL=http://example.org/\n"));

    // Reading again gives back each saved value.
    const TAppSettings reread(folder());
    QCOMPARE(reread.Signature, settings.Signature);
    QCOMPARE(reread.DatabasePath, settings.DatabasePath);
    QCOMPARE(reread.DateOffset, settings.DateOffset);
    QCOMPARE(reread.LinkText, settings.LinkText);
    QCOMPARE(reread.LinkUrl, settings.LinkUrl);
}

void TestSettings::saveKeepsOtherContent()
{
    // CR LF ends, comments, a foreign section, an unknown key, a line with no '=', a lowercase
    // offset key and a section after Program.
    WriteFile(iniPath(),
              "; written by hand\r\n"
              "[Window]\r\n"
              "Left=10\r\n"
              "[Signature]\r\n"
              "0=Old one\r\n"
              "1=Old two\r\n"
              "2=Old three\r\n"
              "[Program]\r\n"
              "date offset=3\r\n"
              "Extra=keep me\r\n"
              "not an entry\r\n"
              "\r\n"
              "# before the last section\r\n"
              "[Last]\r\n"
              "Z=26\r\n");
    TAppSettings settings(folder());
    QCOMPARE(settings.Signature, QStringLiteral("Old one\r\nOld two\r\nOld three"));

    settings.Signature = QStringLiteral("New");
    settings.DateOffset = 12;
    settings.Save();

    // The existing line ends are kept. The signature's old numbered lines give way to one new
    // line. The offset is rewritten in place under its standard spelling. DB, absent before, is
    // added after the section's last entry and before "not an entry". The missing LinkWebsite
    // section is appended at the end after a blank line.
    const QByteArray expected =
        "; written by hand\r\n"
        "[Window]\r\n"
        "Left=10\r\n"
        "[Signature]\r\n"
        "0=New\r\n"
        "[Program]\r\n"
        "Date offset=12\r\n"
        "Extra=keep me\r\n"
        "DB=" + QFile::encodeName(folder()) + "KAVRO.kdb\r\n"
        "not an entry\r\n"
        "\r\n"
        "# before the last section\r\n"
        "[Last]\r\n"
        "Z=26\r\n"
        "\r\n"
        "[LinkWebsite]\r\n"
        "Text=OT Exchange\r\n"
        "URL=" + QByteArray(TAppSettings::DefaultLinkUrl) + "\r\n";
    QCOMPARE(ReadFile(iniPath()), expected);
    QCOMPARE(TAppSettings(folder()).Signature, QStringLiteral("New"));
}

void TestSettings::saveSignature_data()
{
    QTest::addColumn<QString>("signature");
    QTest::addColumn<QStringList>("lines");

    // One line replaces three old ones, so surplus numbered keys must go.
    QTest::newRow("one line over three") << "Only" << QStringList{"Only"};
    // CR LF, a lone LF and a lone CR each end a line; LF followed by CR counts as two breaks, and
    // a break at the very end adds no empty line.
    QTest::newRow("Windows breaks") << "A\r\nB" << QStringList{"A", "B"};
    QTest::newRow("trailing break") << "A\r\nB\r\n" << QStringList{"A", "B"};
    QTest::newRow("lone LF") << "A\nB\n" << QStringList{"A", "B"};
    QTest::newRow("lone CR") << "A\rB\r" << QStringList{"A", "B"};
    QTest::newRow("mixed breaks") << "A\nB\rC\r\nD" << QStringList{"A", "B", "C", "D"};
    QTest::newRow("LF CR is two breaks") << "A\n\rB" << QStringList{"A", "", "B"};
    QTest::newRow("empty line inside") << "A\r\n\r\nB" << QStringList{"A", "", "B"};
    // A lone break saves one empty line; an empty signature saves no lines, yet the Signature
    // section still exists.
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("four lines") << "1\n2\n3\n4" << QStringList{"1", "2", "3", "4"};
}

void TestSettings::saveSignature()
{
    QFETCH(QString, signature);
    QFETCH(QStringList, lines);

    // Starts from three old lines, so each row shows whether stale keys are left behind.
    WriteFile(iniPath(), "[Signature]\n0=Old one\n1=Old two\n2=Old three\n");
    TAppSettings settings(folder());
    settings.Signature = signature;
    settings.Save();

    TIniFile ini;
    QVERIFY(ini.Load(iniPath()));
    TIniFile::TEntries expected;
    // Keys are expected as 0, 1, 2 and on, in order.
    for (int i = 0; i < lines.size(); ++i)
        expected.append({QString::number(i), lines[i]});
    QCOMPARE(ini.SectionEntries(QStringLiteral("Signature")), expected);
    QVERIFY(ini.SectionExists(QStringLiteral("Signature")));

    // Reading back joins the saved lines with CR LF, so every break style comes back as CR LF.
    QCOMPARE(TAppSettings(folder()).Signature, lines.join(QStringLiteral("\r\n")));
}

void TestSettings::saveFailure_data()
{
    QTest::addColumn<QString>("programFolder");

    // Save must fail both when the program folder is missing and when settings.ini is a folder.
    QTest::newRow("folder missing") << "missing/";
    QTest::newRow("settings.ini is a folder") << "blocked/";
}

void TestSettings::saveFailure()
{
    QFETCH(QString, programFolder);

    // Made in every row; only the "blocked" row's program folder points at it.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("blocked/settings.ini"))));
    TAppSettings settings(m_dir->filePath(programFolder));
    // Reading in such a folder leaves the defaults; only Save reports a failure.
    QCOMPARE(settings.DateOffset, 10);
    settings.DateOffset = 20;

    // The message must quote the file's path with native separators.
    const QString path = QDir::toNativeSeparators(m_dir->filePath(programFolder + "settings.ini"));
    try {
        settings.Save();
        QFAIL("Save did not throw");
    } catch (const EFileError &error) {
        QVERIFY2(error.text().contains(u'"' + path + u'"'), qPrintable(error.text()));
    }
    // A failed save leaves the value set in memory.
    QCOMPARE(settings.DateOffset, 20);
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
