#pragma once

#include "datedtext.h"

// A session note of a client: a row of "sessions".
class TSession : public TDatedText
{
public:
    TSession(TConnection &conn, int clientId);
};
