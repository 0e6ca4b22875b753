#pragma once

#include "sampledata.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// The made-up practice the guide's pictures show: a program folder in a
// temporary folder, holding "settings.ini" and a copy of the blank data file
// as "KAVRO.kdb" filled with the sample records, and a few backups of it.
// The folder goes with the object.
class TSamplePractice
{
public:
    // Throws EKavroError or std::runtime_error when the folder cannot be made or filled.
    TSamplePractice(const QString &blankDatabase, const QDate &today);

    // Ends with '/'.
    QString Folder() const { return m_dir.path() + u'/'; }
    QString DataFile() const { return Folder() + QStringLiteral("KAVRO.kdb"); }
    const TSampleIds &Ids() const { return m_ids; }

private:
    void WriteSettings() const;
    void Fill(const QDate &today);

    QTemporaryDir m_dir;
    TSampleIds m_ids;
};
