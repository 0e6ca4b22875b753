#pragma once

#include "reportrow.h"

#include <QVector>

class TConnection;

// How a document list shows the `date` column.
enum class TDocumentDateShown { DateOnly, DateAndTime };

// The documents of a client (the general documents for 0), of one type or of
// every type for -1: the description, the type's name, the category and the
// date as texts; each row carries the document's source (1 for an imported
// file). The bytes of the documents are not read.
QVector<TReportRow> DocumentRows(TConnection &conn, int clientId, int type, TDocumentDateShown dateShown);
