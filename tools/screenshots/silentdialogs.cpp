/*
 * Stands in for the program's dialogs. The constructor installs this object through InstallDialogs
 * and keeps the one it replaced, which the destructor puts back, so nested instances must end in
 * reverse order of creation. Each method writes one line naming the request and answers the way a
 * cancelled dialog would; TakeRequests hands the lines over and empties the list.
 */
#include "silentdialogs.h"

#include <QDialog>
#include <utility>

TSilentDialogs::TSilentDialogs()
    : m_previous(InstallDialogs(this))
{
}

TSilentDialogs::~TSilentDialogs()
{
    InstallDialogs(m_previous);
}

QStringList TSilentDialogs::TakeRequests()
{
    // Returns the gathered lines and leaves an empty list in one step.
    return std::exchange(m_requests, {});
}

TMsgAnswer TSilentDialogs::Message(const QString &text, const QString &title, TMsgIcon, TMsgButtons buttons)
{
    m_requests << QStringLiteral("message \"%1\": %2").arg(title, text);
    switch (buttons) {
    case TMsgButtons::Ok: return TMsgAnswer::Ok;
    // The refusing choice, as when the user declines.
    case TMsgButtons::YesNo: return TMsgAnswer::No;
    case TMsgButtons::OkCancel:
    case TMsgButtons::YesNoCancel: return TMsgAnswer::Cancel;
    }
    // Reached only for a value outside the listed buttons, which also answers Cancel.
    return TMsgAnswer::Cancel;
}

std::optional<QString> TSilentDialogs::InputBox(const QString &title, const QString &prompt, const QString &)
{
    m_requests << QStringLiteral("input box \"%1\": %2").arg(title, prompt);
    return std::nullopt;
}

std::optional<QString> TSilentDialogs::PasswordBox(const QString &title, const QString &prompt)
{
    m_requests << QStringLiteral("password box \"%1\": %2").arg(title, prompt);
    return std::nullopt;
}

QString TSilentDialogs::OpenFileName(const QString &title, const QString &, const QString &, QString *)
{
    m_requests << QStringLiteral("open file \"%1\"").arg(title);
    return {};
}

QString TSilentDialogs::SaveFileName(const QString &title, const QString &, const QString &, QString *)
{
    m_requests << QStringLiteral("save file \"%1\"").arg(title);
    return {};
}

QString TSilentDialogs::FolderName(const QString &title, const QString &)
{
    m_requests << QStringLiteral("folder \"%1\"").arg(title);
    return {};
}

int TSilentDialogs::Exec(QDialog &dialog)
{
    m_requests << QStringLiteral("window \"%1\"").arg(dialog.windowTitle());
    // Rejected is what a dialog closed without accepting returns.
    return QDialog::Rejected;
}

std::optional<TPrintOutput> TSilentDialogs::ChoosePrintOutput(const QString &title)
{
    m_requests << QStringLiteral("output choice \"%1\"").arg(title);
    return std::nullopt;
}

bool TSilentDialogs::ShellOpen(const QString &path)
{
    m_requests << QStringLiteral("open with the desktop: %1").arg(path);
    // False reports that nothing was opened.
    return false;
}
