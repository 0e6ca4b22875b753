#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class TfrmAbout; }
class TAppSettings;
class TConnection;

// Shows the program's version, the data file's version and where the data file is.
class TfrmAbout : public QDialog
{
    Q_OBJECT
public:
    TfrmAbout(TAppSettings &settings, TConnection &conn, QWidget *parent = nullptr);
    ~TfrmAbout() override;

    Ui::TfrmAbout *ui() const { return m_ui.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TfrmAbout> m_ui;
};
