#pragma once
// Pairs a game run with plain Bullet stepping the same bodies. While recording, the game's own Bullet world
// is snapshotted right before each of its steps (every body's pose, velocities and forces, as the adapter
// left them, and where the broadphase had their boxes). Replay then puts each snapshot back and steps the
// bare world alone, timed, after stepping the one before it untimed as a plain program would have come to
// it, gathering the touching contact points as a plain Bullet program would: the same shapes, joints and
// contacts with none of the game or the adapter around them. The game's state is put back afterwards.
// Beside it, Bullet's own step inside the game is timed too.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace bench {

/// Arithmetic mean of timings; 0 for none.
inline double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

class PlainReplay {
  public:
    explicit PlainReplay(rf::PhysicsWorld& w) : game(w), world(w.impl().world) {
        world.setInternalTickCallback(&PlainReplay::PreTick, this, true);
        world.setInternalTickCallback(&PlainReplay::PostTick, this, false);
    }
    ~PlainReplay() {
        world.setInternalTickCallback(nullptr, nullptr, true);
        world.setInternalTickCallback(nullptr, nullptr, false);
    }
    PlainReplay(const PlainReplay&) = delete;
    PlainReplay& operator=(const PlainReplay&) = delete;

    void SetRecording(bool on) { recording = on; }

    /// The game's side of a pair: wall-clock microseconds and physics steps of the frames `run` plays.
    struct Timed {
        double us = 0;
        int steps = 0;
    };
    /// Plays the game's frames through `run` while recording them; the snapshots' own time is left out.
    template <class Run>
    Timed Record(Run&& run) {
        const int before = game.StepCount();
        const double snapshotBefore = snapshotUs;
        SetRecording(true);
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const auto t1 = std::chrono::steady_clock::now();
        SetRecording(false);
        return {std::chrono::duration<double, std::micro>(t1 - t0).count() - (snapshotUs - snapshotBefore),
                game.StepCount() - before};
    }
    int Recorded() const { return static_cast<int>(steps.size()); }

    /// Replays the recorded steps on the bare world and forgets them; returns the microseconds of each
    /// replayed step (steps whose bodies are no longer all in the world are left out).
    std::vector<double> Replay() {
        std::vector<double> us;
        bool was = recording;
        recording = false;
        Snapshot now = Take(0);
        bool warm = false;  // the world is as replaying `previous` left it
        for (const Snapshot& s : steps) {
            // A plain program comes to each step from the one before: that one is stepped first, untimed,
            // unless it was just replayed, so the broadphase pairs and contact caches are as the game's step
            // found them rather than as it left them.
            if (!warm && previous.h > 0 && Put(previous)) world.stepSimulation(previous.h, 0, previous.h);
            previous = s;
            warm = false;
            if (!Put(s)) continue;
            auto t0 = std::chrono::steady_clock::now();
            world.stepSimulation(s.h, 0, s.h);
            GatherContacts();
            auto t1 = std::chrono::steady_clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            warm = true;
        }
        Put(now);
        steps.clear();
        recording = was;
        return us;
    }

    /// Microseconds spent taking snapshots inside the game's steps so far: the bench's own cost, which the
    /// game's timings leave out.
    double SnapshotUs() const { return snapshotUs; }

    /// Mean microseconds of Bullet's own step inside the game while recording (its internal step, without
    /// the snapshot): set beside the plain replay, it tells Bullet in the game from the game around it.
    double InGameBulletUs() const { return inGameSteps ? inGameUs / inGameSteps : 0; }

    /// Contact points the last replayed step found (a check that the replay does real work).
    long ContactPoints() const { return contactPoints; }

  private:
    struct Body {
        btRigidBody* body;
        btTransform pose, interpolation;
        btVector3 v, w, interpolationV, interpolationW, force, torque;
        int activation;
        btScalar deactivationTime;
        btVector3 aabbMin, aabbMax;
    };
    struct Snapshot {
        float h = 0;
        std::vector<const btCollisionObject*> objects;  // the world's whole list, to see it unchanged
        std::vector<Body> bodies;
    };

    static void PreTick(btDynamicsWorld* w, btScalar h) {
        auto* self = static_cast<PlainReplay*>(w->getWorldUserInfo());
        auto t0 = std::chrono::steady_clock::now();
        if (self->recording) self->steps.push_back(self->Take(h));
        self->tickStart = std::chrono::steady_clock::now();
        if (self->recording)
            self->snapshotUs += std::chrono::duration<double, std::micro>(self->tickStart - t0).count();
    }

    static void PostTick(btDynamicsWorld* w, btScalar) {
        auto* self = static_cast<PlainReplay*>(w->getWorldUserInfo());
        if (!self->recording) return;
        auto now = std::chrono::steady_clock::now();
        self->inGameUs += std::chrono::duration<double, std::micro>(now - self->tickStart).count();
        ++self->inGameSteps;
    }

    Snapshot Take(float h) const {
        Snapshot s;
        s.h = h;
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        s.objects.reserve(all.size());
        s.bodies.reserve(all.size());
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject* o = all[i];
            s.objects.push_back(o);
            btRigidBody* b = btRigidBody::upcast(const_cast<btCollisionObject*>(o));
            if (!b || b->isStaticObject()) continue;
            const btBroadphaseProxy* proxy = b->getBroadphaseHandle();
            s.bodies.push_back({b, b->getWorldTransform(), b->getInterpolationWorldTransform(),
                                b->getLinearVelocity(), b->getAngularVelocity(),
                                b->getInterpolationLinearVelocity(), b->getInterpolationAngularVelocity(),
                                b->getTotalForce(), b->getTotalTorque(), b->getActivationState(),
                                b->getDeactivationTime(), proxy ? proxy->m_aabbMin : btVector3(0, 0, 0),
                                proxy ? proxy->m_aabbMax : btVector3(0, 0, 0)});
        }
        return s;
    }

    bool Put(const Snapshot& s) {
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        if (all.size() != static_cast<int>(s.objects.size())) return false;
        for (int i = 0; i < all.size(); ++i)
            if (all[i] != s.objects[i]) return false;
        for (const Body& b : s.bodies) {
            b.body->setWorldTransform(b.pose);
            b.body->setInterpolationWorldTransform(b.interpolation);
            b.body->setLinearVelocity(b.v);
            b.body->setAngularVelocity(b.w);
            b.body->setInterpolationLinearVelocity(b.interpolationV);
            b.body->setInterpolationAngularVelocity(b.interpolationW);
            b.body->clearForces();
            b.body->applyCentralForce(b.force);
            b.body->applyTorque(b.torque);
            b.body->forceActivationState(b.activation);
            b.body->setDeactivationTime(b.deactivationTime);
            // The broadphase boxes go back to where the game's step found them, so the replayed step moves
            // them as far as the game's did (left where the game's step put them, they would not move at all
            // and the broadphase would cost nothing).
            if (btBroadphaseProxy* proxy = b.body->getBroadphaseHandle())
                world.getBroadphase()->setAabb(proxy, b.aabbMin, b.aabbMax, world.getDispatcher());
        }
        return true;
    }

    void GatherContacts() {
        points.clear();
        btDispatcher& d = *world.getDispatcher();
        for (int m = 0; m < d.getNumManifolds(); ++m) {
            btPersistentManifold* man = d.getManifoldByIndexInternal(m);
            for (int k = 0; k < man->getNumContacts(); ++k) {
                const btManifoldPoint& pt = man->getContactPoint(k);
                if (pt.getDistance() <= 0.01f)
                    points.push_back({pt.getPositionWorldOnB(), pt.m_normalWorldOnB, man->getBody0(),
                                      man->getBody1()});
            }
        }
        contactPoints = static_cast<long>(points.size());
    }

    struct Point {
        btVector3 at, normal;
        const btCollisionObject *a, *b;
    };
    rf::PhysicsWorld& game;
    btDiscreteDynamicsWorld& world;
    bool recording = false;
    std::vector<Snapshot> steps;
    Snapshot previous;  // the last step recorded before these, to come to the first of them from
    std::vector<Point> points;
    long contactPoints = 0;
    std::chrono::steady_clock::time_point tickStart;
    double inGameUs = 0;
    double snapshotUs = 0;
    long inGameSteps = 0;
};

}  // namespace bench
