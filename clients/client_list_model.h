#pragma once

#include "idrowsmodel.h"

#include <QVector>

class TClientIndex;

// The search list's rows: the ids of the clients found, their texts read
// from the client index only for the rows the list draws, so listing a
// million clients costs no more than listing a screenful.
class TClientListModel : public TIdRowsModel
{
    Q_OBJECT
public:
    using TIdRowsModel::TIdRowsModel;

    // Shows the clients of the ids (ascending) from the index, which must
    // outlive the rows shown; a refill resets the model.
    void Show(const TClientIndex *index, QVector<int> ids);
    void Clear() { Show(nullptr, {}); }

    int IdAt(int row) const override { return m_ids.at(row); }
    int RowOfId(int id) const override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const TClientIndex *m_index = nullptr;
    QVector<int> m_ids;
};
