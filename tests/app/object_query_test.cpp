// Kept answers to the autoplay's questions: whatever changes what a name denotes (an object
// shown, hidden, destroyed, renamed, retagged or moved, a reference field pointed elsewhere)
// makes the next answer the one a fresh lookup gives.

#include <gtest/gtest.h>

#include <functional>

#include "app/object_query.hpp"
#include "platform/behaviour.hpp"
#include "platform/log.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

// Gives the `@Pointer.to` queries a reference field to follow. The field is found by the name
// passed to the visitor, so renaming "to" there breaks those queries.
class Pointer : public Behaviour {
    FURROW_TYPE(Pointer)

public:
    Ref<GameObject> to;
    void fields(FieldVisitor& v) override { v("to", to); }
};

// Two objects share the name Barn, so hiding one and showing the other changes the answer without
// either being renamed. Members are initialised in the order declared: `world` has to come first,
// `barn` before `gate`, and `holder` before `pointer`.
struct Yard {
    World world;
    GameObject* barn = world.create("Barn");
    GameObject* spare_barn = world.create("Barn");
    GameObject* gate = world.create("Gate", &barn->transform());
    GameObject* shed = world.create("Shed");
    GameObject* holder = world.create("Holder");
    Pointer* pointer = holder->add_component<Pointer>();

    Yard() {
        // With the second Barn inactive, the name starts out denoting `barn`.
        spare_barn->set_active(false);
        barn->set_tag("Pen");
        pointer->to = gate;
    }
};

// `change` has to alter what `query` denotes in a new Yard; a change that leaves the answer alone
// fails the case.
struct QueryCase {
    const char* what;
    const char* query;
    std::function<void(Yard&)> change;
};

TEST(ObjectQueries, AKeptAnswerGoesWithWhatItRestsOn) {
    log_set_echo(false);
    const QueryCase cases[] = {
        {"another object of the name shows", "Barn",
         [](Yard& y) {
             y.barn->set_active(false);
             y.spare_barn->set_active(true);
         }},
        {"the object goes", "Barn", [](Yard& y) { y.world.destroy_now(y.barn); }},
        {"a child on the path is renamed", "Barn/Gate", [](Yard& y) { y.gate->set_name("Door"); }},
        {"a child leaves the path", "Barn/Gate", [](Yard& y) { y.gate->transform().set_parent(&y.shed->transform()); }},
        {"the tag moves", "#Pen",
         [](Yard& y) {
             y.barn->set_tag("Untagged");
             y.spare_barn->set_tag("Pen");
         }},
        {"the reference is pointed elsewhere", "@Pointer.to", [](Yard& y) { y.pointer->to = y.shed; }},
        {"the reference's target goes", "@Pointer.to", [](Yard& y) { y.world.destroy_now(y.gate); }},
        {"the component goes", "@Pointer.to", [](Yard& y) { y.world.destroy_now(y.pointer); }},
    };
    for (const QueryCase& c : cases) {
        // A new world and a new cache for each case, since several changes destroy objects.
        Yard y;
        ObjectQueries kept;
        std::string kept_error, fresh_error;
        GameObject* before = kept.find(y.world, c.query, kept_error);
        ASSERT_EQ(before, query_object(y.world, c.query, fresh_error)) << c.what;
        ASSERT_NE(before, nullptr) << c.what << ": " << kept_error;
        // Asking again with nothing changed in between must give the same object.
        EXPECT_EQ(kept.find(y.world, c.query, kept_error), before) << c.what << ": asked again";

        c.change(y);
        GameObject* fresh = query_object(y.world, c.query, fresh_error);
        // Guards the case itself: if the fresh answer stayed the same, a stale kept answer would
        // pass the next check unnoticed.
        EXPECT_NE(fresh, before) << c.what << ": the change changes the answer";
        EXPECT_EQ(kept.find(y.world, c.query, kept_error), fresh) << c.what;
        // The error text must match as well, so a kept failure reads like a fresh one.
        EXPECT_EQ(kept_error, fresh_error) << c.what;
    }
}

// Answers are kept by the query's string: one that now says something else is asked afresh.
TEST(ObjectQueries, AQueryWhoseTextChangedIsAskedAfresh) {
    log_set_echo(false);
    Yard y;
    ObjectQueries kept;
    // One string object serves all three queries. "Barn" and "Shed" are even equally long, so an
    // answer kept by the string's address and length alone would still return `barn`.
    std::string query = "Barn", error;
    EXPECT_EQ(kept.find(y.world, query, error), y.barn);
    query = "Shed";
    EXPECT_EQ(kept.find(y.world, query, error), y.shed);
    query = "";
    // Empty text is a failed lookup with its own error, not a repeat of the last answer.
    EXPECT_EQ(kept.find(y.world, query, error), nullptr);
    EXPECT_EQ(error, "empty object name");
}

}  // namespace
}  // namespace furrow
