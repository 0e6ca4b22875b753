#pragma once

#include "reportrow.h"
#include "reportprojectdata.h"

#include <QVector>
#include <optional>

class TConnection;

// The rows the client records screen lists, read without any widget.

// The session notes or notes of a client: the title and the date as texts;
// a note's row carries its body for the viewer.
QVector<TReportRow> SessionRows(TConnection &conn, int clientId);
QVector<TReportRow> NoteRows(TConnection &conn, int clientId);

// What the client printout gets: every column of the client's row, then the
// age ("cfAge") and the date of birth ("cfDOB") as texts. Nothing when no
// client has the id.
std::optional<TReportData> ClientReportData(TConnection &conn, int clientId);
