/*
 * Tests the store of unsaved-work entries in a test database's recovery table, the background
 * writer that applies queued writes and removals to the file, the snapshot helper that turns a
 * window's changes into writes, and the schema checks made on opening. Each test builds its own
 * TTestDatabase. Writer tests call Flush before reading through a TRecoveryStore on the same file,
 * so queued jobs are on disk when checked. snapshotsFollowTheWindow installs its writer globally
 * and puts the previous one back at its end.
 */
#include "connection.h"
#include "dbContainer.h"
#include "errors.h"
#include "recoverysnapshots.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "schemaupgrade.h"
#include "statement.h"
#include "testdatabase.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The program's database password, given to each writer and fresh TConnection here so they can
// open the test file.
const QByteArray Key = TdmAccess::DatabasePassword;

// Builds a full session entry with a short text, a multi-line text, a date, a bool, a binary body
// and a fractional savedAt, so a read back shows each survives; only id and the memText value vary
// between calls.
TRecoveryEntry SessionEntry(qint64 id, const QString &text)
{
    TRecoveryEntry entry;
    entry.id = id;
    entry.kind = RecoveryKind::Session;
    entry.clientId = 0;
    entry.recordId = 12;
    entry.caption = QStringLiteral("Fine motor skills");
    entry.fields = {{QStringLiteral("ledtTitle"), QStringLiteral("Fine motor skills")},
                    {QStringLiteral("memText"), text},
                    {QStringLiteral("dtDate"), QDate(2026, 3, 14)},
                    {QStringLiteral("cbDone"), true}};
    // The explicit length carries the bytes after the leading zero byte, where a constructor from
    // a plain C string would stop.
    entry.body = QByteArray("\x00\x01native\xff", 10);
    // A fractional value makes the round trip prove the double comes back exactly, not just its
    // whole part.
    entry.savedAt = 46000.5;
    return entry;
}

// Hashes the whole file with SHA-256, so two hashes differ when any byte changed.
QByteArray FileHash(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

}

class TestRecovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An entry comes back whole, the list names the client as the file holds
    // it now, and a written entry replaces the one of its id.
    void entryIsKeptWhole()
    {
        TTestDatabase db;
        db.conn.Execute(QStringLiteral("INSERT INTO client (ledtFirstName, ledtLastName) VALUES (?, ?)"),
                        {QStringLiteral("Mia"), QStringLiteral("Østergård")});
        // Id of a living client, so List has a name to join in for the first entry.
        const qint64 clientId = db.conn.LastInsertId();
        TRecoveryStore store(db.conn);
        QVERIFY(store.IsEmpty());

        TRecoveryEntry session = SessionEntry(TRecoveryStore::NewId(), QStringLiteral("Line one\r\nLine two €"));
        session.clientId = clientId;
        store.Write(session);
        TRecoveryEntry gone = SessionEntry(TRecoveryStore::NewId(), QStringLiteral("older"));
        gone.clientId = clientId + 100;   // a client deleted since
        // Earlier than the session's 46000.5, so List must put this entry second.
        gone.savedAt = 45000;
        store.Write(gone);

        // Read returns the whole entry, fields and body included, unlike List.
        const TRecoveryEntry read = store.Read(session.id);
        QVERIFY(read.readable);
        QCOMPARE(read.kind, RecoveryKind::Session);
        QCOMPARE(read.clientId, clientId);
        QCOMPARE(read.recordId, 12);
        QCOMPARE(read.caption, session.caption);
        QCOMPARE(read.fields, session.fields);
        QCOMPARE(read.body, session.body);
        QCOMPARE(read.savedAt, session.savedAt);

        // List orders newest savedAt first, leaves fields and body empty, and gives an empty
        // client name when the client row no longer exists.
        const QList<TRecoveryEntry> list = store.List();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).id, session.id);   // the latest first
        QCOMPARE(list.at(0).clientName, QStringLiteral("Mia Østergård"));
        QVERIFY(list.at(0).fields.isEmpty() && list.at(0).body.isEmpty());
        QCOMPARE(list.at(1).clientName, QString());

        // Writing again under the same id replaces the row: the value changes and the list stays
        // at two.
        session.fields[QStringLiteral("memText")] = QStringLiteral("Newer");
        store.Write(session);
        QCOMPARE(store.Read(session.id).fields.value(QStringLiteral("memText")).toString(), QStringLiteral("Newer"));
        QCOMPARE(store.List().size(), 2);

        store.Remove(session.id);
        store.Remove(gone.id);
        QVERIFY(store.IsEmpty());
        // Reading an id no longer stored yields an entry whose id is 0.
        QCOMPARE(store.Read(session.id).id, 0);
    }

    // An entry that cannot be read is listed as such, and can still be removed.
    void unreadableEntryIsListedAndRemovable_data()
    {
        // Each row names a recovery column to overwrite after a normal write, the value to put
        // there, and the problem text Read must report.
        QTest::addColumn<QString>("update");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("problem");
        // A format one above TRecoveryStore::Format marks an entry this build cannot read.
        QTest::newRow("newer format") << QStringLiteral("format") << QVariant(TRecoveryStore::Format + 1)
                                      << QStringLiteral("Written by a newer version of KAVRO");
        QTest::newRow("garbage fields") << QStringLiteral("fields") << QVariant(QByteArray("not a map at all"))
                                        << QStringLiteral("Damaged");
        // Only the first 30 bytes of a valid encoding, so decoding runs out midway.
        QTest::newRow("cut fields") << QStringLiteral("fields")
                                    << QVariant(TRecoveryStore::EncodeFields(SessionEntry(1, QStringLiteral("x")).fields).left(30))
                                    << QStringLiteral("Damaged");
        // A valid encoding followed by extra bytes also counts as damaged, so the decoder must
        // account for the whole value.
        QTest::newRow("fields with bytes after them")
            << QStringLiteral("fields")
            << QVariant(TRecoveryStore::EncodeFields(SessionEntry(1, QStringLiteral("x")).fields) + "tail")
            << QStringLiteral("Damaged");
        // An empty QVariant stands for no fields value at all.
        QTest::newRow("no fields") << QStringLiteral("fields") << QVariant() << QStringLiteral("Damaged");
    }

    void unreadableEntryIsListedAndRemovable()
    {
        QFETCH(QString, update);
        QFETCH(QVariant, value);
        QFETCH(QString, problem);
        TTestDatabase db;
        TRecoveryStore store(db.conn);
        const TRecoveryEntry entry = SessionEntry(TRecoveryStore::NewId(), QStringLiteral("text"));
        store.Write(entry);
        // The column name is spliced into the SQL because placeholders bind values, not names.
        db.conn.Execute(QStringLiteral("UPDATE recovery SET \"%1\" = ? WHERE id = ?").arg(update), {value, entry.id});

        // The entry still appears in List with its caption, so it can be seen and removed, while
        // Read gives the reason and no fields.
        const QList<TRecoveryEntry> list = store.List();
        QCOMPARE(list.size(), 1);
        const TRecoveryEntry read = store.Read(entry.id);
        QVERIFY(!read.readable);
        QCOMPARE(read.problem, problem);
        QVERIFY(read.fields.isEmpty());
        QCOMPARE(read.caption, entry.caption);   // still named in the list
        // Only for the format row is List itself required to mark the entry unreadable.
        if (update == QLatin1String("format"))
            QVERIFY(!list.first().readable);
        store.Remove(entry.id);
        QVERIFY(store.IsEmpty());
    }

    // The worker writes in the order given; a later job for an entry replaces
    // one still waiting, and a removal after a write leaves nothing.
    void writerKeepsTheLastWordPerEntry()
    {
        TTestDatabase db;
        // The writer is given the file's path and key rather than db.conn.
        TRecoveryWriter writer(db.Path(), Key);
        const qint64 kept = TRecoveryStore::NewId();
        const qint64 removed = TRecoveryStore::NewId();
        // A hundred queued writes for two ids; only the last per id may count, however the worker
        // merges them.
        for (int i = 0; i < 50; ++i) {
            writer.Write(SessionEntry(kept, QStringLiteral("draft %1").arg(i)));
            writer.Write(SessionEntry(removed, QStringLiteral("draft %1").arg(i)));
        }
        // Queued after all the writes, the removal must win, so no late write re-creates that
        // entry.
        writer.Remove(removed);
        // The checks below rely on Flush having waited for every queued job.
        writer.Flush();
        // FirstFailure stays empty when every job succeeded; otherwise its text is printed with
        // the failure.
        QVERIFY2(writer.FirstFailure().isEmpty(), qPrintable(writer.FirstFailure()));
        TRecoveryStore store(db.conn);
        QCOMPARE(store.List().size(), 1);
        QCOMPARE(store.Read(kept).fields.value(QStringLiteral("memText")).toString(), QStringLiteral("draft 49"));
    }

    // A writer that cannot reach the file says so once and goes on taking jobs.
    void failingWriterReportsOnce()
    {
        QTemporaryDir dir;
        // The folder "gone" does not exist in the new temporary dir, so every attempt to open the
        // file fails.
        TRecoveryWriter writer(dir.filePath(QStringLiteral("gone/KAVRO.kdb")), Key);
        QStringList reasons;
        std::mutex mutex;
        // The handler may be called from the worker, so the list is guarded by a mutex the test
        // also takes before reading it.
        writer.SetFailureHandler([&](const QString &reason) {
            std::lock_guard lock(mutex);
            reasons << reason;
        });
        // Three jobs over two flushes; the handler must still have been called just once, and the
        // later jobs must still be taken.
        writer.Write(SessionEntry(1, QStringLiteral("a")));
        writer.Flush();
        writer.Write(SessionEntry(2, QStringLiteral("b")));
        writer.Remove(1);
        writer.Flush();
        std::lock_guard lock(mutex);
        QCOMPARE(reasons.size(), 1);
        QVERIFY2(reasons.first().contains(QStringLiteral("unable to open")), qPrintable(reasons.first()));
        // FirstFailure keeps the same text the handler was given.
        QCOMPARE(writer.FirstFailure(), reasons.first());
    }

    // A window's snapshots: written once typing rests, only when changed,
    // under one entry, and gone when the window saves or discards.
    void snapshotsFollowTheWindow()
    {
        TTestDatabase db;
        TRecoveryWriter writer(db.Path(), Key);
        // Snapshots reach whichever writer is installed globally, so this test installs its own
        // and restores the previous one at the end.
        TRecoveryWriter *previous = InstallRecoveryWriter(&writer);
        QObject window;
        QString typed;
        int captures = 0;
        // The capture counts its calls, so the test can tell when a snapshot was serialised, and
        // returns id 0, leaving the id to the snapshots object.
        TRecoverySnapshots snapshots(&window, [&] {
            ++captures;
            return SessionEntry(0, typed);
        });
        TRecoveryStore store(db.conn);
        const auto storedText = [&] {
            writer.Flush();
            const QList<TRecoveryEntry> list = store.List();
            return list.isEmpty() ? QStringLiteral("<none>")
                                  : store.Read(list.first().id).fields.value(QStringLiteral("memText")).toString();
        };

        typed = QStringLiteral("Worked on");
        snapshots.Changed();
        QCOMPARE(storedText(), QStringLiteral("<none>"));   // not while typing goes on
        // Changed only starts the idle wait; the capture comes IdleDelayMs later, with 2000 ms of
        // slack for a slow machine.
        QTRY_COMPARE_WITH_TIMEOUT(captures, 1, TRecoverySnapshots::IdleDelayMs + 2000);
        QCOMPARE(storedText(), QStringLiteral("Worked on"));
        const qint64 id = snapshots.EntryId();
        QVERIFY(id != 0);

        // Nothing changed: nothing is serialised again.
        snapshots.SnapshotNow();
        QCOMPARE(captures, 1);

        typed = QStringLiteral("Worked on scissor skills");
        snapshots.Changed();
        // SnapshotNow skips the idle wait; after Changed it captures and writes under the same
        // entry id.
        snapshots.SnapshotNow();
        QCOMPARE(storedText(), typed);
        QCOMPARE(store.List().size(), 1);
        QCOMPARE(snapshots.EntryId(), id);

        // Forget removes the window's entry, as on save or discard, so the next snapshot gets a
        // new id.
        snapshots.Forget();
        QCOMPARE(storedText(), QStringLiteral("<none>"));
        // Typing on after a save starts a new entry.
        snapshots.Changed();
        snapshots.SnapshotNow();
        QCOMPARE(storedText(), typed);
        QVERIFY(snapshots.EntryId() != id);

        // A window opened from a recovered entry writes to it and removes it.
        snapshots.Forget();
        store.Write(SessionEntry(777, QStringLiteral("recovered")));
        // Resume adopts an existing id, so the next snapshot overwrites entry 777 instead of
        // starting a new one.
        snapshots.Resume(777);
        snapshots.SnapshotNow();
        writer.Flush();
        QCOMPARE(store.Read(777).fields.value(QStringLiteral("memText")).toString(), typed);
        // Forget removes a resumed entry as well.
        snapshots.Forget();
        QCOMPARE(storedText(), QStringLiteral("<none>"));
        InstallRecoveryWriter(previous);
    }

    // A file of the first schema gains the recovery table in its upgrade, and
    // what is written there stays through the next opening.
    void firstSchemaFileKeepsRecoveredWork()
    {
        TTestDatabase db;
        // Turns the fresh test file into one of schema version 1: no recovery table and
        // user_version 1.
        db.conn.Execute(QStringLiteral("DROP TABLE recovery"));
        db.conn.Execute(QStringLiteral("PRAGMA user_version = 1"));
        db.conn.Close();

        // A new connection must upgrade the file on opening, since the write below needs the
        // recovery table.
        TConnection conn;
        conn.SetDatabase(db.Path(), Key);
        TRecoveryStore(conn).Write(SessionEntry(5, QStringLiteral("kept")));
        conn.Close();
        TConnection again;
        again.SetDatabase(db.Path(), Key);
        // After a close and reopen, user_version equals SchemaVersion and the entry is still
        // there.
        TStatement version(again.Handle(), QStringLiteral("PRAGMA user_version"));
        QVERIFY(version.Step());
        QCOMPARE(version.Column(0).toInt(), SchemaVersion);
        QCOMPARE(TRecoveryStore(again).Read(5).fields.value(QStringLiteral("memText")).toString(),
                 QStringLiteral("kept"));
    }

    // A file of a newer program is refused, untouched.
    void newerFileIsRefusedUnchanged()
    {
        TTestDatabase db;
        // Marks the file as one schema version ahead of this build.
        db.conn.Execute(QStringLiteral("PRAGMA user_version = %1").arg(SchemaVersion + 1));
        db.conn.Close();
        // Hashed after closing, so the comparison at the end shows the refused opening wrote
        // nothing.
        const QByteArray before = FileHash(db.Path());

        TConnection conn;
        conn.SetDatabase(db.Path(), Key);
        try {
            // Handle is where the file is opened, so the refusal surfaces here as EDatabaseError.
            conn.Handle();
            QFAIL("a newer file opened");
        } catch (const EDatabaseError &error) {
            QCOMPARE(error.text(), NewerFileMessage(SchemaVersion + 1));
            QVERIFY(error.text().contains(QStringLiteral("newer version of KAVRO")));
        }
        // After the refusal the connection is left closed.
        QVERIFY(!conn.IsOpen());
        QCOMPARE(FileHash(db.Path()), before);
    }
};

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestRecovery)
#include "tst_recovery.moc"
