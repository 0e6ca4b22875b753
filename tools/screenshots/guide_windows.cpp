// The pictures of the windows a screen opens: login, About, editors, printing
// and the recovered work. Each is made as its screen makes it, shown instead
// of run modally, and closed without saving.
#include "guidescreenshots.h"

#include "about.h"
#include "calendar.h"
#include "calendar_editor.h"
#include "datetime.h"
#include "dbContainer.h"
#include "document_editor.h"
#include "FileAttach.h"
#include "letter.h"
#include "login.h"
#include "main.h"
#include "outputchoice.h"
#include "printjob.h"
#include "records.h"
#include "recovered_work.h"
#include "recoveryentry.h"
#include "recoverystore.h"
#include "recoverywriter.h"
#include "reportlist.h"
#include "reportpreview.h"
#include "richedit.h"
#include "session.h"
#include "session_editor.h"
#include "settings.h"
#include "startup.h"
#include "ui_document_editor.h"
#include "ui_FileAttach.h"
#include "ui_login.h"
#include "ui_outputchoice.h"
#include "ui_recovered_work.h"
#include "user.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>

namespace {
// Mia's session note in its editor, as the sessions page opens it.
void LoadScissorsSession(TfrmSessionEditor &editor, TConnection &conn, const TSampleIds &ids)
{
    // The session is read for the client and the session id. Its Id is compared with the requested
    // one before the editor gets it.
    TSession session(conn, ids.mia);
    session.Load(ids.scissorsSession);
    if (session.Id != ids.scissorsSession)
        throw std::runtime_error("Mia Hoffmann's session note is not stored");
    editor.LoadSession(session);
}
}

void TGuideScreenshots::Login()
{
    // The window is built on the startup's user object and filled as if typed. It is shown before
    // the focus moves to OK, so the picture has the OK button focused.
    TfrmLogin login(*m_startup->User());
    login.ui()->ledtUsername->setText(QStringLiteral("therapist"));
    login.ui()->ledtPassword->setText(QStringLiteral("pa55word"));
    login.show();
    login.ui()->btnOk->setFocus();
    Take(login, QStringLiteral("login.png"));
}

void TGuideScreenshots::About()
{
    // The window is built from the settings and the connection, with the main window as parent.
    TfrmAbout about(*m_startup->Settings(), Conn(), m_startup->MainWindow());
    Take(about, QStringLiteral("about.png"));
}

void TGuideScreenshots::SessionEditor()
{
    // The editor lives on the stack and is destroyed when the method returns, without saving.
    TfrmSessionEditor editor(m_startup->MainWindow());
    LoadScissorsSession(editor, Conn(), m_ids);
    Take(editor, QStringLiteral("session-editor.png"));
}

void TGuideScreenshots::OutputOptions()
{
    // The printout of a session note asks for its output under the note's title.
    TfrmSessionEditor editor(m_startup->MainWindow());
    LoadScissorsSession(editor, Conn(), m_ids);
    // The choice gets the title of the session's print job, as the printout asks. It must open
    // with Preview checked and the file name box disabled.
    TfrmOutputChoice choice(editor.SessionPrintJob().Title, m_startup->MainWindow());
    if (!choice.ui()->rbPreview->isChecked() || choice.ui()->edtFileName->isEnabled())
        throw std::runtime_error("the output choice does not open on Preview");
    Take(choice, QStringLiteral("output-options.png"));
}

void TGuideScreenshots::PrintPreview()
{
    TfrmSessionEditor editor(m_startup->MainWindow());
    LoadScissorsSession(editor, Conn(), m_ids);
    // The preview gets the print job's record and fits one whole page into the window.
    TfrmPrintPreview preview(editor.SessionPrintJob().Record(), m_startup->MainWindow());
    preview.SetZoomMode(TfrmPagePreview::TZoomMode::FitPage);
    // Its toolbar keeps the window a little wider than the guide's 800 points.
    Take(preview, QStringLiteral("print-preview.png"), QSize(800, 700).expandedTo(preview.minimumSizeHint()));
    // The page count is checked after the picture is taken; anything other than one page throws.
    if (preview.PageCount() != 1)
        throw std::runtime_error("the session note does not print on one page");
}

void TGuideScreenshots::DocumentEditor()
{
    TfmeRecords &records = *m_startup->MainWindow()->fmeRecords();
    TLetter letter(Conn(), m_ids.mia);
    letter.Load(m_ids.schoolLetter);
    TfrmDocumentEditor editor(Conn(), m_startup->MainWindow());
    editor.SetSignature(m_startup->Settings()->Signature);
    editor.SetClient(&records.Client());
    // The signature and the open client are set before the letter is loaded. Loading must leave
    // the editor unmodified and the status bar empty.
    editor.LoadDocument(&letter);
    if (editor.IsModified() || !editor.ui()->sbStatus->currentMessage().isEmpty())
        throw std::runtime_error("the letter opens modified");
    // The document editor is pictured at a fixed 1000×760.
    Take(editor, QStringLiteral("document-editor.png"), QSize(1000, 760));
    // The merge field list is checked after the picture is taken, and must be visible.
    if (!editor.ui()->cmbMergeFields->isVisible())
        throw std::runtime_error("the merge field list is not shown");
}

void TGuideScreenshots::ExternalFile()
{
    TLetter letter(Conn(), m_ids.mia);
    letter.Load(m_ids.referralFile);
    TfrmFileAttach dialog(Conn(), m_startup->MainWindow());
    // The stored file of the sample is loaded into the attach dialog. Its Export button is checked
    // after the picture is taken.
    dialog.LoadFile(&letter);
    Take(dialog, QStringLiteral("external-file.png"));
    if (!dialog.ui()->btnExportExternal->isVisible())
        throw std::runtime_error("the stored file has no Export button");
}

void TGuideScreenshots::AppointmentEditor()
{
    TCalendar calendar(Conn());
    TCalendarSlot slot;
    // The slot is read by id. Its id is compared afterwards, so the editor is never built from a
    // slot that was not filled.
    calendar.LoadById(m_ids.leoAppointment, slot);
    if (slot.id != m_ids.leoAppointment)
        throw std::runtime_error("Leo Brandt's appointment is not stored");
    TfrmCalendarEditor editor(slot, m_startup->MainWindow());
    // The editor is given the loaded slot and its id.
    editor.AppointmentId = slot.id;
    Take(editor, QStringLiteral("appointment-editor.png"));
}

void TGuideScreenshots::RecoveredWork()
{
    // Two windows' unsaved work, as a crash would have left it: Mia's
    // session note as its editor keeps it, and a new document of Leo's.
    TRecoveryStore store(Conn());
    // The first entry is written by hand: a new id, the document kind, the client, and one field
    // "edtDescription" carrying the caption.
    TRecoveryEntry document;
    document.id = TRecoveryStore::NewId();
    document.kind = RecoveryKind::Document;
    document.clientId = m_ids.leo;
    document.caption = QStringLiteral("Assessment summary");
    document.fields = {{QStringLiteral("edtDescription"), document.caption}};
    {
        // The body is made in a temporary TRichEdit and stored in its native byte form. The inner
        // block destroys the edit once the bytes are taken.
        TRichEdit body;
        QTextCursor(body.document()).insertText(QStringLiteral("Leo Brandt \u2014 assessment summary"));
        document.body = body.NativeBytes();
    }
    // The two savedAt values differ, 1/24 against 1/48 of the serial unit before now, so the
    // document entry is the older of the two.
    document.savedAt = NowSerial() - 1.0 / 24;
    store.Write(document);
    TfrmSessionEditor editor(m_startup->MainWindow());
    LoadScissorsSession(editor, Conn(), m_ids);
    // The second entry is the editor's own recovery entry for the loaded session, given a fresh id
    // before it is written.
    TRecoveryEntry session = editor.RecoveryEntry();
    session.id = TRecoveryStore::NewId();
    session.savedAt = NowSerial() - 1.0 / 48;
    store.Write(session);
    // No window of the run may have left work of its own behind.
    if (TRecoveryWriter *writer = RecoveryWriter())
        writer->Flush();

    TfrmRecoveredWork list(store);
    if (list.ui()->lvRecovered->RowCount() != 2)
        throw std::runtime_error("the recovered work lists other entries than the two of the sample");
    // The first row is selected so the picture shows a highlighted entry.
    list.ui()->lvRecovered->SelectRow(0);
    Take(list, QStringLiteral("recovered-work.png"));
}
