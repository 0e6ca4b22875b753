/*
 * Runs this test program again as a child process, watches the child's standard output for one
 * fixed ready line, and then kills the child with SIGKILL. On the child's side, TellParentReady
 * prints that line, and ChildReady prints it and then sleeps until the kill comes.
 */
#include "killedchild.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <cstdio>

namespace {
const QByteArray ReadyLine = QByteArrayLiteral("child ready to be killed\n");
}

bool RunChildUntilKilled(const QStringList &arguments, QString *output, int timeoutMs, int killAfterMs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    if (!child.waitForStarted(10000)) {
        *output = child.errorString();
        return false;
    }
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    // Output is collected across reads because the ready line may arrive in several chunks. Each
    // wait lasts at most 200 ms, so a timeout or an early exit of the child is noticed about that
    // often.
    while (!seen.contains(ReadyLine)) {
        if (child.state() == QProcess::NotRunning || clock.elapsed() > timeoutMs) {
            child.kill();
            child.waitForFinished(5000);
            *output = QString::fromLocal8Bit(seen + child.readAllStandardOutput() + child.readAllStandardError());
            return false;
        }
        child.waitForReadyRead(200);
        seen += child.readAllStandardOutput();
    }
    if (killAfterMs > 0)
        QThread::msleep(killAfterMs);
    // QProcess::kill sends SIGKILL: the child gets no chance to clean up.
    child.kill();
    child.waitForFinished(10000);
    *output = QString::fromLocal8Bit(seen + child.readAllStandardError());
    // Only a crash exit counts as success, so a child that ended normally before the kill landed
    // gives false.
    return child.exitStatus() == QProcess::CrashExit;
}

void TellParentReady()
{
    std::fwrite(ReadyLine.constData(), 1, size_t(ReadyLine.size()), stdout);
    // Without the flush, the line could stay in the child's buffer for a piped stdout and never
    // reach the parent before the kill.
    std::fflush(stdout);
}

void ChildReady()
{
    TellParentReady();
    for (;;)
        QThread::sleep(60);
}
