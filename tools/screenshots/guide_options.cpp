// The pictures of the Options window's pages. Each is a window of its own,
// dropped unclosed: closing the options would save them.
#include "guidescreenshots.h"

#include "backup_options.h"
#include "dbContainer.h"
#include "main.h"
#include "options.h"
#include "reportlist.h"
#include "samplepractice.h"
#include "settings.h"
#include "startup.h"
#include "ui_backup_options.h"
#include "ui_options.h"
#include "user.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

namespace {
// Options that can never restart the program: nothing here restores a backup.
std::unique_ptr<TfrmOptions> OpenOptions(TStartup &startup, const QString &programFolder)
{
    // Each caller keeps the window in a unique_ptr, so it is destroyed when the method returns
    // rather than closed. The window is built on the startup's settings, user and connection, with
    // the main window as parent.
    return std::make_unique<TfrmOptions>(*startup.Settings(), *startup.User(), startup.Database()->conn,
                                         programFolder, startup.MainWindow(), [] { return false; });
}
}

void TGuideScreenshots::OptionsGeneral()
{
    const auto options = OpenOptions(*m_startup, m_practice->Folder());
    Ui::TfrmOptions &ui = *options->ui();
    // The check runs before the picture is taken. If the window opens on another page or with an
    // empty data file field, nothing is written and the run stops with the reason.
    if (ui.PageControl1->currentWidget() != ui.tsGeneral || ui.edtDatabase->text().isEmpty())
        throw std::runtime_error("the options do not open on the General page with the data file");
    Take(*options, QStringLiteral("options-general.png"));
}

void TGuideScreenshots::OptionsClient()
{
    const auto options = OpenOptions(*m_startup, m_practice->Folder());
    Ui::TfrmOptions &ui = *options->ui();
    ui.PageControl1->setCurrentWidget(ui.tsClient);
    // The medical history type is chosen before its list is searched for the Allergies item.
    ui.cmbMedicalType->setCurrentIndex(ui.cmbMedicalType->findText(QStringLiteral("Medical history")));
    const QList<QListWidgetItem *> allergies = ui.lbMedicalDetails->findItems(QStringLiteral("Allergies"), Qt::MatchExactly);
    // Both the sample's default age of 7 and the Allergies item must be present; otherwise no
    // picture is taken.
    if (ui.spedtDefAge->value() != 7 || allergies.isEmpty())
        throw std::runtime_error("the Client page lacks the default age or the medical history items");
    // Selecting the item highlights it in the picture.
    ui.lbMedicalDetails->setCurrentItem(allergies.first());
    Take(*options, QStringLiteral("options-client.png"));
}

void TGuideScreenshots::OptionsSecurity()
{
    const auto options = OpenOptions(*m_startup, m_practice->Folder());
    Ui::TfrmOptions &ui = *options->ui();
    ui.PageControl1->setCurrentWidget(ui.tsSecurity);
    // Ticking the box comes first, so the check below can confirm that it enabled the account
    // fields that were just filled.
    ui.chkUseUser->setChecked(true);
    ui.ledtUsername->setText(QStringLiteral("therapist"));
    ui.ledtPassword->setText(QStringLiteral("pa55word"));
    ui.ledtConfirm->setText(QStringLiteral("pa55word"));
    if (!ui.ledtPassword->isEnabled())
        throw std::runtime_error("ticking the box leaves the account fields disabled");
    Take(*options, QStringLiteral("options-security.png"));
}

void TGuideScreenshots::OptionsBackup()
{
    const auto options = OpenOptions(*m_startup, m_practice->Folder());
    Ui::TfrmOptions &ui = *options->ui();
    // The backup page is looked up among the window's children rather than through ui. It becomes
    // current by passing it to PageControl1 as a page.
    auto *page = options->findChild<TfmeBackupOptions *>();
    if (!page)
        throw std::runtime_error("the options have no Backup page");
    ui.PageControl1->setCurrentWidget(page);
    TReportList &backups = *page->ui()->lvBackups;
    // The page must list exactly five backups with an empty folder text, which is the default
    // folder according to the message.
    if (backups.RowCount() != 5 || !page->FolderText().isEmpty())
        throw std::runtime_error("the Backup page does not list the five backups of the default folder");
    // The list is the newest first.
    backups.SelectRow(0);
    Take(*options, QStringLiteral("options-backup.png"));
}
