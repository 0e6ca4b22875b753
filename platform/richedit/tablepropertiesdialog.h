#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <memory>

class QPushButton;
class QTextCursor;
class QTextEdit;

namespace Ui { class TfrmTableProperties; }

// "Table Properties": the table's width, alignment, border, spacing,
// padding and background on one page; on the other the background,
// vertical alignment and the border of each side of the selected cells, or
// of the caret's cell. Where the selected cells differ, a box shows "mixed"
// and is left alone unless the user changes it.
class TfrmTableProperties : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTableProperties(QWidget *parent = nullptr);
    ~TfrmTableProperties() override;

    void Load(const QTextCursor &cursor);
    // Applies what the user changed since Load, one undo step; false when
    // nothing was changed or the cursor is in no table.
    bool Apply(QTextCursor &cursor) const;

    Ui::TfrmTableProperties *ui() const { return m_ui.get(); }

private:
    // The colours the window holds, in the order of m_colorButtons.
    enum TColorSlot { TableBorder, TableBackground, CellBackground, LeftSide, TopSide, RightSide, BottomSide, Slots };
    struct TColorChoice
    {
        QColor Color;   // invalid: none
        bool Mixed = false;
        bool operator==(const TColorChoice &) const = default;
    };
    // What the controls show; compared with what they showed after Load.
    struct TChoice
    {
        int WidthKind = 0;   // 0 automatic, 1 percent, 2 fixed
        int Percent = 100;
        double FixedCm = 0;
        int Alignment = 0;
        double BorderWidth = 0;
        double Spacing = 0;
        double Padding = 0;
        int VerticalAlignment = -1;   // -1 mixed
        std::array<double, 4> Sides{};   // points; below 0 mixed
        std::array<TColorChoice, Slots> Colors{};
    };

    TChoice Current() const;
    void ChooseColor(TColorSlot slot);
    void SetColor(TColorSlot slot, const TColorChoice &choice);
    void UpdateControls();

    std::unique_ptr<Ui::TfrmTableProperties> m_ui;
    std::array<QPushButton *, Slots> m_colorButtons{};
    std::array<TColorChoice, Slots> m_colors{};
    TChoice m_shown;
};

// Runs the window for the editor's caret and applies it on OK; whether it
// changed the document.
bool RunTablePropertiesDialog(QTextEdit *editor);
