#pragma once

namespace hoyo {

class Automation;

// Script command of the consent popup:
//   consent   prints one line: whether the popup is shown, then its texts and the labels of
//             its visible policy links, e.g.
//             consent shown title="Your privacy" body="..." question="..." accept="Accept"
//             reject="Reject" links="Zentrova Ads Policy"
//             (line breaks in a text print as \n). Without a registered popup it logs an
//             error and stops the script with exit code 1.
// Its buttons are reached with `click NAME` (see docs/consent.md).
void addConsentCommands(Automation& automation);

}  // namespace hoyo
