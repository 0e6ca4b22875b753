// The pictures of the client records and general documents sections.
#include "guidescreenshots.h"

#include "advanced_search.h"
#include "client_documents.h"
#include "main.h"
#include "records.h"
#include "reportlist.h"
#include "reports.h"
#include "search_criteria.h"
#include "startup.h"
#include "ui_advanced_search.h"
#include "ui_client_documents.h"
#include "ui_records.h"
#include "ui_reports.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {
// The size the main window is pictured at, passed to Take for every main window picture in this
// file.
constexpr QSize MainWindowSize(870, 640);

// Clicks a row of a list as the user would, so that the screen reacts as to a click.
void ClickRow(TReportList &list, int id)
{
    // The id is selected first and then read back, so an id missing from the list throws before
    // any click.
    list.SelectId(id);
    const std::optional<int> selected = list.SelectedId();
    if (!selected || *selected != id)
        throw std::runtime_error(QStringLiteral("row %1 is not listed").arg(id).toStdString());
    const QRect row = list.visualRect(list.currentIndex());
    // The click lands in the middle of the current row's rectangle inside the viewport, so the
    // list's own mouse handling runs as it does for a user.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row.center());
}

// Chooses an entry of a filter box as the user would: the screen reacts to the choice, not to the index.
void ChooseEntry(QComboBox &box, const QString &text)
{
    const int index = box.findText(text);
    if (index < 0)
        throw std::runtime_error(("the box has no entry " + text).toStdString());
    // setCurrentIndex does not emit activated, which Qt raises only for user choices, so it is
    // emitted by hand afterwards.
    box.setCurrentIndex(index);
    Q_EMIT box.activated(index);
}

// Adds a line to the advanced search's parameters, as typed and chosen in the dialog.
void AddCriterion(Ui::TfrmAdvancedSearch &ui, const QString &field, const QString &comparison, const QString &value)
{
    const QList<QListWidgetItem *> fields = ui.lbFields->findItems(field, Qt::MatchExactly);
    if (fields.isEmpty())
        throw std::runtime_error(("no search field " + field).toStdString());
    // The field, the comparison caption and the value are set first. Button3 then adds them as one
    // line of the parameters.
    ui.lbFields->setCurrentItem(fields.first());
    ui.cmbOpers->setCurrentIndex(ui.cmbOpers->findText(comparison));
    ui.edtCondition->setText(value);
    ui.Button3->click();
}
}

void TGuideScreenshots::MainWindow()
{
    TfrmMain &main = *m_startup->MainWindow();
    TfmeRecords &records = *main.fmeRecords();
    main.ShowRecords();
    // WaitFor polls until the list has finished loading and shows SampleData::ClientCount rows.
    WaitFor([&] { return !records.ClientListLoading() && records.ui()->lvSearchResults->RowCount() == SampleData::ClientCount; },
            QStringLiteral("the search list with the six clients"));
    // No row is left highlighted in the picture.
    records.ui()->lvSearchResults->clearSelection();
    if (records.CurrentPage() != TfmeRecords::pgSearch || !records.ui()->edtQuickSearch->text().isEmpty())
        throw std::runtime_error("the records do not open on an empty search");
    Take(main, QStringLiteral("main-window.png"), MainWindowSize);
}

void TGuideScreenshots::AdvancedSearch()
{
    auto *dialog = m_startup->MainWindow()->findChild<TfrmAdvancedSearch *>();
    if (!dialog)
        throw std::runtime_error("the main window has no advanced search");
    Ui::TfrmAdvancedSearch &ui = *dialog->ui();
    // The criteria are emptied first, so only the two lines added below appear.
    ui.lbCriteria->clear();
    // One comparison caption, the one at position 1, is used for both lines.
    const QString contains = TSearchCriterion::OperatorCaptions().value(1);
    AddCriterion(ui, QStringLiteral("Teacher/Contact"), contains, QStringLiteral("Carter"));
    AddCriterion(ui, QStringLiteral("Address"), contains, QStringLiteral("Riverside"));
    // After adding, the first field is selected again and the value box emptied, so the picture
    // shows the dialog ready for another line.
    ui.lbFields->setCurrentItem(ui.lbFields->findItems(QStringLiteral("Teacher/Contact"), Qt::MatchExactly).first());
    ui.edtCondition->clear();
    Take(*dialog, QStringLiteral("advanced-search.png"));
    // The dialog is a child of the main window, so it is hidden and not destroyed.
    dialog->hide();
}

void TGuideScreenshots::ClientDetails()
{
    TfrmMain &main = *m_startup->MainWindow();
    TfmeRecords &records = *main.fmeRecords();
    // MedicalDetails, ClientNotes and ClientDocuments only switch pages. They show whichever
    // client is open, which is the one opened here.
    records.OpenClient(m_ids.mia);
    records.ShowPage(TfmeRecords::pgClientDetails);
    // The picture must show the view layout, not an editing one.
    if (records.Layout() != TDetailsLayout::View)
        throw std::runtime_error("Mia Hoffmann's details are not in the view layout");
    Take(main, QStringLiteral("client-details.png"), MainWindowSize);
}

void TGuideScreenshots::MedicalDetails()
{
    TfrmMain &main = *m_startup->MainWindow();
    main.fmeRecords()->ShowPage(TfmeRecords::pgMedical);
    Take(main, QStringLiteral("medical-details.png"), MainWindowSize);
}

void TGuideScreenshots::ClientNotes()
{
    TfrmMain &main = *m_startup->MainWindow();
    TfmeRecords &records = *main.fmeRecords();
    records.ShowPage(TfmeRecords::pgNotes);
    // Pending events run before the click, so the page has filled its note list.
    QApplication::processEvents();
    ClickRow(*records.ui()->lvNotes, m_ids.phoneNote);
    // The click must have put the note's text in the viewer; an empty viewer throws.
    if (records.ui()->memNoteViewer->toPlainText().isEmpty())
        throw std::runtime_error("the selected note's text is not shown");
    Take(main, QStringLiteral("client-notes.png"), MainWindowSize);
}

void TGuideScreenshots::ClientDocuments()
{
    TfrmMain &main = *m_startup->MainWindow();
    TfmeRecords &records = *main.fmeRecords();
    records.ShowPage(TfmeRecords::pgDocuments);
    auto *documents = records.findChild<TfmeClientDocuments *>();
    if (!documents)
        throw std::runtime_error("the records have no documents page");
    // ChooseEntry raises activated, so the list refills for the chosen type. The events that
    // follow are processed before the row is clicked.
    ChooseEntry(*documents->ui()->cmbDocType, QStringLiteral("All"));
    QApplication::processEvents();
    ClickRow(*documents->ui()->lvLetters, m_ids.referralFile);
    // The '&' marks a keyboard shortcut in a button caption, so it is removed before the caption
    // is compared.
    if (documents->ui()->btnPrintLetter->text().remove(u'&') != QLatin1String("Export"))
        throw std::runtime_error("the imported file's button does not read Export");
    Take(main, QStringLiteral("client-documents.png"), MainWindowSize);
}

void TGuideScreenshots::GeneralDocuments()
{
    TfrmMain &main = *m_startup->MainWindow();
    main.ShowReports();
    TfmeReports &reports = *main.fmeReports();
    ChooseEntry(*reports.ui()->cmbDocType, QStringLiteral("All"));
    reports.ui()->lvReports->clearSelection();
    // The selection is cleared first, then the list must hold exactly the sample's four general
    // documents.
    if (reports.ui()->lvReports->RowCount() != 4)
        throw std::runtime_error("the general documents are not the four of the sample");
    Take(main, QStringLiteral("general-documents.png"), MainWindowSize);
}
