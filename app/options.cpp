#include "options.h"
#include "ui_options.h"

#include "application.h"
#include "connection.h"
#include "datafilecheck.h"
#include "datafilekey.h"
#include "dialogs.h"
#include "errors.h"
#include "guardedconnect.h"
#include "letter.h"
#include "query.h"
#include "backup_options.h"
#include "restart.h"
#include "settings.h"
#include "user.h"
#include "waitcursor.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <climits>

namespace {

const QString NothingSelected = QStringLiteral("You have not selected an item from the list");
const QString UrlPrefix = QStringLiteral("http://");

// The signature is stored with CR LF line breaks; the memo works with LF.
QString MemoText(const QString &stored)
{
    QString text = stored;
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString StoredText(const QString &memo)
{
    QString text = memo;
    return text.replace(u'\n', QStringLiteral("\r\n"));
}

}

TfrmOptions::TfrmOptions(TAppSettings &settings, TUser &user, TConnection &conn, const QString &dataFolder,
                         QWidget *parent, TRestart restart)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TfrmOptions>())
    , m_settings(settings)
    , m_user(user)
    , m_conn(conn)
    , m_dataFolder(dataFolder)
    , m_restart(restart ? std::move(restart) : TRestart(RestartProgram))
{
    m_ui->setupUi(this);
    m_backupPage = new TfmeBackupOptions(m_settings, m_conn, m_restart);
    m_ui->PageControl1->insertTab(m_ui->PageControl1->indexOf(m_ui->tsSecurity) + 1, m_backupPage,
                                  QStringLiteral("Backup"));
    // Each backup is opened and checked for the list: only when the page is looked at.
    GuardedConnect(m_ui->PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_ui->PageControl1->widget(index) == m_backupPage && !m_backupsListed) {
            m_backupsListed = true;
            m_backupPage->Refresh();
        }
    });
    m_ui->ledtPassword->setEchoMode(QLineEdit::Password);
    m_ui->ledtConfirm->setEchoMode(QLineEdit::Password);
    m_ui->spedtDefAge->setRange(INT_MIN, INT_MAX);
    setFixedSize(sizeHint().expandedTo(QSize(377, 385)));

    GuardedConnect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
    GuardedConnect(m_ui->chkUseUser, &QCheckBox::toggled, this, &TfrmOptions::chkUseUserClick);
    GuardedConnect(m_ui->cmbMedicalType, &QComboBox::currentIndexChanged, this, &TfrmOptions::LoadMedicalTypes);
    GuardedConnect(m_ui->btnAddMedical, &QPushButton::clicked, this, &TfrmOptions::btnAddMedicalClick);
    GuardedConnect(m_ui->btnEditMedical, &QPushButton::clicked, this, &TfrmOptions::btnEditMedicalClick);
    GuardedConnect(m_ui->btnDeleteMedical, &QPushButton::clicked, this, &TfrmOptions::btnDeleteMedicalClick);
    GuardedConnect(m_ui->cmbDocType, &QComboBox::currentIndexChanged, this, &TfrmOptions::LoadCategories);
    GuardedConnect(m_ui->btnAdd, &QPushButton::clicked, this, &TfrmOptions::btnAddClick);
    GuardedConnect(m_ui->btnEdit, &QPushButton::clicked, this, &TfrmOptions::btnEditClick);
    GuardedConnect(m_ui->btnDelete, &QPushButton::clicked, this, &TfrmOptions::btnDeleteClick);
    GuardedConnect(m_ui->btnDBBrowse, &QPushButton::clicked, this, &TfrmOptions::btnDBBrowseClick);
    // Leaving the box completes the address, whether or not it was changed.
    m_ui->edtWebpageUrl->installEventFilter(this);
    GuardedConnect(m_ui->btnWebRefDefault, &QPushButton::clicked, this, &TfrmOptions::btnWebRefDefaultClick);

    m_ui->chkUseUser->setChecked(m_user.LoginsEnabled());
    chkUseUserClick();
    // The password comes from what was typed at login or last saved: the file holds only its hash.
    m_ui->ledtUsername->setText(m_user.UserName);
    m_ui->ledtPassword->setText(m_user.Password);
    m_ui->ledtConfirm->setText(m_user.Password);

    m_ui->spedtDefAge->setValue(m_settings.DateOffset);
    m_ui->edtDatabase->setText(m_settings.DatabasePath);
    m_openedDatabasePath = m_settings.DatabasePath;
    m_ui->memSignature->setPlainText(MemoText(m_settings.Signature));
    m_ui->PageControl1->setCurrentWidget(m_ui->tsGeneral);
    m_ui->edtWebpageText->setText(m_settings.LinkText);
    m_ui->edtWebpageUrl->setText(m_settings.LinkUrl);
    LoadMedicalTypes();
    LoadCategories();
}

TfrmOptions::~TfrmOptions() = default;

void TfrmOptions::chkUseUserClick()
{
    const bool on = m_ui->chkUseUser->isChecked();
    m_ui->ledtUsername->setEnabled(on);
    m_ui->ledtPassword->setEnabled(on);
    m_ui->ledtConfirm->setEnabled(on);
}

QListWidgetItem *TfrmOptions::SelectedItem(QListWidget &list)
{
    QListWidgetItem *item = list.currentItem();
    if (item && item->isSelected())
        return item;
    ShowInformation(NothingSelected);
    return nullptr;
}

// ---- Medical types ----

void TfrmOptions::LoadMedicalTypes()
{
    m_ui->lbMedicalDetails->clear();
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM medicalTypes WHERE type = ? ORDER BY id"),
                 {m_ui->cmbMedicalType->currentIndex()});
    query.Open();
    for (; !query.Eof(); query.Next()) {
        auto *item = new QListWidgetItem(query.FieldByName(QStringLiteral("name")).AsString());
        item->setData(Qt::UserRole, query.FieldByName(QStringLiteral("id")).AsInteger());
        m_ui->lbMedicalDetails->addItem(item);
    }
}

void TfrmOptions::btnAddMedicalClick()
{
    const auto name = Dialogs().InputBox(QStringLiteral("New item"),
                                         QStringLiteral("Please enter a caption for your new item"), QString());
    if (!name)
        return;
    m_conn.Execute(QStringLiteral("INSERT INTO medicalTypes (name, type) VALUES (?, ?)"),
                   {*name, m_ui->cmbMedicalType->currentIndex()});
    auto *item = new QListWidgetItem(*name);
    item->setData(Qt::UserRole, int(m_conn.LastInsertId()));
    m_ui->lbMedicalDetails->addItem(item);
}

void TfrmOptions::btnEditMedicalClick()
{
    QListWidgetItem *item = SelectedItem(*m_ui->lbMedicalDetails);
    if (!item)
        return;
    const auto name = Dialogs().InputBox(
        QStringLiteral("Edit item"), QStringLiteral("Please enter a new caption for \"%1\"").arg(item->text()),
        item->text());
    if (!name)
        return;
    m_conn.Execute(QStringLiteral("UPDATE medicalTypes SET name = ?, type = ? WHERE id = ?"),
                   {*name, m_ui->cmbMedicalType->currentIndex(), item->data(Qt::UserRole)});
    item->setText(*name);
}

void TfrmOptions::btnDeleteMedicalClick()
{
    QListWidgetItem *item = SelectedItem(*m_ui->lbMedicalDetails);
    if (!item)
        return;
    // Values already recorded for clients under this item stay in their table.
    m_conn.Execute(QStringLiteral("DELETE FROM medicalTypes WHERE id = ?"), {item->data(Qt::UserRole)});
    delete item;
}

// ---- Document categories ----

void TfrmOptions::LoadCategories()
{
    const int type = m_ui->cmbDocType->currentIndex();
    TQuery query(m_conn);
    query.SetSQL(QStringLiteral("SELECT * FROM letterTypes WHERE type = ? ORDER BY id"), {type});
    query.Open();
    // A type without its row gets one now, so that the list never stores into another type's row.
    if (query.Eof()) {
        m_conn.Execute(QStringLiteral("INSERT INTO letterTypes (type, categories) VALUES (?, ?)"), {type, QString()});
        m_docTypeRowId = int(m_conn.LastInsertId());
        m_ui->lbDocCats->clear();
        return;
    }
    m_docTypeRowId = query.FieldByName(QStringLiteral("id")).AsInteger();
    m_ui->lbDocCats->clear();
    m_ui->lbDocCats->addItems(CategoryNames(query.FieldByName(QStringLiteral("categories")).AsString()));
}

QStringList TfrmOptions::CategoryList() const
{
    QStringList names;
    for (int i = 0; i < m_ui->lbDocCats->count(); ++i)
        names << m_ui->lbDocCats->item(i)->text();
    return names;
}

void TfrmOptions::StoreCategories(const QStringList &names)
{
    m_conn.Execute(QStringLiteral("UPDATE letterTypes SET categories = ? WHERE id = ?"),
                   {CategoriesText(names), m_docTypeRowId});
}

void TfrmOptions::btnAddClick()
{
    const auto name = Dialogs().InputBox(QStringLiteral("New letter category"),
                                         QStringLiteral("Please enter a name for the new category"), QString());
    if (!name)
        return;
    StoreCategories(CategoryList() << *name);
    m_ui->lbDocCats->addItem(*name);
}

void TfrmOptions::btnEditClick()
{
    QListWidgetItem *item = SelectedItem(*m_ui->lbDocCats);
    if (!item)
        return;
    const QString oldName = item->text();
    const auto name = Dialogs().InputBox(
        QStringLiteral("Edit letter category"),
        QStringLiteral("Please enter a new name for category \"%1\"").arg(oldName), oldName);
    if (!name)
        return;
    QStringList names = CategoryList();
    names[m_ui->lbDocCats->row(item)] = *name;
    // The list and the documents of every type change together or not at all. The
    // column ignores letter case; only documents with exactly the old name follow it.
    TTransaction transaction(m_conn);
    StoreCategories(names);
    m_conn.Execute(QStringLiteral("UPDATE letters SET category = ? WHERE category = ? COLLATE BINARY"),
                   {*name, oldName});
    transaction.Commit();
    item->setText(*name);
}

void TfrmOptions::btnDeleteClick()
{
    QListWidgetItem *item = SelectedItem(*m_ui->lbDocCats);
    if (!item)
        return;
    // Documents keep the category text they have.
    QStringList names = CategoryList();
    names.removeAt(m_ui->lbDocCats->row(item));
    StoreCategories(names);
    delete item;
}

// ---- Data file ----

void TfrmOptions::btnDBBrowseClick()
{
    QString path = Dialogs().OpenFileName(QStringLiteral("Please select your database"), m_dataFolder,
                                                QStringLiteral("Kavro Databases (*.kdb);;All files (*)"));
    if (path.isEmpty())
        return;
    // A new name typed without an extension becomes a ".kdb" file.
    if (QFileInfo(path).suffix().isEmpty() && !QFileInfo::exists(path))
        path += QStringLiteral(".kdb");
    // Refused before anything changes, so that the next start never meets a file it cannot use.
    const QString problem = DataFileProblem(path, m_dataFolder);
    if (!problem.isEmpty()) {
        ShowWarning(problem);
        return;
    }
    m_ui->edtDatabase->setText(QDir::toNativeSeparators(path));
    const TMsgAnswer answer = Dialogs().Message(
        QStringLiteral("You must restart KAVRO for this change to take effect, restart now?"), QString(),
        TMsgIcon::Information, TMsgButtons::YesNo);
    if (answer != TMsgAnswer::Yes)
        return;
    SaveAll();
    if (!m_restart()) {
        ShowError(QStringLiteral("KAVRO could not be started again. The new database is used from the next start."));
        return;
    }
    QDialog::done(QDialog::Accepted);
}

// ---- Web reference ----

void TfrmOptions::edtWebpageUrlExit()
{
    const QString url = m_ui->edtWebpageUrl->text();
    if (url.size() > UrlPrefix.size() && !url.startsWith(UrlPrefix))
        m_ui->edtWebpageUrl->setText(UrlPrefix + url);
}

bool TfrmOptions::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui->edtWebpageUrl && event->type() == QEvent::FocusOut)
        edtWebpageUrlExit();
    return QDialog::eventFilter(watched, event);
}

void TfrmOptions::btnWebRefDefaultClick()
{
    m_ui->edtWebpageText->setText(QStringLiteral("OT Exchange"));
    m_ui->edtWebpageUrl->setText(QString::fromLatin1(TAppSettings::DefaultLinkUrl));
}

// ---- Closing ----

QString TfrmOptions::SecurityProblem() const
{
    if (!m_ui->chkUseUser->isChecked())
        return QString();
    if (m_ui->ledtUsername->text().isEmpty() || m_ui->ledtPassword->text().isEmpty())
        return QStringLiteral("Username and password must be completed");
    if (m_ui->ledtPassword->text() != m_ui->ledtConfirm->text())
        return QStringLiteral("Password and confirm do not match");
    return QString();
}

void TfrmOptions::done(int result)
{
    // After a restore the data file is another one: nothing here is written into it.
    if (m_backupPage->Restored()) {
        QDialog::done(result);
        return;
    }
    const QString security = SecurityProblem();
    if (!security.isEmpty()) {
        m_ui->PageControl1->setCurrentWidget(m_ui->tsSecurity);
        ShowInformation(security);
        return;
    }
    // A typed path is held to the same rules as a browsed one; an unchanged one is left alone.
    const QString path = m_ui->edtDatabase->text();
    if (path != m_openedDatabasePath && !path.isEmpty()) {
        const QString problem = DataFileProblem(path, m_dataFolder);
        if (!problem.isEmpty()) {
            m_ui->PageControl1->setCurrentWidget(m_ui->tsGeneral);
            ShowWarning(problem);
            return;
        }
    }
    try {
        SaveAll();
    } catch (const EKavroError &error) {
        // The error is shown and the dialog closes cleanly; the lists are stored already.
        TApplication::ReportError(error);
    }
    QDialog::done(QDialog::Accepted);
}

void TfrmOptions::SaveAll()
{
    m_settings.DateOffset = m_ui->spedtDefAge->value();
    m_settings.DatabasePath = m_ui->edtDatabase->text();
    m_settings.Signature = StoredText(m_ui->memSignature->toPlainText());
    m_settings.LinkText = m_ui->edtWebpageText->text();
    m_settings.LinkUrl = m_ui->edtWebpageUrl->text();
    m_settings.BackupFolder = m_backupPage->FolderText();
    m_settings.Save();
    // The account and the file's key change together: the account is written
    // before the file is locked with its password, and removed only once the
    // file has the program's own key again, so a failure between the two
    // never leaves a file that no login opens.
    const bool useUser = m_ui->chkUseUser->isChecked();
    if (useUser)
        m_user.Save(m_ui->ledtUsername->text(), m_ui->ledtPassword->text());
    {
        TWaitCursor wait;
        RekeyDataFile(m_conn, useUser ? PasswordDataFileKey(m_ui->ledtPassword->text()) : OwnDataFileKey());
    }
    if (!useUser)
        m_user.Delete();
}
