/*
 * Numbers objects from 1 in construction order and ties each one's life token to its lifetime.
 */
#include "platform/core/Object.h"

namespace platform {

namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object(std::string name)
    : _name(std::move(name)), _instanceId(g_nextInstanceId++), _life(std::make_shared<LifeToken>()) {
    _life->object = this;
}

Object::~Object() { _life->object = nullptr; }

}  // namespace platform
