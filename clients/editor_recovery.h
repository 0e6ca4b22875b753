#pragma once

#include "recoveryentry.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

class QDialog;
class QTextDocument;
class TRecoverySnapshots;

// Asked before typed changes are thrown away, in the same words by every window.
inline const QString DiscardTypedChangesQuestion = QStringLiteral("Discard the changes you typed?");

// Keeps the unsaved work of one editing dialog (a session note, a note):
// snapshots of its controls while the user types, the discard question when
// the user cancels typed changes, and the recovered work put back in place.
// The dialog tells it when the program filled the controls and when the work
// was saved; everything typed in between is the user's.
class TEditorRecovery : public QObject
{
    Q_OBJECT
public:
    // `caption` answers what the list of recovered work shows for the dialog.
    TEditorRecovery(QDialog *editor, QString kind, std::function<QString()> caption);
    // `describe` answers the entry without the controls' values: its kind,
    // client, row and caption, and any value no control holds.
    TEditorRecovery(QDialog *editor, std::function<TRecoveryEntry()> describe);

    // The client the work belongs to (0 for none) and the row it edits (0 for a new row).
    void SetClient(qint64 clientId) { m_clientId = clientId; }
    void SetRecord(qint64 recordId) { m_recordId = recordId; }
    // Values kept beside the controls' own, by name (a date no control shows).
    void SetExtraFields(std::function<QVariantMap()> extra) { m_extra = std::move(extra); }

    // The program has just filled the controls: what they show was not typed.
    void Loaded();
    // The work was saved: its snapshot goes.
    void Saved();
    // Whether the dialog may close without saving: nothing was typed, or the
    // user agreed to discard it (and its snapshot goes); false keeps it open.
    bool MayDiscard();
    // Puts recovered work into the controls, marks the dialog modified and
    // lets later snapshots replace the recovered entry.
    void Restore(const TRecoveryEntry &entry);

    // The dialog's work as it is now, as a snapshot holds it.
    TRecoveryEntry Capture() const;
    bool HasTypedChanges() const;

private:
    QDialog *m_editor;
    QString m_kind;
    std::function<QString()> m_caption;
    std::function<QVariantMap()> m_extra;
    std::function<TRecoveryEntry()> m_describe;
    qint64 m_clientId = 0;
    qint64 m_recordId = 0;
    // What the controls held when the program last filled them.
    QVariantMap m_loaded;
    TRecoverySnapshots *m_snapshots;
};

// The caption of a titled text: its title, or else the first words of its text.
QString TitleOrFirstWords(const QString &title, const QTextDocument &text);
