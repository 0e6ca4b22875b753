#pragma once

#include "printoutput.h"

#include <QString>
#include <QStringList>
#include <optional>

class QDialog;
class QWidget;

enum class TMsgIcon { Error, Information, Warning, Confirmation };
enum class TMsgButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class TMsgAnswer { Ok, Cancel, Yes, No };

// Everything modal goes through this seam: message boxes, input boxes, file
// dialogs, the program's own modal windows and requests to open a file with
// the desktop's associated program. The running program shows real dialogs
// (TQtDialogs); tests install a scripted stand-in that answers in order.
class IDialogs
{
public:
    virtual ~IDialogs() = default;

    virtual TMsgAnswer Message(const QString &text, const QString &title, TMsgIcon icon,
                               TMsgButtons buttons) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> InputBox(const QString &title, const QString &prompt,
                                            const QString &text) = 0;
    // A typed password, shown as dots; nothing when the user cancelled.
    virtual std::optional<QString> PasswordBox(const QString &title, const QString &prompt) = 0;
    // A chosen file path, or an empty text when the user cancelled. Filters
    // are Qt's ("Name (*.ext);;Other (*.x)"); where `selectedFilter` is
    // given, it preselects that entry and answers the entry the user chose.
    virtual QString OpenFileName(const QString &title, const QString &folder, const QString &filter,
                                 QString *selectedFilter = nullptr) = 0;
    virtual QString SaveFileName(const QString &title, const QString &path, const QString &filter,
                                 QString *selectedFilter = nullptr) = 0;
    // A chosen folder, or an empty text when the user cancelled.
    virtual QString FolderName(const QString &title, const QString &folder) = 0;
    // Runs one of the program's own modal windows and answers its result code.
    virtual int Exec(QDialog &dialog) = 0;
    // The output of a printout: printer, preview or a file; nothing when cancelled.
    virtual std::optional<TPrintOutput> ChoosePrintOutput(const QString &title) = 0;
    // Asks the desktop to open the file with its associated program; false when it could not.
    virtual bool ShellOpen(const QString &path) = 0;
};

// The seam in use. The program installs TQtDialogs at start; tests install
// their stand-in. Asking before anything is installed ends the program with a
// message that says so: there is no fallback.
IDialogs &Dialogs();
// Installs dialogs (nullptr for none) and answers the ones installed before.
IDialogs *InstallDialogs(IDialogs *dialogs);

// The program's standard boxes.
void ShowError(const QString &text);
void ShowWarning(const QString &text);
void ShowInformation(const QString &text);
bool Confirm(const QString &text);
// A question with Yes, No and Cancel; closing the box counts as Cancel.
TMsgAnswer AskYesNoCancel(const QString &text);
