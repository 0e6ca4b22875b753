/*
 * Lists the entries of a TRecoveryStore and lets the user open or discard them one at a time.
 * m_entries holds the list read when the dialog opened, and each table row's id is the entry's
 * position plus one, so Selected and UpdateButtons find the entry by subtracting one. An opened
 * entry is read again and queued in m_toOpen rather than opened here, a discarded one is removed
 * from the store, and either way it leaves the list. The dialog accepts once no entry is left,
 * while "Later" rejects it.
 */
#include "recovered_work.h"
#include "ui_recovered_work.h"

#include "datetime.h"
#include "dialogs.h"
#include "guardedconnect.h"
#include "recoverystore.h"

TfrmRecoveredWork::TfrmRecoveredWork(TRecoveryStore &store, QWidget *parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TfrmRecoveredWork>())
    , m_store(store)
{
    m_ui->setupUi(this);
    m_ui->lvRecovered->SetColumns({QString(), QStringLiteral("Kind"), QStringLiteral("Client"),
                                   QStringLiteral("Title or description"), QStringLiteral("Last typed")});
    // The rows' ids only number them; the user has nothing to read there.
    m_ui->lvRecovered->setColumnHidden(0, true);
    GuardedConnect(m_ui->btnOpen, &QPushButton::clicked, this, &TfrmRecoveredWork::btnOpenClick);
    GuardedConnect(m_ui->btnDiscard, &QPushButton::clicked, this, &TfrmRecoveredWork::btnDiscardClick);
    GuardedConnect(m_ui->btnLater, &QPushButton::clicked, this, &QDialog::reject);
    GuardedConnect(m_ui->lvRecovered, &TReportList::RowActivated, this, &TfrmRecoveredWork::btnOpenClick);
    // The store is read only once; later changes go to m_entries, and Fill rebuilds the table from
    // it.
    m_entries = m_store.List();
    Fill();
    m_ui->lvRecovered->SelectRow(0);
    // The handler is connected only after the first row is selected, so it is called by hand once
    // for the initial button state.
    connect(m_ui->lvRecovered->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TfrmRecoveredWork::UpdateButtons);
    UpdateButtons();
    m_ui->lvRecovered->setFocus();
}

TfrmRecoveredWork::~TfrmRecoveredWork() = default;

QString TfrmRecoveredWork::KindText(const TRecoveryEntry &entry)
{
    if (entry.kind == RecoveryKind::ClientDetails)
        return QStringLiteral("Client details");
    if (entry.kind == RecoveryKind::Session)
        return QStringLiteral("Session note");
    if (entry.kind == RecoveryKind::Note)
        return entry.clientId != 0 ? QStringLiteral("Client note") : QStringLiteral("Organiser note");
    if (entry.kind == RecoveryKind::Document)
        return QStringLiteral("Document");
    if (entry.kind == RecoveryKind::ExternalFile)
        return QStringLiteral("Imported file");
    if (entry.kind == RecoveryKind::Appointment)
        return QStringLiteral("Appointment");
    if (entry.kind == RecoveryKind::Task)
        return QStringLiteral("Task");
    if (entry.kind == RecoveryKind::Contact)
        return QStringLiteral("Contact");
    if (entry.kind == RecoveryKind::DayBox)
        return QStringLiteral("Calendar entry");
    // Any other kind is shown as its own text.
    return entry.kind;
}

void TfrmRecoveredWork::Fill()
{
    QVector<TReportRow> rows;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const TRecoveryEntry &entry = m_entries.at(i);
        QString client = entry.clientName;
        // An entry tied to a client id whose name came back empty is labelled as a deleted client.
        if (entry.clientId != 0 && client.isEmpty())
            client = QStringLiteral("(deleted client)");
        const QString title = entry.readable ? entry.caption
                                             : QStringLiteral("Cannot be read: %1").arg(entry.problem);
        // The id is the position plus one: the third entry gets id 3, and Selected subtracts one
        // to reach it.
        rows.append({int(i) + 1, {KindText(entry), client, title, DateTimeText(entry.savedAt)}, {}});
    }
    m_ui->lvRecovered->Fill(rows);
}

const TRecoveryEntry *TfrmRecoveredWork::Selected()
{
    const std::optional<int> row = m_ui->lvRecovered->SelectedId();
    // Refuses no selection and any id outside 1 to the entry count, which also keeps the at()
    // below in range.
    if (!row || *row < 1 || *row > m_entries.size()) {
        ShowInformation(QStringLiteral("Please select an entry first."));
        return nullptr;
    }
    return &m_entries.at(*row - 1);
}

void TfrmRecoveredWork::btnOpenClick()
{
    const TRecoveryEntry *selected = Selected();
    if (!selected)
        return;
    // A readable entry is read again in full; an unreadable one is used as listed so that its
    // problem text is kept. An id of 0 afterwards means the store no longer has it.
    TRecoveryEntry entry = selected->readable ? m_store.Read(selected->id) : *selected;
    if (entry.id == 0) {
        // A vanished entry is reported and then dropped from the list, as an opened one is.
        ShowError(QStringLiteral("This entry is no longer in the data file."));
    } else if (!entry.readable) {
        ShowError(QStringLiteral("This entry cannot be read (%1). It can only be discarded.").arg(entry.problem));
        // An unreadable entry stays in the list, since discarding is all that can be done with it.
        return;
    } else {
        // The client name shown in the list is copied onto the entry read again.
        entry.clientName = selected->clientName;
        m_toOpen.append(entry);
    }
    // SelectedId still holds the row that Selected accepted above.
    m_entries.removeAt(m_ui->lvRecovered->SelectedId().value() - 1);
    Fill();
    // After every removal the selection returns to the first row.
    m_ui->lvRecovered->SelectRow(0);
    UpdateButtons();
    CloseWhenEmpty();
}

void TfrmRecoveredWork::btnDiscardClick()
{
    const TRecoveryEntry *selected = Selected();
    if (!selected)
        return;
    const QString what = selected->caption.isEmpty() ? KindText(*selected)
                                                     : QStringLiteral("%1 \"%2\"").arg(KindText(*selected), selected->caption);
    if (!Confirm(QStringLiteral("Discard the recovered work of %1? It cannot be brought back.").arg(what)))
        return;
    m_store.Remove(selected->id);
    m_entries.removeAt(m_ui->lvRecovered->SelectedId().value() - 1);
    Fill();
    m_ui->lvRecovered->SelectRow(0);
    UpdateButtons();
    CloseWhenEmpty();
}

void TfrmRecoveredWork::UpdateButtons()
{
    const std::optional<int> row = m_ui->lvRecovered->SelectedId();
    const bool any = row && *row >= 1 && *row <= m_entries.size();
    // Open needs a readable entry; Discard works on any selected one.
    m_ui->btnOpen->setEnabled(any && m_entries.at(*row - 1).readable);
    m_ui->btnDiscard->setEnabled(any);
}

void TfrmRecoveredWork::CloseWhenEmpty()
{
    if (m_entries.isEmpty())
        accept();
}
