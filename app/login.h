#pragma once

#include <QDialog>
#include <memory>

namespace Ui { class TfrmLogin; }
class TUser;

// Asks for the user name and password; accepted only after a successful login.
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(TUser &user, QWidget *parent = nullptr);
    ~TfrmLogin() override;

    Ui::TfrmLogin *ui() const { return m_ui.get(); }

private:
    void btnOkClick();

    std::unique_ptr<Ui::TfrmLogin> m_ui;
    TUser &m_user;
};
