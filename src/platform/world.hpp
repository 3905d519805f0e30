#pragma once
// The world: loaded scenes, the frame loop in its fixed order, scheduling, lookups, and the
// engine services behaviours call on (time, preferences, input, random numbers, audio and screen
// settings, links, screen capture).
//
// Frame order: input events and UI handlers → physics steps (each: every physics-step callback,
// the physics world's step, then trigger and collision reports) → frame callbacks → due delayed
// calls and timed sequences → after-frame callbacks → render → end of frame (destruction queue,
// then a requested scene load). First-frame callbacks run before a behaviour's first physics-step
// or frame callback.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/behaviour.hpp"
#include "platform/game_object.hpp"
#include "platform/input.hpp"
#include "platform/link_opener.hpp"
#include "platform/object_index.hpp"
#include "platform/preferences.hpp"
#include "platform/random.hpp"
#include "platform/screen_capture.hpp"
#include "platform/time.hpp"

namespace furrow {

/// An asynchronous scene load: progress 0..1, held at 0.9 until activation is allowed.
struct AsyncLoad {
    std::string scene;
    float progress = 0.0f;
    bool allow_scene_activation = true;
    bool is_done = false;
    bool failed = false;
};

class Scene {
public:
    const std::string& name() const { return name_; }
    bool loaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    std::string name_;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

/// The physics world, added by the physics module; the world steps it and it reports contacts.
class PhysicsSystem {
public:
    virtual ~PhysicsSystem() = default;
    virtual void step(float seconds) = 0;
    /// An object is about to go: forget its bodies and report the leaves of its contacts.
    virtual void forget(GameObject& object) = 0;
    /// A whole scene is about to go: forget its bodies without reports.
    virtual void scene_unloading(Scene&) {}
};

/// Settings of the screen and the audio listener that behaviours change, and the screen's size.
struct DeviceSettings {
    float master_volume = 1.0f;
    int sleep_timeout = -2;  // -1: never sleep; -2: the system's setting
    bool cursor_locked = false;
    /// The drawable size in pixels: the window's on the desktop, a 1280x720 screen headless.
    int screen_width = 1280;
    int screen_height = 720;
};

class World {
public:
    /// Creates the world and makes it the current one. There is one at a time.
    explicit World(std::filesystem::path asset_dir = default_asset_dir());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static bool exists();
    static std::filesystem::path default_asset_dir();

    // Services.
    Time& time() { return time_; }
    Preferences& prefs() { return prefs_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    DeviceSettings& device() { return device_; }
    LinkOpener& links() { return links_; }
    ScreenCapture& capture() { return capture_; }
    const std::filesystem::path& asset_dir() const { return asset_dir_; }
    void set_physics(std::unique_ptr<PhysicsSystem> physics);
    PhysicsSystem* physics() { return physics_.get(); }
    /// Called after the after-frame callbacks (the desktop build draws there).
    void set_render_hook(std::function<void()> hook) { render_hook_ = std::move(hook); }

    // Objects.
    /// A new empty object in the active scene (or under `parent`).
    GameObject* create(std::string name, Transform* parent = nullptr);
    /// A copy of `original` and everything below it, with references inside the copy pointing
    /// into the copy. It lands under `parent` (or the active scene's root) with the given pose.
    GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    /// Destroys at the end of this frame, or `delay` seconds of scaled time later.
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component, float delay = 0.0f);
    /// Destroys at once, with the disable and destroy callbacks.
    void destroy_now(GameObject* object);
    void destroy_now(Component* component);
    /// Keeps a root object (or the root of its hierarchy) across scene loads.
    void dont_destroy_on_load(GameObject* object);

    // Lookups (active objects only, first in the order each_object visits them).
    /// By name, or by a path of names from a root ("Canvas/Pause/Resume").
    GameObject* find(std::string_view name_or_path) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    template <class T>
    T* find_first() const;
    template <class T>
    std::vector<T*> find_all() const;
    /// Visits objects of the loaded scenes in hierarchy order (inactive ones too when asked).
    void each_object(const std::function<void(GameObject&)>& fn, bool include_inactive = false) const;
    /// The object at a path from a loaded scene's roots, active or not.
    GameObject* find_path(std::string_view path, bool include_inactive) const;

    /// Which objects a lookup sees: active ones only; inactive ones too; inactive ones too, but
    /// an active one first.
    enum class Among { active, any, active_first };
    /// The objects by name and tag and the components by type, in every scene: lookups filter
    /// them with first_of.
    const ObjectIndex& index() const { return index_; }
    /// The first of `candidates` in the loaded scenes that `accept` takes, by `among` and then
    /// in the order each_object visits them.
    template <class Accept>
    GameObject* first_of(const std::vector<GameObject*>& candidates, Among among, Accept&& accept) const;
    GameObject* first_of(const std::vector<GameObject*>& candidates, Among among) const {
        return first_of(candidates, among, [](const GameObject&) { return true; });
    }
    /// The first of `candidates` (by their objects, then their order on the object), or null.
    Component* first_component(const std::vector<Component*>& candidates, Among among) const;
    /// The active ones of `candidates` in that order.
    std::vector<Component*> active_components(const std::vector<Component*>& candidates) const;
    /// True when the object is in a loaded scene and, for Among::active, active with its parents.
    bool sees(const GameObject& object, Among among) const;
    /// True when each_object visits `a` before `b`; both are in the loaded scenes.
    bool visits_before(const GameObject& a, const GameObject& b) const;
    /// Grows whenever an object is created, destroyed, re-parented, activated or deactivated, or
    /// gains or loses a component: what a behaviour found in the hierarchy stands while it stays.
    /// GameObject::changed_below() tells the same of one object's hierarchy.
    std::uint64_t hierarchy_version() const { return hierarchy_version_; }
    /// Grows with hierarchy_version() and whenever an object is renamed or retagged: what a lookup
    /// by path, name, tag or type found stands while it stays.
    std::uint64_t lookup_version() const { return hierarchy_version_ + index_.changes(); }
    /// Something changed at `at`: the version grows, and so does it for `at` and its parents.
    void hierarchy_changed(GameObject& at);

    // Scenes.
    /// Loads a scene by name at the end of this frame. A name the build lacks is a logged error.
    void load_scene(std::string name);
    /// Loads a scene over the next frames; it replaces the current scene when allowed.
    std::shared_ptr<AsyncLoad> load_scene_async(std::string name);
    bool has_scene(std::string_view name) const;
    std::filesystem::path scene_file(std::string_view name) const;
    Scene& active_scene() { return *active_scene_; }
    Scene& persistent_scene() { return *persistent_scene_; }
    /// True while a scene change is requested or an async load is under way.
    bool loading() const;
    /// Scene files that failed to build so far (malformed), and the loader's message for the last.
    std::uint64_t failed_scene_loads() const { return failed_scene_loads_; }
    const std::string& last_scene_load_error() const { return last_scene_load_error_; }
    void quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }
    /// Wall-clock seconds the last frame spent in its physics steps (for the frame-time overlay),
    /// once measuring is switched on; 0 until then.
    double physics_seconds() const { return physics_seconds_; }
    void measure_physics_seconds(bool on) { measure_physics_ = on; }

    /// Runs one frame of `real_seconds` real time.
    void frame(float real_seconds);

    /// Runs `fn` at the start of the next frame, before its input, unless `owner` is gone by then;
    /// what it raises is logged with `owner` named. Events from outside the frame loop (an ad
    /// network's callbacks) reach the game this way: on the main thread, between frames.
    void post(Behaviour& owner, std::function<void()> fn);
    /// The app went to the background (true) or came back (false): every behaviour is told.
    void application_pause(bool paused);

    // Scheduling (used by Behaviour).
    void schedule_invoke(Behaviour& b, std::string_view method, float delay, float rate);
    void cancel_invokes(const Behaviour& b, std::string_view method);
    bool has_invoke(const Behaviour& b, std::string_view method) const;
    void watch_sequences(Behaviour& b);

    // Engine internals used by GameObject, the scene builder and the physics module.
    void behaviour_activated(Behaviour& b);
    void behaviour_deactivated(Behaviour& b);
    /// The callbacks the world runs for every live behaviour, each frame or physics step (the
    /// first three of BehaviourCallback).
    using Callback = BehaviourCallback;
    /// The behaviour's started, enabled or active flag changed: it is called, or not, from now on.
    void refresh_callbacks(Behaviour& b);
    /// The behaviour's class has no such callback of its own: it is not called for it again.
    void lacks_callback(Behaviour& b, Callback callback);
    /// Runs a callback, catching and logging what it raises with the object and callback named.
    template <class F>
    void guard(Behaviour& b, std::string_view callback, F&& fn);
    void report_callback_error(Behaviour& b, std::string_view callback, const char* what);
    /// A scene that is not loaded, for building objects before they appear.
    Scene& staging() { return *staging_; }
    GameObject* create_in(Scene& scene, std::string name, Transform* parent);
    /// Moves a staged root into a loaded scene (or under a parent) and activates it.
    void place(GameObject* root, Scene& scene, Transform* parent);
    /// A hash of every transform and stored value: the same script and seed give the same hash.
    std::uint64_t state_hash() const;
    std::size_t behaviour_count() const;

private:
    friend class GameObject;  // re-parenting moves an object into its parent's scene
    class VisitOrder;
    struct Invoke {
        Ref<Behaviour> target;
        std::string method;
        double start;  // when it was scheduled
        double due;
        float rate;  // < 0: once
    };
    struct DelayedDestroy {
        ObjectId target;
        double start;
        double due;
    };
    struct Posted {
        Ref<Behaviour> owner;
        std::function<void()> fn;
    };
    struct PendingAsync {
        std::shared_ptr<AsyncLoad> op;
        std::unique_ptr<class SceneBuilder> builder;
    };

    void run_posted();
    // Runs `callback` for each live behaviour that has it, in slot order, among the first `count`
    // slots; what a callback changes counts for the slots after it.
    template <class F>
    void each_listening(Callback callback, std::size_t count, std::string_view name, F&& fn);
    void stop_listening(std::size_t slot);  // a behaviour leaves the slot
    void run_first_frames();
    void run_physics(float dt);
    void run_due();
    void end_of_frame();
    void advance_async();
    void scene_load_failed(std::string error);  // logs it and keeps it for failed_scene_loads()
    bool switch_to(std::unique_ptr<Scene> scene);
    void unload(Scene& scene);
    void move_to_scene(GameObject& object, Scene& scene);
    void adopt(Scene& scene, std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> release(GameObject& object);
    void remove_object(GameObject& object);
    void compact_behaviours();

    static World* current_;
    std::filesystem::path asset_dir_;
    Time time_;
    Preferences prefs_;
    Input input_;
    Random random_;
    DeviceSettings device_;
    LinkOpener links_;
    ScreenCapture capture_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::function<void()> render_hook_;
    ObjectIndex index_;  // before the scenes: their objects leave it as they go
    std::uint64_t hierarchy_version_ = 0;

    std::unique_ptr<Scene> persistent_scene_;
    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> staging_;
    std::vector<Behaviour*> behaviours_;  // null entries are removed at the end of the frame
    std::size_t dead_behaviours_ = 0;
    // Per callback a bit per slot of behaviours_, set while that behaviour has started, is enabled
    // on an active object and has the callback: the frame's loops visit the set bits only.
    std::array<std::vector<std::uint64_t>, 3> listening_;
    std::vector<std::size_t> unstarted_;  // slots of the behaviours not started yet, in order
    std::vector<Ref<Behaviour>> sequence_owners_;
    std::vector<Invoke> invokes_;
    std::vector<Posted> posted_;
    std::vector<ObjectId> destroy_queue_;
    std::vector<DelayedDestroy> delayed_destroys_;
    std::string pending_load_;
    std::uint64_t failed_scene_loads_ = 0;
    std::string last_scene_load_error_;
    std::vector<PendingAsync> async_loads_;
    double physics_accumulator_ = 0.0;
    double physics_seconds_ = 0.0;
    bool measure_physics_ = false;
    bool quit_requested_ = false;
};

template <class F>
void World::guard(Behaviour& b, std::string_view callback, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        report_callback_error(b, callback, e.what());
    }
}

template <class Accept>
GameObject* World::first_of(const std::vector<GameObject*>& candidates, Among among, Accept&& accept) const {
    GameObject* best = nullptr;
    for (GameObject* o : candidates) {
        if (!sees(*o, among) || !accept(*o)) continue;
        if (!best) {
            best = o;
            continue;
        }
        bool active = o->active_in_hierarchy(), best_active = best->active_in_hierarchy();
        if (among == Among::active_first && active != best_active ? active : visits_before(*o, *best)) best = o;
    }
    return best;
}

template <class T>
T* World::find_first() const {
    return dynamic_cast<T*>(first_component(index_.of_type<T>(), Among::active));
}

template <class T>
std::vector<T*> World::find_all() const {
    std::vector<T*> out;
    for (Component* c : active_components(index_.of_type<T>())) out.push_back(dynamic_cast<T*>(c));
    return out;
}

// Short calls for behaviours: the engine work a behaviour does, behind small names.
inline World& world() { return World::current(); }
inline Time& game_time() { return World::current().time(); }
inline Preferences& prefs() { return World::current().prefs(); }

}  // namespace furrow
