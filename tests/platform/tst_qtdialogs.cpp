/*
 * Drives TQtDialogs::Message through every button set it offers and checks which TMsgAnswer comes
 * back for each click or Escape. Message runs its box while the test waits, so a TMessageBoxUser
 * made beforehand polls on a timer from inside that wait. The user records the box text, then
 * clicks or presses Escape. Each row pairs a button set and a key with the expected answer. The
 * test checks both the shown text and the returned answer.
 */
#include "qtdialogs.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

// Registering these types lets QTest::addColumn and QFETCH carry them as row data.
Q_DECLARE_METATYPE(TMsgButtons)
Q_DECLARE_METATYPE(TMsgAnswer)

namespace {

// Answers the message box the real dialogs are about to show, the way a user
// would: a click on one of its buttons, or Escape. The box is found once it is
// the active modal window; a box never found is closed after a while, so the
// test fails instead of waiting for somebody.
class TMessageBoxUser
{
public:
    explicit TMessageBoxUser(std::function<void(QMessageBox &)> answer)
        : m_answer(std::move(answer))
    {
        // The timer fires every 10 ms, and only inside an event loop, which Message runs while its
        // box is open.
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Poll(); });
        m_poll.start();
    }

    QString Shown() const { return m_shown; }

private:
    void Poll()
    {
        // Only a visible QMessageBox that is the active modal widget counts; other modal windows
        // are passed over.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            m_poll.stop();
            // The text is read before the answer, because the click closes the box.
            m_shown = box->text();
            // The poll is already stopped, so each TMessageBoxUser answers at most one box.
            m_answer(*box);
            return;
        }
        // 500 polls of 10 ms give the box about five seconds to appear. After that, every
        // top-level message box is closed with result -1, so Message returns and the test can fail
        // instead of hanging.
        if (++m_polls > 500) {
            m_poll.stop();
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *stray = qobject_cast<QMessageBox *>(window))
                    stray->done(-1);
        }
    }

    std::function<void(QMessageBox &)> m_answer;
    QTimer m_poll;
    // Counts timeouts that found no box; it drives the give-up limit above.
    int m_polls = 0;
    // Stays empty until a box has been found.
    QString m_shown;
};

// The button the row clicks; NoButton stands for pressing Escape.
void Answer(QMessageBox &box, QMessageBox::StandardButton button)
{
    if (button == QMessageBox::NoButton) {
        QTest::keyClick(&box, Qt::Key_Escape);
        return;
    }
    QAbstractButton *shown = box.button(button);
    QVERIFY2(shown, "the box lacks the button the row clicks");
    shown->click();
}

}

class TestQtDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageAnswersWithTheButtonClicked_data()
    {
        QTest::addColumn<TMsgButtons>("buttons");
        QTest::addColumn<QMessageBox::StandardButton>("click");
        QTest::addColumn<TMsgAnswer>("answer");

        QTest::newRow("OK alone: OK") << TMsgButtons::Ok << QMessageBox::Ok << TMsgAnswer::Ok;
        // With OK the only button, Escape still answers Ok.
        QTest::newRow("OK alone: Escape") << TMsgButtons::Ok << QMessageBox::NoButton << TMsgAnswer::Ok;
        QTest::newRow("OK or Cancel: OK") << TMsgButtons::OkCancel << QMessageBox::Ok << TMsgAnswer::Ok;
        QTest::newRow("OK or Cancel: Cancel") << TMsgButtons::OkCancel << QMessageBox::Cancel << TMsgAnswer::Cancel;
        // Where Cancel is offered, Escape answers Cancel; in the Yes or No row it answers No.
        QTest::newRow("OK or Cancel: Escape") << TMsgButtons::OkCancel << QMessageBox::NoButton << TMsgAnswer::Cancel;
        QTest::newRow("Yes or No: Yes") << TMsgButtons::YesNo << QMessageBox::Yes << TMsgAnswer::Yes;
        QTest::newRow("Yes or No: No") << TMsgButtons::YesNo << QMessageBox::No << TMsgAnswer::No;
        QTest::newRow("Yes or No: Escape") << TMsgButtons::YesNo << QMessageBox::NoButton << TMsgAnswer::No;
        QTest::newRow("Yes, No or Cancel: Yes") << TMsgButtons::YesNoCancel << QMessageBox::Yes << TMsgAnswer::Yes;
        QTest::newRow("Yes, No or Cancel: No") << TMsgButtons::YesNoCancel << QMessageBox::No << TMsgAnswer::No;
        QTest::newRow("Yes, No or Cancel: Cancel")
            << TMsgButtons::YesNoCancel << QMessageBox::Cancel << TMsgAnswer::Cancel;
        QTest::newRow("Yes, No or Cancel: Escape")
            << TMsgButtons::YesNoCancel << QMessageBox::NoButton << TMsgAnswer::Cancel;
    }

    void messageAnswersWithTheButtonClicked()
    {
        QFETCH(TMsgButtons, buttons);
        QFETCH(QMessageBox::StandardButton, click);
        QFETCH(TMsgAnswer, answer);

        // A shown, active window is in place before Message opens the box, so the box can become
        // the active modal widget that Poll looks for.
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        owner.activateWindow();

        TQtDialogs dialogs;
        // The user must exist before Message, because Message does not return until the box is
        // answered.
        TMessageBoxUser user([click](QMessageBox &box) { Answer(box, click); });
        const TMsgAnswer given = dialogs.Message(QStringLiteral("Empty contents of document?"), QString(),
                                                 TMsgIcon::Confirmation, buttons);
        QCOMPARE(user.Shown(), QStringLiteral("Empty contents of document?"));
        QCOMPARE(given, answer);
    }
};

KAVRO_TEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
