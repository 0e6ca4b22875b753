#include "otexchange.h"
#include "ui_otexchange.h"

#include "creampanel.h"
#include "settings.h"

#include <QUrl>

TfmeOTExchange::TfmeOTExchange(TAppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeOTExchange>())
    , m_settings(settings)
{
    m_ui->setupUi(this);
    PaintCream(*m_ui->Panel1);
}

TfmeOTExchange::~TfmeOTExchange() = default;

void TfmeOTExchange::LoadLinkPage()
{
    m_ui->wbOTExchange->setUrl(QUrl::fromUserInput(m_settings.LinkUrl));
    // The first notice stays for the whole run once shown; only another address replaces it.
    if (m_settings.LinkUrl != TAppSettings::DefaultLinkUrl)
        m_ui->Panel1->setText(QStringLiteral(
            "This website has been embeded in KAVRO and is in no way affiliated with this system"));
}
