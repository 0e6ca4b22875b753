#pragma once

#include "datetime.h"

#include <QDialog>
#include <QPointer>
#include <memory>

namespace Ui { class TfrmDocumentEditor; }
class QAction;
class QLabel;
class QTextCharFormat;
class TClient;
class TfrmFindReplace;
class TLetter;
class TOfficeConverter;
class TRecoverySnapshots;
class TRichEdit;
class TRuler;
class TConnection;
struct TRecoveryEntry;

// The window in which a document of the rich-text kind is written, saved
// into its row, printed and exported. A screen creates one window for each
// use: it gives the record (Letter), for a client document the client
// (SetClient), and shows the window modally; every close that is allowed
// answers Accepted, so the calling list reloads. The body reaches the
// database only through Save; closing with unsaved changes asks first.
// Until then the summary and the body are kept as recovery snapshots, so that
// the work typed survives a crash; Save, or No to the close question, drops them.
class TfrmDocumentEditor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDocumentEditor(TConnection &conn, QWidget *parent = nullptr);
    ~TfrmDocumentEditor() override;

    Ui::TfrmDocumentEditor *ui() const { return m_ui.get(); }
    TRichEdit *Editor() const;

    // The record being edited: a new one for a new document. Owned by the caller.
    TLetter *Letter = nullptr;

    // Shows a stored document: its summary and its body.
    void LoadDocument(TLetter *letter);
    // The client whose details the merge fields insert; a client with an id
    // shows the merge-field list.
    void SetClient(TClient *client);
    void DisableMergeFields(bool disable);
    // The practice's signature (lines joined by CR LF) that "Signature" inserts.
    void SetSignature(const QString &signature) { m_signature = signature; }
    // The print preview of the loaded document, without showing this window.
    void PrintDocument();

    bool IsModified() const;

    // Puts the work of a recovered entry over what the window shows (its
    // summary fields and its body), marked as modified and not yet saved;
    // later snapshots replace that entry. Called after Letter or LoadDocument.
    void RestoreRecovered(const TRecoveryEntry &entry);
    // What a snapshot keeps of the window now.
    TRecoveryEntry RecoveryEntry() const;

    // The commands a user reaches through the menus, the toolbars and their keys.
    void mitNewClick();
    void mitOpenClick();
    // Answers whether the document was stored.
    bool mitSaveClick();
    void mitSaveAsClick();

protected:
    void reject() override;

private:
    // Window set-up, one part per file.
    void ConnectFileCommands();
    void ConnectEditCommands();
    void ConnectFormatCommands();
    void ConnectParagraphCommands();
    void ConnectTableCommands();
    void ConnectInsertCommands();
    void SetUpToolbars();
    void SetUpStatusBar();
    void SetUpFontBoxes();
    void SetUpMergeFields();

    // The body and its state.
    void ClearEditor();
    void FitTextToPage();
    void BodyChanged();
    void ShowModified(bool modified);
    bool MayClose();
    QString Caption() const;

    // Summary panel.
    void FillCategories(int type);
    void SelectCategory(const QString &category);
    TDateTime SummaryDate() const;

    // Files.
    QString OpenFilter() const;
    QString ExportFilter() const;
    void ReadKavroFile(const QString &path);
    void WriteKavroFile(const QString &path);
    void ExportPdf(const QString &path);
    void PageSetup();
    void PrintPreview();
    void QuickPrint();

    // Formatting.
    void CharFormatChanged(const QTextCharFormat &format);
    void CursorMoved();
    void UpdateCommands();
    void ApplyCharFormat(const QTextCharFormat &format);
    void ApplyFontName();
    void ApplyFontSize();
    void FillSizes(const QString &family);
    void ChooseFont();
    void ChooseTextColor(bool background);
    void ChooseParagraphColor();
    void ChooseDocumentColor();
    void ShowTableSizePicker();

    // Inserted text.
    void InsertMergeField(int index);
    void MergeListChosen(int index);
    void InsertText(const QString &text);
    void InsertPicture();
    void InsertHyperlink();
    void EditObjectProperties();

    void ShowPopupMenu(const QPoint &position);

    std::unique_ptr<Ui::TfrmDocumentEditor> m_ui;
    TConnection &m_conn;
    TClient *m_client = nullptr;
    QString m_signature;
    QByteArray m_body;           // reused for every save
    TDateTime m_timeOfDay = 0;   // the part of the date the picker does not show
    bool m_guard = false;        // set while the font boxes follow the caret
    QLabel *m_modifiedPanel = nullptr;
    QLabel *m_stylePanel = nullptr;
    TRuler *m_ruler = nullptr;
    QPointer<TfrmFindReplace> m_find;
    std::unique_ptr<TOfficeConverter> m_converter;
    TRecoverySnapshots *m_snapshots = nullptr;
};
