/*
 * A function-local static holds the single sink: installing swaps it out and returns the old one,
 * and showing calls it only when one is set.
 */
#include "statusmessage.h"

#include <utility>

namespace {
TStatusSink &installed()
{
    static TStatusSink sink;
    return sink;
}
}

TStatusSink InstallStatusSink(TStatusSink sink)
{
    return std::exchange(installed(), std::move(sink));
}

bool HasStatusSink()
{
    return bool(installed());
}

void ShowStatusMessage(const QString &text)
{
    if (installed())
        installed()(text);
}
