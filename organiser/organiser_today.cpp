// The organiser's "Today" page: the appointments that start today, and the
// printout of the page with its open tasks.
#include "organiser.h"
#include "ui_organiser.h"

#include "calendar_editor.h"
#include "datetimeformatter.h"
#include "dialogs.h"
#include "guardedconnect.h"
#include "organiser_today_appointments.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "reportlist.h"

#include <QHeaderView>
#include <QScopeGuard>
#include <QStyle>
#include <cmath>

namespace {
constexpr int StartWidth = 120;
constexpr int FinishWidth = 120;
constexpr double OneSecond = 1.0 / 86400;
}

void TfrmOrganiser::SetUpToday()
{
    m_todayAppointments = new TTodayAppointmentsModel(this);
    TReportList *list = m_ui->lvTodayCalendar;
    list->UseModel(m_todayAppointments);
    // "Start" and "Finish" keep their designed widths unless a date and time
    // in the desktop's font needs more; "Subject" takes the rest.
    list->SetMinimumColumnWidths({StartWidth, FinishWidth});
    GuardedConnect(list, &TReportList::RowActivated, this, &TfrmOrganiser::lvTodayCalendarDblClick);
    GuardedConnect(m_ui->Button2, &QPushButton::clicked, this, &TfrmOrganiser::Button2Click);
}

void TfrmOrganiser::RefreshTodayAppointments()
{
    // Rows read before a failure stay listed, without the placeholder.
    QVector<TTodayAppointment> rows;
    bool complete = false;
    auto fill = qScopeGuard([&] {
        if (complete && rows.isEmpty())
            m_todayAppointments->SetPlaceholder();
        else
            m_todayAppointments->SetRows(std::move(rows));
    });
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });

    // From today's midnight to a second before the next: what starts today,
    // whatever its end.
    const qint64 first = static_cast<qint64>(std::trunc(DateToSerial(QDate::currentDate())));
    const double last = double(first) + 1 - OneSecond;
    m_query.SetSQL(QStringLiteral("SELECT * FROM \"ocalendar\" WHERE \"startdate\" BETWEEN ? AND ? "
                                  "ORDER BY \"startdate\" ASC"),
                   {first, last});
    m_query.Open();
    const TDateTimeFormatter dates;
    for (; !m_query.Eof(); m_query.Next()) {
        rows.append({m_query.FieldByName(QStringLiteral("id")).AsInteger(),
                     dates.DateTimeText(m_query.FieldByName(QStringLiteral("startdate")).AsDateTime()),
                     dates.DateTimeText(m_query.FieldByName(QStringLiteral("enddate")).AsDateTime()),
                     m_query.FieldByName(QStringLiteral("subject")).AsString()});
    }
    complete = true;
}

void TfrmOrganiser::lvTodayCalendarDblClick()
{
    // Nothing selected, or the placeholder "No Appointments".
    const std::optional<int> id = m_ui->lvTodayCalendar->SelectedId();
    if (!id || *id < 0)
        return;
    TCalendarSlot slot;
    m_calendar.LoadById(*id, slot);
    if (slot.id < 0) {
        // Gone meanwhile: the list catches up instead of opening an empty appointment.
        RefreshTodayAppointments();
        return;
    }

    TfrmCalendarEditor editor(slot, this);
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    // Stored as the day view stores what its editor returns: an empty subject
    // deletes, an id of -1 ("New appointment") adds, anything else updates.
    editor.SaveTo(slot);
    if (slot.subject.isEmpty()) {
        if (slot.id >= 0)
            m_calendar.Delete(slot.id);
    } else if (slot.id == -1) {
        m_calendar.Insert(slot);
    } else {
        m_calendar.Update(slot);
    }
    editor.Stored();
    RefreshTodayAppointments();
    if (m_ui->mcCalendar->selectedDate() == QDate::currentDate())
        mcCalendarClick();
}

void TfrmOrganiser::Button2Click()
{
    rvsToday().Execute();
}

TPrintJob TfrmOrganiser::rvsToday()
{
    TPrintJob job;
    job.Title = QStringLiteral("Today");
    job.OnPrint = [this](TReportCanvas &canvas) { rvsTodayPrint(canvas); };
    return job;
}

void TfrmOrganiser::rvsTodayPrint(TReportCanvas &canvas) const
{
    canvas.SetLeftMargin(0.5);
    canvas.GotoXY(0.5, 0.3);
    canvas.SetFont(QStringLiteral("Arial"), 14);
    canvas.SetBold(true);
    canvas.PrintCenter(QStringLiteral("Today - ") + ShortDateText(NowSerial()), canvas.PageWidth() / 2);
    canvas.NewLine();
    canvas.NewLine();

    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.SetBold(true);
    canvas.Print(QStringLiteral("Appointments"));
    canvas.NewLine();
    canvas.SetBold(false);
    // A placeholder row has no times or subject: its caption is printed as it is listed.
    if (m_todayAppointments->IsPlaceholder()) {
        canvas.Print(m_todayAppointments->Rows().first().Start);
        canvas.NewLine();
    } else {
        for (const TTodayAppointment &row : m_todayAppointments->Rows()) {
            canvas.SetBold(true);
            canvas.Print(u' ' + row.Start + QStringLiteral(" - ") + row.Finish);
            canvas.SetBold(false);
            canvas.Print(QStringLiteral("  ") + row.Subject);
            canvas.NewLine();
        }
    }

    canvas.NewLine();
    canvas.SetBold(true);
    canvas.Print(QStringLiteral("Tasks"));
    canvas.NewLine();
    canvas.SetTableColumns({0.5, 0.25, 0.25});
    canvas.PrintRow({QStringLiteral("Todo"), QStringLiteral("Priority"), QStringLiteral("Due date")});
    canvas.SetBold(false);
    const TReportList *tasks = m_ui->lvTodayTodo;
    const auto *rows = qobject_cast<const TReportListModel *>(tasks->model());
    for (int row = 0; row < tasks->RowCount(); ++row) {
        if (rows && !rows->Row(row).HasId()) {
            canvas.Print(rows->Row(row).Caption);
            canvas.NewLine();
        } else {
            canvas.PrintRow({tasks->Text(row, 1), tasks->Text(row, 2), tasks->Text(row, 3)});
        }
    }
}
