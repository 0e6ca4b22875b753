/*
 * Runs the login dialog. OK hands the typed name and password to the user object's CheckLogin and
 * accepts only when the check passes. A failed check shows an error and leaves the dialog open for
 * another try, and Cancel rejects it.
 */
#include "login.h"
#include "ui_login.h"

#include "dialogs.h"
#include "guardedconnect.h"
#include "user.h"

TfrmLogin::TfrmLogin(TUser &user, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint
                          | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TfrmLogin>())
    , m_user(user)
{
    m_ui->setupUi(this);
    m_ui->ledtPassword->setEchoMode(QLineEdit::Password);
    // At least 212 by 133, and then fixed at that size.
    setFixedSize(sizeHint().expandedTo(QSize(212, 133)));
    GuardedConnect(m_ui->btnOk, &QPushButton::clicked, this, &TfrmLogin::btnOkClick);
    GuardedConnect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::btnOkClick()
{
    if (m_user.CheckLogin(m_ui->ledtUsername->text(), m_ui->ledtPassword->text()))
        accept();
    else
        ShowError(QStringLiteral("Invalid login"));
}
