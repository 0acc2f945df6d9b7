/*
 * Keeps an ordered stack of forms and brings their paused, covered and depth states in line with
 * their places. Editing the stack and applying the result are separate: AddUIForm, RemoveUIForm
 * and RefocusUIForm change entries_ and raise version_ but do not refresh, so the caller must call
 * Refresh afterwards. Refresh repeats RefreshPass until a walk ends with version_ unchanged.
 * Entries are shared pointers, so a snapshot keeps one valid after it leaves entries_, and its
 * removed flag tells the walk to pass over it.
 */
#include "framework/ui/UIGroup.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/ui/UIForm.h"

namespace framework {

namespace {
// Listeners that keep changing the group from inside its steps would otherwise never let
// a refresh end: the walks of one outermost refresh, nested ones included, are bounded.
constexpr int MAX_REFRESH_PASSES = 256;
// Counts the outermost refresh too: a 17th level finds refreshDepth_ at 16 and returns.
constexpr int MAX_NESTED_REFRESH = 16;
}  // namespace

UIGroup::UIGroup(std::string name, int depth, engine::Component* helperComponent, IUIGroupHelper* helper)
    : name_(std::move(name)), depth_(depth), helperComponent_(helperComponent), helper_(helper) {
    if (helper_) engine::GuardedCall("UIGroup.SetDepth", [&] { helper_->SetDepth(depth_); });
}

void UIGroup::SetDepth(int depth) {
    if (depth == depth_) return;
    depth_ = depth;
    if (IUIGroupHelper* helper = Helper()) engine::GuardedCall("UIGroup.SetDepth", [&] { helper->SetDepth(depth); });
    // Raised before the refresh, so a walk already under way, when this is called from a form's
    // step, stops and starts again with the new depth.
    Changed();
    Refresh();
}

void UIGroup::SetPause(bool pause) {
    if (pause == pause_) return;
    pause_ = pause;
    Changed();
    Refresh();
}

IUIGroupHelper* UIGroup::Helper() const { return helperComponent_ ? helper_ : nullptr; }

engine::GameObject* UIGroup::Root() const {
    engine::Component* c = helperComponent_.Get();
    return c ? c->gameObject() : nullptr;
}

int UIGroup::UIFormCount() const {
    // An entry whose form was destroyed stays in entries_ until PurgeDestroyed, so the size alone
    // could count too many.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->form; }));
}

UIForm* UIGroup::CurrentUIForm() const {
    for (const auto& e : entries_) {
        if (UIForm* f = e->form.Get()) return f;
    }
    return nullptr;
}

bool UIGroup::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }

bool UIGroup::HasUIForm(const std::string& uiFormAssetName) const { return GetUIForm(uiFormAssetName) != nullptr; }

UIForm* UIGroup::GetUIForm(int serialId) const {
    for (const auto& e : entries_) {
        UIForm* f = e->form.Get();
        if (f && f->SerialId() == serialId) return f;
    }
    return nullptr;
}

UIForm* UIGroup::GetUIForm(const std::string& uiFormAssetName) const {
    for (const auto& e : entries_) {
        UIForm* f = e->form.Get();
        if (f && f->UIFormAssetName() == uiFormAssetName) return f;
    }
    return nullptr;
}

std::vector<UIForm*> UIGroup::GetUIForms(const std::string& uiFormAssetName) const {
    std::vector<UIForm*> out;
    for (const auto& e : entries_) {
        UIForm* f = e->form.Get();
        if (f && f->UIFormAssetName() == uiFormAssetName) out.push_back(f);
    }
    return out;
}

std::vector<UIForm*> UIGroup::GetAllUIForms() const {
    std::vector<UIForm*> out;
    for (const auto& e : entries_) {
        if (UIForm* f = e->form.Get()) out.push_back(f);
    }
    return out;
}

std::shared_ptr<UIGroup::Entry> UIGroup::Find(const UIForm* form) const {
    for (const auto& e : entries_) {
        if (e->form.Get() == form) return e;
    }
    return nullptr;
}

void UIGroup::AddUIForm(UIForm* form) {
    auto entry = std::make_shared<Entry>();
    entry->form = form;
    entries_.insert(entries_.begin(), std::move(entry));
    Changed();
}

bool UIGroup::RemoveUIForm(UIForm* form) {
    std::shared_ptr<Entry> entry = Find(form);
    if (!entry) return false;
    // Closing is not covering: a form closed on top was never covered, and the opening
    // that reuses it reveals it again. It stops running, though.
    if (!entry->paused) {
        // Set before the call, so a nested removal of the same form does not pause it twice. That
        // nested call sets removed, and this one then returns false.
        entry->paused = true;
        form->OnPause();
        if (entry->removed) return false;
    }
    entry->removed = true;
    std::erase(entries_, entry);
    Changed();
    return true;
}

bool UIGroup::RefocusUIForm(UIForm* form) {
    std::shared_ptr<Entry> entry = Find(form);
    if (!entry) return false;
    // The same entry moves with its flags, so the next refresh runs just the steps the new place
    // calls for: in a running group, a covered form brought to the top is revealed, and resumed if
    // it was paused.
    std::erase(entries_, entry);
    entries_.insert(entries_.begin(), std::move(entry));
    Changed();
    return true;
}

void UIGroup::Refresh() {
    // Too deep: the outer refresh sees the change and walks again.
    if (refreshDepth_ >= MAX_NESTED_REFRESH) return;
    // Nested refreshes draw on the outermost one's budget; once it reaches 0 the enclosing loops
    // end too, with a single warning.
    if (refreshDepth_ == 0) passesLeft_ = MAX_REFRESH_PASSES;
    ++refreshDepth_;
    while (passesLeft_ > 0) {
        if (--passesLeft_ == 0) {
            engine::Log::Warning("UI group '" + name_ + "' kept changing during " + std::to_string(MAX_REFRESH_PASSES) +
                                 " refresh walks; the refresh stops.");
            break;
        }
        if (RefreshPass()) break;
    }
    --refreshDepth_;
}

// Walks down with two running flags: cover turns true after the first unpaused form, pause after a
// form that pauses what it covers. With A, B, C from the top and just B pausing, A is resumed and
// revealed, B is resumed and covered, C is covered and paused. An entry's flag is written before
// its step is called, so a walk cut short by a change does not make the next one repeat that step.
bool UIGroup::RefreshPass() {
    const std::uint64_t version = version_;
    const auto snapshot = entries_;
    bool pause = pause_;
    bool cover = false;
    // Counts down from the snapshot's size, so three live forms get 3, 2 and 1.
    int depth = static_cast<int>(snapshot.size());
    for (const auto& entry : snapshot) {
        UIForm* form = entry->form.Get();
        if (!form || entry->removed) {
            --depth;
            continue;
        }
        form->OnDepthChanged(depth_, depth--);
        if (version != version_) return false;
        if (pause) {
            if (!entry->covered) {
                entry->covered = true;
                form->OnCover();
                if (version != version_) return false;
            }
            if (!entry->paused) {
                entry->paused = true;
                form->OnPause();
                if (version != version_) return false;
            }
            continue;
        }
        if (entry->paused) {
            entry->paused = false;
            form->OnResume();
            if (version != version_) return false;
        }
        if (form->PauseCoveredUIForm()) pause = true;
        if (cover) {
            if (!entry->covered) {
                entry->covered = true;
                form->OnCover();
                if (version != version_) return false;
            }
        } else {
            if (entry->covered) {
                entry->covered = false;
                form->OnReveal();
                if (version != version_) return false;
            }
            cover = true;
        }
    }
    return true;
}

void UIGroup::Update(float elapseSeconds, float realElapseSeconds) {
    // Forms opened during the walk are not in the snapshot and wait for the next call.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        // Paused forms sit below a pausing one; a form closed during this walk is skipped.
        if (entry->removed || entry->paused) continue;
        if (UIForm* form = entry->form.Get()) form->OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

void UIGroup::PurgeDestroyed() {
    bool any = false;
    for (const auto& e : entries_) {
        if (e->form) continue;
        // A walk under way may still hold this entry in its snapshot; the flag makes it skip the
        // entry there, and the erase below selects by the same flag.
        e->removed = true;
        any = true;
    }
    if (!any) return;
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
    engine::Log::Warning("UI group '" + name_ + "': a form was destroyed while open; it is dropped from the group.");
    Changed();
    Refresh();
}

}  // namespace framework
