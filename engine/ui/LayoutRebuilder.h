#pragma once
// Runs the layout: sizes bottom-up, then rectangles top-down, horizontal before vertical.
//
// Layout runs once per frame after the late updates for every rectangle marked dirty
// (text, sprite and layout setting changes, layout components enabled or disabled), and
// for every layout group or size fitter whose own size or whose children (added, removed,
// shown, hidden, resized) changed since its last layout: each enabled controller keeps a
// fingerprint of those, compared once per frame. Marking a rectangle rebuilds from the
// topmost of its ancestors that carry a layout group.
namespace engine {

class Behaviour;
class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* layoutRoot);
    static void MarkLayoutForRebuild(RectTransform* rect);

    // The end-of-frame pass: settles new rectangles, lays root canvases over the screen,
    // then rebuilds what changed.
    static void UpdateFrame();

    // Layout groups and size fitters while enabled.
    static void RegisterController(Behaviour* controller);
    static void UnregisterController(Behaviour* controller);
    // Forgets every controller and dirty rectangle (a fresh world).
    static void Reset();
};

}  // namespace engine
