#pragma once

#include "datetime.h"
#include "reportrow.h"

#include <QObject>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;
class QWidget;
class TConnection;
class TDatedText;
class TReportList;
struct TRecoveryEntry;

// What the user typed into the editor of a titled, dated text.
struct TDatedTextValues
{
    QString Title;
    QString Text;
    TDateTime Date = 0;
};

// What the editor of a titled, dated text is opened with.
struct TDatedTextEditing
{
    // The client the text belongs to.
    int ClientId = 0;
    // The stored text shown, or none for a new one.
    const TDatedText *Loaded = nullptr;
    // Recovered unsaved work put in place over what was loaded.
    const TRecoveryEntry *Recovered = nullptr;
    // False when the text can no longer be stored (its client was deleted).
    bool CanStore = true;
};

// A page of the client's session notes or notes: its list and its New, Edit,
// Print and Delete buttons, for whichever kind of text it is given.
class TDatedTextPage : public QObject
{
    Q_OBJECT
public:
    struct TKind
    {
        std::function<std::unique_ptr<TDatedText>(TConnection &conn, int clientId)> MakeRecord;
        std::function<QVector<TReportRow>(TConnection &conn, int clientId)> Rows;
        // Runs the editor, filled as `editing` says; the typed values when the user pressed OK.
        std::function<std::optional<TDatedTextValues>(QWidget *parent, const TDatedTextEditing &editing)> Edit;
        std::function<void(QWidget *parent, const TDatedText &loaded)> Print;
        QString DeleteQuestion;
    };

    // `clientId` answers the current client's id when asked.
    TDatedTextPage(TKind kind, TConnection &conn, TReportList *list, std::function<int()> clientId,
                   QWidget *parent);

    void ConnectButtons(QPushButton *newButton, QPushButton *editButton, QPushButton *printButton,
                        QPushButton *deleteButton);

    void Fill();
    // A new text for the current client; nothing without a stored client.
    void New();
    void Edit();
    void Print();
    void Delete();
    // Opens the editor with recovered unsaved work of the current client
    // (its row, when still stored, is loaded under it); OK stores it, as a
    // new row when its row is gone. `clientExists` false: the client was
    // deleted, and the work can only be printed or discarded.
    void OpenRecovered(const TRecoveryEntry &entry, bool clientExists);

private:
    // The selected row's id, or a message that none is selected.
    std::optional<int> SelectedId();
    std::unique_ptr<TDatedText> LoadSelected(int id);

    TKind m_kind;
    TConnection &m_conn;
    TReportList *m_list;
    std::function<int()> m_clientId;
    QWidget *m_parent;
};
