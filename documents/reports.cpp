#include "reports.h"
#include "ui_reports.h"

#include "document_editing.h"
#include "settings.h"

TfmeReports::TfmeReports(TConnection &conn, TAppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeReports>())
    , m_conn(conn)
    , m_settings(settings)
{
    m_ui->setupUi(this);
}

TfmeReports::~TfmeReports() = default;

void TfmeReports::NewDocument()
{
    EditNewDocument(m_conn, m_settings.Signature, nullptr, this);
    RefreshList();
}
void TfmeReports::ImportDocument()
{
    ImportExternalFile(m_conn, 0, this);
    RefreshList();
}
void TfmeReports::RefreshList() {}
