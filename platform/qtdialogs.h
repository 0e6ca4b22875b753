/*
 * Declares TQtDialogs, the implementation of IDialogs that shows real Qt dialogs. Each member
 * overrides one of the seam's methods, and the null default for selectedFilter lets callers ignore
 * which filter was chosen.
 */
#pragma once

#include "dialogs.h"

// The real dialogs: Qt's message, input and file dialogs, and the desktop's file opener.
class TQtDialogs : public IDialogs
{
public:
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
    // Runs a dialog the caller built, modally, and returns its result code, which PrintPages
    // compares with QDialog::Accepted.
    int Exec(QDialog &dialog) override;
    std::optional<TPrintOutput> ChoosePrintOutput(const QString &title) override;
    bool ShellOpen(const QString &path) override;
};
