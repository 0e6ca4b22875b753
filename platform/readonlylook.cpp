#include "readonlylook.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>
#include <QTextEdit>
#include <QWidget>
#include <optional>

namespace {
// Set on a control while it shows the look; the palette it had of its own
// before (invalid when it inherited its palette) is kept beside it.
const char ShownProperty[] = "kavroReadOnlyLook";
const char OwnPaletteProperty[] = "kavroEditablePalette";

// The control's read-only state, or nothing for a widget that takes no look:
// an edit inside a spin box or combo box follows its owner instead, and a text
// browser shows a document rather than a field's value.
std::optional<bool> ReadOnlyState(const QWidget *widget)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget)) {
        const QWidget *owner = edit->parentWidget();
        if (qobject_cast<const QAbstractSpinBox *>(owner) || qobject_cast<const QComboBox *>(owner))
            return std::nullopt;
        return edit->isReadOnly();
    }
    if (qobject_cast<const QTextBrowser *>(widget))
        return std::nullopt;
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(widget))
        return memo->isReadOnly();
    if (const auto *memo = qobject_cast<const QTextEdit *>(widget))
        return memo->isReadOnly();
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(widget))
        return spin->isReadOnly();
    return std::nullopt;
}

// A read-only memo also lets the keyboard move a caret and select, so its text
// can be copied without a mouse.
template <class TMemo>
void SelectableByKeyboard(QWidget *widget)
{
    if (auto *memo = qobject_cast<TMemo *>(widget); memo && memo->isReadOnly())
        memo->setTextInteractionFlags(memo->textInteractionFlags() | Qt::TextSelectableByKeyboard);
}
}

TReadOnlyLook::TReadOnlyLook(QObject *parent)
    : QObject(parent)
{
}

bool TReadOnlyLook::Shown(const QWidget *control)
{
    return control->property(ShownProperty).toBool();
}

void TReadOnlyLook::Apply(QWidget *control)
{
    const std::optional<bool> readOnly = ReadOnlyState(control);
    if (!readOnly)
        return;
    SelectableByKeyboard<QPlainTextEdit>(control);
    SelectableByKeyboard<QTextEdit>(control);
    if (*readOnly == Shown(control))
        return;
    if (*readOnly) {
        const QVariant own = control->testAttribute(Qt::WA_SetPalette) ? QVariant(control->palette()) : QVariant();
        QPalette palette = control->palette();
        // Only the base is the control's own, so other colours still follow the window.
        if (!own.isValid())
            palette.setResolveMask(0);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setBrush(group, QPalette::Base, palette.brush(group, QPalette::Window));
        control->setProperty(OwnPaletteProperty, own);
        control->setProperty(ShownProperty, true);
        control->setPalette(palette);
    } else {
        const QVariant own = control->property(OwnPaletteProperty);
        control->setProperty(OwnPaletteProperty, QVariant());
        control->setProperty(ShownProperty, false);
        // An empty palette hands the control back to the palette it inherits.
        control->setPalette(own.isValid() ? own.value<QPalette>() : QPalette());
    }
}

bool TReadOnlyLook::eventFilter(QObject *watched, QEvent *event)
{
    // Controls made read-only in a form are caught when they are first polished.
    if ((event->type() == QEvent::ReadOnlyChange || event->type() == QEvent::Polish) && watched->isWidgetType())
        Apply(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}
