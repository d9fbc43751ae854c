#pragma once
// Pairs a game run with plain Bullet stepping the same bodies. While recording, the game's own Bullet world
// is snapshotted right before each of its steps (every body's pose, velocities and forces, as the adapter
// left them). Replay then puts each snapshot back and steps the bare world alone, timed, gathering the
// touching contact points as a plain Bullet program would: the same shapes, joints and contacts with none
// of the game or the adapter around them. The game's state is put back afterwards.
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
    explicit PlainReplay(rf::PhysicsWorld& w) : world(w.impl().world) {
        world.setInternalTickCallback(&PlainReplay::PreTick, this, true);
    }
    ~PlainReplay() { world.setInternalTickCallback(nullptr, nullptr, true); }
    PlainReplay(const PlainReplay&) = delete;
    PlainReplay& operator=(const PlainReplay&) = delete;

    void SetRecording(bool on) { recording = on; }
    int Recorded() const { return static_cast<int>(steps.size()); }

    /// Replays the recorded steps on the bare world and forgets them; returns the microseconds of each
    /// replayed step (steps whose bodies are no longer all in the world are left out).
    std::vector<double> Replay() {
        std::vector<double> us;
        bool was = recording;
        recording = false;
        Snapshot now = Take(0);
        for (const Snapshot& s : steps) {
            if (!Put(s)) continue;
            auto t0 = std::chrono::steady_clock::now();
            world.stepSimulation(s.h, 0, s.h);
            GatherContacts();
            auto t1 = std::chrono::steady_clock::now();
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        Put(now);
        steps.clear();
        recording = was;
        return us;
    }

    /// Contact points the last replayed step found (a check that the replay does real work).
    long ContactPoints() const { return contactPoints; }

  private:
    struct Body {
        btRigidBody* body;
        btTransform pose, interpolation;
        btVector3 v, w, interpolationV, interpolationW, force, torque;
        int activation;
        btScalar deactivationTime;
    };
    struct Snapshot {
        float h = 0;
        std::vector<const btCollisionObject*> objects;  // the world's whole list, to see it unchanged
        std::vector<Body> bodies;
    };

    static void PreTick(btDynamicsWorld* w, btScalar h) {
        auto* self = static_cast<PlainReplay*>(w->getWorldUserInfo());
        if (self->recording) self->steps.push_back(self->Take(h));
    }

    Snapshot Take(float h) const {
        Snapshot s;
        s.h = h;
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        s.objects.reserve(all.size());
        for (int i = 0; i < all.size(); ++i) {
            const btCollisionObject* o = all[i];
            s.objects.push_back(o);
            btRigidBody* b = btRigidBody::upcast(const_cast<btCollisionObject*>(o));
            if (!b || b->isStaticObject()) continue;
            s.bodies.push_back({b, b->getWorldTransform(), b->getInterpolationWorldTransform(),
                                b->getLinearVelocity(), b->getAngularVelocity(),
                                b->getInterpolationLinearVelocity(), b->getInterpolationAngularVelocity(),
                                b->getTotalForce(), b->getTotalTorque(), b->getActivationState(),
                                b->getDeactivationTime()});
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
    btDiscreteDynamicsWorld& world;
    bool recording = false;
    std::vector<Snapshot> steps;
    std::vector<Point> points;
    long contactPoints = 0;
};

}  // namespace bench
