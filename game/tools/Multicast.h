#pragma once
// A C#-style event: an ordered list of callbacks raised together. Removing takes out the
// last registration equal to the given callback, as the phone's delegates do. Raising walks
// a snapshot, so a handler may add or remove handlers (the change applies to the next raise).
#include <memory>
#include <utility>
#include <vector>

#include "game/tools/Callback.h"

namespace Tallmoor {

template <class Sig>
class Multicast;

template <class... A>
class Multicast<void(A...)> {
public:
    using Handler = Callback<void(A...)>;

    void Add(Handler handler) {
        if (!handler) return;
        auto next = std::make_shared<List>(*list_);
        next->push_back(std::move(handler));
        list_ = std::move(next);
    }

    void Remove(const Handler& handler) {
        for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
            if (*it == handler) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + (list_->rend() - it - 1));
                list_ = std::move(next);
                return;
            }
        }
    }

    bool HasSubscribers() const { return !list_->empty(); }
    std::size_t Count() const { return list_->size(); }
    void Clear() { list_ = std::make_shared<List>(); }

    // An exception from a handler ends the raise and reaches the caller.
    void operator()(A... args) const {
        const std::shared_ptr<const List> snapshot = list_;
        for (const Handler& h : *snapshot) h(args...);
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace Tallmoor
