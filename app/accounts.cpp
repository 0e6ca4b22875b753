/*
 * Sets up the hidden accounts section from its designer form, with nothing else added.
 */
#include "accounts.h"
#include "ui_accounts.h"

TfmeAccounts::TfmeAccounts(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeAccounts>())
{
    m_ui->setupUi(this);
}

TfmeAccounts::~TfmeAccounts() = default;
