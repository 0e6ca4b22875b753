/*
 * Keeps an INI file as a list of parsed lines, each holding its original text plus a kind, a name
 * and a value. Load decodes the bytes, remembers the line-break style and byte-order mark, and
 * turns each line into a TLine through ParseLine. Reads and writes find a section's first header
 * with FindSection, bound it with SectionEnd (the next header or the end of the list), and search
 * the entries between. Writes put in lines built by EntryLine, whose text is made anew, while
 * every other line keeps its text, so Save reproduces those lines unchanged, joined by the
 * remembered break.
 */
#include "inifile.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// Files written by Windows programs are often in the ANSI code page rather
// than UTF-8; reading those as UTF-8 would mangle every accented letter.
QString DecodeText(const QByteArray &bytes)
{
    // Any invalid UTF-8 sequence sets hasError, and the whole file is then decoded again another
    // way, so one file never mixes two encodings.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // When this codec is not available, Latin-1 is the last resort; it maps each byte to one
    // character, so decoding cannot fail.
    QStringDecoder ansi("windows-1252");
    if (ansi.isValid())
        return ansi.decode(bytes);
    return QString::fromLatin1(bytes);
}

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString FileName(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
}

bool TIniFile::Load(const QString &path)
{
    // Reset first, so a missing or unreadable file leaves an empty object with LF breaks and no
    // byte-order mark instead of the previous content.
    m_lines.clear();
    m_lineBreak = QStringLiteral("\n");
    m_byteOrderMark = false;
    m_error.clear();

    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    // The mark is taken off before decoding so it does not become part of the first line's text;
    // Save puts it back.
    if (bytes.startsWith(Utf8Bom)) {
        m_byteOrderMark = true;
        bytes.remove(0, Utf8Bom.size());
    }
    const QString text = DecodeText(bytes);

    // "\r\n" is tried before "\r" so that a CRLF counts as one break and not as two with an empty
    // line between them.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    const QRegularExpressionMatch first = lineBreak.match(text);
    // Only the first break sets the style, so a file with mixed breaks is saved with that one
    // break throughout.
    if (first.hasMatch())
        m_lineBreak = first.captured();

    // "a\nb\n" splits into "a", "b" and "", and the empty last item is dropped, so Save, which
    // writes a break after every line, gives "a\nb\n" again. An empty file splits into one empty
    // item and so ends up with no lines.
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the break that ends the last line
    for (const QString &line : std::as_const(lines))
        m_lines.append(ParseLine(line));
    return true;
}

TIniFile::TLine TIniFile::ParseLine(const QString &text)
{
    TLine line;
    line.Text = text;
    // The line is classified by its trimmed text, while Text keeps the original spacing for Save.
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
        return line;

    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        // The trimmed text starts with '[', so close > 0 just means a ']' was found; "[]" gives a
        // section with an empty name, and "[abc" without ']' stays an Other line.
        if (close > 0) {
            line.Kind = TLine::Section;
            line.Name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }

    // A line without a key ("=value") is not an entry.
    const qsizetype equals = trimmed.indexOf(u'=');
    // equals > 0 excludes both a line with no '=' (-1) and "=value" (0). The value is everything
    // after the first '=', so "a=b=c" gives key "a" and value "b=c".
    if (equals > 0) {
        line.Kind = TLine::Entry;
        line.Name = trimmed.left(equals).trimmed();
        line.Value = trimmed.mid(equals + 1).trimmed();
    }
    return line;
}

TIniFile::TLine TIniFile::EntryLine(const QString &key, const QString &value)
{
    TLine line;
    line.Kind = TLine::Entry;
    line.Name = key.trimmed();
    line.Value = value.trimmed();
    // Breaks are replaced after trimming, so only inner breaks become spaces; a break kept in the
    // value would split the entry into two lines on the next Load.
    line.Value.replace(u'\r', u' ').replace(u'\n', u' ');
    // The line is written as "key=value" with no spaces, so a replaced entry loses the spacing and
    // the key's letter case it had in the file.
    line.Text = line.Name + u'=' + line.Value;
    return line;
}

int TIniFile::FindSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].Kind == TLine::Section && SameName(m_lines[i].Name, section))
            return i;
    }
    return -1;
}

int TIniFile::SectionEnd(int header) const
{
    // For the last section this returns m_lines.size(); lines before the first header belong to no
    // section and are never searched.
    int i = header + 1;
    while (i < m_lines.size() && m_lines[i].Kind != TLine::Section)
        ++i;
    return i;
}

int TIniFile::FindEntry(int header, const QString &key) const
{
    // FindSection's -1 for a missing section passes straight through, so ReadString falls back to
    // its default.
    if (header < 0)
        return -1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].Kind == TLine::Entry && SameName(m_lines[i].Name, key))
            return i;
    }
    return -1;
}

int TIniFile::AddSection(const QString &section)
{
    // A blank line keeps a new section apart from the one before it.
    if (!m_lines.isEmpty() && !m_lines.last().Text.trimmed().isEmpty())
        m_lines.append(TLine());
    TLine header;
    header.Kind = TLine::Section;
    header.Name = section.trimmed();
    header.Text = u'[' + header.Name + u']';
    m_lines.append(header);
    return m_lines.size() - 1;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) >= 0;
}

TIniFile::TEntries TIniFile::SectionEntries(const QString &section) const
{
    TEntries entries;
    const int header = FindSection(section);
    if (header < 0)
        return entries;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].Kind == TLine::Entry)
            entries.append({m_lines[i].Name, m_lines[i].Value});
    }
    return entries;
}

QString TIniFile::ReadString(const QString &section, const QString &key,
                             const QString &defaultValue) const
{
    const int entry = FindEntry(FindSection(section), key);
    return entry < 0 ? defaultValue : m_lines[entry].Value;
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // A missing entry reads as an empty string, which fails the conversion and gives the default.
    const int value = ReadString(section, key, QString()).toInt(&ok, 10);
    return ok ? value : defaultValue;
}

void TIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    int header = FindSection(section);
    if (header < 0)
        header = AddSection(section);

    const int entry = FindEntry(header, key);
    // Only the first entry of the key is replaced; later duplicates stay as they are.
    if (entry >= 0) {
        m_lines[entry] = EntryLine(key, value);
        return;
    }

    // After the section's last entry, so that comments and blank lines that
    // lead into the next section stay with it.
    int insertAt = header + 1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].Kind == TLine::Entry)
            insertAt = i + 1;
    }
    m_lines.insert(insertAt, EntryLine(key, value));
}

void TIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TIniFile::ClearSection(const QString &section)
{
    const int header = FindSection(section);
    if (header < 0) {
        AddSection(section);
        return;
    }
    // Going backwards, each removeAt shifts only lines that have already been visited. Only the
    // first section of that name is cleared.
    for (int i = SectionEnd(header) - 1; i > header; --i) {
        if (m_lines[i].Kind == TLine::Entry)
            m_lines.removeAt(i);
    }
}

void TIniFile::Save(const QString &path) const
{
    QString text;
    // Every line, the last one included, is followed by the break, so a file that lacked a final
    // break gets one.
    for (const TLine &line : m_lines)
        text += line.Text + m_lineBreak;
    QByteArray bytes = text.toUtf8();
    if (m_byteOrderMark)
        bytes.prepend(Utf8Bom);

    // QSaveFile writes to a temporary file and replaces the target only on commit; when an
    // exception leaves before commit, the old file stays.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EFileError(QStringLiteral("Cannot create file \"%1\". %2")
                             .arg(FileName(path), file.errorString()));
    file.write(bytes);
    // A write error also makes commit fail, so this one check covers the write above.
    if (!file.commit())
        throw EFileError(QStringLiteral("Cannot write file \"%1\". %2")
                             .arg(FileName(path), file.errorString()));
}
