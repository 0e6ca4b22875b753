/*
 * Finds a form's value-holding controls through Qt's meta-object system and reads, writes or
 * watches each one's user property. ValueControls holds the one selection rule all three share. It
 * keeps named, non-internal widgets with a writable user property and skips non-checkable buttons,
 * plain group boxes, and anything nested in a control already taken or excluded. WatchFields joins
 * the notify signal of every chosen control to a single relay owned by the context.
 */
#include "recoveryfields.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QWidget>

namespace {

// Carries every notify signal of a form to one function.
class TFieldRelay : public QObject
{
    Q_OBJECT
public:
    TFieldRelay(std::function<void()> changed, QObject *parent)
        : QObject(parent), m_changed(std::move(changed)) {}

public Q_SLOTS:
    void Fire() { m_changed(); }

private:
    std::function<void()> m_changed;
};

// The form's value-holding controls with their user property, outermost only.
QList<QPair<QWidget *, QMetaProperty>> ValueControls(const QWidget *form, const QList<const QWidget *> &except)
{
    QList<QPair<QWidget *, QMetaProperty>> controls;
    QList<const QWidget *> taken;
    // Walks the ancestors up to, but not including, the form; a widget with an ancestor in outer
    // belongs to that control.
    const auto inside = [&](const QWidget *widget, const QList<const QWidget *> &outer) {
        for (const QWidget *parent = widget->parentWidget(); parent && parent != form; parent = parent->parentWidget())
            if (outer.contains(parent))
                return true;
        return false;
    };
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // Unnamed widgets have no key to be stored under, and names starting with "qt_" belong to
        // Qt's own inner widgets.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || except.contains(widget))
            continue;
        if (const auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->isCheckable())
            continue;
        // A group box holds controls rather than being one: only a checkable
        // one has a value (its tick), and its controls count on their own.
        const auto *group = qobject_cast<QGroupBox *>(widget);
        if (group && !group->isCheckable())
            continue;
        const QMetaProperty property = widget->metaObject()->userProperty();
        if (!property.isValid() || !property.isWritable())
            continue;
        if (inside(widget, taken) || inside(widget, except))
            continue;
        // A checkable group box is kept for its tick but not added to taken, so the controls
        // inside it are still captured on their own.
        if (!group)
            taken.append(widget);
        controls.append({widget, property});
    }
    return controls;
}

}

QVariantMap CaptureFields(const QWidget *form, const QList<const QWidget *> &except)
{
    QVariantMap fields;
    for (const auto &[widget, property] : ValueControls(form, except))
        fields.insert(widget->objectName(), property.read(widget));
    return fields;
}

void RestoreFields(QWidget *form, const QVariantMap &fields)
{
    for (const auto &[widget, property] : ValueControls(form, {})) {
        const auto value = fields.constFind(widget->objectName());
        if (value != fields.constEnd())
            property.write(widget, *value);
    }
}

void WatchFields(QWidget *form, QObject *context, std::function<void()> changed, const QList<const QWidget *> &except)
{
    auto *relay = new TFieldRelay(std::move(changed), context);
    // The slot is looked up by its signature so that the QMetaMethod form of connect can join
    // signals known only at run time.
    const QMetaMethod fire = relay->metaObject()->method(relay->metaObject()->indexOfSlot("Fire()"));
    for (const auto &[widget, property] : ValueControls(form, except)) {
        // The slot takes none of the signal's arguments, which Qt allows.
        if (property.hasNotifySignal())
            QObject::connect(widget, property.notifySignal(), relay, fire);
    }
}

#include "recoveryfields.moc"
