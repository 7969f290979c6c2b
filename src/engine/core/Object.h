// Frostpath engine: the base of everything that lives in a scene or in content, and weak handles to it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

namespace fp {

class TypeInfo;

// Shared by an object and every handle to it; outlives the object so handles can tell it is gone.
struct LifeToken {
    bool alive = true;
};

// Thrown when code reaches through a handle whose object is gone. The frame loop catches it
// around every component call, logs it and goes on, so a stale reference never crashes the game.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    uint64_t InstanceId() const { return _id; }
    bool Alive() const { return !_dead; }
    // Made on first use: most objects never have a handle, a delayed call or a listener, and a
    // token each cost them an allocation and one more place in memory to read when they go.
    // Main thread only, as the object itself.
    const std::shared_ptr<LifeToken>& Token() const {
        if (!_token) MakeToken();
        return _token;
    }
    // The token if one was made; never makes one.
    const LifeToken* TokenIfMade() const { return _token.get(); }

    virtual const TypeInfo& Type() const;

    // Game objects and components: gone for every handle now, removed at the end of the frame.
    static void Destroy(Object* object);
    static void Destroy(Object& object) { Destroy(&object); }

    // Objects come and go by the thousand (see ObjectMemory). Every object is deleted through
    // its virtual destructor, so the sized delete learns the size of what it frees.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
    static void operator delete(void* block, std::size_t size) noexcept;
    static void operator delete(void* block, std::size_t size, std::align_val_t alignment) noexcept {
        ::operator delete(block, size, alignment);
    }

protected:
    // For the engine: the object is gone from now on (handles read as empty).
    void MarkDead() {
        _dead = true;
        if (_token) _token->alive = false;
    }
    friend class Engine;
    friend class GameObject;

private:
    virtual void DestroyDeferred();
    void MakeToken() const;

    std::string _name;
    // The object's own copy of its token's flag: the engine asks every object it tears down
    // whether it lives, and the token sits elsewhere in memory.
    uint64_t _id : 63;
    uint64_t _dead : 1;
    mutable std::shared_ptr<LifeToken> _token;
};

// A weak reference to an object: reads as empty as soon as its object is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _ptr(object) {
        if (object) _token = static_cast<const Object*>(object)->Token();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : _token(other.TokenRef()), _ptr(other.Raw()) {}

    explicit operator bool() const { return _ptr && _token && _token->alive; }
    T* Get() const { return *this ? _ptr : nullptr; }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    bool operator==(const Handle& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return !*this; }

    void Reset() { _ptr = nullptr; _token.reset(); }

    // For conversions and the serializer.
    const std::shared_ptr<LifeToken>& TokenRef() const { return _token; }
    T* Raw() const { return _ptr; }

private:
    T& Checked() const {
        if (!*this) throw MissingReferenceError("the object behind this reference was destroyed or never set");
        return *_ptr;
    }
    std::shared_ptr<LifeToken> _token;
    T* _ptr = nullptr;
};

template <class T, class U>
Handle<T> HandleCast(const Handle<U>& h) {
    return Handle<T>(dynamic_cast<T*>(h.Get()));
}

} // namespace fp
