#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

/// A growable list of 32-bit integers that keeps the two numbers the stored form records besides
/// the elements: the capacity of the backing array and the modification counter. Growth follows
/// the platform list (4, then doubling) so a record written here matches, byte for byte, what the
/// reference serializer writes for a list built by the same appends.
class IntList {
  public:
    IntList() = default;
    IntList(std::initializer_list<int32_t> values);

    /// A list as stored: `size` elements at the front of a backing array of `capacity` slots.
    static IntList FromStored(std::vector<int32_t> elements, int32_t capacity, int32_t version);

    void Add(int32_t value);
    bool Contains(int32_t value) const;

    const std::vector<int32_t>& items() const { return items_; }
    int32_t size() const { return static_cast<int32_t>(items_.size()); }
    int32_t capacity() const { return capacity_; }
    int32_t version() const { return version_; }

    /// Equal elements in the same order; capacity and counter are bookkeeping, not content.
    bool operator==(const IntList& other) const { return items_ == other.items_; }

  private:
    std::vector<int32_t> items_;
    int32_t capacity_ = 0;
    int32_t version_ = 0;
};
