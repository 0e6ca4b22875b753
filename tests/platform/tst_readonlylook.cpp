/*
 * Checks that TReadOnlyLook paints read-only line edits, labelled edits, plain memos and rich
 * memos with the window colour instead of the base colour. These controls keep the window's text
 * colour and stay selectable and copyable. TReadOnlyFixture builds one control per kind and
 * records three widgets for it. The control is what gets set read-only, the painted widget is what
 * gets grabbed, and the typed-into widget receives keys. Each kind is tested twice: set read-only
 * before it is shown, and while shown. Both paths are then switched back to editable. Further
 * cases cover a custom palette, a spin box's inner edit and a text browser.
 */
#include "labelededit.h"
#include "readonlylook.h"
#include "testmain.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

namespace {
const QString Value = QStringLiteral("Grade 4");

// One control of each kind that can be read-only, in a window of its own.
struct TReadOnlyFixture
{
    QWidget window;
    QWidget *control = nullptr;   // what is set read-only
    QWidget *painted = nullptr;   // what paints the background
    QWidget *typedInto = nullptr; // what takes the keys
    QWidget *lookHolder = nullptr; // what the look is set on

    explicit TReadOnlyFixture(const QString &kind)
    {
        auto *layout = new QVBoxLayout(&window);
        if (kind == u"edit") {
            auto *edit = new QLineEdit(Value);
            control = painted = typedInto = edit;
        } else if (kind == u"labelled edit") {
            auto *ledt = new TLabeledEdit;
            ledt->setLabelText(QStringLiteral("Grade"));
            ledt->setText(Value);
            control = ledt;
            // A labelled edit paints and takes keys through its inner line edit, not through the
            // outer widget.
            painted = typedInto = ledt->lineEdit();
        } else if (kind == u"plain memo") {
            auto *memo = new QPlainTextEdit(Value);
            control = memo;
            // For memos the viewport both paints the background and receives keys.
            painted = typedInto = memo->viewport();
        } else {
            auto *memo = new QTextEdit(Value);
            control = memo;
            painted = typedInto = memo->viewport();
        }
        // The look is checked on the inner line edit for a labelled edit, and on the control
        // itself for the others.
        lookHolder = kind == u"labelled edit" ? typedInto : control;
        layout->addWidget(control);
        window.resize(300, 120);
    }
    // Setting the property by name serves every kind with one call.
    void SetReadOnly(bool readOnly) { control->setProperty("readOnly", readOnly); }
    bool Show()
    {
        window.show();
        window.activateWindow();
        // Waiting for the window to be active lets the key clicks in Copied reach the control.
        return QTest::qWaitForWindowActive(&window);
    }
    // The colour painted at the empty right end of the control's first line.
    QColor Background()
    {
        const QImage image = painted->grab().toImage();
        // A point 8 pixels from the right edge avoids the text. The row is half the height, capped
        // at 12: a 30-pixel grab is sampled at row 12, a 20-pixel one at row 10.
        return image.pixelColor(image.width() - 8, qMin(image.height() / 2, 12));
    }
    QString Copied()
    {
        // Clearing first means a stale clipboard cannot pass as copied text.
        QApplication::clipboard()->clear();
        typedInto->setFocus();
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(typedInto, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }
};
}

class TestReadOnlyLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readOnlyControlsShowTheWindowBackground_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("readOnlyBeforeShown");
        for (const char *kind : {"edit", "labelled edit", "plain memo", "rich memo"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 set read-only in its form").arg(kind))) << kind << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 set read-only while shown").arg(kind))) << kind << false;
        }
    }
    void readOnlyControlsShowTheWindowBackground()
    {
        QFETCH(QString, kind);
        QFETCH(bool, readOnlyBeforeShown);
        TReadOnlyFixture f(kind);
        if (readOnlyBeforeShown)
            f.SetReadOnly(true);
        QVERIFY(f.Show());
        if (!readOnlyBeforeShown) {
            // Shown editable first, it must paint Base, so the later change to Window is seen to
            // happen.
            QCOMPARE(f.Background(), f.window.palette().color(QPalette::Base));
            f.SetReadOnly(true);
        }

        const QColor windowColour = f.window.palette().color(QPalette::Window);
        // If Window and Base were equal, the background comparison below would prove nothing.
        QVERIFY(windowColour != f.window.palette().color(QPalette::Base));
        QCOMPARE(f.Background(), windowColour);
        QCOMPARE(f.painted->palette().color(QPalette::Text), f.window.palette().color(QPalette::Text));
        QVERIFY(TReadOnlyLook::Shown(f.lookHolder));
        // Still selectable and copyable, and nothing can be typed.
        QCOMPARE(f.Copied(), Value);
        QTest::keyClicks(f.typedInto, QStringLiteral("xyz"));
        // Memos expose their text as plainText and edits as text; the typed xyz must not have
        // changed it.
        QCOMPARE(f.control->property(kind.contains(u"memo") ? "plainText" : "text").toString(), Value);

        f.SetReadOnly(false);
        QCOMPARE(f.Background(), f.window.palette().color(QPalette::Base));
        QVERIFY(!TReadOnlyLook::Shown(f.lookHolder));
        // Back to the palette it inherits, so it follows the window's again.
        QVERIFY(!f.lookHolder->testAttribute(Qt::WA_SetPalette));
    }

    // A control with colours of its own keeps them, read-only or not.
    void ownColoursSurvive()
    {
        TReadOnlyFixture f(QStringLiteral("edit"));
        // The text colour is set on the control before it is shown, so it counts as its own
        // palette.
        QPalette own = f.control->palette();
        own.setColor(QPalette::Text, Qt::darkRed);
        f.control->setPalette(own);
        QVERIFY(f.Show());

        f.SetReadOnly(true);
        QCOMPARE(f.control->palette().color(QPalette::Text), QColor(Qt::darkRed));
        QCOMPARE(f.Background(), f.window.palette().color(QPalette::Window));
        f.SetReadOnly(false);
        QCOMPARE(f.control->palette().color(QPalette::Text), QColor(Qt::darkRed));
        QCOMPARE(f.Background(), f.window.palette().color(QPalette::Base));
    }

    // An edit inside a spin box follows the spin box, not its own state.
    void spinBoxEditFollowsItsOwner()
    {
        QWidget window;
        auto *spin = new QSpinBox(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The read-only flag is set after the window is exposed.
        spin->setReadOnly(true);
        QVERIFY(TReadOnlyLook::Shown(spin));
        // The spin box carries the look; its inner edit reports none, yet it paints the window
        // colour.
        QVERIFY(!TReadOnlyLook::Shown(spin->findChild<QLineEdit *>()));
        QCOMPARE(spin->findChild<QLineEdit *>()->palette().color(QPalette::Base),
                 window.palette().color(QPalette::Window));
    }

    // A text browser, read-only by nature, shows a document on the edit background.
    void textBrowserKeepsItsBackground()
    {
        QTextBrowser browser;
        browser.setPlainText(Value);
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        QVERIFY(!TReadOnlyLook::Shown(&browser));
        // The browser keeps the application's Base colour.
        QCOMPARE(browser.palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
    }
};

KAVRO_TEST_MAIN(TestReadOnlyLook)
#include "tst_readonlylook.moc"
