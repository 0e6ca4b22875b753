#include "dialogs.h"

#include "qtdialogs.h"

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
    if (!installed()) {
        static TQtDialogs realDialogs;
        installed() = &realDialogs;
    }
    return *installed();
}

void InstallDialogs(IDialogs *dialogs)
{
    installed() = dialogs;
}

void ShowError(const QString &text)
{
    Dialogs().Message(text, QCoreApplication::applicationName(), TMsgIcon::Error, TMsgButtons::Ok);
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
