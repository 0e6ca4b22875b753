#include "settings.h"

#include "errors.h"
#include "inifile.h"
#include "query.h"

#include <QDir>
#include <QRegularExpression>
#include <algorithm>

TAppSettings *AppSettings = nullptr;

namespace {
const QString SignatureSection = QStringLiteral("Signature");
const QString ProgramSection = QStringLiteral("Program");
const QString LinkSection = QStringLiteral("LinkWebsite");
const QString DbKey = QStringLiteral("DB");
const QString DateOffsetKey = QStringLiteral("Date offset");
const QString LinkTextKey = QStringLiteral("Text");
const QString LinkUrlKey = QStringLiteral("URL");
const QString BackupFolderKey = QStringLiteral("Backup folder");

constexpr int DefaultDateOffset = 10;
// A default age outside these years gives no valid date of birth.
constexpr int MinDateOffset = 0;
constexpr int MaxDateOffset = 150;
const QString DefaultLinkText = QStringLiteral("OT Exchange");
const QString LineBreak = QStringLiteral("\r\n");

// The lines of a signature as the user may have typed them on any system;
// a break at the very end does not start another line.
QStringList SignatureLines(const QString &signature)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    if (signature.isEmpty())
        return {};
    QStringList lines = signature.split(lineBreak);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// "Date offset" held to the years a date of birth can go back; a value that is
// no decimal integer gives the default.
int ReadDateOffset(const TIniFile &ini)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = ini.ReadString(ProgramSection, DateOffsetKey, QString()).trimmed();
    if (!decimal.match(text).hasMatch())
        return DefaultDateOffset;
    bool ok = false;
    const qlonglong years = text.toLongLong(&ok, 10);
    if (!ok)  // more digits than any number holds
        return text.startsWith(u'-') ? MinDateOffset : MaxDateOffset;
    return int(std::clamp<qlonglong>(years, MinDateOffset, MaxDateOffset));
}
}

TAppSettings::TAppSettings(const QString &settingsFolder)
{
    const QString folder = settingsFolder.endsWith(u'/') ? settingsFolder : settingsFolder + u'/';
    m_folder = folder;
    m_settingsPath = folder + QStringLiteral("settings.ini");

    // Nothing uses the scratch folder later, so a failure to make it does not matter.
    TempDir = QDir::tempPath() + QStringLiteral("/kavro/");
    QDir().mkpath(TempDir);

    TIniFile ini;
    ini.Load(m_settingsPath);  // an unreadable file gives the defaults like a missing one

    // Key names are ignored: the lines stand in the order of the file.
    QStringList lines;
    for (const auto &entry : ini.SectionEntries(SignatureSection))
        lines.append(entry.second);
    Signature = lines.join(LineBreak);

    DatabasePath = ini.ReadString(ProgramSection, DbKey, QString());
    DateOffset = ReadDateOffset(ini);
    if (DatabasePath.isEmpty())
        DatabasePath = folder + QStringLiteral("KAVRO.kdb");
    LinkText = ini.ReadString(LinkSection, LinkTextKey, DefaultLinkText);
    LinkUrl = ini.ReadString(LinkSection, LinkUrlKey, QString::fromLatin1(DefaultLinkUrl));
    BackupFolder = ini.ReadString(ProgramSection, BackupFolderKey, QString());
}

void TAppSettings::Save() const
{
    // Start from the file as it is now, so that whatever else it holds stays.
    TIniFile ini;
    if (!ini.Load(m_settingsPath))
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(m_settingsPath), ini.ErrorString()));

    ini.ClearSection(SignatureSection);
    const QStringList lines = SignatureLines(Signature);
    for (int i = 0; i < lines.size(); ++i)
        ini.WriteString(SignatureSection, QString::number(i), lines[i]);

    ini.WriteString(ProgramSection, DbKey, DatabasePath);
    ini.WriteInteger(ProgramSection, DateOffsetKey, DateOffset);
    ini.WriteString(LinkSection, LinkTextKey, LinkText);
    ini.WriteString(LinkSection, LinkUrlKey, LinkUrl);
    // The default folder is kept as no folder, so that it follows the data file;
    // a file without the key keeps it so.
    if (!BackupFolder.isEmpty() || !ini.ReadString(ProgramSection, BackupFolderKey, QString()).isEmpty())
        ini.WriteString(ProgramSection, BackupFolderKey, BackupFolder);
    ini.Save(m_settingsPath);
}

QString TAppSettings::GetDataFileVersion(TConnection &conn) const
{
    TQuery query(conn);
    query.SetSQL(QStringLiteral("SELECT value FROM settings WHERE variable = ?"),
                 {QStringLiteral("datafile_version")});
    query.Open();
    const QString version = query.Eof() ? QString() : query.FieldByName(QStringLiteral("value")).AsString();
    return version.isEmpty() ? QStringLiteral("Unknown") : version;
}
