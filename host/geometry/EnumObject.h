// The enumerators of bodies, faces, loops, coedges and edges: a snapshot of items handed out in
// order, one reference each.
#pragma once

#include "host/model/HostObject.h"
#include "platform/com/ComPtr.h"

#include <vector>

namespace kv::host {

// Holds its items in a fixed list and moves only `position_`, which stays between 0 and the list's
// size, so the subtraction in Skip cannot wrap.
template <class IEnum, class Item> class EnumObject final : public HostObject<IEnum> {
public:
    /// Adopts one reference of each item.
    explicit EnumObject(std::vector<Item*> adopted) : HostObject<IEnum>("enumerator") {
        for (Item* item : adopted) {
            kv::ComPtr<Item> holder;
            holder.Attach(item);
            items_.push_back(std::move(holder));
        }
    }

    HRESULT Next(ULONG count, Item** items, ULONG* fetched) override {
        // `fetched` may be left out only when at most one item is asked for, since the result code
        // alone then tells whether it came.
        if (!items || (count > 1 && !fetched))
            return E_POINTER;
        ULONG n = 0;
        while (n < count && position_ < items_.size()) {
            items_[position_].CopyTo(&items[n]);
            ++n;
            ++position_;
        }
        if (fetched)
            *fetched = n;
        // With 5 items and position 3, Next(4) hands out 2, reports 2 and answers S_FALSE.
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        const size_t left = items_.size() - position_;
        position_ += std::min<size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnum** copy) override {
        if (!copy)
            return E_POINTER;
        std::vector<Item*> items;
        for (const kv::ComPtr<Item>& item : items_) {
            // The constructor adopts a reference per item, so the clone's references are added
            // here; without them both objects would release the same one.
            item->AddRef();
            items.push_back(item.Get());
        }
        auto* clone = new EnumObject(std::move(items));
        // The clone goes on from the current position, not from the start.
        clone->position_ = position_;
        *copy = clone;
        return S_OK;
    }

private:
    ~EnumObject() override = default;

    std::vector<kv::ComPtr<Item>> items_;
    size_t position_ = 0;
};

} // namespace kv::host
