#pragma once

#include "richlistediting.h"

#include <QDialog>
#include <QFont>
#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QTextCursor;
class QTextEdit;
namespace Ui { class TfrmBullets; }

// The editor's Bullets and Numbering window: a page of bullet characters
// (with "Character..." for any other), a page of numberings (1., a., A.,
// i., I.), "None" on both to end the list, and the level of the list.
// Without a selection the caret's whole list changes.
class TfrmBullets : public QDialog
{
    Q_OBJECT
public:
    using TListChoice = RichListEditing::TListChoice;

    explicit TfrmBullets(QWidget *parent = nullptr);
    ~TfrmBullets() override;

    // Picks a character for a bullet in the given font; nothing when the
    // user cancelled. Unset, "Character..." is not shown.
    std::function<std::optional<QString>(const QFont &)> ChooseSymbol;

    void Load(const QTextCursor &cursor);
    // Applies what the user changed, as one undo step.
    void Apply(QTextCursor &cursor) const;

    // What is chosen: nothing while the paragraphs differ and the user has not chosen.
    std::optional<TListChoice> Choice() const { return m_choice; }
    // The chosen level; nothing while it is blank.
    std::optional<int> Level() const;

    Ui::TfrmBullets *ui() const { return m_ui.get(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ItemChosen(QListWidget *list, QListWidgetItem *item);
    void ShowChoice(const std::optional<TListChoice> &choice);
    QListWidgetItem *BulletItem(const QString &character);
    void ChooseCharacter();

    std::unique_ptr<Ui::TfrmBullets> m_ui;
    std::optional<TListChoice> m_choice;
    std::optional<TListChoice> m_shownChoice;
    std::optional<int> m_shownLevel;
    QFont m_font;
};

// Runs the window on the editor's selection; `chooseSymbol` plugs in the
// symbol window for "Character...". True when the user chose OK.
bool RunBulletsDialog(QTextEdit *editor,
                      std::function<std::optional<QString>(const QFont &)> chooseSymbol = {});
