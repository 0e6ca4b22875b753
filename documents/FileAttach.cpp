/*
 * A fixed-size dialog that imports an external file into a letter record, edits a stored one's
 * description, type, category and date, and exports the stored bytes to a file. m_letter points
 * either at a caller's loaded record or at m_ownLetter, made by NewImport or lazily by Record;
 * m_sourcePath holds a file chosen with Browse until Import stores it. Each watched field change
 * marks the dialog typed and triggers a recovery snapshot; StartUntouched clears both after
 * loading or storing, and reject asks before typed changes are discarded. The category list is
 * refilled whenever the document type is set.
 */
#include "FileAttach.h"
#include "ui_FileAttach.h"

#include "dialogs.h"
#include "editor_recovery.h"
#include "errors.h"
#include "guardedconnect.h"
#include "letter.h"
#include "recoveryentry.h"
#include "recoveryfields.h"
#include "recoverysnapshots.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
// The field that keeps the path of a file chosen with Browse and not stored yet.
const QString SourcePathField = QStringLiteral("sourcePath");
}

TfrmFileAttach::TfrmFileAttach(TConnection &conn, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::TfrmFileAttach>())
    , m_conn(conn)
{
    m_ui->setupUi(this);
    // SetFixedSize locks the window to its layout's size hint.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Made before the field watch and StartUntouched, which both use it.
    m_snapshots = new TRecoverySnapshots(this, [this] { return RecoveryEntry(); });
    // The file name is shown, never typed: it stands out on a highlighted background.
    m_ui->edtExternalFile->setStyleSheet(
        QStringLiteral("QLineEdit { background: palette(highlight); color: palette(highlighted-text); }"));
    m_ui->cmbDocType->addItems(letterTypes);
    m_ui->cmbDocType->setCurrentIndex(0);

    const QDateTime now = SerialToDateTime(NowSerial());
    m_ui->dtDate->setDate(now.date());
    m_time = now.time();
    // Needs the document type set above, as the categories are read for its index.
    FillCategories();

    // activated fires only on a user's choice, so LoadFile and RestoreRecovered refill the
    // categories themselves after setting the type.
    GuardedConnect(m_ui->cmbDocType, &QComboBox::activated, this, &TfrmFileAttach::cmbDocTypeChange);
    GuardedConnect(m_ui->btnBrowse, &QPushButton::clicked, this, &TfrmFileAttach::btnBrowseClick);
    GuardedConnect(m_ui->btnImport, &QPushButton::clicked, this, &TfrmFileAttach::btnImportClick);
    GuardedConnect(m_ui->btnExportExternal, &QPushButton::clicked, this, &TfrmFileAttach::btnExportExternalClick);
    GuardedConnect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The file name box counts too: Browse is a choice of the user's.
    WatchFields(this, this, [this] {
        m_typed = true;
        m_snapshots->Changed();
    });
    // A fresh dialog starts unmarked and without snapshots.
    StartUntouched();
}

TfrmFileAttach::~TfrmFileAttach() = default;

void TfrmFileAttach::NewImport(int clientid)
{
    // Assigning m_ownLetter frees any record an earlier NewImport made.
    m_ownLetter = std::make_unique<TLetter>(m_conn, clientid);
    m_letter = m_ownLetter.get();
}

TLetter &TfrmFileAttach::Record()
{
    // Without NewImport or LoadFile, a new record for owner 0, the general documents, is made on
    // first use.
    if (!m_letter)
        NewImport(0);
    return *m_letter;
}

void TfrmFileAttach::FillCategories()
{
    m_ui->cmbCat->clear();
    m_ui->cmbCat->addItems(CategoryNames(TLetter::GetCategories(m_conn, m_ui->cmbDocType->currentIndex())));
    // The first category, or no selection when the type has none.
    m_ui->cmbCat->setCurrentIndex(m_ui->cmbCat->count() > 0 ? 0 : -1);
}

void TfrmFileAttach::cmbDocTypeChange()
{
    FillCategories();
}

void TfrmFileAttach::LoadFile(TLetter *letter)
{
    // The caller's record replaces any owned one, which is freed; clearing m_sourcePath makes
    // Bytes read from the stored row.
    m_ownLetter.reset();
    m_letter = letter;
    m_sourcePath.clear();
    m_ui->edtExternalFile->setText(letter->letter);
    m_ui->lblRecordID->setText(QStringLiteral("ID:") + QString::number(letter->Id));
    // Type first, then its categories, then the stored category, so the category is looked up in
    // the right list.
    m_ui->cmbDocType->setCurrentIndex(LetterTypeIndex(letter->type));
    FillCategories();
    SelectCategory(letter->category);
    const QDateTime date = SerialToDateTime(letter->date);
    m_ui->dtDate->setDate(date.date());
    m_time = date.time();
    m_ui->edtDescription->setText(letter->desc);
    m_ui->btnExportExternal->setVisible(true);
    m_ui->btnExportExternal->setEnabled(true);
    m_ui->lblRecordID->setVisible(true);
    // Last, so the values loaded above count as the untouched state.
    StartUntouched();
}

void TfrmFileAttach::SelectCategory(const QString &category)
{
    // Exact, case-sensitive match; a category not in the list leaves the first one selected.
    const int index = m_ui->cmbCat->findText(category, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_ui->cmbCat->setCurrentIndex(index);
}

void TfrmFileAttach::StartUntouched()
{
    m_typed = false;
    m_snapshots->Forget();
}

void TfrmFileAttach::RestoreRecovered(const TRecoveryEntry &entry)
{
    RestoreFields(this, entry.fields);
    // The category is chosen among those of the type put back, as a user would.
    FillCategories();
    // The category is read under the combo's object name, the key its captured field uses.
    SelectCategory(entry.fields.value(m_ui->cmbCat->objectName()).toString());
    const QString path = entry.fields.value(SourcePathField).toString();
    if (!path.isEmpty()) {
        try {
            // A file that fails the checks is reported and left unchosen; everything else restored
            // stays.
            ChooseFile(path);
        } catch (const EFileError &error) {
            ShowWarning(QStringLiteral("The file chosen before cannot be stored now; choose it again with Browse.\n%1")
                            .arg(error.text()));
        }
    }
    // Restored work counts as typed, so Cancel asks; Resume continues under the recovered entry's
    // id.
    m_typed = true;
    m_snapshots->Resume(entry.id);
}

TRecoveryEntry TfrmFileAttach::RecoveryEntry() const
{
    TRecoveryEntry entry;
    entry.kind = RecoveryKind::ExternalFile;
    entry.clientId = m_letter ? m_letter->clientid : 0;
    // Both ids are 0 while no record exists.
    entry.recordId = m_letter ? m_letter->Id : 0;
    // The stored file's name is the row's; a chosen file is kept by its path.
    entry.fields = CaptureFields(this, {m_ui->edtExternalFile});
    // Empty when no file was chosen with Browse.
    entry.fields.insert(SourcePathField, m_sourcePath);
    entry.caption = Description().simplified();
    // The caption falls back from the description to the file name, then to "New external file".
    if (entry.caption.isEmpty())
        entry.caption = FileName().isEmpty() ? QStringLiteral("New external file") : FileName();
    return entry;
}

void TfrmFileAttach::reject()
{
    // An unchanged dialog closes at once; declining the question keeps the dialog open and its
    // snapshots kept.
    if (m_typed && !Confirm(DiscardTypedChangesQuestion))
        return;
    // Discarding also drops the snapshots, so no recovery entry remains.
    m_snapshots->Forget();
    QDialog::reject();
}

QString TfrmFileAttach::Description() const { return m_ui->edtDescription->text(); }
QString TfrmFileAttach::Category() const { return m_ui->cmbCat->currentText(); }
int TfrmFileAttach::DocType() const { return m_ui->cmbDocType->currentIndex(); }
QString TfrmFileAttach::FileName() const { return m_ui->edtExternalFile->text(); }
int TfrmFileAttach::StoredId() const { return m_letter ? m_letter->Id : 0; }

TDateTime TfrmFileAttach::FileDate() const
{
    return DateTimeToSerial(QDateTime(m_ui->dtDate->date(), m_time));
}

QByteArray TfrmFileAttach::Bytes() const
{
    // A chosen file is read whole here; one that cannot be opened throws EFileError.
    if (!m_sourcePath.isEmpty()) {
        QFile file(m_sourcePath);
        if (!file.open(QIODevice::ReadOnly))
            throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                                 .arg(QDir::toNativeSeparators(m_sourcePath), file.errorString()));
        return file.readAll();
    }
    // No chosen file and no record give empty bytes.
    if (!m_letter)
        return {};
    // Through a file, as an export does, so a row is read the one way.
    QTemporaryDir dir;
    // The temporary folder and this file are removed when dir goes out of scope.
    const QString path = dir.filePath(QStringLiteral("bytes"));
    m_letter->ExportToFile(path);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void TfrmFileAttach::btnBrowseClick()
{
    const QString path = Dialogs().OpenFileName(QStringLiteral("Select file to import"), QString(),
                                                QStringLiteral("All files (*)"));
    // An empty path means the open dialog was cancelled; the current choice stays.
    if (path.isEmpty())
        return;
    ChooseFile(path);
}

void TfrmFileAttach::ChooseFile(const QString &path)
{
    // The file must be readable and small enough now; its bytes are read when stored.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot open file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    CheckStorableSize(m_conn, path, file.size());
    // A folder opens but does not read.
    char probe;
    // An empty file skips the probe and is accepted; a larger one must yield its first byte.
    if (file.size() > 0 && file.peek(&probe, 1) != 1)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2")
                             .arg(QDir::toNativeSeparators(path), file.errorString()));
    // Recorded only after every check passed, so a refused file leaves the earlier choice in
    // place.
    m_sourcePath = path;
    m_ui->edtExternalFile->setText(QFileInfo(path).fileName());
    // The bytes now belong to a file not stored yet: no export until stored.
    m_ui->btnExportExternal->setEnabled(false);
}

void TfrmFileAttach::btnImportClick()
{
    // The description is checked before the file name, and either failure keeps the dialog open.
    if (m_ui->edtDescription->text().isEmpty()) {
        ShowError(QStringLiteral("Description is required"));
        return;
    }
    if (m_ui->edtExternalFile->text().isEmpty()) {
        ShowInformation(QStringLiteral("No external file has been attahed?, click cancel to exit"));
        return;
    }
    // m_sourcePath is empty when no file was chosen with Browse since loading.
    Record().UpdateFromFile(Description(), Category(), FileName(), DocType(), FileDate(), m_sourcePath);
    // Forgets the snapshots once the row is stored, before the dialog closes.
    StartUntouched();
    accept();
}

void TfrmFileAttach::btnExportExternalClick()
{
    const QString name = FileName();
    const int dot = int(name.lastIndexOf(u'.'));
    // "report.pdf" has its dot at 6 and gives "*.pdf"; "archive.tar.gz" gives "*.gz"; a name
    // without a dot gives "*.*".
    const QString pattern = dot >= 0 ? u'*' + name.mid(dot) : QStringLiteral("*.*");
    // The save dialog asks before it replaces an existing file.
    const QString path = Dialogs().SaveFileName(QStringLiteral("Where would you like to export to?"), name, pattern);
    if (path.isEmpty())
        return;
    Record().ExportToFile(path);
    // Whether the desktop could open it does not matter here.
    if (Confirm(QStringLiteral("Would you like to open the exported file?")))
        Dialogs().ShellOpen(path);
}
