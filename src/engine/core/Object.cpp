#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/TypeInfo.h"

#include <atomic>

namespace fp {

namespace {
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Object::Object() : _id(NextId()), _dead(false) {}

Object::~Object() {
    _dead = true;
    if (_token) _token->alive = false;
}

void Object::MakeToken() const {
    _token = std::allocate_shared<LifeToken>(ObjectMemoryAllocator<LifeToken>());
    // A handle first made to an object already destroyed reads as empty.
    _token->alive = !_dead;
}

const TypeInfo& Object::Type() const {
    static const TypeInfo info = [] {
        TypeInfo t;
        t.name = "Object";
        return t;
    }();
    return info;
}

void* Object::operator new(std::size_t size) { return ObjectMemory::Allocate(size); }

void Object::operator delete(void* block, std::size_t size) noexcept { ObjectMemory::Free(block, size); }

void Object::Destroy(Object* object) {
    if (!object || !object->Alive()) return;
    object->DestroyDeferred();
}

void Object::DestroyDeferred() {
    // Plain objects (assets) are owned by the content and never destroyed from game code.
}

} // namespace fp
