/*
 * Carries the mute choice from the stored preference to the audio pause and the button faces, once
 * at start and again on each press.
 */
#include "shell/SonidoManager.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/World.h"

namespace hoyo {

void SonidoManager::start() {
    // Without a stored value the default 0 applies, so a first run starts unmuted.
    isMuted = world().prefs().getInt("MUTED", 0) == 1;
    aplicarPausa();
    mostrarCaras();
}

void SonidoManager::MutePressed() {
    isMuted = !isMuted;
    aplicarPausa();
    world().prefs().setInt("MUTED", isMuted ? 1 : 0);
    if (click) click->play();
    mostrarCaras();
}

void SonidoManager::aplicarPausa() {
    if (Audio* audio = world().service<Audio>()) audio->setPaused(isMuted);
}

void SonidoManager::mostrarCaras() {
    if (btnSonidoOFF) btnSonidoOFF->setActive(isMuted);
    if (btnSonidoON) btnSonidoON->setActive(!isMuted);
}

}  // namespace hoyo
