/*
 * A flat table model of three columns for today's appointments. SetRows and SetPlaceholder each
 * replace every row inside a model reset and record whether the one placeholder row is showing.
 * data returns only display text, and IdAt and RowOfId map between rows and appointment ids.
 */
#include "organiser_today_appointments.h"

void TTodayAppointmentsModel::SetRows(QVector<TTodayAppointment> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // Rows set here are real appointments, even when the vector is empty.
    m_placeholder = false;
    endResetModel();
}

void TTodayAppointmentsModel::SetPlaceholder()
{
    beginResetModel();
    // The placeholder's caption goes in the Start column, with an empty Finish and Subject, and
    // its id is NoAppointment.
    m_rows = {{NoAppointment, QStringLiteral("No Appointments"), {}, {}}};
    m_placeholder = true;
    endResetModel();
}

int TTodayAppointmentsModel::RowOfId(int id) const
{
    // The placeholder id never maps to a row, so it is never reselected.
    if (id == NoAppointment)
        return -1;
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).Id == id)
            return row;
    }
    return -1;
}

int TTodayAppointmentsModel::rowCount(const QModelIndex &parent) const
{
    // The model is a flat list: any valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TTodayAppointmentsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TTodayAppointmentsModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const TTodayAppointment &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.Start;
    case 1:
        return row.Finish;
    case 2:
        return row.Subject;
    default:
        return {};
    }
}

QVariant TTodayAppointmentsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("Start");
    case 1:
        return QStringLiteral("Finish");
    case 2:
        return QStringLiteral("Subject");
    default:
        return {};
    }
}
