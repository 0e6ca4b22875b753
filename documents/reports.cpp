#include "reports.h"
#include "ui_reports.h"

TfmeReports::TfmeReports(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeReports>())
{
    m_ui->setupUi(this);
}

TfmeReports::~TfmeReports() = default;

void TfmeReports::NewDocument() {}
void TfmeReports::ImportDocument() {}
void TfmeReports::RefreshList() {}
