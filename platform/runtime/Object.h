#pragma once
// Base of everything the world owns. The lifetime token lets weak handles (Ref<T>) see a destruction.
#include <memory>

struct Lifetime {
    bool alive = true;
};

class Object {
public:
    Object() : life(std::make_shared<Lifetime>()) {}
    virtual ~Object() { life->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<Lifetime>& lifetime() const { return life; }

private:
    std::shared_ptr<Lifetime> life;
};
