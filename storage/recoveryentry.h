#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// The windows that keep snapshots of unsaved work, as the recovery table names them.
namespace RecoveryKind {
inline const QString ClientDetails = QStringLiteral("client");
inline const QString Session = QStringLiteral("session");
// A client's note, or an organiser note when the client is 0.
inline const QString Note = QStringLiteral("note");
inline const QString Document = QStringLiteral("document");
inline const QString ExternalFile = QStringLiteral("file");
inline const QString Appointment = QStringLiteral("appointment");
inline const QString Task = QStringLiteral("task");
inline const QString Contact = QStringLiteral("contact");
// The text typed straight into an appointment's box on the day view.
inline const QString DayBox = QStringLiteral("daybox");
}

// One window's unsaved work: what it was opened for, the values of its fields
// and the document it holds, as last snapshotted.
struct TRecoveryEntry
{
    // The entry's key, chosen by the window when it first snapshots; 0 for none yet.
    qint64 id = 0;
    QString kind;
    // The client the window belongs to; 0 for none.
    qint64 clientId = 0;
    // The row being edited; 0 for a row not yet saved.
    qint64 recordId = 0;
    // What the list of recovered work shows: a title, a description, a name.
    QString caption;
    // The client's name as the data file holds it now; empty for none or a
    // client deleted since (List fills it in).
    QString clientName;
    // Every field's value, by the control's object name.
    QVariantMap fields;
    // The document body in the native format; empty for windows without one.
    QByteArray body;
    // When the snapshot was taken (day serial), the time of the last keystroke
    // within the snapshot delay.
    double savedAt = 0;

    // False for an entry that cannot be read back: damaged, or written by a
    // newer program. Such an entry can only be discarded; problem says why.
    bool readable = true;
    QString problem;
};
