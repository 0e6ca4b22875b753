// The pages of the client records screen that show what is recorded about
// the current client: medical details, session notes and general notes.
#include "records.h"
#include "ui_records.h"

#include "client.h"
#include "datetime.h"
#include "dialogs.h"
#include "note.h"
#include "note_editor.h"
#include "printjob.h"
#include "query.h"
#include "reportcanvas.h"
#include "session.h"
#include "session_editor.h"
#include "storedlines.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {
const int TypeIdRole = Qt::UserRole + 1;
const QColor Cream(0xFF, 0xF8, 0xE7);

void FillGrid(QTableWidget *grid, const TMedicalTypes &types, int valueWidth, bool resizable)
{
    grid->clearContents();
    // A kind without types keeps one empty row that stands for no type.
    grid->setRowCount(qMax(1, int(types.size())));
    for (int row = 0; row < grid->rowCount(); ++row) {
        auto *caption = new QTableWidgetItem(row < types.size() ? types.at(row).Name : QString());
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

void ShowItems(QTableWidget *grid, const TMedicalItems &items)
{
    for (int row = 0; row < grid->rowCount(); ++row)
        grid->item(row, 1)->setText(QString());
    for (int i = 0; i < items.size() && i < grid->rowCount(); ++i) {
        const QVariant typeId = RowTypeId(grid, i);
        if (typeId.isValid() && typeId.toInt() == items.at(i).TypeID)
            grid->item(i, 1)->setText(items.at(i).Value);
    }
}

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
    TMedicalInfo types(m_conn);
    FillGrid(m_ui->sgMedicalHistory, types.HistoryTypes, 300, true);
    FillGrid(m_ui->sgOther, types.OtherTypes, 900, false);
    SetMedicalEditing(m_editingMedical);
}

void TfmeRecords::ShowMedicalDetails()
{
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
    m_ui->btnEditMedicalDetails->setText(editing ? QStringLiteral("Save") : QStringLiteral("Edit"));
}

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
    TMedicalInfo &medical = m_client->Medical();
    medical.Height = m_ui->ledtHeight->text();
    medical.Weight = m_ui->ledtWeight->text();
    medical.Physician = ToStoredLines(m_ui->memDoctor->toPlainText());
    medical.HistoryItems = ItemsOf(m_ui->sgMedicalHistory);
    medical.OtherItems = ItemsOf(m_ui->sgOther);
    medical.MedicalNotes = ToStoredLines(m_ui->memMedicalNotes->toPlainText());
    medical.Save();
}

void TfmeRecords::Button1Click()
{
    // Drawn from what the pages show at this moment.
    const QString clientName = m_ui->ledtFirstName->text() + u' ' + m_ui->ledtLastName->text();
    const QString height = m_ui->ledtHeight->text();
    const QString weight = m_ui->ledtWeight->text();
    const QString physician = m_ui->memDoctor->toPlainText();
    const QString notes = m_ui->memMedicalNotes->toPlainText();
    QList<QPair<QString, QString>> history, other;
    for (int row = 0; row < m_ui->sgMedicalHistory->rowCount(); ++row)
        history << qMakePair(m_ui->sgMedicalHistory->item(row, 0)->text(), m_ui->sgMedicalHistory->item(row, 1)->text());
    for (int row = 0; row < m_ui->sgOther->rowCount(); ++row)
        other << qMakePair(m_ui->sgOther->item(row, 0)->text(), m_ui->sgOther->item(row, 1)->text());

    TPrintJob job;
    job.OnPrint = [&](TReportCanvas &canvas) {
        canvas.SetLeftMargin(0.5);
        canvas.GotoXY(0.5, 0.3);
        canvas.SetFont(QStringLiteral("Arial"), 14);
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Client medical details"));
        canvas.SetBold(false);
        canvas.NewLine();
        canvas.NewLine();
        canvas.SetFont(QStringLiteral("Arial"), 10);
        auto captioned = [&](const QString &caption, const QString &value) {
            canvas.SetBold(true);
            canvas.Print(caption);
            canvas.SetBold(false);
            canvas.Print(value);
        };
        captioned(QStringLiteral("Client: "), clientName);
        canvas.NewLine();
        canvas.NewLine();
        captioned(QStringLiteral("Height:      "), height);
        canvas.NewLine();
        captioned(QStringLiteral("Weight:     "), weight);
        canvas.NewLine();
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Physician: "));
        canvas.SetBold(false);
        canvas.PrintMemoBlocks(physician, 1.2, 7.0, 0.5);
        canvas.NewLine();
        canvas.NewLine();
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Medical history:"));
        canvas.SetBold(false);
        canvas.NewLine();
        for (const auto &[caption, value] : history) {
            canvas.SetBold(true);
            canvas.Print(QStringLiteral("  ") + caption);
            canvas.SetBold(false);
            canvas.Tab();
            canvas.Print(QStringLiteral("  ") + value);
            canvas.NewLine();
        }
        canvas.NewLine();
        canvas.NewLine();
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Other:"));
        canvas.SetBold(false);
        canvas.NewLine();
        for (const auto &[caption, value] : other) {
            canvas.SetBold(true);
            canvas.Print(QStringLiteral("  ") + caption);
            canvas.SetBold(false);
            canvas.Print(QStringLiteral("  ") + value);
            canvas.NewLine();
        }
        canvas.NewLine();
        canvas.NewLine();
        canvas.SetBold(true);
        canvas.Print(QStringLiteral("Notes:"));
        canvas.SetBold(false);
        canvas.NewLine();
        canvas.SetFont(QStringLiteral("Arial"), 10);
        canvas.PrintMemo(notes, 0.5, 7.0);
    };
    job.Execute();
}

// ---- Session notes and notes ----------------------------------------------

bool TfmeRecords::CheckSelected(const TReportList *list)
{
    if (list->SelectedId())
        return true;
    ShowInformation(QStringLiteral("You have not selected an item from the list"));
    return false;
}

void TfmeRecords::FillSessionList()
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM sessions WHERE clientid = ?"), {m_client->Id});
    query.Open();
    QVector<TReportRow> rows;
    for (; !query.Eof(); query.Next())
        rows.append({query.FieldByName(QStringLiteral("id")).AsInteger(),
                     {query.FieldByName(QStringLiteral("desc")).AsString(),
                      DateTimeText(query.FieldByName(QStringLiteral("date")).AsDateTime())},
                     {}});
    m_ui->lvSessions->Fill(std::move(rows));
}

void TfmeRecords::FillNoteList()
{
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM notes WHERE clientid = ?"), {m_client->Id});
    query.Open();
    QVector<TReportRow> rows;
    for (; !query.Eof(); query.Next())
        rows.append({query.FieldByName(QStringLiteral("id")).AsInteger(),
                     {query.FieldByName(QStringLiteral("desc")).AsString(),
                      DateTimeText(query.FieldByName(QStringLiteral("date")).AsDateTime())},
                     // The row carries the note's body for the viewer.
                     query.FieldByName(QStringLiteral("notes")).AsString()});
    m_ui->lvNotes->Fill(std::move(rows));
}

void TfmeRecords::NewSession()
{
    if (m_client->Id <= 0)
        return;
    TfrmSessionEditor editor(this);
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    TSession session(m_conn, m_client->Id);
    session.Insert(editor.GetTitle(), editor.GetText(), editor.GetDateTime());
    FillSessionList();
}

void TfmeRecords::EditSession()
{
    if (!CheckSelected(m_ui->lvSessions))
        return;
    TfrmSessionEditor editor(this);
    TSession session(m_conn, m_client->Id);
    session.Load(*m_ui->lvSessions->SelectedId());
    editor.LoadSession(session);
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    session.Update(editor.GetTitle(), editor.GetText(), editor.GetDateTime());
    FillSessionList();
}

void TfmeRecords::PrintSession()
{
    if (!CheckSelected(m_ui->lvSessions))
        return;
    TfrmSessionEditor editor(this);
    TSession session(m_conn, m_client->Id);
    session.Load(*m_ui->lvSessions->SelectedId());
    editor.LoadSession(session);
    editor.PrintSession();
}

void TfmeRecords::DeleteSession()
{
    if (!CheckSelected(m_ui->lvSessions))
        return;
    if (!Confirm(QStringLiteral("Are you sure you want to delete this session?")))
        return;
    TSession session(m_conn, m_client->Id);
    session.Delete(*m_ui->lvSessions->SelectedId());
    m_ui->lvSessions->RemoveSelectedRow();
}

void TfmeRecords::NewNote()
{
    if (m_client->Id <= 0)
        return;
    TfrmNoteEditor editor(this);
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    TNote note(m_conn, m_client->Id);
    note.Insert(editor.GetTitle(), editor.GetText(), editor.GetDate());
    FillNoteList();
}

void TfmeRecords::EditNote()
{
    if (!CheckSelected(m_ui->lvNotes))
        return;
    TfrmNoteEditor editor(this);
    TNote note(m_conn, m_client->Id);
    note.Load(*m_ui->lvNotes->SelectedId());
    editor.LoadNote(note);
    if (Dialogs().Exec(editor) != QDialog::Accepted)
        return;
    note.Update(editor.GetTitle(), editor.GetText(), editor.GetDate());
    FillNoteList();
}

void TfmeRecords::PrintNote()
{
    if (!CheckSelected(m_ui->lvNotes))
        return;
    TfrmNoteEditor editor(this);
    TNote note(m_conn, m_client->Id);
    note.Load(*m_ui->lvNotes->SelectedId());
    editor.LoadNote(note);
    editor.PrintNote();
}

void TfmeRecords::DeleteNote()
{
    if (!CheckSelected(m_ui->lvNotes))
        return;
    if (!Confirm(QStringLiteral("Are you sure you want to delete this note?")))
        return;
    TNote note(m_conn, m_client->Id);
    note.Delete(*m_ui->lvNotes->SelectedId());
    m_ui->lvNotes->RemoveSelectedRow();
}

void TfmeRecords::lvNotesClick()
{
    if (const TReportRow *row = m_ui->lvNotes->SelectedRow())
        m_ui->memNoteViewer->setPlainText(FromStoredLines(row->Data.toString()));
}

void TfmeRecords::NewDocument() {}
void TfmeRecords::ImportDocument() {}

void TfmeRecords::RefreshAll()
{
    FillSearchList();
    BuildMedicalGrids();
    m_client->Medical().LoadTypes();
    if (m_client->Id > 0)
        m_client->Medical().Load(m_client->Id);
    ShowMedicalDetails();
}
