/*
 * A session note is a dated text of one client, kept in table "sessions".
 */
#include "session.h"

TSession::TSession(TConnection &conn, int clientId)
    : TDatedText(conn, clientId, QStringLiteral("sessions"), true)
{
}
