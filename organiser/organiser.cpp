#include "organiser.h"
#include "ui_organiser.h"

TfrmOrganiser::TfrmOrganiser(QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfrmOrganiser>())
{
    m_ui->setupUi(this);
}

TfrmOrganiser::~TfrmOrganiser() = default;

void TfrmOrganiser::ShowPage(int page)
{
    m_ui->PageControl1->setCurrentIndex(page);
}

int TfrmOrganiser::CurrentPage() const
{
    return m_ui->PageControl1->currentIndex();
}

void TfrmOrganiser::SetCalendarDate(const QDate &date)
{
    m_ui->mcCalendar->setSelectedDate(date);
}

void TfrmOrganiser::NewContact() {}
void TfrmOrganiser::NewTask() {}
void TfrmOrganiser::NewNote() {}
void TfrmOrganiser::StoreFocusedSlot() {}
