#pragma once

#include <map>
#include <optional>
#include <string>

#include <SDL2/SDL.h>
#include <glm/glm.hpp>

namespace hoyo {

class Input;
class Window;
struct Screen;

// The input backend of a window: turns SDL's key, mouse, wheel and finger events into the
// Input state. SDL counts y from the top in window points, the game from the bottom in
// drawable pixels. The first finger down also drives the pointer; SDL's own mouse events
// made from touches (and touches made from the mouse) are ignored, so nothing counts twice.
class SdlInput {
public:
    // Listens to the window's events until destroyed.
    SdlInput(Input& input, Window& window);
    // Not connected: events come through handle() (tests).
    SdlInput(Input& input, const Screen& screen);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void handle(const SDL_Event& event);
    // "back" for Escape and the platform's back button, otherwise SDL's key name in lower
    // case ("a", "space", "left shift"); empty for keys without a name.
    static std::string keyName(SDL_Keycode key);

private:
    void onKey(const SDL_KeyboardEvent& e);
    void onMouseMotion(const SDL_MouseMotionEvent& e);
    void onMouseButton(const SDL_MouseButtonEvent& e);
    void onWheel(const SDL_MouseWheelEvent& e);
    void onFinger(const SDL_TouchFingerEvent& e);
    void onFingerDown(SDL_FingerID id, glm::vec2 position);
    void onFingerUp(SDL_FingerID id, glm::vec2 position);
    void releaseAll();
    glm::vec2 fromWindow(Uint32 windowId, int x, int y) const;
    glm::vec2 fromFinger(float x, float y) const;
    int freeFingerIndex() const;

    Input& input_;
    const Screen& screen_;
    Window* window_ = nullptr;
    int handler_ = 0;
    std::map<SDL_FingerID, int> fingers_;  // SDL's finger id -> the game's small finger index
    std::optional<SDL_FingerID> pointerFinger_;
};

}  // namespace hoyo
