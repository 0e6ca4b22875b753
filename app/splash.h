#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>

namespace Ui { class TfrmSplash; }

// The borderless window shown while the program starts. Its timer runs from
// creation and closes the window the first time it fires; the object itself
// lives until the program ends.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DisplayMilliseconds = 2000;

    explicit TfrmSplash(QWidget *parent = nullptr);
    ~TfrmSplash() override;

    QTimer Timer1;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Timer1Timer();

    std::unique_ptr<Ui::TfrmSplash> m_ui;
};
