/*
 * Keeps one process-wide pointer to the installed IDialogs and routes the standard boxes through
 * it, each titled with the application name. The pointer lives in a function-local static that
 * InstallDialogs sets and Dialogs reads, so nothing may ask anything before an install.
 */
#include "dialogs.h"

#include <QCoreApplication>

namespace {
IDialogs *&installed()
{
    static IDialogs *dialogs = nullptr;
    return dialogs;
}
}

IDialogs &Dialogs()
{
    // No silent stand-in: a test that forgot its scripted dialogs would
    // otherwise wait for a click on a real box that nobody sees.
    if (!installed())
        qFatal("No dialogs are installed. The program installs TQtDialogs in main(); "
               "a test installs TScriptedDialogs before it asks anything modal.");
    return *installed();
}

// Answers the previous seam so that a test can put it back when it ends; nothing is deleted here,
// so the caller keeps ownership of both.
IDialogs *InstallDialogs(IDialogs *dialogs)
{
    IDialogs *previous = installed();
    installed() = dialogs;
    return previous;
}

void ShowError(const QString &text)
{
    Dialogs().Message(text, QCoreApplication::applicationName(), TMsgIcon::Error, TMsgButtons::Ok);
}

void ShowWarning(const QString &text)
{
    Dialogs().Message(text, QCoreApplication::applicationName(), TMsgIcon::Warning, TMsgButtons::Ok);
}

void ShowInformation(const QString &text)
{
    Dialogs().Message(text, QCoreApplication::applicationName(), TMsgIcon::Information, TMsgButtons::Ok);
}

bool Confirm(const QString &text)
{
    return Dialogs().Message(text, QCoreApplication::applicationName(), TMsgIcon::Confirmation,
                             TMsgButtons::YesNo)
        == TMsgAnswer::Yes;
}

TMsgAnswer AskYesNoCancel(const QString &text)
{
    return Dialogs().Message(text, QCoreApplication::applicationName(), TMsgIcon::Confirmation,
                             TMsgButtons::YesNoCancel);
}
