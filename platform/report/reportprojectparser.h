#pragma once

#include "reportprojectdefinition.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reads the text of a report project file (UTF-8, one statement a line; the
// format is described in docs/report-projects.md) into its reports. Knows
// no files and no printing: the caller reads the bytes and runs the reports.
class TReportProjectParser
{
public:
    // fileName only names the file in messages. A malformed project throws
    // EKavroError naming the file and the line.
    static QList<TReportDefinition> Parse(const QByteArray &content, const QString &fileName);

private:
    struct TToken
    {
        QString Text;
        bool Quoted = false;
    };

    TReportProjectParser(const QString &fileName) : m_fileName(fileName) {}

    QList<TReportDefinition> ParseLines(const QByteArray &content);
    void ParseStatement(const QList<TToken> &tokens);
    void ParseSetting(const QString &keyword, const QList<TToken> &tokens);
    void ParseItem(const QString &keyword, const QList<TToken> &tokens);
    void ParseItemOptions(TReportItem &item, const QList<TToken> &tokens, int first);

    QList<TToken> Tokenize(const QString &line) const;
    double Number(const TToken &token, const QString &what, double maximum) const;
    QString Name(const TToken &token, const QString &what) const;
    void Expect(const QList<TToken> &tokens, int count, const QString &form) const;
    [[noreturn]] void Fail(const QString &message) const;
    [[noreturn]] void Fail(int line, const QString &message) const;

    QString m_fileName;
    int m_line = 0;
    QList<TReportDefinition> m_reports;
    std::optional<TReportDefinition> m_current;   // the report being read, between "report" and "end"
    QStringList m_settingsSeen;               // settings given once per report
    TReportFont m_font;                       // the font of the items that follow
};
