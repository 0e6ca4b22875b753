#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The printout of a client's medical details, drawn from the values the
// medical page shows at the moment of printing.
struct TMedicalPrintout
{
    QString ClientName;
    QString Height;
    QString Weight;
    QString Physician;
    // Caption and value of each row of the two grids, in grid order.
    QList<QPair<QString, QString>> History;
    QList<QPair<QString, QString>> Other;
    QString Notes;

    // Runs the print job, which first offers its output choice.
    void Print() const;
};
