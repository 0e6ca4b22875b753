// The pages of the client records screen that show what is recorded about
// the current client: medical details, documents, session notes and general notes.
#include "records.h"
#include "ui_records.h"

#include "client.h"
#include "client_lists.h"
#include "dated_text_page.h"
#include "dialogs.h"
#include "documents_page.h"
#include "medical_printout.h"
#include "note.h"
#include "note_editor.h"
#include "session.h"
#include "session_editor.h"
#include "storedlines.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {
// The medical type's ID is kept on the row's caption cell under this role. A row without it is the
// placeholder row, which ShowItems and ItemsOf pass over.
const int TypeIdRole = Qt::UserRole + 1;
const QColor Cream(0xFF, 0xF8, 0xE7);

// Rebuilds a two-column grid with a caption per type in column 0 and an empty value cell in column
// 1. For example, three types give three rows, while no types give one row whose caption is empty
// and carries no ID.
void FillGrid(QTableWidget *grid, const TMedicalTypes &types, int valueWidth, bool resizable)
{
    grid->clearContents();
    // A kind without types keeps one empty row that stands for no type.
    grid->setRowCount(qMax(1, int(types.size())));
    for (int row = 0; row < grid->rowCount(); ++row) {
        auto *caption = new QTableWidgetItem(row < types.size() ? types.at(row).Name : QString());
        // With only the enabled flag, a caption can be neither selected nor edited, even while
        // SetMedicalEditing turns on all edit triggers.
        caption->setFlags(Qt::ItemIsEnabled);
        caption->setBackground(Cream);
        if (row < types.size())
            caption->setData(TypeIdRole, types.at(row).ID);
        grid->setItem(row, 0, caption);
        grid->setItem(row, 1, new QTableWidgetItem());
    }
    grid->setColumnWidth(0, 90);
    grid->setColumnWidth(1, valueWidth);
    grid->horizontalHeader()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

QVariant RowTypeId(const QTableWidget *grid, int row)
{
    return grid->item(row, 0) ? grid->item(row, 0)->data(TypeIdRole) : QVariant();
}

// Items are matched to rows by position, not looked up by type. Item i is shown only when row i
// carries the same type ID. For example, items stored as types 5 then 3 against rows for 3 then 5
// show nothing.
void ShowItems(QTableWidget *grid, const TMedicalItems &items)
{
    // Every value cell is emptied first, so rows without a matching item show blank instead of a
    // previous client's values.
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->item(row, 1)->setText(QString());
    for (int i = 0; i < items.size() && i < grid->rowCount(); ++i) {
        const QVariant typeId = RowTypeId(grid, i);
        if (typeId.isValid() && typeId.toInt() == items.at(i).TypeID)
            grid->item(i, 1)->setText(items.at(i).Value);
    }
}

// Gives one item per row that has a type, in row order, including rows whose value is empty. The
// placeholder row adds nothing, and the first field of each item is left 0.
TMedicalItems ItemsOf(const QTableWidget *grid)
{
    TMedicalItems items;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QVariant typeId = RowTypeId(grid, row);
        if (typeId.isValid())
            items << TMedicalItem{0, typeId.toInt(), grid->item(row, 1)->text()};
    }
    return items;
}
}

// ---- Medical details ------------------------------------------------------

void TfmeRecords::BuildMedicalGrids()
{
    // A fresh TMedicalInfo is built here only for its type lists. The client's own copy is
    // reloaded separately in RefreshAll.
    TMedicalInfo types(m_conn);
    FillGrid(m_ui->sgMedicalHistory, types.HistoryTypes, 300, true);
    FillGrid(m_ui->sgOther, types.OtherTypes, 900, false);
    // Reapplies the current mode so the rebuilt grids and the button caption match it, without
    // changing the mode.
    SetMedicalEditing(m_editingMedical);
}

void TfmeRecords::ShowMedicalDetails()
{
    // Shows what the client's medical info already holds and reads nothing from the database.
    // RefreshAll loads it before calling this.
    const TMedicalInfo &medical = m_client->Medical();
    m_ui->ledtHeight->setText(medical.Height);
    m_ui->ledtWeight->setText(medical.Weight);
    m_ui->memDoctor->setPlainText(FromStoredLines(medical.Physician));
    ShowItems(m_ui->sgMedicalHistory, medical.HistoryItems);
    ShowItems(m_ui->sgOther, medical.OtherItems);
    m_ui->memMedicalNotes->setPlainText(FromStoredLines(medical.MedicalNotes));
}

void TfmeRecords::SetMedicalEditing(bool editing)
{
    m_editingMedical = editing;
    m_ui->ledtHeight->setReadOnly(!editing);
    m_ui->ledtWeight->setReadOnly(!editing);
    m_ui->memDoctor->setReadOnly(!editing);
    m_ui->memMedicalNotes->setReadOnly(!editing);
    const auto triggers = editing ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers;
    m_ui->sgMedicalHistory->setEditTriggers(triggers);
    m_ui->sgOther->setEditTriggers(triggers);
    m_ui->btnEditMedicalDetails->setText(editing ? QStringLiteral("&Save") : QStringLiteral("&Edit"));
}

// The same button starts and finishes the edit. On the first click the other tabs are hidden, so
// the page cannot be left while editing, and the second click stores.
void TfmeRecords::btnEditMedicalDetailsClick()
{
    if (!m_editingMedical) {
        SetTabsVisible(false, pgMedical);
        SetMedicalEditing(true);
        return;
    }
    // Moving off the current cell commits a value still being typed in.
    for (QTableWidget *grid : {m_ui->sgMedicalHistory, m_ui->sgOther})
        grid->setCurrentIndex(QModelIndex());
    SetTabsVisible(true, pgMedical);
    SetMedicalEditing(false);
    // The controls are copied into the client's medical info before Save. Multi-line fields go
    // through the stored-lines form that ShowMedicalDetails reads back.
    TMedicalInfo &medical = m_client->Medical();
    medical.Height = m_ui->ledtHeight->text();
    medical.Weight = m_ui->ledtWeight->text();
    medical.Physician = ToStoredLines(m_ui->memDoctor->toPlainText());
    medical.HistoryItems = ItemsOf(m_ui->sgMedicalHistory);
    medical.OtherItems = ItemsOf(m_ui->sgOther);
    medical.MedicalNotes = ToStoredLines(m_ui->memMedicalNotes->toPlainText());
    medical.Save();
}

// Everything is taken from the controls, so unsaved edits on the medical and details pages are
// printed. The placeholder row prints as an empty pair.
void TfmeRecords::Button1Click()
{
    // Drawn from what the pages show at this moment.
    TMedicalPrintout printout;
    printout.ClientName = m_ui->ledtFirstName->text() + u' ' + m_ui->ledtLastName->text();
    printout.Height = m_ui->ledtHeight->text();
    printout.Weight = m_ui->ledtWeight->text();
    printout.Physician = m_ui->memDoctor->toPlainText();
    printout.Notes = m_ui->memMedicalNotes->toPlainText();
    for (int row = 0; row < m_ui->sgMedicalHistory->rowCount(); ++row)
        printout.History << qMakePair(m_ui->sgMedicalHistory->item(row, 0)->text(),
                                      m_ui->sgMedicalHistory->item(row, 1)->text());
    for (int row = 0; row < m_ui->sgOther->rowCount(); ++row)
        printout.Other << qMakePair(m_ui->sgOther->item(row, 0)->text(), m_ui->sgOther->item(row, 1)->text());
    printout.Print();
}

// ---- Documents ------------------------------------------------------------

void TfmeRecords::SetDocumentsPage(TClientDocumentsPage *page)
{
    // The page is not checked for null. After it is added, the list is filled with documents of
    // every type (-1).
    m_documentsPage = page;
    m_ui->layDocuments->addWidget(page->Widget());
    FillDocumentList(-1);
}

void TfmeRecords::FillDocumentList(int filter)
{
    // Until SetDocumentsPage has run, this and the other document entry points do nothing.
    if (m_documentsPage)
        m_documentsPage->FillDocumentList(filter);
}

void TfmeRecords::NewDocument()
{
    if (m_documentsPage)
        m_documentsPage->NewDocument();
}

void TfmeRecords::ImportDocument()
{
    if (m_documentsPage)
        m_documentsPage->ImportFile();
}

// ---- Session notes and notes ----------------------------------------------

namespace {
// A kind of titled, dated text whose editor loads a TRecord, answers its date
// and prints what it shows; the session and note editors differ only in those names.
template <typename TRecord, typename TEditor>
TDatedTextPage::TKind EditorKind(void (TEditor::*load)(const TRecord &), TDateTime (TEditor::*date)() const,
                                 void (TEditor::*print)(), QVector<TReportRow> (*rows)(TConnection &, int),
                                 const QString &deleteQuestion)
{
    // Each call to MakeRecord makes a new record bound to the given client, for the page to add.
    TDatedTextPage::TKind kind;
    kind.MakeRecord = [](TConnection &conn, int clientId) { return std::make_unique<TRecord>(conn, clientId); };
    kind.Rows = rows;
    // Runs a modal editor and returns the typed title, text and date only when it is accepted,
    // otherwise nullopt.
    kind.Edit = [load, date](QWidget *parent, const TDatedTextEditing &editing) -> std::optional<TDatedTextValues> {
        TEditor editor(parent);
        editor.SetClientId(editing.ClientId);
        // The record is loaded before the recovered work is restored, so the recovered work
        // replaces what was stored. The cast needs Loaded to hold a TRecord.
        if (editing.Loaded)
            (editor.*load)(static_cast<const TRecord &>(*editing.Loaded));
        if (editing.Recovered)
            editor.RestoreRecovered(*editing.Recovered);
        // Without storage the editor can only be viewed and cancelled, so this returns nullopt.
        if (!editing.CanStore)
            editor.HideOk();
        if (Dialogs().Exec(editor) != QDialog::Accepted)
            return std::nullopt;
        return TDatedTextValues{editor.GetTitle(), editor.GetText(), (editor.*date)()};
    };
    // Printing builds an editor that is never shown, loads the record into it and prints from it.
    kind.Print = [load, print](QWidget *parent, const TDatedText &loaded) {
        TEditor editor(parent);
        (editor.*load)(static_cast<const TRecord &>(loaded));
        (editor.*print)();
    };
    kind.DeleteQuestion = deleteQuestion;
    return kind;
}
}

void TfmeRecords::CreateDatedTextPages()
{
    // The lambda reads the id at each call through this, so both pages follow whichever client is
    // current without being told.
    const auto clientId = [this] { return m_client->Id; };
    m_sessionsPage = new TDatedTextPage(
        EditorKind(&TfrmSessionEditor::LoadSession, &TfrmSessionEditor::GetDateTime, &TfrmSessionEditor::PrintSession,
                   &SessionRows, QStringLiteral("Are you sure you want to delete this session?")),
        m_conn, m_ui->lvSessions, clientId, this);
    m_notesPage = new TDatedTextPage(
        EditorKind(&TfrmNoteEditor::LoadNote, &TfrmNoteEditor::GetDate, &TfrmNoteEditor::PrintNote, &NoteRows,
                   QStringLiteral("Are you sure you want to delete this note?")),
        m_conn, m_ui->lvNotes, clientId, this);
}

void TfmeRecords::FillSessionList()
{
    // The page is created by CreateDatedTextPages, which must run before this or any of the fill
    // and new calls below.
    m_sessionsPage->Fill();
}

void TfmeRecords::FillNoteList()
{
    m_notesPage->Fill();
}

void TfmeRecords::NewSession()
{
    m_sessionsPage->New();
}

void TfmeRecords::NewNote()
{
    m_notesPage->New();
}

void TfmeRecords::lvNotesClick()
{
    // With no row selected, the viewer keeps what it showed.
    if (const TReportRow *row = m_ui->lvNotes->SelectedRow())
        m_ui->memNoteViewer->setPlainText(FromStoredLines(row->Data.toString()));
}


// The order matters. The grids are rebuilt for the current types, then the client's types are
// reloaded and, for a stored client (id above 0), its values too, and only then are they shown. A
// client with id 0 or -1 keeps whatever values its medical info held.
void TfmeRecords::RefreshAll()
{
    FillSearchList();
    BuildMedicalGrids();
    m_client->Medical().LoadTypes();
    if (m_client->Id > 0)
        m_client->Medical().Load(m_client->Id);
    ShowMedicalDetails();
    if (m_documentsPage)
        m_documentsPage->RefreshDocuments();
}
