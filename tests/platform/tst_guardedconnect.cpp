/*
 * Tests GuardedConnect, which connects a signal to a lambda or member slot and turns an exception
 * thrown by that slot into one error box, after which the connection keeps working.
 * TScriptedDialogs captures the boxes so each test can count them and read their text and icon.
 * The cases are an EDatabaseError, a std::exception, a thrown int, a slot taking fewer arguments
 * than the signal carries, a QAction signal, and a connection whose context object is destroyed.
 */
#include "errors.h"
#include "guardedconnect.h"
#include "scripteddialogs.h"
#include "testmain.h"

#include <QAction>
#include <QtTest>
#include <stdexcept>

namespace {
// A sender whose signal carries more than a slot may want.
class TSender : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void Fired(int number, const QString &text);
};

// A receiver with a member slot that takes the first argument only.
class TReceiver : public QObject
{
    Q_OBJECT
public:
    // Records the number before throwing, so a failing call still shows up in Numbers.
    void Take(int number)
    {
        Numbers << number;
        if (number < 0)
            throw EDatabaseError(QStringLiteral("no such table: client"));
    }
    QList<int> Numbers;
};

// Nothing lets a test switch the lambda back to a slot that returns normally.
enum class TThrown { DatabaseError, StandardException, Other, Nothing };

void Throw(TThrown thrown)
{
    switch (thrown) {
    case TThrown::DatabaseError: throw EDatabaseError(QStringLiteral("no such table: client"));
    case TThrown::StandardException: throw std::runtime_error("disk full");
    case TThrown::Other: throw 42;
    case TThrown::Nothing: break;
    }
}
}

Q_DECLARE_METATYPE(TThrown)

// A slot that throws reports its error in one box and the program goes on,
// also where the signal was emitted by a direct call that no event handler sees.
class TestGuardedConnect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void thrownErrorIsShownOnce_data()
    {
        QTest::addColumn<TThrown>("thrown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("database error") << TThrown::DatabaseError << "no such table: client";
        QTest::newRow("standard exception") << TThrown::StandardException << "disk full";
        // A thrown value that is neither kind shows a fixed generic text.
        QTest::newRow("anything else") << TThrown::Other << "An unexpected error occurred.";
    }

    void thrownErrorIsShownOnce()
    {
        QFETCH(TThrown, thrown);
        QFETCH(QString, shown);
        TScriptedDialogs dialogs;
        TSender sender;
        int calls = 0;
        bool afterThrow = false;
        QString received;
        // The lambda captures thrown by reference, so setting it to Nothing below changes what the
        // second emit does.
        GuardedConnect(&sender, &TSender::Fired, this, [&](int, const QString &text) {
            ++calls;
            received = text;
            Throw(thrown);
            afterThrow = true;   // never reached: the rest of the slot is abandoned
        });

        Q_EMIT sender.Fired(1, QStringLiteral("first"));
        QCOMPARE(calls, 1);
        QCOMPARE(received, QStringLiteral("first"));
        QVERIFY(!afterThrow);
        // Exactly one box, carrying the exception's text and the error icon.
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, shown);
        QCOMPARE(dialogs.Messages().first().icon, TMsgIcon::Error);

        // The program goes on: the same connection works again.
        thrown = TThrown::Nothing;
        Q_EMIT sender.Fired(2, QStringLiteral("second"));
        QCOMPARE(calls, 2);
        QVERIFY(afterThrow);
        // The count stays at one, so a slot that returns normally shows no box.
        QCOMPARE(dialogs.Messages().size(), 1);
    }

    void memberSlotTakesLeadingArguments()
    {
        TScriptedDialogs dialogs;
        TSender sender;
        TReceiver receiver;
        // Take accepts only the int, so the QString argument is dropped.
        GuardedConnect(&sender, &TSender::Fired, &receiver, &TReceiver::Take);
        Q_EMIT sender.Fired(-1, QStringLiteral("fails"));
        Q_EMIT sender.Fired(5, QStringLiteral("works"));
        // Both calls reached the slot; only the -1 call threw and produced a box.
        QCOMPARE(receiver.Numbers, (QList<int>{-1, 5}));
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("no such table: client"));
    }

    void triggeredActionIsGuarded()
    {
        TScriptedDialogs dialogs;
        QAction action(QStringLiteral("Options"));
        // Starts true, so the check below proves that the slot ran and received false from
        // triggering an uncheckable action.
        bool checkedSeen = true;
        GuardedConnect(&action, &QAction::triggered, &action, [&](bool checked) {
            checkedSeen = checked;
            throw EDatabaseError(QStringLiteral("database disk image is malformed"));
        });
        action.trigger();
        QVERIFY(!checkedSeen);
        QCOMPARE(dialogs.Messages().size(), 1);
        QCOMPARE(dialogs.Messages().first().text, QStringLiteral("database disk image is malformed"));
    }

    void gonePastItsContext()
    {
        TScriptedDialogs dialogs;
        TSender sender;
        int calls = 0;
        {
            QObject context;
            // The lambda takes no arguments at all. The connection goes away with context, so the
            // second emit does not reach it.
            GuardedConnect(&sender, &TSender::Fired, &context, [&] { ++calls; });
            Q_EMIT sender.Fired(1, QString());
        }
        Q_EMIT sender.Fired(2, QString());
        QCOMPARE(calls, 1);
    }
};

KAVRO_TEST_MAIN(TestGuardedConnect)
#include "tst_guardedconnect.moc"
