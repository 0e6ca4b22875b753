/*
 * Tracks one dialog's unsaved work against a baseline of its control values and drives a snapshot
 * object that keeps the work stored while it differs. WatchFields reports each control change to
 * the snapshots, which call Capture to build the entry. Loaded resets the baseline, Saved clears
 * the modified mark, and both drop the stored snapshot. MayDiscard asks before typed work is lost,
 * and Restore puts a recovered entry back so that later snapshots replace it.
 */
#include "editor_recovery.h"

#include "dialogs.h"
#include "recoveryfields.h"
#include "recoverysnapshots.h"

#include <QDialog>
#include <QTextBlock>
#include <QTextDocument>

// As a child of the editor, the object is destroyed together with the dialog.
TEditorRecovery::TEditorRecovery(QDialog *editor, QString kind, std::function<QString()> caption)
    : QObject(editor)
    , m_editor(editor)
    , m_kind(std::move(kind))
    , m_caption(std::move(caption))
    , m_snapshots(new TRecoverySnapshots(this, [this] { return Capture(); }))
{
    WatchFields(editor, this, [this] { m_snapshots->Changed(); });
    // Whatever the controls show at construction becomes the first baseline, so values the dialog
    // set beforehand are not taken as typed.
    Loaded();
}

TEditorRecovery::TEditorRecovery(QDialog *editor, std::function<TRecoveryEntry()> describe)
    : TEditorRecovery(editor, QString(), {})
{
    // The delegated constructor leaves kind and caption empty; Capture then builds the entry from
    // m_describe alone.
    m_describe = std::move(describe);
}

void TEditorRecovery::Loaded()
{
    m_snapshots->Forget();
    m_loaded = CaptureFields(m_editor);
}

void TEditorRecovery::Saved()
{
    m_snapshots->Forget();
    m_editor->setWindowModified(false);
}

bool TEditorRecovery::HasTypedChanges() const
{
    // The modified mark counts as well, so restored work is treated as typed even when it happens
    // to match the loaded values.
    return m_editor->isWindowModified() || CaptureFields(m_editor) != m_loaded;
}

bool TEditorRecovery::MayDiscard()
{
    if (HasTypedChanges() && !Confirm(DiscardTypedChangesQuestion))
        return false;
    m_snapshots->Forget();
    return true;
}

void TEditorRecovery::Restore(const TRecoveryEntry &entry)
{
    RestoreFields(m_editor, entry.fields);
    // The title shows the mark of unsaved work.
    if (!m_editor->windowTitle().contains(QLatin1String("[*]")))
        m_editor->setWindowTitle(m_editor->windowTitle() + QStringLiteral("[*]"));
    m_editor->setWindowModified(true);
    // Resumes under the recovered entry's id, so later snapshots overwrite that entry instead of
    // adding another.
    m_snapshots->Resume(entry.id);
}

TRecoveryEntry TEditorRecovery::Capture() const
{
    if (m_describe) {
        TRecoveryEntry entry = m_describe();
        // QVariantMap::insert replaces existing keys, so a control's value wins over a same-named
        // value from describe.
        entry.fields.insert(CaptureFields(m_editor));
        return entry;
    }
    TRecoveryEntry entry;
    entry.kind = m_kind;
    entry.clientId = m_clientId;
    entry.recordId = m_recordId;
    entry.caption = m_caption();
    entry.fields = CaptureFields(m_editor);
    if (m_extra)
        entry.fields.insert(m_extra());
    return entry;
}

QString TitleOrFirstWords(const QString &title, const QTextDocument &text)
{
    const QString shownTitle = title.simplified();
    if (!shownTitle.isEmpty())
        return shownTitle;
    // Only the start of a long text is read: the caption is made at every snapshot.
    constexpr int Words = 8;
    constexpr int Enough = 400;
    QString start;
    // Stops once 400 characters are gathered, each block adding at most 401; with blocks of 300
    // characters, two blocks are read (301, then 602).
    for (QTextBlock block = text.firstBlock(); block.isValid() && start.size() < Enough; block = block.next())
        start += block.text().left(Enough) + u' ';
    const QStringList words = start.simplified().split(u' ', Qt::SkipEmptyParts);
    QString caption = words.mid(0, Words).join(u' ');
    // The ellipsis marks that more than eight words were read; a text of exactly eight words gets
    // none.
    if (words.size() > Words)
        caption += QStringLiteral("…");
    return caption;
}
