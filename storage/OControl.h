#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class QWidget;

// One data-entry control of a screen tied to the table column of the same
// name: combo box, date picker, edit, labelled edit or memo. The control
// belongs to its screen, never to this object.
class TOControl
{
public:
    explicit TOControl(QWidget *control);

    // True for the five kinds of control that can be bound.
    static bool IsBindable(const QWidget *control);

    QString Name() const;
    void Clear();
    // Text kinds give text (never null); a date picker gives its date and
    // time of day as a day serial.
    QVariant GetValue() const;
    // A date picker takes a day serial (or a date) and keeps its time of day;
    // null shows today. Throws EKavroError for text that is not a number.
    void SetValue(const QVariant &value);
    void SetReadOnly(bool readOnly);

    QWidget *Control;
    bool ReadOnly = false;

private:
    enum class TKind { None, ComboBox, DatePicker, Edit, LabeledEdit, PlainMemo, RichMemo };
    static TKind KindOf(const QWidget *control);

    TKind m_kind;
};

// The bound controls found inside one container of a screen, in the order
// of a depth-first walk. Owns its entries, never the controls.
class TOControls
{
public:
    TOControls() = default;

    // Appends the bound controls of the container: group boxes, panels
    // (plain QWidget or QFrame) and tab pages are searched, to any depth;
    // any other widget is bound if it is of a bindable kind, else skipped.
    void Collect(QWidget *container);

    int Count() const { return static_cast<int>(m_items.size()); }
    TOControl &Items(int index) { return *m_items.at(static_cast<size_t>(index)); }
    const TOControl &Items(int index) const { return *m_items.at(static_cast<size_t>(index)); }

    void ClearAll();
    // The first entry whose control name equals `name` exactly, letter case
    // included; nullptr when there is none.
    TOControl *FindByName(const QString &name) const;

private:
    static bool IsContainer(const QWidget *widget);

    std::vector<std::unique_ptr<TOControl>> m_items;
};
