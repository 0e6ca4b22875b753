#pragma once

#include <QDate>
#include <QWidget>
#include <memory>

namespace Ui { class TfmeRecords; }

// The client records section: finding clients, their details and everything
// recorded about them, on six pages.
class TfmeRecords : public QWidget
{
    Q_OBJECT
public:
    enum TPage { pgSearch, pgClientDetails, pgMedical, pgDocuments, pgSessions, pgNotes };

    explicit TfmeRecords(int dateOffset, QWidget *parent = nullptr);
    ~TfmeRecords() override;

    // The id of the client shown: 0 until a client is opened, -1 after the details were cleared.
    int ClientId() const { return m_clientId; }

    // Shows or hides the tabs of all pages, then shows the given page.
    void SetTabsVisible(bool visible, int page);
    void ShowPage(int page);
    // Sets the date-of-birth picker to the default for a new client: today, dateOffset years back.
    void SetDefaultDateOfBirth(int dateOffset);

    // Entry points of the main window's "File" > "New" menu.
    void NewClient();
    void NewDocument();
    void ImportDocument();
    void NewSession();
    void NewNote();
    // Refreshes what depends on the options.
    void RefreshAll();

    Ui::TfmeRecords *ui() const { return m_ui.get(); }

private:
    void UpdateAgeLabel();

    std::unique_ptr<Ui::TfmeRecords> m_ui;
    int m_clientId = 0;
};
