/*
 * Tests TIniFile, which loads an INI file, answers reads by section and key, and saves edits while
 * keeping the rest of the file byte for byte. Each test writes its input into a fresh temporary
 * folder made by init, loads it, and compares the values read or the bytes saved. MessyFile
 * gathers the cases the reader must get past: a byte-order mark, Windows line breaks, an entry
 * before any section, comments, lines without a key, duplicate keys, and a section that appears
 * twice under a different case.
 */
#include "errors.h"
#include "inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A hand-edited file with most of what such files end up holding.
const QByteArray MessyFile =
    "\xEF\xBB\xBF"
    "orphan=before any section\r\n"
    "; a comment=with an equals sign\r\n"
    "[Program]\r\n"
    "  DB =  C:\\data\\kavro.kdb  \r\n"
    "db=second entry of the same key\r\n"
    "this line means nothing\r\n"
    "# hash comment=1\r\n"
    "=no key\r\n"
    "Empty=\r\n"
    "Equation=a=b\r\n"
    "Note=text ; not a comment\r\n"
    "[broken\r\n"
    "\r\n"
    "[ Signature ]\r\n"
    "1=B\r\n"
    "0=A\r\n"
    "1=B again\r\n"
    "[program]\r\n"
    "Late=in a repeated section\r\n";

// QVERIFY inside this void helper returns only from the helper; the failure is still recorded, but
// the calling test keeps running.
void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A missing or unreadable file reads as an empty array, which the comparisons then report as a
// mismatch.
QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}
}

class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void readString_data();
    void readString();
    void sectionEntriesInFileOrder();
    void readInteger_data();
    void readInteger();
    void missingFileReadsEmpty();
    void unreadableFileReadsEmpty();
    void ansiFileIsDecoded();
    void writeString_data();
    void writeString();
    void saveKeepsEverythingElse();
    void clearSection();
    void saveFailure_data();
    void saveFailure();

private:
    QString m_path;
    QScopedPointer<QTemporaryDir> m_dir;
};

// QTest calls init before every test function and every data row, so each one starts with its own
// empty folder and no leftover settings.ini.
void TestIniFile::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(QStringLiteral("settings.ini"));
}

void TestIniFile::readString_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // Keys and values are trimmed, and of two keys that differ only in case, the first in the file
    // wins.
    QTest::newRow("trimmed, first of duplicates") << "Program" << "DB" << "C:\\data\\kavro.kdb";
    QTest::newRow("names ignore case") << "PROGRAM" << "db" << "C:\\data\\kavro.kdb";
    QTest::newRow("section name trimmed") << "Signature" << "0" << "A";
    QTest::newRow("empty value is not the default") << "Program" << "Empty" << "";
    QTest::newRow("value keeps later equals signs") << "Program" << "Equation" << "a=b";
    QTest::newRow("semicolon inside a value") << "Program" << "Note" << "text ; not a comment";
    // An entry above the first header cannot be reached, not even with an empty section name.
    QTest::newRow("entry before any section") << "" << "orphan" << "(default)";
    QTest::newRow("commented key") << "Program" << "# hash comment" << "(default)";
    // Only the first [Program] is read; the later [program] is not merged into it.
    QTest::newRow("repeated section ignored") << "Program" << "Late" << "(default)";
    QTest::newRow("missing section") << "Nowhere" << "DB" << "(default)";
}

void TestIniFile::readString()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    WriteFile(m_path, MessyFile);
    TIniFile ini;
    QVERIFY(ini.Load(m_path));
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("(default)")), expected);
}

void TestIniFile::sectionEntriesInFileOrder()
{
    WriteFile(m_path, MessyFile);
    TIniFile ini;
    QVERIFY(ini.Load(m_path));

    // Duplicate keys are all kept, in file order and with their own spelling.
    const TIniFile::TEntries signature = {{"1", "B"}, {"0", "A"}, {"1", "B again"}};
    QCOMPARE(ini.SectionEntries(QStringLiteral("signature")), signature);

    // Comments, garbage and "=no key" are no entries; the repeated section is not merged.
    const TIniFile::TEntries program = {{"DB", "C:\\data\\kavro.kdb"},
                                        {"db", "second entry of the same key"},
                                        {"Empty", ""},
                                        {"Equation", "a=b"},
                                        {"Note", "text ; not a comment"}};
    QCOMPARE(ini.SectionEntries(QStringLiteral("Program")), program);
    QVERIFY(ini.SectionEntries(QStringLiteral("Nowhere")).isEmpty());
}

void TestIniFile::readInteger_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("expected");

    QTest::newRow("plain") << QByteArray("42") << 42;
    QTest::newRow("negative") << QByteArray("-3") << -3;
    QTest::newRow("plus sign") << QByteArray("+7") << 7;
    QTest::newRow("spaces around") << QByteArray("  12  ") << 12;
    QTest::newRow("zero") << QByteArray("0") << 0;
    // Anything that is not a whole decimal number within int range after trimming gives the
    // default -1, not a partial value.
    QTest::newRow("word") << QByteArray("ten") << -1;
    QTest::newRow("empty") << QByteArray("") << -1;
    QTest::newRow("trailing letters") << QByteArray("12abc") << -1;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << -1;
    QTest::newRow("fraction") << QByteArray("1.5") << -1;
    QTest::newRow("too large") << QByteArray("99999999999") << -1;
}

void TestIniFile::readInteger()
{
    QFETCH(QByteArray, value);
    QFETCH(int, expected);

    WriteFile(m_path, "[Program]\nDate offset=" + value + "\n");
    TIniFile ini;
    QVERIFY(ini.Load(m_path));
    QCOMPARE(ini.ReadInteger(QStringLiteral("Program"), QStringLiteral("Date offset"), -1), expected);
}

void TestIniFile::missingFileReadsEmpty()
{
    WriteFile(m_path, "[A]\nkey=value\n");
    TIniFile ini;
    QVERIFY(ini.Load(m_path));

    // Loading again starts over: nothing of the first file is left.
    QVERIFY(ini.Load(m_dir->filePath(QStringLiteral("missing.ini"))));
    QVERIFY(!ini.SectionExists(QStringLiteral("A")));
    QCOMPARE(ini.ReadString(QStringLiteral("A"), QStringLiteral("key"), QStringLiteral("none")),
             QStringLiteral("none"));
    QCOMPARE(ini.ReadInteger(QStringLiteral("A"), QStringLiteral("key"), 5), 5);
}

void TestIniFile::unreadableFileReadsEmpty()
{
    // Load fails here because the path is a folder; it sets ErrorString and leaves the contents
    // empty.
    QVERIFY(QDir().mkpath(m_path));  // a folder where the file should be
    TIniFile ini;
    QVERIFY(!ini.Load(m_path));
    QVERIFY(!ini.ErrorString().isEmpty());
    QVERIFY(ini.SectionEntries(QStringLiteral("A")).isEmpty());
}

void TestIniFile::ansiFileIsDecoded()
{
    // Bytes that are not valid UTF-8 are still decoded into the characters the expected string
    // shows.
    WriteFile(m_path, "[Signature]\n0=Caf\xE9 \x80 5\n");
    TIniFile ini;
    QVERIFY(ini.Load(m_path));
    QCOMPARE(ini.ReadString(QStringLiteral("Signature"), QStringLiteral("0"), QString()),
             QStringLiteral("Caf\u00E9 \u20AC 5"));
}

void TestIniFile::writeString_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file")
        << QByteArray() << "x" << QByteArray("[Program]\nDB=x\n");
    // The first duplicate is replaced in place and takes the spelling of the key being written, DB
    // rather than db; the later duplicate stays.
    QTest::newRow("replaces first of duplicates in place")
        << QByteArray("[Program]\nA=1\ndb=old\nDB=older\n")
        << "x" << QByteArray("[Program]\nA=1\nDB=x\nDB=older\n");
    // The new entry goes after the section's last entry, so the comment and blank line above
    // [Next] stay with [Next].
    QTest::newRow("appends after the last entry")
        << QByteArray("[Program]\nA=1\n; about Next\n\n[Next]\nB=2\n")
        << "x" << QByteArray("[Program]\nA=1\nDB=x\n; about Next\n\n[Next]\nB=2\n");
    QTest::newRow("first entry goes right after the header")
        << QByteArray("[Program]\n[Next]\n")
        << "x" << QByteArray("[Program]\nDB=x\n[Next]\n");
    // A missing section goes at the end after one blank line, and the missing final line break is
    // added first.
    QTest::newRow("missing section added at the end")
        << QByteArray("[Other]\nA=1")
        << "x" << QByteArray("[Other]\nA=1\n\n[Program]\nDB=x\n");
    QTest::newRow("no extra blank line before a new section")
        << QByteArray("[Other]\n\n")
        << "x" << QByteArray("[Other]\n\n[Program]\nDB=x\n");
    QTest::newRow("keeps Windows line breaks and byte-order mark")
        << QByteArray("\xEF\xBB\xBF[Other]\r\nA=1\r\n")
        << "x" << QByteArray("\xEF\xBB\xBF[Other]\r\nA=1\r\n\r\n[Program]\r\nDB=x\r\n");
    // Each \r and \n in the value becomes a space, so "a\r\nb\nc" is written as "a  b c" on one
    // line.
    QTest::newRow("value cannot break the line")
        << QByteArray("[Program]\n")
        << "a\r\nb\nc" << QByteArray("[Program]\nDB=a  b c\n");
    QTest::newRow("value written trimmed")
        << QByteArray() << "  x  " << QByteArray("[Program]\nDB=x\n");
}

void TestIniFile::writeString()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    // An empty before means no file at all, so Load starts from nothing.
    if (!before.isEmpty())
        WriteFile(m_path, before);
    TIniFile ini;
    QVERIFY(ini.Load(m_path));
    ini.WriteString(QStringLiteral("Program"), QStringLiteral("DB"), value);
    ini.Save(m_path);
    QCOMPARE(ReadFile(m_path), after);
}

void TestIniFile::saveKeepsEverythingElse()
{
    WriteFile(m_path, MessyFile);
    TIniFile ini;
    QVERIFY(ini.Load(m_path));
    // Saving an unchanged file must give back every byte, including the byte-order mark, comments,
    // unusable lines and CRLF breaks.
    ini.Save(m_path);
    QCOMPARE(ReadFile(m_path), MessyFile);

    // The lowercase section name still finds the first [Program]. The entry lands after its last
    // entry, Note, ahead of "[broken", and its line break copies the file's CRLF.
    ini.WriteInteger(QStringLiteral("program"), QStringLiteral("Date offset"), 12);
    ini.Save(m_path);
    QByteArray expected = MessyFile;
    expected.replace("Note=text ; not a comment\r\n",
                     "Note=text ; not a comment\r\nDate offset=12\r\n");
    QCOMPARE(ReadFile(m_path), expected);

    // A fresh load reads the written integer back.
    TIniFile reread;
    QVERIFY(reread.Load(m_path));
    QCOMPARE(reread.ReadInteger(QStringLiteral("Program"), QStringLiteral("Date offset"), 0), 12);
}

void TestIniFile::clearSection()
{
    WriteFile(m_path, "[Signature]\n0=A\n; kept\n1=B\n[Other]\nC=3\n");
    TIniFile ini;
    QVERIFY(ini.Load(m_path));
    // ClearSection drops entries but keeps comments, so the rewritten 0=Z goes right after the
    // header and "; kept" stays below it.
    ini.ClearSection(QStringLiteral("signature"));
    ini.WriteString(QStringLiteral("Signature"), QStringLiteral("0"), QStringLiteral("Z"));
    // Clearing a section that does not exist adds it, empty, at the end after a blank line.
    ini.ClearSection(QStringLiteral("Missing"));
    ini.Save(m_path);
    QCOMPARE(ReadFile(m_path),
             QByteArray("[Signature]\n0=Z\n; kept\n[Other]\nC=3\n\n[Missing]\n"));
    QVERIFY(ini.SectionExists(QStringLiteral("Missing")));
    QVERIFY(ini.SectionEntries(QStringLiteral("Missing")).isEmpty());
}

void TestIniFile::saveFailure_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("folder missing") << "no such folder/settings.ini";
    QTest::newRow("path is a folder") << "folder.ini";
}

void TestIniFile::saveFailure()
{
    QFETCH(QString, name);

    // Made in every row, so the "path is a folder" row finds a folder at folder.ini.
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("folder.ini"))));
    const QString path = m_dir->filePath(name);
    TIniFile ini;
    // Nothing is loaded; one written entry gives Save something to write.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"));
    try {
        ini.Save(path);
        QFAIL("Save did not throw");
    } catch (const EFileError &error) {
        // The error text must name the path, with native separators, inside double quotes.
        QVERIFY2(error.text().contains(u'"' + QDir::toNativeSeparators(path) + u'"'),
                 qPrintable(error.text()));
    }
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
