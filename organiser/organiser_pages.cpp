// The organiser's pages of contacts, tasks and notes, and the open tasks of
// its "Today" page.
#include "organiser.h"
#include "ui_organiser.h"

#include "contact.h"
#include "contact_editor.h"
#include "datetimeformatter.h"
#include "dialogs.h"
#include "guardedconnect.h"
#include "note.h"
#include "note_editor.h"
#include "recoveryentry.h"
#include "recoverywriter.h"
#include "reportrow.h"
#include "storedlines.h"
#include "task.h"
#include "task_editor.h"

#include <QScopeGuard>

namespace {
// The filter is read back as cmbShowTasks' current index, so these values must stay in the order
// of that box's entries: tfAll is index 0, tfCompleted 1, tfIncomplete 2.
enum TTaskFilter { tfAll, tfCompleted, tfIncomplete };
// How a completed task is stored; anything else is open.
const int CompletedTask = -1;

// An address of several lines shown on the one line of its row.
QString OneLine(QString text)
{
    // "\r\n" goes first so that a Windows line break becomes one space, not two. For example, "1
    // High St\r\nTown" becomes "1 High St Town", and any lone '\r' or '\n' left over is replaced
    // next.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}
}

void TfrmOrganiser::SetUpPages()
{
    Ui::TfrmOrganiser &ui = *m_ui;
    // Each list's first header is "ID". The refresh methods give the id separately and build Texts
    // in the order of the remaining headers, so a column added here needs a matching text there.
    ui.lvContacts->SetColumns({QStringLiteral("ID"), QStringLiteral("First name(s)"), QStringLiteral("Last name"),
                               QStringLiteral("Address"), QStringLiteral("D.O.B"), QStringLiteral("Work"),
                               QStringLiteral("Home"), QStringLiteral("Mobile"), QStringLiteral("Email"),
                               QStringLiteral("Fax")});
    ui.lvTodo->SetColumns({QStringLiteral("ID"), QStringLiteral("Task"), QStringLiteral("Priority"),
                           QStringLiteral("Due Date"), QStringLiteral("Completed")});
    ui.lvTodayTodo->SetColumns(
        {QStringLiteral("ID"), QStringLiteral("Task"), QStringLiteral("Priority"), QStringLiteral("Due Date")});
    ui.lvNotes->SetColumns({QStringLiteral("ID"), QStringLiteral("Title"), QStringLiteral("Date")});
    // The task filter starts at "all", which is index tfAll of cmbShowTasks.
    ui.cmbShowTasks->setCurrentIndex(tfAll);
    ui.btnContactFind->setDefault(true);
}

void TfrmOrganiser::ConnectPages()
{
    Ui::TfrmOrganiser &ui = *m_ui;
    // "Find" is the page's default button: Enter in the search box runs it.
    GuardedConnect(ui.edtFindContact, &QLineEdit::returnPressed, this, &TfrmOrganiser::btnContactFindClick);
    // Find, Clear, New, Edit, Print and Delete each go to one handler per page. The Edit handlers
    // are also wired to the lists' RowActivated, so activating a row does the same as pressing
    // Edit.
    GuardedConnect(ui.btnContactFind, &QPushButton::clicked, this, &TfrmOrganiser::btnContactFindClick);
    GuardedConnect(ui.btnContactClear, &QPushButton::clicked, this, &TfrmOrganiser::btnContactClearClick);
    GuardedConnect(ui.btnNewContact, &QPushButton::clicked, this, &TfrmOrganiser::btnNewContactClick);
    GuardedConnect(ui.btnEditContact, &QPushButton::clicked, this, &TfrmOrganiser::btnEditContactClick);
    GuardedConnect(ui.lvContacts, &TReportList::RowActivated, this, &TfrmOrganiser::btnEditContactClick);
    GuardedConnect(ui.btnPrintContact, &QPushButton::clicked, this, &TfrmOrganiser::btnPrintContactClick);
    GuardedConnect(ui.btnDeleteContact, &QPushButton::clicked, this, &TfrmOrganiser::btnDeleteContactClick);

    // Changing the filter rereads every task from the database, which refreshes the "Today" task
    // list as well as lvTodo.
    GuardedConnect(ui.cmbShowTasks, &QComboBox::currentIndexChanged, this, &TfrmOrganiser::cmbShowTasksChange);
    GuardedConnect(ui.btnNewToDoItem, &QPushButton::clicked, this, &TfrmOrganiser::btnNewToDoItemClick);
    GuardedConnect(ui.btnEditToDoItem, &QPushButton::clicked, this, &TfrmOrganiser::btnEditToDoItemClick);
    GuardedConnect(ui.lvTodo, &TReportList::RowActivated, this, &TfrmOrganiser::btnEditToDoItemClick);
    GuardedConnect(ui.btnPrintToDoItem, &QPushButton::clicked, this, &TfrmOrganiser::btnPrintToDoItemClick);
    GuardedConnect(ui.btnDeleteToDoItem, &QPushButton::clicked, this, &TfrmOrganiser::btnDeleteToDoItemClick);
    // The "Today" tasks have their own handler rather than the Edit button's, so activating its
    // placeholder row shows no message.
    GuardedConnect(ui.lvTodayTodo, &TReportList::RowActivated, this, &TfrmOrganiser::lvTodayTodoDblClick);

    // A single click on a note shows its text in the viewer, and a double click (RowActivated
    // below) opens the editor.
    GuardedConnect(ui.lvNotes, &TReportList::RowClicked, this, &TfrmOrganiser::lvNotesClick);
    GuardedConnect(ui.btnNewNote, &QPushButton::clicked, this, &TfrmOrganiser::btnNewNoteClick);
    GuardedConnect(ui.btnEditNote, &QPushButton::clicked, this, &TfrmOrganiser::btnEditNoteClick);
    GuardedConnect(ui.lvNotes, &TReportList::RowActivated, this, &TfrmOrganiser::btnEditNoteClick);
    GuardedConnect(ui.btnPrintNote, &QPushButton::clicked, this, &TfrmOrganiser::btnPrintNoteClick);
    GuardedConnect(ui.btnDeleteNote, &QPushButton::clicked, this, &TfrmOrganiser::btnDeleteNoteClick);
}

// This wraps the list's SelectedId and tells the user when nothing is selected. Callers just
// return on an empty result, so each one reports "no selection" in the same way.
std::optional<int> TfrmOrganiser::SelectedId(const TReportList &list)
{
    const std::optional<int> id = list.SelectedId();
    if (!id)
        ShowInformation(QStringLiteral("You have not selected an item from the list"));
    return id;
}

// ---- Contacts ---------------------------------------------------------------

void TfrmOrganiser::RefreshContacts(const QString &filter)
{
    // The guard closes the shared m_query on every way out, including an exception from Open or a
    // field read. Every refresh and edit in this file reuses that one query.
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    if (filter.isEmpty()) {
        // An empty filter lists every contact, sorted by last name.
        m_query.SetSQL(QStringLiteral("SELECT * FROM ocontacts ORDER BY lastname ASC"));
    } else {
        // The typed text is a part of a name or address: any text, quotes
        // included, is searched for as it stands.
        const QString pattern = u'%' + filter + u'%';
        // The same pattern is bound to all three placeholders, one for each column. Typing "smi"
        // searches for "%smi%", which matches "Smith" as a first name, a last name or inside an
        // address.
        m_query.SetSQL(QStringLiteral("SELECT * FROM ocontacts WHERE firstname LIKE ? OR lastname LIKE ? "
                                      "OR address LIKE ? ORDER BY lastname ASC"),
                       {pattern, pattern, pattern});
    }
    m_query.Open();
    const TDateTimeFormatter dates;
    QVector<TReportRow> rows;
    for (; !m_query.Eof(); m_query.Next()) {
        // This reads one column of the current row as text; the names given are the database
        // column names.
        const auto text = [this](const char *column) { return m_query.FieldByName(QString::fromLatin1(column)).AsString(); };
        TReportRow row;
        row.Id = m_query.FieldByName(QStringLiteral("id")).AsInteger();
        row.Texts = {text("Firstname"), text("Lastname"), OneLine(text("Address")),
                     dates.DateTimeText(m_query.FieldByName(QStringLiteral("DOB")).AsInteger()),
                     text("Work"), text("Home"), text("Mobile"), text("Email"), text("Fax")};
        // Rows are collected first and handed to the list in one Fill, which replaces whatever it
        // showed before.
        rows << row;
    }
    m_ui->lvContacts->Fill(std::move(rows));
}

void TfrmOrganiser::btnContactFindClick()
{
    // An empty search box lists all contacts, because RefreshContacts treats empty text as no
    // filter.
    RefreshContacts(m_ui->edtFindContact->text());
}

void TfrmOrganiser::btnContactClearClick()
{
    // The search text stays, so the user can search for it again.
    RefreshContacts(QString());
}

void TfrmOrganiser::btnNewContactClick()
{
    // An id of 0 tells EditContact to open an empty editor and insert rather than update.
    EditContact(0);
}

void TfrmOrganiser::btnEditContactClick()
{
    if (const std::optional<int> id = SelectedId(*m_ui->lvContacts))
        EditContact(*id);
}

// Values are loaded for an existing contact, a recovered entry is laid over them, and the dialog
// runs modally. On OK the values are written back with Update or Insert. Stored comes only after
// that write, so an exception from the database leaves the editor unmarked.
void TfrmOrganiser::EditContact(int id, const TRecoveryEntry *recovered)
{
    TContact contact(m_conn);
    TfrmContactEditor editor(this);
    if (id != 0) {
        contact.Load(id);
        editor.LoadFrom(contact);
    }
    // Restore runs after LoadFrom, so recovered values take the place of the ones just read from
    // the database.
    if (recovered)
        editor.Restore(*recovered);
    // Cancel, or a rejected dialog, returns without writing anything.
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    editor.SaveTo(contact);
    if (id != 0)
        contact.Update();
    else
        contact.Insert();
    editor.Stored();
    // The list is reloaded without a filter, so after an edit every contact is shown whatever the
    // search box holds.
    RefreshContacts(QString());
}

void TfrmOrganiser::btnPrintContactClick()
{
    const std::optional<int> id = SelectedId(*m_ui->lvContacts);
    if (!id)
        return;
    TContact contact(m_conn);
    contact.Load(*id);
    // The editor is never shown here. It is filled only so that its own printout can be reused for
    // the selected contact.
    TfrmContactEditor editor(this);
    editor.LoadFrom(contact);
    editor.btnPrintClick();
}

void TfrmOrganiser::btnDeleteContactClick()
{
    const std::optional<int> id = SelectedId(*m_ui->lvContacts);
    if (!id || !Confirm(QStringLiteral("Are you sure you want to delete this contact?")))
        return;
    TContact(m_conn).Delete(*id);
    // Only the selected row is taken out, with no reread, so the current search results stay as
    // they are.
    m_ui->lvContacts->RemoveSelectedRow();
}

// ---- Tasks --------------------------------------------------------------------

void TfrmOrganiser::RefreshTasks()
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    m_query.SetSQL(QStringLiteral("SELECT * FROM otodo ORDER BY id"));
    m_query.Open();
    // The combo index is compared directly with the TTaskFilter values.
    const int filter = m_ui->cmbShowTasks->currentIndex();
    const TDateTimeFormatter dates;
    QVector<TReportRow> listed;
    QVector<TReportRow> open;
    for (; !m_query.Eof(); m_query.Next()) {
        // Only the stored value -1 counts as completed, and any other value is treated as open.
        const bool completed = m_query.FieldByName(QStringLiteral("completed")).AsInteger() == CompletedTask;
        TReportRow row;
        row.Id = m_query.FieldByName(QStringLiteral("id")).AsInteger();
        // Three texts are built here. The "Completed" text is appended later and only for lvTodo's
        // rows, so rows copied into "Today" keep three texts to match its headers.
        row.Texts = {m_query.FieldByName(QStringLiteral("desc")).AsString(),
                     m_query.FieldByName(QStringLiteral("priority")).AsString(),
                     dates.DateTimeText(m_query.FieldByName(QStringLiteral("date")).AsDateTime())};
        // "Today" lists every open task, whatever the filter and the due date.
        if (!completed)
            open << row;
        // With tfAll every task is listed. Otherwise a task is listed when "filter is tfCompleted"
        // equals "task is completed": with tfCompleted, completed tasks give true == true, and
        // with tfIncomplete, open tasks give false == false.
        if (filter == tfAll || (filter == tfCompleted) == completed) {
            row.Texts << (completed ? QStringLiteral("Yes") : QStringLiteral("No"));
            listed << row;
        }
    }
    m_ui->lvTodo->Fill(std::move(listed));
    // With no open task, "Today" shows a single placeholder row captioned "No Tasks", and its
    // first column gets a width of 100 only in that case.
    const bool noTasks = open.isEmpty();
    if (noTasks)
        open << TReportRow::Placeholder(QStringLiteral("No Tasks"));
    m_ui->lvTodayTodo->Fill(std::move(open));
    if (noTasks)
        m_ui->lvTodayTodo->setColumnWidth(0, 100);
}

void TfrmOrganiser::cmbShowTasksChange()
{
    // Both task lists are rebuilt from the database, not just refiltered.
    RefreshTasks();
}

void TfrmOrganiser::btnNewToDoItemClick()
{
    EditTask(0);
}

// This follows the same steps as EditContact. An existing task is updated through the TTask that
// Load filled, since Update opens the row of its Id, while a new task is inserted through a fresh
// TTask.
void TfrmOrganiser::EditTask(int id, const TRecoveryEntry *recovered)
{
    TTask task(m_conn);
    TfrmTaskEditor editor(this);
    if (id != 0) {
        task.Load(id);
        editor.LoadFrom(task);
    }
    if (recovered)
        editor.Restore(*recovered);
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    if (id != 0)
        task.Update(editor.Priority(), editor.TaskText(), editor.Completed(), editor.DueDate(), editor.Notes());
    else
        TTask(m_conn).Insert(editor.Priority(), editor.TaskText(), editor.Completed(), editor.DueDate(), editor.Notes());
    editor.Stored();
    // This rebuilds lvTodo with the current filter, and "Today"'s open tasks too.
    RefreshTasks();
}

void TfrmOrganiser::btnEditToDoItemClick()
{
    // Unlike the other pages, "Edit" without a selected task just does nothing.
    if (const std::optional<int> id = m_ui->lvTodo->SelectedId())
        EditTask(*id);
}

void TfrmOrganiser::lvTodayTodoDblClick()
{
    // The placeholder "No Tasks" has no id and opens nothing.
    if (const std::optional<int> id = m_ui->lvTodayTodo->SelectedId())
        EditTask(*id);
}

void TfrmOrganiser::btnPrintToDoItemClick()
{
    // As with contacts, the editor is built hidden only to reuse its printout for the stored task.
    const std::optional<int> id = SelectedId(*m_ui->lvTodo);
    if (!id)
        return;
    TTask task(m_conn);
    task.Load(*id);
    TfrmTaskEditor editor(this);
    editor.LoadFrom(task);
    editor.btnPrintClick();
}

void TfrmOrganiser::btnDeleteToDoItemClick()
{
    const std::optional<int> id = SelectedId(*m_ui->lvTodo);
    if (!id || !Confirm(QStringLiteral("Are you sure you want to delete this task?")))
        return;
    // The row is deleted in the database first and then removed from lvTodo.
    TTask(m_conn).Delete(*id);
    // "Today" keeps showing the task until the tasks are next refreshed.
    m_ui->lvTodo->RemoveSelectedRow();
}

// ---- Notes --------------------------------------------------------------------

void TfrmOrganiser::RefreshNotes()
{
    auto closeQuery = qScopeGuard([this] { m_query.Close(); });
    m_query.SetSQL(QStringLiteral("SELECT * FROM onotes ORDER BY id"));
    m_query.Open();
    const TDateTimeFormatter dates;
    QVector<TReportRow> rows;
    for (; !m_query.Eof(); m_query.Next()) {
        // Each row holds the id, the title and date texts, and the note's full text as the row's
        // data. This lets lvNotesClick show a note without another query.
        rows.append({m_query.FieldByName(QStringLiteral("id")).AsInteger(),
                     {m_query.FieldByName(QStringLiteral("desc")).AsString(),
                      dates.DateTimeText(m_query.FieldByName(QStringLiteral("date")).AsDateTime())},
                     m_query.FieldByName(QStringLiteral("notes")).AsString()});
    }
    // The viewer keeps its text: it shows the note last clicked.
    m_ui->lvNotes->Fill(std::move(rows));
}

void TfrmOrganiser::lvNotesClick()
{
    // Clicking empty space gives no row, and the viewer keeps what it showed.
    if (const TReportRow *row = m_ui->lvNotes->SelectedRow())
        m_ui->memNoteViewer->setPlainText(FromStoredLines(row->Data.toString()));
}

void TfrmOrganiser::btnNewNoteClick()
{
    // An id of 0 means a new note with empty fields.
    EditNote(0);
}

void TfrmOrganiser::btnEditNoteClick()
{
    // Without a selection SelectedId shows its message, and nothing opens.
    if (const std::optional<int> id = SelectedId(*m_ui->lvNotes))
        EditNote(*id);
}

void TfrmOrganiser::EditNote(int id, const TRecoveryEntry *recovered)
{
    // Client id 0: the organiser's own notes.
    TNote note(m_conn, 0);
    TfrmNoteEditor editor(this);
    if (id != 0) {
        note.Load(id);
        editor.LoadNote(note);
    }
    // The editor snapshots the note from here on; its entry goes once the note is stored.
    if (recovered)
        editor.RestoreRecovered(*recovered);
    // Cancel returns before any write, so a recovered entry is kept.
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    if (id != 0)
        note.Update(editor.GetTitle(), editor.GetText(), editor.GetDate());
    else
        note.Insert(editor.GetTitle(), editor.GetText(), editor.GetDate());
    // Unlike the contact and task editors, which call Stored, this removes the recovered entry by
    // its id through the recovery writer. It happens only when the note came from recovery and
    // RecoveryWriter returns a writer.
    if (TRecoveryWriter *writer = RecoveryWriter(); writer && recovered)
        writer->Remove(recovered->id);
    // The list reloads, but the viewer keeps its text until another note is clicked.
    RefreshNotes();
}

void TfrmOrganiser::btnPrintNoteClick()
{
    const std::optional<int> id = SelectedId(*m_ui->lvNotes);
    if (!id)
        return;
    TNote note(m_conn, 0);
    note.Load(*id);
    // The editor is filled but never shown, and is used only to print the note.
    TfrmNoteEditor editor(this);
    editor.LoadNote(note);
    editor.PrintNote();
}

void TfrmOrganiser::btnDeleteNoteClick()
{
    const std::optional<int> id = SelectedId(*m_ui->lvNotes);
    if (!id || !Confirm(QStringLiteral("Are you sure you want to delete this note?")))
        return;
    TNote(m_conn, 0).Delete(*id);
    m_ui->lvNotes->RemoveSelectedRow();
    // The viewer is cleared because it may still show the deleted note.
    m_ui->memNoteViewer->clear();
}
