#pragma once

namespace hoyo {

class GameObject;
class World;

// The consent popup over the menus, hidden until the mediation or the ad-settings button
// shows it. Built once per run (it is kept across scene loads); a later call returns the
// kept one. Object names, for scripts and tests:
//   PopupGDPR            the root, carrying InGDPRPopup
//     PanelGDPR          child 0: the dimmed backdrop and the panel, shown as a whole
//       ... TextoGeneral, Pregunta, BotonAceptarGDPR, BotonRechazarGDPR,
//       LinksPoliticas/LinkPoliticas0..3 (hidden until a network controller claims one)
GameObject& buildConsentPopup(World& world);

}  // namespace hoyo
