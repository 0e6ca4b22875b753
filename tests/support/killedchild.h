#pragma once

#include "application.h"

#include <QLocale>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTest>

// A test that types into a window in a second process of its own and kills
// that process with SIGKILL, as a crash or power cut would end the program.
//
// The test program runs its child part when started with "--child"; the
// parent starts it through RunChildUntilKilled. The child part does its work,
// then calls ChildReady(), which tells the parent to kill it at once.

// Starts this test program as a child with the arguments after "--child",
// waits until it reports ready (at most timeoutMs) and kills it with SIGKILL.
// False, with the child's output in *output, when it ended or failed first.
// `killAfterMs` lets the child go on that long after it reported ready.
bool RunChildUntilKilled(const QStringList &arguments, QString *output, int timeoutMs = 60000, int killAfterMs = 0);

// Tells the parent the child is ready to be killed, then waits for the kill.
[[noreturn]] void ChildReady();
// Tells the parent the child is ready, and goes on with its work.
void TellParentReady();

// Like KAVRO_TEST_MAIN, and runs ChildMain(arguments after "--child") in a child process.
#define KAVRO_TEST_MAIN_WITH_CHILD(TestClass, ChildMain)                       \
    int main(int argc, char **argv)                                            \
    {                                                                          \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);            \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);           \
        TApplication app(argc, argv);                                          \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); \
        QStandardPaths::setTestModeEnabled(true);                              \
        const QStringList arguments = app.arguments();                        \
        if (arguments.size() > 1 && arguments.at(1) == QLatin1String("--child")) \
            return ChildMain(arguments.mid(2));                                \
        TestClass test;                                                        \
        return QTest::qExec(&test, argc, argv);                                \
    }
