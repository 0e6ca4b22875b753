/*
 * Collects the words a window shows, so a picture can be checked against them. VisibleTexts starts
 * with the window title and walks every descendant widget in findChildren order. For each widget
 * visible within the window, AddTexts picks the text by widget kind: item views give their cells
 * through AddCells, and labels, buttons and tabs pass through Caption to drop accelerator marks.
 * Empty strings are removed at the end.
 */
#include "visibletexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>

namespace {
// Enough rows for any list a picture shows whole.
constexpr int MaxRows = 200;

// A caption as the user reads it: "E&xport" reads "Export", "&&" reads "&".
QString Caption(QString text)
{
    // Doubled ampersands are parked as \x01 so that removing single marks spares them; for
    // example, "Save && E&xit" becomes "Save \x01 Exit", then "Save & Exit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    return text.replace(u'\x01', u'&');
}

void AddCells(const QAbstractItemView &view, QStringList &texts)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    const QModelIndex root = view.rootIndex();
    // Reads at most MaxRows rows under the view's root, with all columns of each.
    for (int row = 0; row < qMin(model->rowCount(root), MaxRows); ++row) {
        for (int column = 0; column < model->columnCount(root); ++column)
            texts << model->index(row, column, root).data(Qt::DisplayRole).toString();
    }
}

void AddTexts(const QWidget &widget, QStringList &texts)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget))
        texts << Caption(label->text());
    else if (const auto *edit = qobject_cast<const QLineEdit *>(&widget)) {
        // Password and other echo modes add nothing.
        if (edit->echoMode() == QLineEdit::Normal)
            texts << edit->text();
    } else if (const auto *button = qobject_cast<const QAbstractButton *>(&widget))
        texts << Caption(button->text());
    else if (const auto *box = qobject_cast<const QComboBox *>(&widget))
        texts << box->currentText();
    else if (const auto *memo = qobject_cast<const QPlainTextEdit *>(&widget))
        texts << memo->toPlainText();
    else if (const auto *rich = qobject_cast<const QTextEdit *>(&widget))
        texts << rich->toPlainText();
    else if (const auto *view = qobject_cast<const QAbstractItemView *>(&widget))
        AddCells(*view, texts);
    else if (const auto *tabs = qobject_cast<const QTabBar *>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            // Hidden tabs are skipped even though the bar itself is visible.
            if (tabs->isTabVisible(i))
                texts << Caption(tabs->tabText(i));
        }
    } else if (const auto *status = qobject_cast<const QStatusBar *>(&widget))
        texts << status->currentMessage();
}
}

QStringList VisibleTexts(const QWidget &window)
{
    QStringList texts{window.windowTitle()};
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    for (const QWidget *child : children) {
        // Visibility is judged against the window, so widgets on a hidden tab page are left out
        // even when the window itself is not on screen.
        if (child->isVisibleTo(&window))
            AddTexts(*child, texts);
    }
    // Drops every empty text, such as an empty title or blank cells.
    texts.removeAll(QString());
    return texts;
}
