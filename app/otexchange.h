#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TfmeOTExchange; }
class TAppSettings;

// The web page section: an embedded browser and a footer notice.
class TfmeOTExchange : public QWidget
{
    Q_OBJECT
public:
    explicit TfmeOTExchange(TAppSettings &settings, QWidget *parent = nullptr);
    ~TfmeOTExchange() override;

    // Navigates to the address of the settings. An address other than the
    // default one also turns the footer into the embedded-site notice.
    void LoadLinkPage();

    Ui::TfmeOTExchange *ui() const { return m_ui.get(); }

private:
    std::unique_ptr<Ui::TfmeOTExchange> m_ui;
    TAppSettings &m_settings;
};
