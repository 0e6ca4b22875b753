// The organiser's "Calendar" page: the month calendar, the heading of the
// day shown and the day view, and the printout of that day.
#include "organiser.h"
#include "ui_organiser.h"

#include "calendar_timeslots.h"
#include "guardedconnect.h"
#include "printjob.h"
#include "reportcanvas.h"

#include <QCalendarWidget>
#include <QLocale>
#include <QSignalBlocker>

namespace {
const QColor SkyBlue(166, 202, 240);
// Spaces that put a client under the subject of the line above.
const QString ClientIndent(22, u' ');

// The month calendar's title (month, year and the arrows) on sky blue, in the window's text colour.
void PaintTitle(QCalendarWidget *calendar)
{
    auto *title = calendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar"));
    if (!title)
        return;
    const QColor text = calendar->palette().color(QPalette::WindowText);
    QPalette palette = title->palette();
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Highlight})
        palette.setColor(role, SkyBlue);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText, QPalette::Text})
        palette.setColor(role, text);
    title->setPalette(palette);
}

QString TimeText(TDateTime serial)
{
    return SplitSerial(serial).Time.toString(QStringLiteral("HH:mm"));
}
}

void TfrmOrganiser::SetUpCalendar()
{
    m_dayView = new TfmeCalendarTimeSlots(m_conn, m_ui->TabSheet2);
    m_dayView->setObjectName(QStringLiteral("fmeCalendarTimeSlots1"));
    m_ui->layDayView->addWidget(m_dayView);

    // A bold heading 16 pixels high; the family the layout was drawn with, where a desktop has it.
    QFont heading = m_ui->lblDate->font();
    heading.setFamilies({QStringLiteral("MS Sans Serif"), heading.family()});
    heading.setPixelSize(16);
    heading.setBold(true);
    m_ui->lblDate->setFont(heading);

    // A month fits its 197 pixels in any desktop font: no week numbers, a letter for each weekday.
    m_ui->mcCalendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_ui->mcCalendar->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    PaintTitle(m_ui->mcCalendar);
    // A click on a day and a move with the arrow keys both show the day chosen.
    GuardedConnect(m_ui->mcCalendar, &QCalendarWidget::selectionChanged, this, &TfrmOrganiser::mcCalendarClick);
    GuardedConnect(m_ui->Button1, &QPushButton::clicked, this, &TfrmOrganiser::Button1Click);
}

void TfrmOrganiser::mcCalendarClick()
{
    // A box being typed in is stored for the day it was typed on, before another day is shown.
    m_dayView->CommitFocused();
    const QDate date = m_ui->mcCalendar->selectedDate();
    m_dayView->ShowDay(DateToSerial(date));
    // Month names are English on every desktop, as in the printouts.
    m_ui->lblDate->setText(QLocale(QLocale::English).toString(date, QStringLiteral("dd MMMM yyyy")));
}

void TfrmOrganiser::SetCalendarDate(const QDate &date)
{
    {
        const QSignalBlocker quiet(m_ui->mcCalendar);
        m_ui->mcCalendar->setSelectedDate(date);
    }
    mcCalendarClick();
}

void TfrmOrganiser::CommitFocused()
{
    m_dayView->CommitFocused();
}

void TfrmOrganiser::StoreFocusedSlot()
{
    CommitFocused();
}

void TfrmOrganiser::Button1Click()
{
    rvsCalendarDay().Execute();
}

TPrintJob TfrmOrganiser::rvsCalendarDay()
{
    TPrintJob job;
    job.Title = m_ui->lblDate->text();
    job.OnPrint = [this](TReportCanvas &canvas) { rvsCalendarDayPrint(canvas); };
    return job;
}

void TfrmOrganiser::rvsCalendarDayPrint(TReportCanvas &canvas)
{
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5, 0.3);
    canvas.SetFont(QStringLiteral("Arial"), 14);
    canvas.SetBold(true);
    canvas.PrintCenter(m_ui->lblDate->text(), canvas.PageWidth() / 2);
    canvas.SetBold(false);
    canvas.NewLine();
    canvas.NewLine();

    canvas.SetFont(QStringLiteral("Arial"), 10);
    m_calendar.LoadDay(DateToSerial(m_ui->mcCalendar->selectedDate()));
    for (const TCalendarSlot &slot : m_calendar.Slots) {
        canvas.SetBold(true);
        canvas.Print(TimeText(slot.startdate) + QStringLiteral(" - ") + TimeText(slot.enddate));
        canvas.SetBold(false);
        canvas.Print(QStringLiteral("  ") + slot.subject);
        canvas.NewLine();
        canvas.Print(slot.client.isEmpty() ? ClientIndent : ClientIndent + QStringLiteral("Client:  ") + slot.client);
        canvas.NewLine();
    }
}
