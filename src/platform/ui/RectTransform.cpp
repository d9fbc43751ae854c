/*
 * Works out rectangles on demand and stores no result. Of climbs from an object to its root
 * Canvas, takes the root layout for the current screen, and applies Child once per object on the
 * way back down; Layout, and the size and point queries built on it, go through that walk. With no
 * root Canvas above, the layout is invalid, and Child passes that on to everything below.
 */
#include "platform/ui/RectTransform.h"

#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace rf {

Vec2 RectTransform::anchoredPosition() const {
    Vec3 p = transform().localPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Vec3 l = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, l.z});
}

Vec2 RectTransform::Size() const {
    RectLayout l = Layout();
    if (!l.valid) return sizeDelta;
    return l.Size();
}

void RectTransform::SetSize(Vec2 size) {
    Vec2 current = Size();
    // Changing by the difference also works for stretched anchors: with a span of 400 and
    // sizeDelta -40 the size is 360, and asking for 300 gives -40 - 60 = -100.
    sizeDelta = sizeDelta + (size - current);
}

RectLayout RectTransform::Child(const GameObject& object, const RectLayout& parent) {
    RectLayout out;
    if (!parent.valid) return out;
    const RectTransform* rt = object.GetComponent<RectTransform>();
    Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, delta{0, 0};
    if (rt) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        delta = rt->sizeDelta;
    }
    Vec2 psize = parent.Size();
    Vec2 lo{parent.min.x + psize.x * aMin.x, parent.min.y + psize.y * aMin.y};
    Vec2 hi{parent.min.x + psize.x * aMax.x, parent.min.y + psize.y * aMax.y};
    // Anchors 0.25 and 0.75 in a parent 400 wide span 200, so a sizeDelta of 20 makes the size
    // 220.
    Vec2 size = hi - lo + delta;
    Vec3 lp = object.transform.localPosition();
    Vec2 at{lo.x + (hi.x - lo.x) * pivot.x + lp.x, lo.y + (hi.y - lo.y) * pivot.y + lp.y};
    Vec3 s = object.transform.localScale();
    // Kept unscaled: the object's own scale goes into out.scale, so it acts about the pivot and
    // reaches the children too.
    out.min = {-size.x * pivot.x, -size.y * pivot.y};
    out.max = {size.x * (1 - pivot.x), size.y * (1 - pivot.y)};
    out.offset = parent.ToScreen(at);
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    out.valid = true;
    return out;
}

RectLayout RectTransform::Of(const GameObject& object) {
    if (const Canvas* c = object.GetComponent<Canvas>(); c && c->IsRoot())
        return c->RootLayout(Screen::width, Screen::height);
    const Transform* parent = object.transform.parent();
    if (!parent) return {};
    return Child(object, Of(parent->gameObject()));
}

RectLayout RectTransform::Layout() const {
    return Of(gameObject());
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, const Camera*, Vec2& local) const {
    return Layout().ToLocal(screen, local);
}

}  // namespace rf
