#pragma once
// Base for a behaviour of which one instance shall exist: the instance is the first T of the
// loaded scenes, or else one made on a new object that survives scene loads. Once any T is
// destroyed, Instance() answers null for the rest of the process.

#include "platform/behaviour.hpp"
#include "platform/world.hpp"

namespace furrow {

template <class T>
class MonoSingleton : public Behaviour {
public:
    /// The one T: null once destroyed; else the held one, the first active T of the loaded
    /// scenes, or a new T on a new object named after the type.
    static T* Instance() {
        if (destroyed_) return nullptr;
        if (!instance_) instance_ = Ref<T>(World::current().template find_first<T>());
        if (!instance_) {
            World& w = World::current();
            GameObject* holder = w.create(T::static_type_name());
            w.dont_destroy_on_load(holder);
            instance_ = Ref<T>(holder->template add_component<T>());
        }
        return instance_.get();
    }

    void on_destroy() override {
        if (T* held = instance_.get(); held && held != this) World::current().destroy(held);
        instance_.reset();
        destroyed_ = true;
    }

protected:
    MonoSingleton() = default;

private:
    static inline Ref<T> instance_;
    static inline bool destroyed_ = false;
};

}  // namespace furrow
