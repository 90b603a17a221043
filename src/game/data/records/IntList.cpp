/*
 * Keeps the elements together with a simulated backing-array capacity and a change counter, both
 * independent of the vector's own allocation.
 */
#include "game/data/records/IntList.h"

#include <algorithm>

IntList::IntList(std::initializer_list<int32_t> values) {
    for (int32_t value : values) Add(value);
}

IntList IntList::FromStored(std::vector<int32_t> elements, int32_t capacity, int32_t version) {
    IntList list;
    list.items_ = std::move(elements);
    // Capacity never drops below the element count, so Add's equality test still catches a full
    // list.
    list.capacity_ = std::max(capacity, list.size());
    list.version_ = version;
    return list;
}

void IntList::Add(int32_t value) {
    // The fifth append to a new list moves capacity from 4 to 8.
    if (size() == capacity_) capacity_ = capacity_ == 0 ? 4 : capacity_ * 2;
    items_.push_back(value);
    // The platform counter wraps silently; unsigned arithmetic does the same without overflow.
    version_ = static_cast<int32_t>(static_cast<uint32_t>(version_) + 1u);
}

bool IntList::Contains(int32_t value) const {
    return std::find(items_.begin(), items_.end(), value) != items_.end();
}
