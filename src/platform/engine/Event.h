#pragma once

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace hoyo {

// A handler with an identity, so that unsubscribing can find an equal subscription:
// two delegates are equal when they bind the same method to the same object (or the same
// free function, or carry the same explicit key).
template <class... Args>
class Delegate {
public:
    Delegate() = default;

    template <class T>
    static Delegate bind(T* object, void (T::*method)(Args...)) {
        Delegate d;
        d.target_ = object;
        static_assert(sizeof(method) <= sizeof(d.key_));
        std::memcpy(d.key_, &method, sizeof(method));
        d.fn_ = [object, method](Args... args) { (object->*method)(args...); };
        return d;
    }
    static Delegate bind(void (*function)(Args...)) {
        Delegate d;
        static_assert(sizeof(function) <= sizeof(d.key_));
        std::memcpy(d.key_, &function, sizeof(function));
        d.fn_ = function;
        return d;
    }
    // A lambda with an explicit identity (owner and key).
    static Delegate keyed(const void* owner, std::uintptr_t key, std::function<void(Args...)> fn) {
        Delegate d;
        d.target_ = owner;
        std::memcpy(d.key_, &key, sizeof(key));
        d.fn_ = std::move(fn);
        return d;
    }

    void operator()(Args... args) const { fn_(args...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const void* target() const { return target_; }
    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target_ == b.target_ && std::memcmp(a.key_, b.key_, sizeof(a.key_)) == 0;
    }

private:
    const void* target_ = nullptr;
    unsigned char key_[2 * sizeof(void*)] = {};
    std::function<void(Args...)> fn_;
};

// A multicast handler list. Subscribing appends, unsubscribing removes the last equal
// subscription; both replace the list in one compare-and-swap, so a raise works on the
// list as it was when the raise began.
template <class... Args>
class Event {
public:
    using Handler = Delegate<Args...>;
    using List = std::vector<Handler>;

    void subscribe(const Handler& h) {
        update([&](List& l) {
            l.push_back(h);
            return true;
        });
    }
    // False when no equal subscription was found.
    bool unsubscribe(const Handler& h) {
        bool found = false;
        update([&](List& l) {
            for (auto it = l.rbegin(); it != l.rend(); ++it) {
                if (*it == h) {
                    l.erase(std::next(it).base());
                    found = true;
                    return true;
                }
            }
            found = false;
            return false;
        });
        return found;
    }
    // The list as it is now; raising iterates such a snapshot.
    std::shared_ptr<const List> handlers() const { return list_.load(); }
    std::size_t count() const {
        auto l = list_.load();
        return l ? l->size() : 0;
    }
    bool empty() const { return count() == 0; }
    void raise(Args... args) const {
        auto snapshot = list_.load();
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h(args...);
    }
    void clear() { list_.store(nullptr); }

private:
    template <class Edit>
    void update(Edit edit) {
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(old ? *old : List{});
            if (!edit(*next)) return;
            std::shared_ptr<const List> replacement = next->empty() ? nullptr : std::move(next);
            if (list_.compare_exchange_weak(old, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace hoyo
