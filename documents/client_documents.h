#pragma once

#include "documents_page.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace Ui { class TfmeClientDocuments; }
struct TRecoveryEntry;
class QMenu;
class TAppSettings;
class TClient;
class TConnection;

// The client's documents and files: the letters and reports written in the
// editor and the files imported unchanged, filtered by type. It opens,
// prints or exports, and deletes the selected one, and starts new ones.
class TfmeClientDocuments : public QWidget, public TClientDocumentsPage
{
    Q_OBJECT
public:
    // `client` is the records screen's client, whose id owns every document listed.
    TfmeClientDocuments(TConnection &conn, TAppSettings &settings, TClient &client, QWidget *parent = nullptr);
    ~TfmeClientDocuments() override;

    Ui::TfmeClientDocuments *ui() const { return m_ui.get(); }

    QWidget *Widget() override { return this; }
    void FillDocumentList(int filter) override;
    void RefreshDocuments() override;
    void NewDocument() override;
    void ImportFile() override;
    void OpenRecovered(const TRecoveryEntry &entry) override;

    void btnNewLetterClick();
    void btnEditLetterClick();
    void btnPrintLetterClick();
    void btnDeleteLetterClick();

private:
    void lvLettersClick();
    bool HasStoredClient() const;
    // The selected row's id, or nothing after telling the user to pick one.
    std::optional<int> SelectedDocument();

    std::unique_ptr<Ui::TfmeClientDocuments> m_ui;
    TConnection &m_conn;
    TAppSettings &m_settings;
    TClient &m_client;
    QMenu *m_popNewDoc = nullptr;
};
