#pragma once

#include <QString>

// The layouts of the client details page as data: what the two changing
// buttons say and do, which other buttons work, which tabs show, whether the
// bound controls can be typed into, and what Enter in a one-line field does.
// The screen applies a layout with one function; nothing else sets them.

enum class TClientAction { None, New, Add, Edit, Save, Cancel };

enum class TDetailsLayout {
    BlankAtCreation,   // start-up: a new client can be typed in at once
    BlankReset,        // no client: after Cancel with none to return to
    AfterDelete,       // the client was deleted
    Adding,            // New: typing a new client
    View,              // a client is shown, read-only
    Editing            // Edit: changing the shown client
};

enum class TDetailsTabs { SearchAndDetails, All, None };
enum class TBoundState { Unchanged, Editable, ReadOnly };

struct TDetailsLook
{
    TClientAction NewButton;       // btnNewClient
    TClientAction EditButton;      // btnEditClient
    bool EditButtonEnabled;
    bool PrintAndDeleteEnabled;
    TDetailsTabs Tabs;
    TBoundState Bound;
    TClientAction Enter;           // Enter in a one-line field of the page

    static const TDetailsLook &Of(TDetailsLayout layout);
    // The layouts in which the user types values that are not stored yet:
    // adding, editing, and the blank page at start-up, where a new client
    // can be typed in at once.
    static bool HoldsTypedValues(TDetailsLayout layout);
};

// The caption of a button that runs the action, with its keyboard accelerator.
QString ActionCaption(TClientAction action);
