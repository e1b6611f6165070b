#pragma once
// The live, enabled components of one kind, as the render system keeps them
// for a front end to walk. Members join in OnEnable and leave in OnDisable.
#include <cstddef>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace engine {

/// Base of components the render system lists; the slot is the list's bookkeeping.
class RenderComponent : public Component {
private:
    template <typename T>
    friend class RenderList;
    int _renderSlot = -1;
};

template <typename T>
class RenderList {
public:
    /// With keepOrder the list stays in joining order (cameras: the first main camera
    /// wins); otherwise leaving is O(1) and the order is unspecified.
    explicit RenderList(bool keepOrder = false) : _keepOrder(keepOrder) {}

    void Add(T& item) {
        int& slot = static_cast<RenderComponent&>(item)._renderSlot;
        if (slot >= 0) return;
        slot = static_cast<int>(_items.size());
        _items.emplace_back(&item);
    }
    void Remove(T& item) {
        int& slot = static_cast<RenderComponent&>(item)._renderSlot;
        if (slot < 0 || slot >= static_cast<int>(_items.size())) {
            slot = -1;
            return;
        }
        const auto index = static_cast<std::size_t>(slot);
        slot = -1;
        if (_keepOrder) {
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
            for (std::size_t i = index; i < _items.size(); ++i) SetSlot(i);
        } else {
            if (index + 1 != _items.size()) {
                _items[index] = _items.back();
                SetSlot(index);
            }
            _items.pop_back();
        }
    }

    /// Live members; the pointers are valid for the current call only.
    std::vector<T*> Items() const {
        std::vector<T*> out;
        out.reserve(_items.size());
        for (const auto& h : _items)
            if (T* t = h.Get()) out.push_back(t);
        return out;
    }
    template <typename F>
    void ForEach(F&& fn) const {
        for (std::size_t i = 0; i < _items.size(); ++i)
            if (T* t = _items[i].Get()) fn(*t);
    }
    std::size_t Size() const { return _items.size(); }

private:
    void SetSlot(std::size_t i) {
        // Members leave before they die, so every listed handle resolves.
        if (T* t = _items[i].Get()) static_cast<RenderComponent&>(*t)._renderSlot = static_cast<int>(i);
    }
    bool _keepOrder;
    std::vector<Handle<T>> _items;
};

}  // namespace engine
