#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace hoyo::ui {

// The listener list of a UI control (a button's click). Listeners run in the order they
// were added; one that edits the list while it runs affects the next invoke only.
class UiEvent {
public:
    using Listener = std::function<void()>;

    // Returns an id for removeListener.
    int addListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void removeListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void removeAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void invoke() const {
        auto snapshot = listeners_;
        for (const Entry& e : snapshot)
            if (e.listener) e.listener();
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace hoyo::ui
