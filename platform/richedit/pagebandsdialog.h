#pragma once

#include <QDialog>

#include <memory>

class QTextDocument;
class QTextEdit;
class TRichEdit;

namespace Ui { class TPageBandsDialog; }

// Format > Header and footer...: the header and footer of every page, and
// where the document has a title page, those of its first page. "Page
// number" and "Page count" put a page field at the caret of the box that had
// the focus last, shown as "#" and "##" until printed.
class TPageBandsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TPageBandsDialog(QWidget *parent = nullptr);
    ~TPageBandsDialog() override;

    // Shows the document's headers and footers.
    void Load(const QTextDocument &doc);
    // Stores them in the document as one undo step; answers whether that
    // changed the document.
    bool Apply(QTextDocument &doc) const;

    Ui::TPageBandsDialog *ui() const { return m_ui.get(); }

    // The text a page field run shows in the editor.
    static QString PageNumberText() { return QStringLiteral("#"); }
    static QString PageCountText() { return QStringLiteral("##"); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void InsertPageField(int field);
    void UpdateControls();

    std::unique_ptr<Ui::TPageBandsDialog> m_ui;
    TRichEdit *m_lastEditor = nullptr;
};

// Runs the window for the editor's document and stores the bands on OK;
// answers whether the document changed.
bool RunPageBandsDialog(QTextEdit *editor);
