#pragma once

#include "idrowsmodel.h"

#include <QString>
#include <QVector>

// One row of the "Today" appointments: the start and finish as shown, the
// subject, and the appointment's id, which the list carries without showing.
struct TTodayAppointment
{
    int Id = -1;
    QString Start;
    QString Finish;
    QString Subject;
};

// The rows of the "Today" page's appointments list: "Start", "Finish" and
// "Subject". With no appointment it holds one placeholder row, captioned in
// its first column, whose id is -1: nothing to select, open or reselect.
class TTodayAppointmentsModel : public TIdRowsModel
{
    Q_OBJECT
public:
    static constexpr int NoAppointment = -1;

    using TIdRowsModel::TIdRowsModel;

    void SetRows(QVector<TTodayAppointment> rows);
    // The one row "No Appointments".
    void SetPlaceholder();
    bool IsPlaceholder() const { return m_placeholder; }
    const QVector<TTodayAppointment> &Rows() const { return m_rows; }

    int IdAt(int row) const override { return m_rows.at(row).Id; }
    int RowOfId(int id) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<TTodayAppointment> m_rows;
    bool m_placeholder = false;
};
