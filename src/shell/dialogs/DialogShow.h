#pragma once

namespace hoyo {

// What showing a dialog does when another one is already in front.
enum class DialogShow {
    DONT_SHOW_IF_OTHERS_SHOWING = 0,  // the new dialog is thrown away
    REPLACE_CURRENT = 1,              // the one in front closes first
    STACK = 2,                        // the one in front hides and returns when the new one closes
    SHOW_PREVIOUS = 3,                // brings back a dialog that is already on the stack
    OVER_CURRENT = 4,                 // the one in front stays visible beneath the new one
};

}  // namespace hoyo
