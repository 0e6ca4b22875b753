#pragma once

#include "richtextsearch.h"

#include <QDialog>
#include <QPointer>
#include <memory>

class QTextEdit;
namespace Ui { class TfrmFindReplace; }

// The editor's Find and Replace window. It stays open beside the editor (it is
// never run modally): each search selects the match in the editor, and a text
// that is not there is reported in a box.
class TfrmFindReplace : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmFindReplace(QTextEdit *editor, QWidget *parent = nullptr);
    ~TfrmFindReplace() override;

    // Shows the window for finding only ("Find") or with the replace text and
    // buttons ("Replace"). A selection within one paragraph becomes the text to find.
    void ShowFind();
    void ShowReplace();
    // Repeats the last search with its options (F3); before any search, shows Find.
    void FindNext();

    Ui::TfrmFindReplace *ui() const { return m_ui.get(); }

private:
    void ShowAs(bool replace);
    TSearchOptions Options() const;
    // Takes the window's text and options as the last search.
    void RememberSearch();
    // Selects the next match in the editor, or says that there is none.
    void Search(const QString &text, const TSearchOptions &options);
    bool SelectionMatches(const QString &text, const TSearchOptions &options) const;
    void FindClicked();
    void ReplaceClicked();
    void ReplaceAllClicked();
    void UpdateControls();

    std::unique_ptr<Ui::TfrmFindReplace> m_ui;
    QPointer<QTextEdit> m_editor;
    QString m_lastText;
    TSearchOptions m_lastOptions;
};
