#pragma once

#include <QWidget>
#include <memory>

namespace Ui { class TfmeReports; }
class TAppSettings;
class TConnection;

// The general documents section: documents that belong to no client.
class TfmeReports : public QWidget
{
    Q_OBJECT
public:
    TfmeReports(TConnection &conn, TAppSettings &settings, QWidget *parent = nullptr);
    ~TfmeReports() override;

    // Entry points of the main window's "File" > "New" menu.
    void NewDocument();
    void ImportDocument();
    // Refills the list after the options changed.
    void RefreshList();

private:
    std::unique_ptr<Ui::TfmeReports> m_ui;
    TConnection &m_conn;
    TAppSettings &m_settings;
};
