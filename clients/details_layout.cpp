/*
 * Keeps the fixed look of each details-page layout as one table row, indexed by the layout's enum
 * value, along with the captions of the actions its buttons run. Of picks a row by position, so
 * the rows must stay in the enum's order, one per layout.
 */
#include "details_layout.h"

namespace {
using A = TClientAction;
using T = TDetailsTabs;
using B = TBoundState;

// One row per TDetailsLayout, in its order.
const TDetailsLook Layouts[] = {
    //  New button  Edit button  Edit on Print/Delete  Tabs                  Bound controls  Enter
    {A::Add,      A::Cancel,   false,   false,        T::SearchAndDetails,  B::Editable,    A::Add},    // BlankAtCreation
    {A::Add,      A::Cancel,   false,   false,        T::SearchAndDetails,  B::Unchanged,   A::Add},    // BlankReset
    {A::New,      A::Cancel,   false,   false,        T::SearchAndDetails,  B::Unchanged,   A::None},   // AfterDelete
    {A::Add,      A::Cancel,   true,    false,        T::None,              B::Editable,    A::Add},    // Adding
    {A::New,      A::Edit,     true,    true,         T::All,               B::ReadOnly,    A::None},   // View
    {A::Cancel,   A::Save,     true,    false,        T::None,              B::Editable,    A::Save},   // Editing
};
}

const TDetailsLook &TDetailsLook::Of(TDetailsLayout layout)
{
    // The layout must be one of the six enum values; for example, View reads Layouts[4], whose
    // edit button runs Edit and whose controls are read-only.
    return Layouts[int(layout)];
}

bool TDetailsLook::HoldsTypedValues(TDetailsLayout layout)
{
    // BlankReset and AfterDelete are blank as well, but their bound controls stay as they were, so
    // what they show does not count as typed.
    return layout == TDetailsLayout::BlankAtCreation || layout == TDetailsLayout::Adding
        || layout == TDetailsLayout::Editing;
}

QString ActionCaption(TClientAction action)
{
    switch (action) {
    case TClientAction::New: return QStringLiteral("&New");
    case TClientAction::Add: return QStringLiteral("&Add");
    case TClientAction::Edit: return QStringLiteral("&Edit");
    case TClientAction::Save: return QStringLiteral("&Save");
    case TClientAction::Cancel: return QStringLiteral("&Cancel");
    case TClientAction::None: break;
    }
    // None gets an empty caption, as does any value outside the enum.
    return {};
}
