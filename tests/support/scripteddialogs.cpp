/*
 * Answers every dialog request from scripted queues and logs each call in Requests. It installs
 * itself in the constructor and restores the dialogs it replaced in the destructor. Each request
 * method appends a TRequest tagged with its kind, then takes the first queued answer of that kind,
 * or falls back to a fixed default when the queue is empty. The open and save file dialogs share
 * TakeFileAnswer, and FolderName draws on the same FileAnswers queue.
 */
#include "scripteddialogs.h"

#include <QDialog>

TScriptedDialogs::TScriptedDialogs()
    : m_previous(InstallDialogs(this))
{
}

TScriptedDialogs::~TScriptedDialogs()
{
    InstallDialogs(m_previous);
}

QList<TScriptedDialogs::TRequest> TScriptedDialogs::Messages() const
{
    QList<TRequest> messages;
    for (const TRequest &request : Requests) {
        if (request.kind == u"message")
            messages << request;
    }
    return messages;
}

TMsgAnswer TScriptedDialogs::Message(const QString &text, const QString &title, TMsgIcon icon,
                                     TMsgButtons buttons)
{
    Requests << TRequest{QStringLiteral("message"), text, title, icon, buttons};
    if (!MessageAnswers.isEmpty())
        return MessageAnswers.takeFirst();
    // With no answers queued, a Yes/No/Cancel question is cancelled, a Yes/No question is answered
    // Yes, and any other question is answered Ok.
    if (buttons == TMsgButtons::YesNoCancel)
        return TMsgAnswer::Cancel;
    return buttons == TMsgButtons::YesNo ? TMsgAnswer::Yes : TMsgAnswer::Ok;
}

std::optional<QString> TScriptedDialogs::InputBox(const QString &title, const QString &prompt,
                                                  const QString &text)
{
    Requests << TRequest{QStringLiteral("input"), prompt, title};
    if (!InputAnswers.isEmpty())
        return InputAnswers.takeFirst();
    // With an empty queue, the box counts as confirmed with its preset text unchanged.
    return text;
}

std::optional<QString> TScriptedDialogs::PasswordBox(const QString &title, const QString &prompt)
{
    Requests << TRequest{QStringLiteral("password"), prompt, title};
    if (!InputAnswers.isEmpty())
        return InputAnswers.takeFirst();
    // Unlike InputBox, an empty queue here means the password box was cancelled.
    return std::nullopt;
}

QString TScriptedDialogs::OpenFileName(const QString &title, const QString &folder, const QString &filter,
                                       QString *selectedFilter)
{
    Requests << TRequest{QStringLiteral("open"), folder, title, TMsgIcon::Information, TMsgButtons::Ok, filter};
    return TakeFileAnswer(selectedFilter);
}

QString TScriptedDialogs::SaveFileName(const QString &title, const QString &path, const QString &filter,
                                       QString *selectedFilter)
{
    Requests << TRequest{QStringLiteral("save"), path, title, TMsgIcon::Information, TMsgButtons::Ok, filter};
    return TakeFileAnswer(selectedFilter);
}

QString TScriptedDialogs::FolderName(const QString &title, const QString &folder)
{
    Requests << TRequest{QStringLiteral("folder"), folder, title};
    return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
}

QString TScriptedDialogs::TakeFileAnswer(QString *selectedFilter)
{
    // A filter answer is consumed even when the caller passes no selectedFilter pointer, so the
    // filter queue advances once per open or save dialog.
    if (!FilterAnswers.isEmpty()) {
        const QString filter = FilterAnswers.takeFirst();
        if (selectedFilter)
            *selectedFilter = filter;
    }
    return FileAnswers.isEmpty() ? QString() : FileAnswers.takeFirst();
}

int TScriptedDialogs::Exec(QDialog &dialog)
{
    Requests << TRequest{QStringLiteral("exec"), dialog.objectName(), dialog.windowTitle()};
    // When no handler is left, the modal window is rejected without being run.
    if (ExecHandlers.isEmpty())
        return QDialog::Rejected;
    return ExecHandlers.takeFirst()(dialog);
}

std::optional<TPrintOutput> TScriptedDialogs::ChoosePrintOutput(const QString &title)
{
    Requests << TRequest{QStringLiteral("print"), QString(), title};
    if (PrintOutputs.isEmpty())
        return std::nullopt;
    return PrintOutputs.takeFirst();
}

bool TScriptedDialogs::ShellOpen(const QString &path)
{
    Requests << TRequest{QStringLiteral("shell"), path};
    // The path is only recorded here, and nothing is opened.
    return ShellResult;
}
