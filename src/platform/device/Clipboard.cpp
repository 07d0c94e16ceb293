/*
 * Each call asks anew whether SDL's video is up and picks the system clipboard or this process's
 * own copy, which setText fills either way.
 */
#include "platform/device/Clipboard.h"

#include <SDL.h>

#include <memory>

#include "platform/engine/Log.h"

namespace hoyo {
namespace {

bool systemClipboard() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The text from SDL_GetClipboardText belongs to the caller and must be released with SDL_free.
struct SdlFree {
    void operator()(char* text) const { SDL_free(text); }
};

}  // namespace

std::string Clipboard::text() const {
    if (!systemClipboard()) return local_;
    std::unique_ptr<char, SdlFree> text(SDL_GetClipboardText());
    return text ? std::string(text.get()) : local_;
}

bool Clipboard::setText(const std::string& text) {
    local_ = text;
    if (!systemClipboard()) return true;
    if (SDL_SetClipboardText(text.c_str()) == 0) return true;
    Log::warning(str("the clipboard refused the text: ", SDL_GetError()));
    return false;
}

}  // namespace hoyo
