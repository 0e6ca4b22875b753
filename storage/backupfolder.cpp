/*
 * Finds, names and prunes a data file's backups using only their file names. Backups lists the
 * files whose names parse, reading the time and mark from each name, newest first; IsDue and Prune
 * both work from that list. The clock given at construction decides what "today" and "now" mean.
 * Prune hands only the backups without the before-restore mark to the retention rule and deletes
 * those it does not keep.
 */
#include "backupfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString TimeFormat = QStringLiteral("yyyy-MM-dd HHmmss");
const QString BeforeRestoreText = QStringLiteral("before restore");
const QString AfterRestoreText = QStringLiteral("after restore");

// The mark text starts with a space, so it sits after the time stamp in the name; no mark adds
// nothing.
QString MarkText(TBackupInfo::TMark mark)
{
    switch (mark) {
    case TBackupInfo::TMark::None: return {};
    case TBackupInfo::TMark::BeforeRestore: return u' ' + BeforeRestoreText;
    case TBackupInfo::TMark::AfterRestore: return u' ' + AfterRestoreText;
    }
    return {};
}

}

TBackupFolder::TBackupFolder(const QString &dataFile, const QString &folder, TClock clock)
    : m_dataFile(dataFile)
    , m_baseName(QFileInfo(dataFile).completeBaseName())
    , m_folder(folder.isEmpty() ? QFileInfo(dataFile).absolutePath() + QStringLiteral("/Backups") : folder)
    , m_clock(std::move(clock))
{
}

QList<TBackupInfo> TBackupFolder::Backups() const
{
    // The base name is escaped so that dots or brackets in it match literally. The optional group
    // accepts only the two known marks.
    const QRegularExpression name(
        QStringLiteral("^%1 backup (\\d{4}-\\d\\d-\\d\\d \\d{6})( %2| %3)?\\.kdb$")
            .arg(QRegularExpression::escape(m_baseName), BeforeRestoreText, AfterRestoreText));
    QList<TBackupInfo> backups;
    // The wildcard only narrows the listing; the expression then rejects names with any other
    // shape.
    const QFileInfoList files = QDir(m_folder).entryInfoList({m_baseName + QStringLiteral(" backup *.kdb")}, QDir::Files);
    for (const QFileInfo &file : files) {
        const QRegularExpressionMatch match = name.match(file.fileName());
        if (!match.hasMatch())
            continue;
        TBackupInfo info;
        info.path = file.absoluteFilePath();
        info.written = QDateTime::fromString(match.captured(1), TimeFormat);
        // Names with the right digits but an impossible time, such as month 13, are skipped.
        if (!info.written.isValid())
            continue;
        info.bytes = file.size();
        const QString mark = match.captured(2).trimmed();
        info.mark = mark == BeforeRestoreText ? TBackupInfo::TMark::BeforeRestore
                    : mark == AfterRestoreText ? TBackupInfo::TMark::AfterRestore
                                               : TBackupInfo::TMark::None;
        backups.append(info);
    }
    // Sorting on the written time makes the list newest first, whatever order the directory listed
    // them in.
    std::sort(backups.begin(), backups.end(),
              [](const TBackupInfo &a, const TBackupInfo &b) { return a.written > b.written; });
    return backups;
}

bool TBackupFolder::IsDue() const
{
    const QDate today = m_clock().date();
    for (const TBackupInfo &backup : Backups())
        if (backup.mark != TBackupInfo::TMark::BeforeRestore && backup.written.date() == today)
            return false;
    return true;
}

QString TBackupFolder::NewBackupPath(TBackupInfo::TMark mark) const
{
    // Two backups within one second take the next free second, so that neither replaces the other.
    QDateTime written = m_clock();
    QString path;
    do {
        path = QDir(m_folder).filePath(QStringLiteral("%1 backup %2%3.kdb")
                                           .arg(m_baseName, written.toString(TimeFormat), MarkText(mark)));
        // If the name for 18:30:05 is taken, 18:30:06 is tried next, and so on until a free name
        // is found.
        written = written.addSecs(1);
    } while (QFileInfo::exists(path));
    return path;
}

QStringList TBackupFolder::Prune(const TBackupRetention &retention) const
{
    QList<TBackupInfo> daily;
    for (const TBackupInfo &backup : Backups())
        if (backup.mark != TBackupInfo::TMark::BeforeRestore)
            daily.append(backup);
    QList<QDateTime> written;
    for (const TBackupInfo &backup : daily)
        written.append(backup.written);
    // The kept indexes refer to positions in `daily`, which is newest first.
    const QSet<int> keep = retention.Keep(written);
    QStringList failed;
    for (int i = 0; i < daily.size(); ++i)
        if (!keep.contains(i) && !QFile::remove(daily.at(i).path))
            failed.append(daily.at(i).path);
    return failed;
}
