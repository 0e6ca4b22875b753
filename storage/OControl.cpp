/*
 * Ties a screen's data-entry widgets to stored values. TOControl decides its widget's kind once,
 * at construction; Clear, GetValue, SetValue and SetReadOnly then switch on that kind and
 * static_cast the widget. TOControls walks a container depth-first, wraps each bindable widget it
 * meets and descends only through group boxes, plain panels and tab pages; FindByName then looks
 * up entries by widget name. Memo texts are converted to CR LF line ends when read and back to LF
 * when shown, and date pickers exchange day serials.
 */
#include "OControl.h"

#include "datetime.h"
#include "errors.h"
#include "labelededit.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include "storedlines.h"

namespace {

// The value as a day serial; null (and an empty text) stands for today.
QDate DateOf(const QVariant &value)
{
    // A null value shows today, so an empty column never leaves the picker on an arbitrary date.
    if (value.isNull())
        return QDate::currentDate();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        // A blank or all-space text also means today; any other text falls through to the number
        // parse below.
        if (value.toString().trimmed().isEmpty())
            return QDate::currentDate();
        break;
    default:
        break;
    }
    bool ok = false;
    // Numbers and numeric texts are read as day serials, so "45000" converts, while "abc" fails
    // and throws before the picker changes.
    const double serial = value.toDouble(&ok);
    if (!ok)
        throw EKavroError(QStringLiteral("\"%1\" is not a valid date").arg(value.toString()));
    return SerialToDate(serial);
}

// A date-only picker keeps its value in UTC, so date and time are set as
// wall-clock fields rather than through a local QDateTime.
void SetPickerDateTime(QDateTimeEdit *picker, const QDate &date, const QTime &time)
{
    picker->setDate(date);
    picker->setTime(time);
}

// An editable combo shows any text as given. Otherwise an exact, case-sensitive match is tried
// first, then a case-insensitive one ("abc" finds "ABC"); if neither matches, the index is -1 and
// no choice is shown.
void SetComboText(QComboBox *combo, const QString &text)
{
    if (combo->isEditable()) {
        combo->setEditText(text);
        return;
    }
    // A drop-down list can only show one of its choices; anything else empties it.
    int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = combo->findText(text, Qt::MatchFixedString);
    combo->setCurrentIndex(index);
}
}

// The kind is fixed here, and later methods cast Control by it, so Control must keep pointing at
// the same widget.
TOControl::TOControl(QWidget *control)
    : Control(control), m_kind(KindOf(control))
{
}

TOControl::TKind TOControl::KindOf(const QWidget *control)
{
    // qobject_cast also accepts subclasses, so a derived widget takes the kind of the first test
    // it passes.
    if (qobject_cast<const QComboBox *>(control))
        return TKind::ComboBox;
    if (qobject_cast<const QDateTimeEdit *>(control))
        return TKind::DatePicker;
    if (qobject_cast<const QLineEdit *>(control))
        return TKind::Edit;
    if (qobject_cast<const TLabeledEdit *>(control))
        return TKind::LabeledEdit;
    if (qobject_cast<const QPlainTextEdit *>(control))
        return TKind::PlainMemo;
    if (qobject_cast<const QTextEdit *>(control))
        return TKind::RichMemo;
    return TKind::None;
}

bool TOControl::IsBindable(const QWidget *control)
{
    return KindOf(control) != TKind::None;
}

QString TOControl::Name() const
{
    return Control->objectName();
}

void TOControl::Clear()
{
    switch (m_kind) {
    case TKind::ComboBox: {
        auto *combo = static_cast<QComboBox *>(Control);
        // clear() removes the list's items as well as the selection, so a cleared combo has no
        // choices left.
        combo->clear();
        combo->clearEditText();
        break;
    }
    case TKind::DatePicker: {
        // A date picker has no empty state, so clearing it shows the current date and time.
        const QDateTime now = QDateTime::currentDateTime();
        SetPickerDateTime(static_cast<QDateTimeEdit *>(Control), now.date(), now.time());
        break;
    }
    case TKind::Edit:
        static_cast<QLineEdit *>(Control)->clear();
        break;
    case TKind::LabeledEdit:
        static_cast<TLabeledEdit *>(Control)->setText(QString());
        break;
    case TKind::PlainMemo:
        static_cast<QPlainTextEdit *>(Control)->clear();
        break;
    case TKind::RichMemo:
        static_cast<QTextEdit *>(Control)->clear();
        break;
    case TKind::None:
        break;
    }
}

QVariant TOControl::GetValue() const
{
    switch (m_kind) {
    case TKind::ComboBox:
        // For a combo with no current choice, this is an empty text.
        return static_cast<QComboBox *>(Control)->currentText();
    case TKind::DatePicker:
        // date() and time() are the wall-clock fields whatever the picker's zone.
        return DateTimeToSerial(static_cast<QDateTimeEdit *>(Control)->dateTime());
    case TKind::Edit:
        return static_cast<QLineEdit *>(Control)->text();
    case TKind::LabeledEdit:
        return static_cast<TLabeledEdit *>(Control)->text();
    case TKind::PlainMemo:
        // LF line ends are stored as CR LF. A rich memo gives only its plain text, so any
        // formatting is not stored.
        return ToStoredLines(static_cast<QPlainTextEdit *>(Control)->toPlainText());
    case TKind::RichMemo:
        return ToStoredLines(static_cast<QTextEdit *>(Control)->toPlainText());
    case TKind::None:
        break;
    }
    // The None kind also answers an empty text, which keeps GetValue non-null for every kind.
    return QString();
}

void TOControl::SetValue(const QVariant &value)
{
    // A null column shows as an empty text.
    const QString text = value.toString();
    switch (m_kind) {
    case TKind::ComboBox:
        SetComboText(static_cast<QComboBox *>(Control), text);
        break;
    case TKind::DatePicker: {
        auto *picker = static_cast<QDateTimeEdit *>(Control);
        // Only the date is replaced; the picker's current time of day is passed back unchanged. If
        // DateOf throws, the picker keeps its old value.
        SetPickerDateTime(picker, DateOf(value), picker->time());
        break;
    }
    case TKind::Edit:
        static_cast<QLineEdit *>(Control)->setText(text);
        break;
    case TKind::LabeledEdit:
        static_cast<TLabeledEdit *>(Control)->setText(text);
        break;
    case TKind::PlainMemo:
        static_cast<QPlainTextEdit *>(Control)->setPlainText(FromStoredLines(text));
        break;
    case TKind::RichMemo:
        static_cast<QTextEdit *>(Control)->setPlainText(FromStoredLines(text));
        break;
    case TKind::None:
        break;
    }
}

void TOControl::SetReadOnly(bool readOnly)
{
    // The flag is recorded for every kind, including None, whose widget itself is left untouched.
    ReadOnly = readOnly;
    switch (m_kind) {
    case TKind::ComboBox:
    case TKind::DatePicker:
        // Combo boxes and date pickers are disabled rather than set read-only, so they appear
        // greyed out.
        Control->setEnabled(!readOnly);
        break;
    case TKind::Edit:
        static_cast<QLineEdit *>(Control)->setReadOnly(readOnly);
        break;
    case TKind::LabeledEdit:
        static_cast<TLabeledEdit *>(Control)->setReadOnly(readOnly);
        break;
    case TKind::PlainMemo:
        static_cast<QPlainTextEdit *>(Control)->setReadOnly(readOnly);
        break;
    case TKind::RichMemo:
        static_cast<QTextEdit *>(Control)->setReadOnly(readOnly);
        break;
    case TKind::None:
        break;
    }
}

bool TOControls::IsContainer(const QWidget *widget)
{
    // Panels are plain QWidgets and QFrames only: subclasses of them (labels,
    // list views, the program's own screens) are controls in their own right.
    const QMetaObject *meta = widget->metaObject();
    // The meta objects are compared exactly, so subclasses such as QLabel do not count as panels.
    // Group boxes are matched with qobject_cast, so subclasses of QGroupBox do count.
    if (qobject_cast<const QGroupBox *>(widget) || meta == &QFrame::staticMetaObject
        || meta == &QWidget::staticMetaObject)
        return true;
    // A tab page, whatever its class: a QTabWidget keeps its pages in an inner stack.
    const auto *stack = qobject_cast<const QStackedWidget *>(widget->parentWidget());
    const auto *tabs = stack ? qobject_cast<const QTabWidget *>(stack->parentWidget()) : nullptr;
    // A widget counts as a tab page only when its parent is a QStackedWidget whose parent is a
    // QTabWidget that lists it as a page.
    return tabs && tabs->indexOf(widget) >= 0;
}

void TOControls::Collect(QWidget *container)
{
    // A null container adds nothing.
    if (!container)
        return;
    // A labelled edit holds widgets of its own but is bound as one control,
    // so the kinds are tried before the containers.
    if (TOControl::IsBindable(container)) {
        // A bindable widget is wrapped as one entry and its children are not visited. Calling
        // Collect again on the same container appends its controls a second time.
        m_items.push_back(std::make_unique<TOControl>(container));
        return;
    }
    if (!IsContainer(container))
        return;
    // Walk order follows children(), so entries appear in the order the widgets were created
    // within each container; non-widget children are skipped.
    for (QObject *child : container->children()) {
        if (auto *widget = qobject_cast<QWidget *>(child))
            Collect(widget);
    }
}

void TOControls::ClearAll()
{
    for (const auto &item : m_items)
        item->Clear();
}

TOControl *TOControls::FindByName(const QString &name) const
{
    // This is a linear search in walk order, so the first of several equally named controls wins.
    for (const auto &item : m_items) {
        if (item->Name() == name)
            return item.get();
    }
    return nullptr;
}
