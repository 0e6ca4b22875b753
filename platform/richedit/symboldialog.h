#pragma once

#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class QTableWidget;
class QTableWidgetItem;
class QTextEdit;

namespace Ui { class TfrmSymbol; }

// Insert > Symbol...: a map of the characters a font (or the fonts that stand
// in for it) can show, one Unicode block at a time, with a search by name or
// code and a row of the symbols chosen last. The chosen symbol is taken with
// OK or a double click.
class TfrmSymbol : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSymbol(QWidget *parent = nullptr);
    ~TfrmSymbol() override;

    // Shows the font's characters; the font the symbol is to be inserted in.
    void SetFont(const QFont &font);
    QFont ChosenFont() const;
    // The selected symbol; empty when none is selected.
    QString ChosenText() const;

    // The symbols chosen with OK during this run of the program, latest first, at most 16.
    static QStringList RecentSymbols();
    static void ClearRecentSymbols();

    Ui::TfrmSymbol *ui() const { return m_ui.get(); }

    void accept() override;

private:
    void FillBlock(int block);
    void Search();
    void ShowCharacters(const QList<char32_t> &codes);
    void FillRecent();
    void Select(char32_t code);
    void UpdateCharacter(const QTableWidgetItem *item);
    void FontChanged();

    std::unique_ptr<Ui::TfrmSymbol> m_ui;
    QString m_chosen;
};

// Runs the Symbol window for a font; the chosen symbol, or nothing when cancelled.
std::optional<QString> ChooseSymbol(QWidget *parent, const QFont &font);

// Runs the Symbol window with the caret's font and inserts the chosen symbol
// at the caret in the font chosen there; answers whether it inserted.
bool RunSymbolDialog(QTextEdit *editor);
