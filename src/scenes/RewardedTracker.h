#pragma once

namespace hoyo {

class World;

// The tracker of ready rewarded videos ("ControladorIncentivado"): one per run. It keeps
// itself across scene loads and stays subscribed to the mediation, so a second one would
// count every ready video again; the scenes that need it ("Menu", "Debug") call this, and
// a later call finds the one already made.
void buildRewardedTracker(World& world);

}  // namespace hoyo
