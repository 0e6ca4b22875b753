/*
 * A modal dialog for one task. LoadFrom fills the controls from a TTask, the getters read them
 * back in the form TTask::Insert and Update take, and TaskPrintJob prints them. A TEditorRecovery
 * builds entries from the task id and text. It is told when the values were loaded or stored, and
 * reject asks it before closing.
 */
#include "task_editor.h"
#include "ui_task_editor.h"

#include "dialogs.h"
#include "editor_recovery.h"
#include "guardedconnect.h"
#include "printjob.h"
#include "reportcanvas.h"
#include "storedlines.h"
#include "task.h"

#include <limits>

namespace {
// Prints a bold caption and its plain value on the same line, then moves to the next line.
void PrintCaptioned(TReportCanvas &canvas, const QString &caption, const QString &value)
{
    canvas.SetBold(true);
    canvas.Print(caption);
    canvas.SetBold(false);
    canvas.Print(value);
    canvas.NewLine();
}
}

TfrmTaskEditor::TfrmTaskEditor(QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmTaskEditor>())
{
    m_ui->setupUi(this);
    // This lifts QLineEdit's default limit of 32767 characters, so long task texts are not cut
    // off.
    m_ui->edtTask->setMaxLength(std::numeric_limits<int>::max());
    // The picker edits the date alone; a new task falls due today at
    // midnight, which the lists show as the date without a time.
    m_ui->dtDueDate->setDateTime(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_ui->cmbPriority->setCurrentIndex(0);
    m_ui->edtTask->setFocus();
    // The callback builds an entry from the current id and task text each time the recovery asks
    // for one.
    m_recovery = new TEditorRecovery(this, [this] {
        TRecoveryEntry entry;
        entry.kind = RecoveryKind::Task;
        entry.recordId = m_taskId;
        entry.caption = TaskText();
        return entry;
    });
    GuardedConnect(m_ui->btnOk, &QPushButton::clicked, this, &TfrmTaskEditor::btnOkClick);
    GuardedConnect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(m_ui->btnPrint, &QPushButton::clicked, this, &TfrmTaskEditor::btnPrintClick);
}

TfrmTaskEditor::~TfrmTaskEditor() = default;

void TfrmTaskEditor::LoadFrom(const TTask &task)
{
    // The id label is shown only for a loaded task, and a new task keeps it as the form has it.
    m_ui->lblInfo->setText(QStringLiteral("Task #: ") + QString::number(task.Id));
    m_ui->lblInfo->show();
    m_ui->memNotes->setPlainText(FromStoredLines(task.notes));
    m_ui->edtTask->setText(task.desc);
    m_ui->edtTask->setCursorPosition(0);
    // findText gives -1 when the stored priority is not an entry, and qMax then picks the first
    // entry. For example, a stored priority absent from the list opens as index 0.
    const int priority = m_ui->cmbPriority->findText(task.priority);
    m_ui->cmbPriority->setCurrentIndex(qMax(priority, 0));
    m_ui->dtDueDate->setDateTime(SerialToDateTime(task.date));
    m_ui->chkCompleted->setChecked(task.completed);
    m_taskId = task.Id;
    // This is called after every control is filled, including m_taskId, which the recovery
    // callback reads.
    m_recovery->Loaded();
}

void TfrmTaskEditor::Restore(const TRecoveryEntry &entry)
{
    m_recovery->Restore(entry);
    // The cursor goes back to the start so that the beginning of a long restored text is visible.
    m_ui->edtTask->setCursorPosition(0);
}

void TfrmTaskEditor::Stored()
{
    m_recovery->Saved();
}

void TfrmTaskEditor::reject()
{
    // Cancel, Escape and closing the window all go through reject, and the dialog stays open when
    // the recovery refuses to discard.
    if (m_recovery->MayDiscard())
        QDialog::reject();
}

QString TfrmTaskEditor::Priority() const
{
    return m_ui->cmbPriority->currentText();
}

QString TfrmTaskEditor::TaskText() const
{
    return m_ui->edtTask->text();
}

bool TfrmTaskEditor::Completed() const
{
    return m_ui->chkCompleted->isChecked();
}

TDateTime TfrmTaskEditor::DueDate() const
{
    return DateTimeToSerial(m_ui->dtDueDate->dateTime());
}

QString TfrmTaskEditor::Notes() const
{
    // Notes are returned in stored form, and LoadFrom reverses this with FromStoredLines.
    return ToStoredLines(m_ui->memNotes->toPlainText());
}

void TfrmTaskEditor::btnOkClick()
{
    // An empty task keeps the dialog open. A task of spaces only is not empty and is accepted.
    if (m_ui->edtTask->text().isEmpty()) {
        ShowError(QStringLiteral("Task is required"));
        return;
    }
    accept();
}

TPrintJob TfrmTaskEditor::TaskPrintJob() const
{
    // Every value is read now and captured by value in the lambda, so the job prints what the
    // dialog held at this moment and never refers to the editor again.
    const QString info = m_ui->lblInfo->text();
    const QString due = ShortDateText(DueDate());
    const QString priority = Priority();
    const QString completed = Completed() ? QStringLiteral("Yes") : QStringLiteral("No");
    const QString task = TaskText();
    const QString notes = Notes();

    TPrintJob job;
    // The task text also serves as the print job's title.
    job.Title = task;
    job.OnPrint = [=](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.Print(info);
        canvas.NewLine();
        PrintCaptioned(canvas, QStringLiteral("Due: "), due);
        PrintCaptioned(canvas, QStringLiteral("Priority: "), priority);
        PrintCaptioned(canvas, QStringLiteral("Completed: "), completed);
        canvas.NewLine();

        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.SetBold(true);
        // A long task wraps within the column; the memo ends on the line after it.
        canvas.PrintMemo(QStringLiteral("Task: ") + task, 0.5, 7.0);
        canvas.NewLine();
        canvas.Print(QStringLiteral("Details:"));
        canvas.SetBold(false);
        canvas.NewLine();
        canvas.PrintMemo(notes, 0.5, 7.0);
    };
    return job;
}

void TfrmTaskEditor::btnPrintClick()
{
    TaskPrintJob().Execute();
}
