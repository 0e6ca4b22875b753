/*
 * Implements the IDialogs seam with Qt's standard dialogs, each parented to the active window.
 * Message converts the text's line breaks and maps the program's icon, button and answer enums
 * onto QMessageBox's. The input and file methods pass on what Qt's static dialogs return, with a
 * cancelled input box turned into an empty optional. ChoosePrintOutput runs the output-choice
 * form, and ShellOpen hands an existing file to the desktop's default handler.
 */
#include "qtdialogs.h"

#include "outputchoice.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QUrl>

namespace {
// Message texts break lines with a lone carriage return, as they always have;
// Qt's labels break only at line feeds.
QString DisplayText(QString text)
{
    // Pairs are replaced first: doing the lone carriage return first would turn each pair into two
    // line feeds and an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

QMessageBox::Icon ToQtIcon(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::Error: return QMessageBox::Critical;
    case TMsgIcon::Information: return QMessageBox::Information;
    case TMsgIcon::Warning: return QMessageBox::Warning;
    case TMsgIcon::Confirmation: return QMessageBox::Question;
    }
    // Reached only for a value outside the four enumerators, and gives a box without an icon.
    return QMessageBox::NoIcon;
}
}

TMsgAnswer TQtDialogs::Message(const QString &text, const QString &title, TMsgIcon icon,
                               TMsgButtons buttons)
{
    QMessageBox box(ToQtIcon(icon), title, DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Shows the text literally, so a message that looks like HTML is not rendered as markup.
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case TMsgButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case TMsgButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case TMsgButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case TMsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Only this button set names its escape button; for the others, QMessageBox makes its own
        // choice.
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return TMsgAnswer::Ok;
    case QMessageBox::Yes: return TMsgAnswer::Yes;
    case QMessageBox::No: return TMsgAnswer::No;
    case QMessageBox::Cancel: return TMsgAnswer::Cancel;
    // Closed without a button (the window's close box): the box's safe answer.
    default: return buttons == TMsgButtons::YesNo ? TMsgAnswer::No
                  : buttons == TMsgButtons::OkCancel || buttons == TMsgButtons::YesNoCancel ? TMsgAnswer::Cancel
                                                     : TMsgAnswer::Ok;
    }
}

std::optional<QString> TQtDialogs::InputBox(const QString &title, const QString &prompt,
                                            const QString &text)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                 QLineEdit::Normal, text, &ok);
    // Cancelling gives nullopt, while an accepted empty entry gives an empty string, so callers
    // can tell the two apart.
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<QString> TQtDialogs::PasswordBox(const QString &title, const QString &prompt)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                                 QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString TQtDialogs::OpenFileName(const QString &title, const QString &folder, const QString &filter,
                                 QString *selectedFilter)
{
    // An empty string means the user cancelled; selectedFilter, when not null, receives the filter
    // the user picked.
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter, selectedFilter);
}

QString TQtDialogs::SaveFileName(const QString &title, const QString &path, const QString &filter,
                                 QString *selectedFilter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, path, filter, selectedFilter);
}

QString TQtDialogs::FolderName(const QString &title, const QString &folder)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
}

int TQtDialogs::Exec(QDialog &dialog)
{
    return dialog.exec();
}

std::optional<TPrintOutput> TQtDialogs::ChoosePrintOutput(const QString &title)
{
    TfrmOutputChoice dialog(title, QApplication::activeWindow());
    // Output() is read only after acceptance; a rejected or closed form gives no output at all.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Output();
}

bool TQtDialogs::ShellOpen(const QString &path)
{
    // A missing file answers false without asking the desktop; otherwise the answer is whether the
    // desktop could open the URL.
    if (!QFileInfo::exists(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
