#pragma once

#include "dialogs.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A stand-in for every modal window. Each request takes the next scripted
// answer of its kind (or a default when none is left) and is recorded, so a
// test can check what the user would have been asked. Installed for the
// lifetime of the object; the dialogs installed before come back after it.
class TScriptedDialogs : public IDialogs
{
public:
    struct TRequest
    {
        QString kind;   // "message", "input", "password", "open", "save", "folder", "exec", "print", "shell"
        QString text;   // message text, prompt, dialog object name or path
        QString title;
        TMsgIcon icon = TMsgIcon::Information;
        TMsgButtons buttons = TMsgButtons::Ok;
        QString filter;   // file dialogs: the filter offered
    };

    TScriptedDialogs();
    ~TScriptedDialogs() override;

    QList<TMsgAnswer> MessageAnswers;
    // Answers to input and password boxes, in the order asked.
    QList<std::optional<QString>> InputAnswers;
    QList<QString> FileAnswers;
    // The filter entry "chosen" with each file answer; none left keeps the preselected one.
    QList<QString> FilterAnswers;
    // Each runs one modal window (fill it, click its buttons) and answers its result code.
    QList<std::function<int(QDialog &)>> ExecHandlers;
    bool ShellResult = true;
    // Answers to the output choice of print jobs; none left means cancelled.
    QList<TPrintOutput> PrintOutputs;

    QList<TRequest> Requests;
    QList<TRequest> Messages() const;
    // Forgets what was asked so far.
    void ClearRequests() { Requests.clear(); }

    TMsgAnswer Message(const QString &text, const QString &title, TMsgIcon icon,
                       TMsgButtons buttons) override;
    std::optional<QString> InputBox(const QString &title, const QString &prompt,
                                    const QString &text) override;
    std::optional<QString> PasswordBox(const QString &title, const QString &prompt) override;
    QString OpenFileName(const QString &title, const QString &folder, const QString &filter,
                         QString *selectedFilter = nullptr) override;
    QString SaveFileName(const QString &title, const QString &path, const QString &filter,
                         QString *selectedFilter = nullptr) override;
    QString FolderName(const QString &title, const QString &folder) override;
    int Exec(QDialog &dialog) override;
    std::optional<TPrintOutput> ChoosePrintOutput(const QString &title) override;
    bool ShellOpen(const QString &path) override;

private:
    QString TakeFileAnswer(QString *selectedFilter);

    IDialogs *m_previous = nullptr;
};
