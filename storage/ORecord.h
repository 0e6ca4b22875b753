#pragma once

#include "query.h"

class TConnection;

// Base of every stored record: the row id and the record's own query on the shared connection.
class TORecord
{
public:
    explicit TORecord(TConnection &conn) : Query(conn), m_conn(conn) {}
    virtual ~TORecord() = default;
    TORecord(const TORecord &) = delete;
    TORecord &operator=(const TORecord &) = delete;

    // 0 right after construction, -1 when the record holds no row, else the row's id.
    int Id = 0;
    TQuery Query;

protected:
    // For statements that are not the record's own result set (deletes across tables).
    TConnection &Connection() { return m_conn; }

private:
    TConnection &m_conn;
};
