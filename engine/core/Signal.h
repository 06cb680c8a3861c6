#pragma once
// The engine's observer primitive. A Signal holds listeners; Connect returns a move-only
// Connection that disconnects its listener when dropped. Keep a connection as long as the listener
// should run: as a member of the listening object, or handed to a component with
// Component::KeepUntilDestroyed, or released with Connection::Forever when the listener is meant to
// live as long as the signal.
//
// Emit calls the listeners present when it began, in the order they connected. A listener
// connected during an emit runs from the next emit on; one disconnected during an emit is skipped
// if it has not run yet. Emitting copies nothing and allocates nothing. A throwing listener stops
// the emit (the engine's guard around the caller logs it). A signal may be destroyed by one of its
// own listeners: the emit then stops after that listener.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

/// What a connection disconnects from; implemented by a signal's slot list.
class SlotListBase {
public:
    virtual ~SlotListBase() = default;
    virtual void Disconnect(uint64_t id) = 0;
    virtual bool IsConnected(uint64_t id) const = 0;
};

}  // namespace detail

class Connection {
public:
    /// A connection to nothing.
    Connection() = default;
    Connection(std::weak_ptr<detail::SlotListBase> slots, uint64_t id) : _slots(std::move(slots)), _id(id) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : _slots(std::move(other._slots)), _id(other._id) {
        other._id = 0;
    }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _slots = std::move(other._slots);
            _id = other._id;
            other._id = 0;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    /// Removes the listener. Safe during an emit, more than once, and after the signal is gone.
    void Disconnect() {
        if (auto slots = _slots.lock())
            slots->Disconnect(_id);
        _slots.reset();
        _id = 0;
    }

    /// Whether the listener is still connected (the signal exists and nothing disconnected it).
    bool Connected() const {
        auto slots = _slots.lock();
        return slots && slots->IsConnected(_id);
    }

    /// Gives up the handle without disconnecting: the listener lives as long as the signal.
    void Forever() && {
        _slots.reset();
        _id = 0;
    }

private:
    std::weak_ptr<detail::SlotListBase> _slots;
    uint64_t _id = 0;
};

template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : _slots(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    /// Adds `listener`; it runs until the returned connection is dropped or disconnected.
    [[nodiscard]] Connection Connect(Listener listener) {
        const uint64_t id = _slots->NextId++;
        _slots->Entries.push_back(Entry{id, std::make_unique<Listener>(std::move(listener))});
        return Connection(std::weak_ptr<detail::SlotListBase>(_slots), id);
    }

    void Emit(Args... args) const {
        // A local owner keeps the slots alive should a listener destroy the signal.
        const std::shared_ptr<Slots> slots = _slots;
        const size_t count = slots->Entries.size();
        EmitScope scope(*slots);
        for (size_t i = 0; i < count && slots.use_count() > 1; ++i) {
            // Indexed: a listener connected meanwhile may grow the vector; entries are only
            // erased once the outermost emit has ended.
            if (slots->Entries[i].Id != 0)
                (*slots->Entries[i].Function)(args...);
        }
    }

    bool HasListeners() const { return ListenerCount() > 0; }
    size_t ListenerCount() const {
        size_t live = 0;
        for (const Entry& entry : _slots->Entries)
            live += entry.Id != 0 ? 1 : 0;
        return live;
    }
    /// Disconnects every listener (their connections then report not connected).
    void DisconnectAll() {
        for (Entry& entry : _slots->Entries)
            _slots->MarkRemoved(entry);
        _slots->EraseRemovedUnlessEmitting();
    }

private:
    struct Entry {
        uint64_t Id;  // 0 once disconnected
        // Boxed: a listener that connects another may grow the vector while it runs.
        std::unique_ptr<Listener> Function;
    };

    struct Slots final : detail::SlotListBase {
        std::vector<Entry> Entries;
        uint64_t NextId = 1;
        int EmitDepth = 0;
        bool HasRemoved = false;

        void Disconnect(uint64_t id) override {
            for (Entry& entry : Entries) {
                if (entry.Id == id)
                    MarkRemoved(entry);
            }
            EraseRemovedUnlessEmitting();
        }
        bool IsConnected(uint64_t id) const override {
            for (const Entry& entry : Entries) {
                if (entry.Id == id)
                    return true;
            }
            return false;
        }
        void MarkRemoved(Entry& entry) {
            if (entry.Id == 0)
                return;
            entry.Id = 0;
            HasRemoved = true;
        }
        void EraseRemovedUnlessEmitting() {
            if (EmitDepth > 0 || !HasRemoved)
                return;
            std::erase_if(Entries, [](const Entry& entry) { return entry.Id == 0; });
            HasRemoved = false;
        }
    };

    // Ends an emit even when a listener throws, erasing what was disconnected meanwhile.
    struct EmitScope {
        explicit EmitScope(Slots& slots) : Target(slots) { ++Target.EmitDepth; }
        ~EmitScope() {
            --Target.EmitDepth;
            Target.EraseRemovedUnlessEmitting();
        }
        EmitScope(const EmitScope&) = delete;
        EmitScope& operator=(const EmitScope&) = delete;
        Slots& Target;
    };

    std::shared_ptr<Slots> _slots;
};

}  // namespace engine
