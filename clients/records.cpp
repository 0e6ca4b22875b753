#include "records.h"
#include "ui_records.h"

#include "datetime.h"

#include <QTabBar>

TfmeRecords::TfmeRecords(int dateOffset, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeRecords>())
{
    m_ui->setupUi(this);
    connect(m_ui->dtDOB, &QDateTimeEdit::dateChanged, this, &TfmeRecords::UpdateAgeLabel);
    // The pages about one client show their tabs once a client is open.
    for (int page = pgMedical; page <= pgNotes; ++page)
        m_ui->pcRecords->setTabVisible(page, false);
    ShowPage(pgSearch);
    SetDefaultDateOfBirth(dateOffset);
}

TfmeRecords::~TfmeRecords() = default;

void TfmeRecords::SetTabsVisible(bool visible, int page)
{
    for (int i = 0; i < m_ui->pcRecords->count(); ++i)
        m_ui->pcRecords->setTabVisible(i, visible);
    ShowPage(page);
}

void TfmeRecords::ShowPage(int page)
{
    m_ui->pcRecords->setCurrentIndex(page);
    // With every tab hidden the page stays on screen without a tab strip.
    bool anyTab = false;
    for (int i = 0; i < m_ui->pcRecords->count(); ++i)
        anyTab = anyTab || m_ui->pcRecords->isTabVisible(i);
    m_ui->pcRecords->tabBar()->setVisible(anyTab);
}

void TfmeRecords::SetDefaultDateOfBirth(int dateOffset)
{
    m_ui->dtDOB->setDate(YearsBefore(QDate::currentDate(), dateOffset));
    UpdateAgeLabel();
}

void TfmeRecords::UpdateAgeLabel()
{
    // The age text comes with the client record.
}

void TfmeRecords::NewClient() {}
void TfmeRecords::NewDocument() {}
void TfmeRecords::ImportDocument() {}
void TfmeRecords::NewSession() {}
void TfmeRecords::NewNote() {}
void TfmeRecords::RefreshAll() {}
