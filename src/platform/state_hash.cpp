/*
 * Folds the world's objects and the stored preferences into one 64-bit number. Each byte is xored
 * in and then multiplied through, so order counts as well as content: the same objects visited in
 * another order normally hash differently. Floats go in by their bits, so even a tiny drift in a
 * pose counts.
 */
#include "platform/state_hash.hpp"

#include <cstring>

#include "platform/scene_builder.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void f(float v) {
        if (v == 0.0f) v = 0.0f;  // -0 and +0 hash alike
        bytes(&v, sizeof v);
    }
};

}  // namespace

std::uint64_t compute_state_hash(const World& world) {
    Fnv fnv;
    world.each_object(
        [&](GameObject& o) {
            std::string path = object_path(o);
            fnv.bytes(path.data(), path.size());
            bool active = o.active_self();
            fnv.bytes(&active, 1);
            const Transform& t = o.transform();
            // The pose is local: moving a parent changes the parent's share, not its children's.
            for (int i = 0; i < 3; ++i) fnv.f(t.local_position()[i]);
            for (int i = 0; i < 4; ++i) fnv.f(t.local_rotation()[i]);
            for (int i = 0; i < 3; ++i) fnv.f(t.local_scale()[i]);
        },
        true);
    std::uint64_t prefs = const_cast<World&>(world).prefs().hash();
    fnv.bytes(&prefs, sizeof prefs);
    return fnv.h;
}

}  // namespace furrow
