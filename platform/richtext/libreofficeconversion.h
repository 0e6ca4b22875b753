#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// One headless conversion by LibreOffice. Each runs in a private temporary
// folder of its own, with its own profile there, so that conversions never
// meet each other or a LibreOffice the user has open; the folder is removed
// afterwards. The input goes into the folder under a plain name, so that a
// file name never reaches the command line where it could pass for an option.
class TLibreOfficeConversion
{
public:
    TLibreOfficeConversion(const QString &sofficePath, std::chrono::milliseconds timeout);

    // Converts the bytes of a file whose kind its extension names ("docx") and
    // returns the converted file's bytes. `target` is LibreOffice's
    // --convert-to argument ("rtf", "docx", "pdf"); its text before any ':'
    // is the converted file's extension. Throws EFileError naming
    // `fileForMessage` when LibreOffice cannot be started, fails, writes
    // nothing or runs longer than the timeout (then it is stopped).
    QByteArray Convert(const QByteArray &input, const QString &extension, const QString &target,
                       const QString &fileForMessage) const;

    // The end of what a process wrote, for a message: its last characters, trimmed.
    static QString OutputTail(const QByteArray &output);

private:
    QString m_soffice;
    std::chrono::milliseconds m_timeout;
};
