#pragma once
// The values a delay stage holds, each in a numbered slot until it is delivered or dropped. The
// first few slots live in the stage itself, so that a stage holding a few elements at once touches
// no other memory and never allocates; more spill into a vector that keeps its capacity.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace engine::rx::detail {

template <class T>
class PendingSlots {
public:
    static constexpr uint32_t InlineCount = 4;

    /// Keeps `value`; returns its slot.
    template <class Value>
    uint32_t Store(Value&& value) {
        if (_inlineUsed != AllInline) {
            const auto slot = static_cast<uint32_t>(std::countr_one(_inlineUsed));
            _inline[slot].emplace(std::forward<Value>(value));
            _inlineUsed |= 1u << slot;
            return slot;
        }
        if (_spillFree.empty()) {
            _spill.emplace_back(std::forward<Value>(value));
            // Every slot can be free at once: reserving now keeps Take from allocating.
            _spillFree.reserve(_spill.capacity());
            return InlineCount + static_cast<uint32_t>(_spill.size() - 1);
        }
        const uint32_t index = _spillFree.back();
        _spillFree.pop_back();
        _spill[index].emplace(std::forward<Value>(value));
        return InlineCount + index;
    }

    /// The value in `slot`, which is free again (std::out_of_range, std::bad_optional_access for
    /// a slot not in use).
    T Take(uint32_t slot) {
        std::optional<T>& stored = slot < InlineCount ? _inline[slot] : _spill.at(slot - InlineCount);
        T value = std::move(stored.value());
        stored.reset();
        if (slot < InlineCount)
            _inlineUsed &= ~(1u << slot);
        else
            _spillFree.push_back(slot - InlineCount);
        return value;
    }

private:
    static constexpr uint32_t AllInline = (1u << InlineCount) - 1;

    std::array<std::optional<T>, InlineCount> _inline;
    uint32_t _inlineUsed = 0;              // a bit per inline slot
    std::vector<std::optional<T>> _spill;  // a pending value, or empty when the slot is free
    std::vector<uint32_t> _spillFree;      // the free spilled slots, reused last freed first
};

}  // namespace engine::rx::detail
