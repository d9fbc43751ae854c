// Contact pairs after each step: which collider pairs touch, which started touching, and the callbacks.
#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace rf {

namespace {

// A pair counts as touching while some point is this close.
constexpr float kTouchDistance = 0.01f;

ColliderState* ColliderOf(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kKindStatic) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() != kKindBody) return nullptr;
    auto* s = static_cast<BodyState*>(o->getUserPointer());
    if (s->colliders.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(s->colliders.size())) return s->colliders[index];
    return s->colliders.size() == 1 ? s->colliders.front() : nullptr;
}

BodyState* BodyOf(const btCollisionObject* o) {
    return o->getUserIndex() == kKindBody ? static_cast<BodyState*>(o->getUserPointer()) : nullptr;
}

struct Event {
    Ref<GameObject> receiver;
    Ref<Collider> other, self;
    Ref<Rigidbody> otherBody;
    bool hadBody = false;
    bool enter = false;
    Collision collision;
};

bool MayHear(const GameObject& o, bool enter) {
    for (const auto& c : o.Components())
        if (c->MayHearContacts(enter)) return true;
    return false;
}

}  // namespace

void PhysicsWorldImpl::GatherContacts() {
    std::swap(contacts, previousContacts);
    std::swap(contactIndex, previousIndex);
    // The point lists of two steps ago are kept for reuse, so a steady fight allocates nothing here.
    for (ContactPair& p : contacts) {
        p.points.clear();
        sparePoints.push_back(std::move(p.points));
    }
    contacts.clear();
    contactIndex.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        BodyState* b0 = BodyOf(o0);
        BodyState* b1 = BodyOf(o1);
        bool dyn0 = b0 && !b0->kinematic, dyn1 = b1 && !b1->kinematic;
        if (!dyn0 && !dyn1) continue;
        bool asleep = (!b0 || !o0->isActive()) && (!b1 || !o1->isActive());
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            if (pt.getDistance() > kTouchDistance) continue;
            ColliderState* c0 = ColliderOf(o0, pt.m_index0);
            ColliderState* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1) continue;
            // Side 0 of a pair is the collider registered first, so keys and normals do not depend on
            // which object Bullet put first.
            bool swap = c0->id > c1->id;
            uint64_t key = swap ? (uint64_t(c1->id) << 32 | c0->id) : (uint64_t(c0->id) << 32 | c1->id);
            auto [slot, added] = contactIndex.try_emplace(key, contacts.size());
            if (added) {
                ContactPair& p = contacts.emplace_back();
                if (!sparePoints.empty()) {
                    p.points = std::move(sparePoints.back());
                    sparePoints.pop_back();
                }
                p.key = key;
                p.c[0] = swap ? c1 : c0;
                p.c[1] = swap ? c0 : c1;
                p.b[0] = swap ? b1 : b0;
                p.b[1] = swap ? b0 : b1;
                p.asleep = asleep;
            }
            ContactPair& p = contacts[slot];
            // m_normalWorldOnB points from B (object 1) towards A (object 0).
            btVector3 normal = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
            btVector3 at = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
            p.points.push_back(ContactPoint{FromBt(at), FromBt(normal), pt.getDistance()});
        }
    }
}

void PhysicsWorldImpl::DeliverContacts() {
    // Events are kept from step to step (only the first `used` count) so their point lists keep their room.
    static thread_local std::vector<Event> events;
    size_t used = 0;
    for (const ContactPair& p : contacts) {
        bool enter = !previousIndex.contains(p.key);
        if (!enter && p.asleep) continue;
        for (int side = 0; side < 2; ++side) {
            ColliderState* self = p.c[side];
            ColliderState* other = p.c[1 - side];
            BodyState* selfBody = p.b[side];
            BodyState* otherBody = p.b[1 - side];
            GameObject& receiver = selfBody ? selfBody->comp->gameObject() : self->comp->gameObject();
            if (!MayHear(receiver, enter)) continue;  // scenery mostly: no point copying its points
            if (used == events.size()) events.emplace_back();
            Event& e = events[used++];
            e.receiver.Reset(&receiver);
            e.other.Reset(other->comp);
            e.self.Reset(self->comp);
            e.otherBody.Reset(otherBody ? otherBody->comp : nullptr);
            e.hadBody = otherBody != nullptr;
            e.enter = enter;
            Collision& c = e.collision;
            c.contacts = p.points;
            if (side == 1)
                for (ContactPoint& cp : c.contacts) cp.normal = -cp.normal;
            btVector3 vSelf = selfBody ? selfBody->preStepVelocity : btVector3(0, 0, 0);
            btVector3 vOther = otherBody ? otherBody->preStepVelocity : btVector3(0, 0, 0);
            c.relativeVelocity = FromBt(vOther - vSelf);
            c.collider = other->comp;
            c.rigidbody = otherBody ? otherBody->comp : nullptr;
            c.gameObject = otherBody ? &otherBody->comp->gameObject() : &other->comp->gameObject();
            c.thisCollider = self->comp;
        }
    }
    // Callbacks may destroy, hide or add anything; every handle is checked again before each call.
    for (size_t i = 0; i < used; ++i) {
        Event& e = events[i];
        GameObject* r = e.receiver.Get();
        if (!r || r->IsDestroyed() || !r->activeInHierarchy()) continue;
        if (!e.other || !e.self || (e.hadBody && !e.otherBody)) continue;
        for (size_t k = 0; k < r->Components().size(); ++k) {
            Component* comp = r->Components()[k].get();
            if (!comp->MayHearContacts(e.enter)) continue;
            if (e.enter)
                comp->OnCollisionEnter(e.collision);
            else
                comp->OnCollisionStay(e.collision);
            if (!e.receiver || !e.other || !e.self) break;
        }
    }
}

}  // namespace rf
