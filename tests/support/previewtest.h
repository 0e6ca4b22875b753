#pragma once

#include <QScrollArea>
#include <QTest>
#include <QWidget>

// What the tests of the print preview windows share.
namespace PreviewTest {

// The scroll area that holds the shown page.
inline QScrollArea *Pages(const QWidget &preview)
{
    return preview.findChild<QScrollArea *>(QStringLiteral("scrPages"));
}

// Shows the window at a fixed size and waits until it has the focus, so that
// its keys and its fitting zoom act as for a user.
inline void ShowActive(QWidget &window)
{
    window.resize(800, 600);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace PreviewTest
