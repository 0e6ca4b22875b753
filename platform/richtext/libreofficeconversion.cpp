/*
 * Converts a document's bytes by running soffice headless on a copy written into a fresh temporary
 * folder, then reads back the file LibreOffice writes. Convert sets up the folder, writes the
 * input, starts the process in its own process group and waits up to the timeout. On a timeout it
 * kills the whole group; on a crash, a non-zero exit, a missing output or an empty output it
 * throws EFileError. Each failure message ends with the tail of what LibreOffice printed, taken by
 * Said and OutputTail.
 */
#include "libreofficeconversion.h"

#include "errors.h"
#include "pathformessage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// The most characters OutputTail keeps from the end of a process's output.
constexpr qsizetype TailCharacters = 400;

// Paths go into messages with the platform's separators before PathForMessage shapes them.
QString ForMessage(const QString &path)
{
    return PathForMessage(QDir::toNativeSeparators(path));
}

// A short write or a failed flush counts as a failure like a failed open. The message names the
// user's file, never the temporary path.
void WriteInput(const QString &path, const QByteArray &bytes, const QString &fileForMessage)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        throw EFileError(QStringLiteral("Cannot prepare \"%1\" for LibreOffice. %2")
                             .arg(ForMessage(fileForMessage), file.errorString()));
}

// What LibreOffice said about a failure: its error output, else its normal output.
QString Said(QProcess &process)
{
    // Error output is preferred; standard output is used only when the error output is empty or
    // all blanks. With neither, the result is empty, so the message ends right after its full
    // stop.
    QString tail = TLibreOfficeConversion::OutputTail(process.readAllStandardError());
    if (tail.isEmpty())
        tail = TLibreOfficeConversion::OutputTail(process.readAllStandardOutput());
    return tail.isEmpty() ? QString() : QStringLiteral(" LibreOffice said: %1").arg(tail);
}

}

TLibreOfficeConversion::TLibreOfficeConversion(const QString &sofficePath, std::chrono::milliseconds timeout)
    : m_soffice(sofficePath), m_timeout(timeout)
{
}

// For example, 1000 characters of output become an ellipsis followed by the last 400 characters,
// trimmed again because the cut can fall just after a space. Output of 400 characters or fewer
// comes back whole, only trimmed.
QString TLibreOfficeConversion::OutputTail(const QByteArray &output)
{
    const QString text = QString::fromLocal8Bit(output).trimmed();
    if (text.size() <= TailCharacters)
        return text;
    return QChar(0x2026) + text.right(TailCharacters).trimmed();
}

QByteArray TLibreOfficeConversion::Convert(const QByteArray &input, const QString &extension, const QString &target,
                                           const QString &fileForMessage) const
{
    // Computed once; every error below names the same file.
    const QString name = ForMessage(fileForMessage);
    // QTemporaryDir removes the folder and all in it when it leaves scope, and that includes the
    // exceptions thrown below.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw EFileError(QStringLiteral("Cannot create a temporary folder to convert \"%1\". %2")
                             .arg(name, folder.errorString()));
    // Input and output in folders of their own, so that a conversion to the
    // input's own kind never overwrites its input.
    const QDir root(folder.path());
    if (!root.mkdir(QStringLiteral("in")) || !root.mkdir(QStringLiteral("out")))
        throw EFileError(QStringLiteral("Cannot create a temporary folder to convert \"%1\".").arg(name));
    // Both files are named "document", so the output's name is known in advance. For example,
    // target "docx:MS Word 2007 XML" gives out/document.docx, and extension "DOCX" gives
    // in/document.docx.
    const QString inputPath = root.filePath(QStringLiteral("in/document.") + extension.toLower());
    const QString outputPath =
        root.filePath(QStringLiteral("out/document.") + target.section(u':', 0, 0).toLower());
    WriteInput(inputPath, input, fileForMessage);

    // UserInstallation takes a file URL, so the profile path is turned into one. The profile then
    // lives inside the temporary folder and goes with it.
    const QStringList arguments = {
        QStringLiteral("--headless"),
        QStringLiteral("--norestore"),
        QStringLiteral("--nologo"),
        QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(root.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--convert-to"),
        target,
        QStringLiteral("--outdir"),
        root.filePath(QStringLiteral("out")),
        inputPath,
    };
    // Output is read only after the process ends, through Said.
    QProcess process;
    process.setWorkingDirectory(folder.path());
    // A group of its own, so that a stop reaches the processes LibreOffice starts too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    // Opened read-only: nothing is written to LibreOffice's standard input.
    process.start(m_soffice, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted())
        throw EFileError(QStringLiteral("LibreOffice (%1) could not be started to convert \"%2\". %3")
                             .arg(ForMessage(m_soffice), name, process.errorString()));
    // The timeout is handed to Qt as an int of milliseconds.
    if (!process.waitForFinished(int(m_timeout.count()))) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished();
        // Milliseconds are shown as seconds: 90000 becomes "90" and 1500 becomes "1.5".
        throw EFileError(QStringLiteral("LibreOffice took longer than %1 seconds to convert \"%2\" and was stopped.")
                             .arg(QString::number(double(m_timeout.count()) / 1000), name));
    }
    // A crash is told apart from a clean exit with a failing code.
    if (process.exitStatus() != QProcess::NormalExit)
        throw EFileError(QStringLiteral("LibreOffice stopped unexpectedly while converting \"%1\".%2")
                             .arg(name, Said(process)));
    if (process.exitCode() != 0)
        throw EFileError(QStringLiteral("LibreOffice could not convert \"%1\" (exit code %2).%3")
                             .arg(name, QString::number(process.exitCode()), Said(process)));

    // An exit code of 0 does not prove a file was written, so a missing output is its own error.
    QFile output(outputPath);
    if (!output.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("LibreOffice wrote no converted file for \"%1\".%2").arg(name, Said(process)));
    const QByteArray bytes = output.readAll();
    // An empty output counts as a failure, so a caller never gets zero bytes back.
    if (bytes.isEmpty())
        throw EFileError(QStringLiteral("LibreOffice wrote an empty file for \"%1\".%2").arg(name, Said(process)));
    return bytes;
}
