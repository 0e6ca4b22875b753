#include "reports.h"
#include "ui_reports.h"

#include "datetimeformatter.h"
#include "dialogs.h"
#include "document_editing.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "letter.h"
#include "query.h"
#include "reportrow.h"
#include "settings.h"

#include <QMenu>

namespace {
const QString NothingSelected = QStringLiteral("You have not selected an item from the list");
}

TfmeReports::TfmeReports(TConnection &conn, TAppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::TfmeReports>())
    , m_conn(conn)
    , m_settings(settings)
{
    m_ui->setupUi(this);
    m_ui->cmbDocType->addItem(QStringLiteral("All"));
    m_ui->cmbDocType->addItems(letterTypes);
    m_ui->cmbDocType->setCurrentIndex(-1);
    m_ui->lvReports->SetColumns({QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Type"),
                                 QStringLiteral("Category"), QStringLiteral("Date")});
    m_popNewDoc = new QMenu(this);
    m_popNewDoc->setObjectName(QStringLiteral("popNewDoc"));
    m_popNewDoc->addAction(m_ui->Newfromtemplate1);
    m_popNewDoc->addAction(m_ui->Linkexternalfile1);

    connect(m_ui->cmbDocType, &QComboBox::activated, this, [this](int index) { LoadList(index - 1); });
    connect(m_ui->btnNewReport, &QPushButton::clicked, this, &TfmeReports::btnNewReportClick);
    connect(m_ui->btnEditReport, &QPushButton::clicked, this, &TfmeReports::btnEditReportClick);
    connect(m_ui->btnPrintReport, &QPushButton::clicked, this, &TfmeReports::btnPrintReportClick);
    connect(m_ui->btnDeleteReport, &QPushButton::clicked, this, &TfmeReports::btnDeleteReportClick);
    connect(m_ui->lvReports, &TReportList::RowActivated, this, &TfmeReports::btnEditReportClick);
    connect(m_ui->lvReports, &TReportList::RowClicked, this, &TfmeReports::lvReportsClick);
    connect(m_ui->Newfromtemplate1, &QAction::triggered, this, &TfmeReports::NewDocument);
    connect(m_ui->Linkexternalfile1, &QAction::triggered, this, &TfmeReports::ImportDocument);

    LoadList(-1);
}

TfmeReports::~TfmeReports() = default;

void TfmeReports::LoadList(int type)
{
    TQuery query(m_conn);
    if (type == -1)
        query.SetSQL(QStringLiteral("SELECT *  FROM letters WHERE clientid =0"));
    else
        query.SetSQL(QStringLiteral("SELECT *  FROM letters WHERE clientid =0 AND type = ?"), {type});
    query.Open();
    const TDateTimeFormatter dates;
    QVector<TReportRow> rows;
    for (; !query.Eof(); query.Next()) {
        TReportRow row;
        row.Id = query.FieldByName(QStringLiteral("id")).AsInteger();
        row.Texts = {query.FieldByName(QStringLiteral("desc")).AsString(),
                     LetterTypeName(query.FieldByName(QStringLiteral("type")).AsInteger()),
                     query.FieldByName(QStringLiteral("category")).AsString(),
                     dates.DateTimeText(query.FieldByName(QStringLiteral("date")).AsDateTime())};
        row.Data = query.FieldByName(QStringLiteral("Source")).AsInteger();
        rows << row;
    }
    // The list selects again the row of the id it had selected.
    m_ui->lvReports->Fill(std::move(rows));
}

void TfmeReports::Reload()
{
    const int index = m_ui->cmbDocType->currentIndex();
    LoadList(index <= 0 ? -1 : index - 1);
}

void TfmeReports::btnNewReportClick()
{
    // Just below the button.
    m_popNewDoc->popup(m_ui->btnNewReport->mapToGlobal(QPoint(0, m_ui->btnNewReport->height())));
}

void TfmeReports::NewDocument()
{
    EditNewDocument(m_conn, m_settings.Signature, nullptr, this);
    LoadList(-1);
}

void TfmeReports::ImportDocument()
{
    ImportExternalFile(m_conn, 0, this);
    LoadList(-1);
}

std::optional<int> TfmeReports::SelectedDocument()
{
    const std::optional<int> id = m_ui->lvReports->SelectedId();
    if (!id)
        Dialogs().Message(NothingSelected, QString(), TMsgIcon::Information, TMsgButtons::Ok);
    return id;
}

void TfmeReports::btnEditReportClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    TLetter letter(m_conn, 0);
    letter.Load(*id);
    if (letter.IsExternalFile()) {
        TfrmFileAttach dialog(m_conn, this);
        dialog.LoadFile(&letter);
        Dialogs().Exec(dialog);
    } else {
        TfrmDocumentEditor editor(m_conn, this);
        editor.SetSignature(m_settings.Signature);
        editor.LoadDocument(&letter);
        Dialogs().Exec(editor);
    }
    LoadList(-1);
}

void TfmeReports::btnPrintReportClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    TLetter letter(m_conn, 0);
    letter.Load(*id);
    if (letter.IsExternalFile()) {
        TfrmFileAttach dialog(m_conn, this);
        dialog.LoadFile(&letter);
        dialog.btnExportExternalClick();
    } else {
        TfrmDocumentEditor editor(m_conn, this);
        editor.LoadDocument(&letter);
        editor.PrintDocument();
    }
}

void TfmeReports::lvReportsClick()
{
    if (const TReportRow *row = m_ui->lvReports->SelectedRow())
        m_ui->btnPrintReport->setText(row->Data.toInt() == 1 ? QStringLiteral("Export") : QStringLiteral("Print"));
}

void TfmeReports::btnDeleteReportClick()
{
    const std::optional<int> id = SelectedDocument();
    if (!id)
        return;
    if (Dialogs().Message(QStringLiteral("Are you sure you want to delete this report?"), QString(),
                          TMsgIcon::Confirmation, TMsgButtons::YesNo) != TMsgAnswer::Yes)
        return;
    TLetter letter(m_conn, 0);
    letter.Delete(*id);
    m_ui->lvReports->RemoveSelectedRow();
}
