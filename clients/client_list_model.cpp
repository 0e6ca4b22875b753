/*
 * Presents a list of client ids as rows of four columns: the id itself, then the name, address and
 * school, looked up in the client index each time a cell is drawn. Show swaps the index and the
 * ids within one model reset, so views never see the two out of step.
 */
#include "client_list_model.h"

#include "client_index.h"

#include <algorithm>

namespace {
const QStringList Captions {QStringLiteral("Client ID"), QStringLiteral("Client name"), QStringLiteral("Address"),
                            QStringLiteral("School/Organisation")};
}

void TClientListModel::Show(const TClientIndex *index, QVector<int> ids)
{
    beginResetModel();
    m_index = index;
    m_ids = std::move(ids);
    endResetModel();
}

int TClientListModel::RowOfId(int id) const
{
    // Binary search, so it relies on Show having been given the ids in ascending order.
    const auto found = std::lower_bound(m_ids.cbegin(), m_ids.cend(), id);
    return found != m_ids.cend() && *found == id ? int(found - m_ids.cbegin()) : -1;
}

int TClientListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int TClientListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(Captions.size());
}

QVariant TClientListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const int id = m_ids.at(index.row());
    if (index.column() == 0)
        return QString::number(id);
    // A client deleted since the list was filled shows its id alone until the next fill.
    const int position = m_index ? m_index->PositionOf(id) : -1;
    if (position < 0)
        return QString();
    switch (index.column()) {
    case 1: return m_index->NameText(position);
    case 2: return m_index->AddressLine(position);
    case 3: return m_index->Text(position, TClientIndex::School);
    default: return {};
    }
}

QVariant TClientListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Captions.value(section);
    return {};
}
