#pragma once
// The horse cart's pick-up and drop zones. Both zones run this behaviour; the zone's own tag
// ("Pickking" or "Dropping") selects its role. Picking moves goods from the ground onto the cart
// one press at a time; once all are on (`status`), the guidance moves to the drop zone, whose
// drop button unloads the cart item by item, and the last drop completes the level 2 s later.
// In levels 1 and 2 every pick and drop is covered by a short screen fade.

#include <vector>

#include "platform/behaviour.hpp"
#include "platform/type_registry.hpp"

namespace furrow {

class CartObjecctsManager : public Behaviour {
    FURROW_TYPE(CartObjecctsManager)

public:
    /// Item i on the side picking hides and dropping shows.
    std::vector<Ref<GameObject>> ObjectstoPic;
    /// Item i on the cart: picking shows it, dropping hides it.
    std::vector<Ref<GameObject>> ObjectsToDrop;
    Ref<GameObject> ButtonToPic;
    Ref<GameObject> ButtonToDrop;
    /// Items picked so far, shared by both zones (and the fruit plots); 0 at every level load.
    static inline int counter = 0;
    int dropcounter = 0;
    /// All items are on the cart, shared like `counter`; false at every level load.
    static inline bool status = false;
    /// Declared shared instance; nothing uses it.
    static inline Ref<CartObjecctsManager> instance;
    static CartObjecctsManager* Instance() { return instance.get(); }

    /// Pick button: one more item onto the cart.
    void PicFunction();
    /// Drop button: one more item off the cart.
    void DropFunction();
    /// Completes the level (called by name 2 s after the last drop).
    void GameStatus();
    /// The delayed half of a faded drop (levels 1 and 2).
    void dropingfading();
    /// The pick of levels 1 and 2: cover the screen, then move the items 0.5 s later.
    Sequence fading();

    /// Both shared values back to their start, as a level load does.
    static void reset_shared();

    void on_load() override;
    void on_destroy() override;
    void on_trigger_enter(Collider& other) override;
    void on_trigger_leave(Collider& other) override;
    void fields(FieldVisitor& v) override;
    static void methods(MethodTable<CartObjecctsManager>& m);

private:
    bool is_pick_zone() const { return game_object().compare_tag("Pickking"); }
    bool is_drop_zone() const { return game_object().compare_tag("Dropping"); }
    /// Item i of every pick so far moved onto the cart.
    void move_picked_onto_cart();
    /// After the last pick: the shared flag set and the guidance on the drop zone.
    void mark_cart_full();
    /// The shared values belong to one level play: the scene loaded when they were claimed.
    static inline const Scene* scope_ = nullptr;
};

}  // namespace furrow
