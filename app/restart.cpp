#include "restart.h"

#include <QCoreApplication>
#include <QProcess>

bool RestartProgram()
{
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {RestartedArgument}))
        return false;
    // Ends every running loop, the modal one of the options dialog included.
    QCoreApplication::exit(0);
    return true;
}
