/*
 * Dirty rectangles and enabled controllers collect in one shared state until UpdateFrame runs. It
 * compares each live controller's fingerprint with the stored one, adds the changed ones to the
 * dirty list, and rebuilds the outermost dirty roots. Each rebuild makes four walks: calculate and
 * control for width, then the same for height. Fingerprints are taken again at the end, so the
 * layout's own writes do not count as changes in the next frame.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The fingerprint is the state seen after the last UpdateFrame, or 0 for a controller registered
// since.
struct Tracked {
    Ref<Behaviour> controller;
    std::uint64_t fingerprint = 0;
};

struct State {
    std::vector<Tracked> controllers;
    std::vector<Ref<RectTransform>> dirty;
};

State& S() {
    static State s;
    return s;
}

// Components that are not Behaviours have no enabled state and count as live.
bool Live(const Component* c) {
    const auto* b = dynamic_cast<const Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}

bool HasLayoutGroup(const RectTransform* rt) {
    for (const auto& c : rt->gameObject()->components()) {
        if (dynamic_cast<const ILayoutGroup*>(c.get()) && Live(c.get())) return true;
    }
    return false;
}

class Hash {
public:
    template <class T>
    void Add(const T& v) {
        // Hashes the raw bytes, so T must be trivially copyable and free of padding, whose bytes
        // could differ between equal values.
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) h_ = (h_ ^ b) * 1099511628211ull;
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// Covers the rectangle's own size and its direct children only. Child pointers are hashed in
// sibling order, so reordering shows up as well as adding or removing. A child's anchored position
// is left out: moving a child by that alone triggers no layout.
std::uint64_t Fingerprint(const RectTransform* rt) {
    Hash h;
    const Rect r = rt->rect();
    h.Add(r.width);
    h.Add(r.height);
    for (int i = 0; i < rt->childCount(); ++i) {
        const Transform* c = rt->GetChild(i);
        h.Add(c);
        h.Add(c->gameObject()->activeSelf());
        if (const auto* crt = dynamic_cast<const RectTransform*>(c)) {
            h.Add(crt->anchorMin());
            h.Add(crt->anchorMax());
            h.Add(crt->sizeDelta());
            h.Add(crt->pivot());
        }
    }
    return h.value();
}

template <class F>
void PostOrder(RectTransform* rt, F&& fn) {
    for (int i = 0; i < rt->childCount(); ++i) {
        Transform* c = rt->GetChild(i);
        auto* crt = dynamic_cast<RectTransform*>(c);
        // An inactive child, or one without a RectTransform, cuts off its whole subtree.
        if (crt && c->gameObject()->activeSelf()) PostOrder(crt, fn);
    }
    fn(rt);
}

template <class F>
void PreOrder(RectTransform* rt, F&& fn) {
    fn(rt);
    for (int i = 0; i < rt->childCount(); ++i) {
        Transform* c = rt->GetChild(i);
        auto* crt = dynamic_cast<RectTransform*>(c);
        if (crt && c->gameObject()->activeSelf()) PreOrder(crt, fn);
    }
}

// Components are collected first: a layout call may not change the list it walks.
template <class I>
std::vector<I*> LiveOf(RectTransform* rt) {
    std::vector<I*> out;
    for (const auto& c : rt->gameObject()->components()) {
        if (auto* i = dynamic_cast<I*>(c.get()); i && Live(c.get())) out.push_back(i);
    }
    return out;
}

void Calculate(RectTransform* root, bool horizontal) {
    // Children come first, so a group can add up sizes its children have already calculated.
    PostOrder(root, [&](RectTransform* rt) {
        for (ILayoutElement* e : LiveOf<ILayoutElement>(rt)) {
            if (horizontal)
                e->CalculateLayoutInputHorizontal();
            else
                e->CalculateLayoutInputVertical();
        }
    });
}

void Control(RectTransform* root, bool horizontal) {
    // Parents come first, because a child must know the size its parent gave it before it arranges
    // its own children.
    PreOrder(root, [&](RectTransform* rt) {
        std::vector<ILayoutController*> controllers = LiveOf<ILayoutController>(rt);
        // Self controllers may resize this very rectangle, so they run before the groups that
        // divide its space. The stable partition keeps component order within both halves.
        std::stable_partition(controllers.begin(), controllers.end(),
                              [](ILayoutController* c) { return dynamic_cast<ILayoutSelfController*>(c) != nullptr; });
        for (ILayoutController* c : controllers) {
            if (horizontal)
                c->SetLayoutHorizontal();
            else
                c->SetLayoutVertical();
        }
    });
}

}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* layoutRoot) {
    if (!layoutRoot || !layoutRoot->IsAlive() || !layoutRoot->gameObject()->activeInHierarchy()) return;
    RectTransform::FlushPending();
    // Layout calls can run code that destroys the root, so the reference is checked again between
    // walks.
    Ref<RectTransform> guard(layoutRoot);
    Calculate(layoutRoot, true);
    if (!guard) return;
    Control(layoutRoot, true);
    if (!guard) return;
    // Heights are calculated after widths are applied, so a height may depend on the final width,
    // as with wrapped text.
    Calculate(layoutRoot, false);
    if (!guard) return;
    Control(layoutRoot, false);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !rect->IsAlive() || !rect->gameObject()) return;
    RectTransform* root = rect;
    // The climb stops at the first parent without a live layout group. With groups A over B over a
    // text, marking the text gives A; a plain rectangle between A and B would give B.
    for (auto* p = dynamic_cast<RectTransform*>(root->parent()); p && HasLayoutGroup(p);
         p = dynamic_cast<RectTransform*>(p->parent())) {
        root = p;
    }
    auto& dirty = S().dirty;
    if (std::none_of(dirty.begin(), dirty.end(), [root](const Ref<RectTransform>& r) { return r.Get() == root; })) {
        dirty.emplace_back(root);
    }
}

void LayoutRebuilder::UpdateFrame() {
    RectTransform::FlushPending();
    Canvas::RefreshRootCanvases();
    auto& s = S();
    std::erase_if(s.controllers, [](const Tracked& t) { return !t.controller; });
    for (const auto& t : s.controllers) {
        Behaviour* b = t.controller.Get();
        auto* rt = dynamic_cast<RectTransform*>(b->transform());
        if (rt && b->isActiveAndEnabled() && Fingerprint(rt) != t.fingerprint) MarkLayoutForRebuild(rt);
    }
    // The list is taken out first, so a mark made during the rebuilds goes into the emptied list
    // and waits for the next UpdateFrame instead of changing the one being walked.
    std::vector<Ref<RectTransform>> roots = std::move(s.dirty);
    s.dirty.clear();
    // A mark on an inactive root is dropped, not kept for later.
    std::erase_if(roots, [](const Ref<RectTransform>& r) { return !r || !r->gameObject()->activeInHierarchy(); });
    for (const auto& r : roots) {
        RectTransform* rt = r.Get();
        // An earlier rebuild in this loop may have destroyed this root.
        if (!rt) continue;
        // A root inside another root is rebuilt with it.
        const bool nested = std::any_of(roots.begin(), roots.end(), [rt](const Ref<RectTransform>& o) {
            return o.Get() && o.Get() != rt && rt->IsChildOf(o.Get());
        });
        if (!nested) ForceRebuildLayoutImmediate(rt);
    }
    for (auto& t : s.controllers) {
        if (Behaviour* b = t.controller.Get()) {
            if (auto* rt = dynamic_cast<RectTransform*>(b->transform())) t.fingerprint = Fingerprint(rt);
        }
    }
}

void LayoutRebuilder::Reset() {
    S().controllers.clear();
    S().dirty.clear();
}

void LayoutRebuilder::RegisterController(Behaviour* controller) {
    auto& list = S().controllers;
    if (std::none_of(list.begin(), list.end(),
                     [controller](const Tracked& t) { return t.controller.Get() == controller; })) {
        list.push_back({Ref<Behaviour>(controller), 0});
    }
    if (auto* rt = dynamic_cast<RectTransform*>(controller->transform())) MarkLayoutForRebuild(rt);
}

void LayoutRebuilder::UnregisterController(Behaviour* controller) {
    // Entries whose controller is already gone are swept out on the same pass.
    std::erase_if(S().controllers,
                  [controller](const Tracked& t) { return !t.controller || t.controller.Get() == controller; });
    // The space this controller managed has to be laid out again without it, starting from any
    // groups above.
    if (auto* rt = dynamic_cast<RectTransform*>(controller->transform())) MarkLayoutForRebuild(rt);
}

}  // namespace engine
