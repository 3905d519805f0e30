// One physics step of a small yard (flat ground, four sheds, a ramp) with N loose crates dropped
// on it: through our World and physics module, and, as the baseline in the same run, a bare
// Bullet world with the same bodies and settings stepped directly. Every run starts from the
// same drop and times the same 100 steps (2 s, the crates falling and settling), so both
// simulate the same thing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include "app/game_types.hpp"
#include "platform/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/primitive_colliders.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/physics/terrain_collider.hpp"
#include "platform/world.hpp"

namespace furrow {
namespace {

constexpr float kStep = 0.02f;
constexpr int kTimedSteps = 100;

struct StaticBox {
    Vec3 position, size, euler;
};

// The yard: sheds along the edges and a ramp in the middle, on 100 m × 100 m of ground.
const std::vector<StaticBox>& yard_boxes() {
    static const std::vector<StaticBox> boxes = {
        {{-40, 2, -40}, {8, 4, 6}, {0, 0, 0}},  {{40, 2, -40}, {8, 4, 6}, {0, 0, 0}},
        {{-40, 2, 40}, {8, 4, 6}, {0, 30, 0}},  {{40, 2, 40}, {6, 4, 10}, {0, 0, 0}},
        {{0, 1, 30}, {6, 0.5f, 12}, {-15, 0, 0}},  // the ramp
    };
    return boxes;
}

// Crates in a square grid, 1.6 m apart, each dropped from half a metre.
std::vector<Vec3> crate_positions(int n) {
    std::vector<Vec3> out;
    int side = 1;
    while (side * side < n) ++side;
    for (int i = 0; i < n; ++i) {
        float x = (static_cast<float>(i % side) - side * 0.5f) * 1.6f;
        float z = (static_cast<float>(i / side) - side * 0.5f) * 1.6f;
        out.push_back({x, 1.0f + 0.01f * static_cast<float>(i % 7), z});
    }
    return out;
}

void build_furrow_yard(World& w, int n) {
    GameObject* ground = w.create("Ground");
    ground->add_component<TerrainCollider>();
    for (const StaticBox& b : yard_boxes()) {
        GameObject* o = w.create("Shed");
        o->transform().set_position(b.position);
        o->transform().set_euler_angles(b.euler);
        o->add_component<BoxCollider>()->size = b.size;
    }
    for (const Vec3& p : crate_positions(n)) {
        GameObject* o = w.create("Crate");
        o->transform().set_position(p);
        o->add_component<RigidBody>()->mass = 10.0f;
        o->add_component<BoxCollider>();
    }
}

void BM_YardStep_Furrow(benchmark::State& state) {
    log_set_echo(false);
    World w;
    build_furrow_yard(w, static_cast<int>(state.range(0)));
    PhysicsSystem* physics = w.physics();
    physics->step(kStep);  // brings everything in
    for (auto _ : state) physics->step(kStep);
    state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_YardStep_Furrow)->Arg(0)->Arg(100)->Arg(1000)->Iterations(kTimedSteps)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// The whole frame, as the game runs it: 2 × N physics parts in the behaviour list.
void BM_YardFrame_Furrow(benchmark::State& state) {
    log_set_echo(false);
    World w;
    build_furrow_yard(w, static_cast<int>(state.range(0)));
    w.frame(kStep);
    for (auto _ : state) w.frame(kStep);
    state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_YardFrame_Furrow)->Arg(0)->Arg(100)->Arg(1000)->Iterations(kTimedSteps)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// A frame (one physics step) of the test yard scene with the tractor parked (0) or driving flat
// out on a wide circle (1): the wheel rays and forces, the controller and its input, the
// cameras, on top of the yard's own step. Each run starts from the scene as it loads.
void BM_TestYardFrame(benchmark::State& state) {
    log_set_echo(false);
    register_game_types();
    World w;
    w.load_scene("TestYard");
    w.frame(kStep);
    if (state.range(0) == 1) {
        w.prefs().set_float("race", 1.0f);
        w.prefs().set_float("move", 0.3f);
    }
    for (int i = 0; i < 50; ++i) w.frame(kStep);  // settled, or under way
    for (auto _ : state) w.frame(kStep);
    state.counters["driving"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_TestYardFrame)->Arg(0)->Arg(1)->Iterations(kTimedSteps)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// ---- the baseline: the same yard in Bullet alone ------------------------------------------------

btScalar mean_friction(const btCollisionObject* a, const btCollisionObject* b) { return (a->getFriction() + b->getFriction()) * 0.5f; }
btScalar mean_restitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * 0.5f;
}

struct BareYard {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    float ground_heights[4] = {0, 0, 0, 0};

    // The settings our module gives the same scene: mean friction, static bounds kept, damping
    // from angular drag 0.05, sleeping below 0.1 m/s and 0.1 rad/s.
    explicit BareYard(int n) {
        gCalculateCombinedFrictionCallback = mean_friction;
        gCalculateCombinedRestitutionCallback = mean_restitution;
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto ground = std::make_unique<btHeightfieldTerrainShape>(2, 2, ground_heights, 0.0f, 0.0f, 1, false);
        ground->setLocalScaling(btVector3(100, 1, 100));
        add_static(std::move(ground), btTransform::getIdentity());
        for (const StaticBox& b : yard_boxes()) {
            Quat q = quat_from_euler(b.euler);
            add_static(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f),
                       btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(b.position.x, b.position.y, b.position.z)));
        }
        float damping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        for (const Vec3& p : crate_positions(n)) {
            auto shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
            btVector3 inertia;
            shape->calculateLocalInertia(10.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(10.0f, nullptr, shape.get(), inertia);
            auto body = std::make_unique<btRigidBody>(info);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            body->setFriction(0.6f);
            body->setDamping(0.0f, damping);
            body->setSleepingThresholds(0.1f, 0.1f);
            world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            bodies.push_back(std::move(body));
        }
    }

    void add_static(std::unique_ptr<btCollisionShape> shape, const btTransform& pose) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(pose);
        o->setFriction(0.6f);
        world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes.push_back(std::move(shape));
        statics.push_back(std::move(o));
    }

    ~BareYard() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeCollisionObject(o.get());
    }
};

void BM_YardStep_BareBullet(benchmark::State& state) {
    auto yard = std::make_unique<BareYard>(static_cast<int>(state.range(0)));
    yard->world.stepSimulation(kStep, 0);
    for (auto _ : state) yard->world.stepSimulation(kStep, 0);
    state.counters["bodies"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_YardStep_BareBullet)->Arg(0)->Arg(100)->Arg(1000)->Iterations(kTimedSteps)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
