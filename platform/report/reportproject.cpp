/*
 * Loads a report project file once and keeps its parsed reports for lookups by name; PrintJob
 * builds a job from a found report and the data, and Run executes that job.
 */
#include "reportproject.h"

#include "errors.h"
#include "reportprojectlayout.h"
#include "reportprojectparser.h"

#include <QFile>
#include <QFileInfo>

// The path is made absolute first, so FileName() and every error message give the full path.
TReportProject::TReportProject(const QString &fileName)
    : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    const QFileInfo info(m_fileName);
    if (!info.exists())
        throw EFileError(QStringLiteral("The report project file \"%1\" does not exist.").arg(m_fileName));
    QFile file(m_fileName);
    // A folder is rejected before the file is opened, so its message says it is a folder rather
    // than giving a generic read error.
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("The report project file \"%1\" cannot be read: %2.")
                             .arg(m_fileName, info.isDir() ? QStringLiteral("it is a folder") : file.errorString()));
    m_reports = TReportProjectParser::Parse(file.readAll(), m_fileName);
}

QStringList TReportProject::ReportNames() const
{
    QStringList names;
    for (const TReportDefinition &report : m_reports)
        names.append(report.Name);
    return names;
}

bool TReportProject::HasReport(const QString &name) const
{
    return Report(name) != nullptr;
}

const TReportDefinition *TReportProject::Report(const QString &name) const
{
    // When names repeat, the first report whose name matches without regard to case wins.
    for (const TReportDefinition &report : m_reports)
        if (report.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &report;
    return nullptr;
}

std::optional<TPrintJob> TReportProject::PrintJob(const QString &name, const TReportData &data) const
{
    const TReportDefinition *report = Report(name);
    if (!report)
        return std::nullopt;
    return TReportProjectLayout::PrintJob(*report, data);
}

bool TReportProject::Run(const QString &name, const TReportData &data) const
{
    std::optional<TPrintJob> job = PrintJob(name, data);
    // An unknown name returns false without executing anything.
    return job && job->Execute();
}
