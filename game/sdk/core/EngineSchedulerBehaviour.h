#pragma once
// The scheduler on a persistent scene object: messages from any thread wait in a queue that
// the component drains on the main thread, at most three a frame. The queue holds its
// listeners weakly, so a listener gone meanwhile gets nothing.
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "game/sdk/core/IScheduler.h"

namespace Fernvale {

class EngineSchedulerBehaviour : public engine::MonoBehaviour, public IScheduler {
    ENGINE_OBJECT(EngineSchedulerBehaviour, engine::MonoBehaviour)
public:
    static constexpr int MaxMessagesPerFrame = 3;
    static constexpr const char* UnsupportedQueue = "UnSupported, Please use Schedulers.MainNet.";

    // The queue as other threads keep it: shared, so a thread that still holds it after
    // the object is gone adds to a queue nobody drains instead of to a freed component.
    class MessageQueue final : public IScheduler {
    public:
        bool EqSchedulerThread() const override { return std::this_thread::get_id() == _mainThread; }
        void IntoMessageQueue(std::shared_ptr<IMessageCallback> listener, Message message) override;
        // Always fails: plain actions go through Schedulers::MainNet.
        void IntoQueue(std::function<void()> action) override;
        std::size_t Count() const;

    private:
        friend class EngineSchedulerBehaviour;
        mutable std::mutex lock_;
        std::deque<std::pair<std::weak_ptr<IMessageCallback>, Message>> entries_;
        const std::thread::id _mainThread = std::this_thread::get_id();
    };

    // The live instance, made on first use (through Schedulers::MainBehaviour).
    static EngineSchedulerBehaviour* EngineMainScheduler();

    bool EqSchedulerThread() const override { return _messageQueue->EqSchedulerThread(); }
    void IntoMessageQueue(std::shared_ptr<IMessageCallback> listener, Message message) override {
        _messageQueue->IntoMessageQueue(std::move(listener), std::move(message));
    }
    void IntoQueue(std::function<void()> action) override { _messageQueue->IntoQueue(std::move(action)); }
    const std::shared_ptr<MessageQueue>& Queue() const { return _messageQueue; }

protected:
    void Awake() override;
    void Update() override;

private:
    friend class Schedulers;
    static engine::Ref<EngineSchedulerBehaviour> _holder;

    // Made with the component, on the thread that makes it.
    std::shared_ptr<MessageQueue> _messageQueue = std::make_shared<MessageQueue>();
};

}  // namespace Fernvale
