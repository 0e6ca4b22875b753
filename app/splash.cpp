#include "splash.h"
#include "ui_splash.h"

#include "guardedconnect.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

TfrmSplash::TfrmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_ui(std::make_unique<Ui::TfrmSplash>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    setFixedSize(559, 371);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(DisplayMilliseconds);
    GuardedConnect(&Timer1, &QTimer::timeout, this, &TfrmSplash::Timer1Timer);
    Timer1.start();
}

TfrmSplash::~TfrmSplash() = default;

void TfrmSplash::Timer1Timer()
{
    Timer1.stop();
    close();
}
