#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

namespace hoyo {

// Base of everything the engine owns and game code refers to. Its life token expires when
// the engine destroys it, which is what makes a Ref read as empty afterwards.
class Object {
public:
    Object() : life_(std::make_shared<char>(0)) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::weak_ptr<char> lifeToken() const { return life_; }
    bool destroyed() const { return !life_; }

protected:
    void expireLife() { life_.reset(); }

private:
    std::shared_ptr<char> life_;
};

class DestroyedObjectError : public std::runtime_error {
public:
    DestroyedObjectError() : std::runtime_error("reference to an object that has been destroyed or was never set") {}
};

// A handle that tests as empty once its object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) life_ = object->lifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_.expired() ? nullptr : ptr_; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &operator*(); }
    T& operator*() const {
        T* p = get();
        if (!p) throw DestroyedObjectError();
        return *p;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace hoyo
