#include "application.h"
#include "programfolder.h"
#include "startup.h"


int main(int argc, char **argv)
{
    // The embedded browser shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    TApplication app(argc, argv);
    TStartup startup(ProgramFolder());
    if (!startup.Start())
        return startup.ExitCode();
    return startup.Run();
}
