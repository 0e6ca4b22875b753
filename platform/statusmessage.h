#pragma once

#include <QString>
#include <functional>

// A line of passing news for the user ("Saved the printout to …"), shown by
// whatever the program installed: the main window installs its status bar.
// Code below the windows (the report engine) reports through it without
// knowing any window; with nothing installed nothing is shown.
using TStatusSink = std::function<void(const QString &text)>;

// Installs the sink (an empty one for none) and answers the one installed before.
TStatusSink InstallStatusSink(TStatusSink sink);
// True when a window shows the messages, so that news can be followed up there.
bool HasStatusSink();
void ShowStatusMessage(const QString &text);
