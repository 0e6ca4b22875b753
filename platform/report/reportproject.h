#pragma once

#include "printjob.h"
#include "reportprojectdata.h"
#include "reportprojectdefinition.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A report project file ("reports.rav" beside the executable): named reports
// that the program runs with one data row and named parameters. Each run is
// a print job, so it offers the same output choice and preview as every
// printout. The file's format is described in docs/report-projects.md.
class TReportProject
{
public:
    // Reads the project. A missing or unreadable file throws EFileError naming
    // its full path; a malformed one throws EKavroError naming file and line.
    explicit TReportProject(const QString &fileName);

    QString FileName() const { return m_fileName; }
    QStringList ReportNames() const;
    // Report names are matched without regard to letter case.
    bool HasReport(const QString &name) const;
    const TReportDefinition *Report(const QString &name) const;

    // The print job that runs the named report with the data; nothing when the
    // project holds no report of that name.
    std::optional<TPrintJob> PrintJob(const QString &name, const TReportData &data) const;
    // Runs the named report: the user chooses the output and it prints there.
    // False when the user cancelled, and when the project holds no report of
    // that name, in which case nothing is asked or printed. File errors of the
    // output throw EFileError.
    bool Run(const QString &name, const TReportData &data) const;

private:
    QString m_fileName;
    QList<TReportDefinition> m_reports;
};
