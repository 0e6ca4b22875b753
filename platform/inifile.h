#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A small INI file kept in memory line by line, so that saving it leaves every
// line it did not change exactly as it was: other sections, comments, blank
// lines and lines it cannot make sense of.
//
// Reading follows the Windows profile conventions: section and key names match
// without regard to letter case, whitespace around names and values is
// trimmed, the first of two entries with the same key wins, and so does the
// first of two sections with the same name. Lines starting with ';' or '#' are
// comments. A line that is neither "[section]" nor "key=value" is ignored.
class TIniFile
{
public:
    using TEntries = QList<QPair<QString, QString>>;

    // Reads the file; a missing file reads as empty. Returns false when the
    // file exists but cannot be read (ErrorString() tells why); the object is
    // then empty as well.
    bool Load(const QString &path);
    QString ErrorString() const { return m_error; }

    // Every "key=value" entry of the section, in file order, duplicates included.
    TEntries SectionEntries(const QString &section) const;
    bool SectionExists(const QString &section) const;

    QString ReadString(const QString &section, const QString &key,
                       const QString &defaultValue) const;
    // A value that is not a decimal integer in 32-bit range gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;

    // Replaces the first entry of the key, or adds one after the section's
    // last entry; a missing section is added at the end of the file. A value
    // cannot span lines: its line breaks are written as spaces.
    void WriteString(const QString &section, const QString &key, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int value);

    // Leaves the section present and without entries: removes its entries
    // (comments and other lines stay) or adds an empty section at the end.
    void ClearSection(const QString &section);

    // Writes every line back in UTF-8 with the loaded file's line breaks
    // (LF for a new file) and its byte-order mark if it had one. Replaces the
    // file only once it is completely written. Throws EFileError naming the
    // file when it cannot be written.
    void Save(const QString &path) const;

private:
    struct TLine
    {
        enum TKind { Other, Section, Entry };
        TKind Kind = Other;
        QString Text;  // written back as it stands
        QString Name;  // section name or key
        QString Value;
    };

    static TLine ParseLine(const QString &text);
    static TLine EntryLine(const QString &key, const QString &value);

    // Index of the first header of the section, or -1.
    int FindSection(const QString &section) const;
    // Index of the line after the section's last line.
    int SectionEnd(int header) const;
    int FindEntry(int header, const QString &key) const;
    int AddSection(const QString &section);

    QList<TLine> m_lines;
    QString m_lineBreak = QStringLiteral("\n");
    bool m_byteOrderMark = false;
    QString m_error;
};
