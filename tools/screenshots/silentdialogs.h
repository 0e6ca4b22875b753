#pragma once

#include "dialogs.h"

#include <QStringList>

// The dialog seam while the pictures are taken: nothing modal may show, and
// nothing should be asked at all. Every request is answered at once as if
// cancelled, and written down, so that a picture taken after one can be
// refused. Installed for the lifetime of the object.
class TSilentDialogs : public IDialogs
{
public:
    TSilentDialogs();
    ~TSilentDialogs() override;

    // What was asked since the last call, one line per request; empties the list.
    QStringList TakeRequests();

    TMsgAnswer Message(const QString &text, const QString &title, TMsgIcon icon, TMsgButtons buttons) override;
    std::optional<QString> InputBox(const QString &title, const QString &prompt, const QString &text) override;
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
    QStringList m_requests;
    IDialogs *m_previous = nullptr;
};
