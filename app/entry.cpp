#include "application.h"
#include "dbContainer.h"
#include "programfolder.h"
#include "qtdialogs.h"
#include "restart.h"
#include "startup.h"

#include <unistd.h>

// Long enough for the program that restarts this one to write its closing backup.
constexpr int RestartLockWaitMs = 60000;

int main(int argc, char **argv)
{
    // The embedded browser shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The browser engine refuses to start as root unless its sandbox is off.
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TApplication app(argc, argv);
    // The real dialogs, installed before anything can ask the user.
    TQtDialogs dialogs;
    InstallDialogs(&dialogs);
    if (app.arguments().contains(QLatin1String(RestartedArgument)))
        TdmAccess::SetLockWait(RestartLockWaitMs);
    TStartup startup(ProgramFolder());
    if (!startup.Start())
        return startup.ExitCode();
    return startup.Run();
}
