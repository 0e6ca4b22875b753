#pragma once

#include "reportrow.h"
#include "reportprojectdata.h"
#include "sqlcondition.h"

#include <QVector>
#include <optional>

class TConnection;

// The rows the client records screen lists, read without any widget.

// The search list: every client matching the condition (all for an empty
// one), in the database's order; "Client name" is first and last name, the
// address shows on one line.
QVector<TReportRow> ClientSearchRows(TConnection &conn, const TSqlCondition &condition);

// The session notes or notes of a client: the title and the date as texts;
// a note's row carries its body for the viewer.
QVector<TReportRow> SessionRows(TConnection &conn, int clientId);
QVector<TReportRow> NoteRows(TConnection &conn, int clientId);

// What the client printout gets: every column of the client's row, then the
// age ("cfAge") and the date of birth ("cfDOB") as texts. Nothing when no
// client has the id.
std::optional<TReportData> ClientReportData(TConnection &conn, int clientId);
