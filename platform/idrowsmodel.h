#pragma once

#include <QAbstractTableModel>

// The rows of a report list: one per record, the record's id shown in the
// first column. The list selects, reselects and reports rows by these ids.
class TIdRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    virtual int IdAt(int row) const = 0;
    // The row showing the id; -1 when none does.
    virtual int RowOfId(int id) const = 0;
};
