#pragma once

#include "application.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTest>

// Starts a widget test under the program's own application object (with its
// error handler) and a fixed locale, so date texts do not depend on the machine.
#define KAVRO_TEST_MAIN(TestClass)                                             \
    int main(int argc, char **argv)                                            \
    {                                                                          \
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);            \
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);           \
        TApplication app(argc, argv);                                          \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); \
        QStandardPaths::setTestModeEnabled(true);                              \
        TestClass test;                                                        \
        return QTest::qExec(&test, argc, argv);                                \
    }
