#pragma once
// The game's load hooks that run once, on the main thread, after the layers are installed
// and before the first scene loads (the start-up calls this before the first frame).
namespace Tallmoor {

void RunLoadHooksBeforeFirstScene();

}  // namespace Tallmoor
