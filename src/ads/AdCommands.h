#pragma once

namespace hoyo {

class Automation;

// Script commands that ask the mediation for ads: ad-banner I, ad-inter I, ad-rewarded I,
// ad-preload, ad-hide.
void addAdCommands(Automation& automation);

}  // namespace hoyo
