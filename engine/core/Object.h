#pragma once

#include <memory>

namespace engine {

// Base of everything a Ref can point at. The life token lives exactly as long as the object, so a
// Ref sees the object as gone the moment it is deleted, with no registry to keep in sync.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<void> LifeToken() const { return _life; }

private:
    std::shared_ptr<char> _life = std::make_shared<char>(0);
};

}  // namespace engine
