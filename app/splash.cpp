/*
 * Builds the borderless start-up window: its form and cream paint, two pictures, a fixed size
 * centred on the primary screen, and a timer that closes the window after DisplayMilliseconds.
 */
#include "splash.h"
#include "ui_splash.h"

#include "creampanel.h"
#include "guardedconnect.h"
#include "picture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::TfrmSplash>())
{
    m_ui->setupUi(this);
    PaintCream(*this);
    ShowPicture(*m_ui->Image1, QStringLiteral(":/images/logo.png"));
    ShowPicture(*m_ui->Image2, QStringLiteral(":/images/artwork.png"));
    setFixedSize(559, 371);
    // Without a primary screen, the window keeps the position its form gave it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(DisplayMilliseconds);
    GuardedConnect(&Timer1, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    Timer1.start();
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::paintEvent(QPaintEvent *)
{
    // A thin frame, drawn by hand: a style sheet would keep the window's own
    // palette (dark text on cream) from reaching its labels.
    QPainter painter(this);
    painter.setPen(QColor(0xC9, 0xB9, 0x8F));
    // Shrunk by one pixel on the right and bottom so the one-pixel outline stays inside the
    // widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmSplash::Timer1Timer()
{
    // Stopped so the window is closed only once; the object itself stays alive.
    Timer1.stop();
    close();
}
