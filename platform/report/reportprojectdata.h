#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// What the program hands a report: one data row (its columns in order) and
// named parameters. A report asks for values by name without regard to
// letter case; a name that is neither a column nor a parameter is empty.
struct TReportData
{
    QList<QPair<QString, QVariant>> Columns;
    QList<QPair<QString, QString>> Params;

    // The column of that name, or else the parameter; empty when there is neither.
    QString Value(const QString &name) const
    {
        for (const auto &[column, value] : Columns)
            if (column.compare(name, Qt::CaseInsensitive) == 0)
                return value.isNull() ? QString() : value.toString();
        for (const auto &[param, value] : Params)
            if (param.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        return {};
    }
};
