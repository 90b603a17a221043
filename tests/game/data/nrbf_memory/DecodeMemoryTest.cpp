// Peak heap use of the stream decoder and the record mapping on large hostile streams. This
// program replaces the global operator new and delete with counting ones, so it is a test binary
// of its own: nothing else here may be measured or disturbed by the counting.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "game/data/nrbf/NrbfReader.h"
#include "game/data/nrbf/NrbfTestStream.h"
#include "game/data/records/RecordCodec.h"

namespace {

// Bytes requested by blocks not yet freed, without the headers; gPeak is the highest value seen
// since PeakOf last reset it.
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};
// Keeps the block size in front of every block, at the alignment operator new promises.
constexpr size_t kHeader = alignof(std::max_align_t);

// Callers get a pointer kHeader bytes past the start of the malloc block, so a block made here
// must be released through CountedFree, never by a plain free.
void* CountedAlloc(size_t size) {
    void* base = std::malloc(size + kHeader);
    if (!base) throw std::bad_alloc();
    *static_cast<size_t*>(base) = size;
    size_t live = gLive.fetch_add(size, std::memory_order_relaxed) + size;
    size_t peak = gPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak, so the loop ends either when this thread has stored its
    // value or when another has stored one at least as high.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
    }
    return static_cast<char*>(base) + kHeader;
}

void CountedFree(void* p) noexcept {
    // Deleting null is legal, and without this check the step back to the header would read an
    // invalid address.
    if (!p) return;
    char* base = static_cast<char*>(p) - kHeader;
    gLive.fetch_sub(*reinterpret_cast<size_t*>(base), std::memory_order_relaxed);
    std::free(base);
}

}  // namespace

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // The function is noexcept, so a bad_alloc leaving it would end the program; it becomes the
    // null result that nothrow callers expect.
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
// The size passed in is ignored, since the header already holds the size that was counted.
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

using namespace nrbftest;

namespace {

// Heap bytes the call held at its peak, beyond what was held before it.
size_t PeakOf(const std::function<void()>& call) {
    const size_t before = gLive.load();
    // Starting the peak at the current level leaves out memory the caller already holds and keeps
    // the subtraction from wrapping. With 5 MiB held before and a high point of 12 MiB, the result
    // is 7 MiB.
    gPeak.store(before);
    call();
    return gPeak.load() - before;
}

constexpr size_t kMiB = size_t{1} << 20;
constexpr size_t kTarget = 4 * kMiB;  // stream size aimed at; the bound is linear in it

// Short member names, distinct for every index.
std::string NameOf(uint32_t i) {
    std::string name;
    // Base 26 digits, lowest first: 0 gives "a", 25 gives "z", 26 gives "ab". No multi-letter name
    // ends in "a", so no two indices share a name.
    do {
        name += static_cast<char>('a' + i % 26);
        i /= 26;
    } while (i);
    return name;
}

// Writes only the array header. The caller appends count elements, and since the array takes id 1
// as the root, their ids start at 2.
Stream ObjectArray(int32_t count) {
    Stream s;
    s.header(1).u8(16).i32(1).i32(count);
    return s;
}

// Each shape fills about kTarget bytes with the smallest records of one kind.
struct Shape {
    const char* name;
    // Called inside the test loop, so only one multi-megabyte stream exists at a time.
    std::function<Stream()> build;
};

std::vector<Shape> HostileShapes() {
    return {
        {"single nulls in an object array",
         [] {
             const int32_t n = kTarget;
             Stream s = ObjectArray(n);
             s.bytes.insert(s.bytes.end(), n, 10);
             return s.end();
         }},
        {"a class of many Boolean members",
         [] {
             // A member costs a length byte, mostly four letters, and one byte each for type,
             // primitive and value, so the stream ends up somewhat above kTarget.
             const int32_t n = kTarget / 7;
             Stream s;
             s.header(1).library(2).u8(5).i32(1).str("C").i32(n);
             for (int32_t i = 0; i < n; ++i) s.str(NameOf(i));
             s.bytes.insert(s.bytes.end(), n, 0);  // all Primitive
             s.bytes.insert(s.bytes.end(), n, 1);  // Boolean
             // Closes the class metadata with the library id, which must match library(2) above;
             // the values start right after it.
             s.i32(2);
             s.bytes.insert(s.bytes.end(), n, 0);  // the values
             return s.end();
         }},
        {"empty class instances",
         [] {
             // Nine bytes per instance: the record type, its own id, and the id of the object
             // whose class metadata it reuses.
             const int32_t n = kTarget / 9;
             Stream s = ObjectArray(n);
             // The class definition is itself the first element, with id 2, so the loop starts at
             // 1 and hands out ids from 3. INT32_MAX keeps the library id clear of all of them.
             s.library(INT32_MAX).classTyped(2, "E", {}, INT32_MAX);
             for (int32_t i = 1; i < n; ++i) s.u8(1).i32(i + 2).i32(2);
             return s.end();
         }},
        {"class instances of Boolean members",
         [] {
             std::vector<TestMember> members;
             for (int i = 0; i < 8; ++i) members.push_back(BoolMember(NameOf(i)));
             // Nine bytes of record plus eight one-byte values.
             const int32_t n = kTarget / 17;
             Stream s = ObjectArray(n);
             s.library(INT32_MAX).classTyped(2, "B", members, INT32_MAX);
             s.bytes.insert(s.bytes.end(), 8, 1);
             for (int32_t i = 1; i < n; ++i) {
                 s.u8(1).i32(i + 2).i32(2);
                 s.bytes.insert(s.bytes.end(), 8, 0);
             }
             return s.end();
         }},
        {"empty strings",
         [] {
             // One type byte, four for the id and a zero length byte.
             const int32_t n = kTarget / 6;
             Stream s = ObjectArray(n);
             for (int32_t i = 0; i < n; ++i) s.u8(6).i32(i + 2).str("");
             return s.end();
         }},
        {"references to one string",
         [] {
             // A reference takes five bytes; the string they all point to fills the first element.
             const int32_t n = kTarget / 5;
             Stream s = ObjectArray(n);
             s.u8(6).i32(2).str("x");
             for (int32_t i = 1; i < n; ++i) s.ref(2);
             return s.end();
         }},
        {"typed Booleans in an object array",
         [] {
             // Record type, primitive type and value, one byte each.
             const int32_t n = kTarget / 3;
             Stream s = ObjectArray(n);
             for (int32_t i = 0; i < n; ++i) s.u8(8).u8(1).u8(1);
             return s.end();
         }},
        {"a char array",
         [] {
             const int32_t n = kTarget;
             Stream s;
             s.header(1).u8(15).i32(1).i32(n).u8(3);
             s.bytes.insert(s.bytes.end(), n, 'a');
             return s.end();
         }},
        {"a decimal array",
         [] {
             // Decimals travel as length-prefixed text, so "0" takes two bytes.
             const int32_t n = kTarget / 2;
             Stream s;
             s.header(1).u8(15).i32(1).i32(n).u8(5);
             for (int32_t i = 0; i < n; ++i) s.str("0");
             return s.end();
         }},
        {"libraries",
         [] {
             const int32_t n = kTarget / 6;
             Stream s;
             s.header(1);
             for (int32_t i = 0; i < n; ++i) s.library(i + 2, "");
             // The libraries use ids from 2 up, leaving 1 for this empty array, which gives the
             // header's root id an object.
             return s.intArray(1, {}).end();
         }},
        {"a declared length far beyond the data",
         [] {
             Stream s = ObjectArray(INT32_MAX);
             s.bytes.insert(s.bytes.end(), kTarget, 10);
             return s;  // no message end: refused, after the reservation
         }},
    };
}

// A record whose lists and arrays all share one large backing array: the mapping copies it for
// each list and once for the two arrays.
Stream SharedBackingRecord() {
    const int32_t n = kTarget / 4;
    Stream s;
    s.header(1).library(2, "Game");
    s.classTyped(1, "UserData",
                 {ListMember(Backing("unlockedSkinSetIds")), ListMember(Backing("boughtSkinSetIds")),
                  IntArrayMember(Backing("trySkinSetData")),
                  IntArrayMember(Backing("endGameSkinSetData"))},
                 2);
    // Values in member order, all pointing forward: the lists 3 and 4 and the array 5 are written
    // only afterwards.
    s.ref(3).ref(4).ref(5).ref(5);
    s.list(3, 5, n).list(4, 5, n);
    s.u8(15).i32(5).i32(n).u8(8);
    // Every byte is 7, so each element reads as 0x07070707.
    s.bytes.insert(s.bytes.end(), size_t(n) * 4, 7);
    return s.end();
}

// A 4 MiB stream may use 17 MiB; the fixed part leaves room for costs that do not grow with the
// input.
size_t Bound(size_t size) {
    return 4 * size + kMiB;
}

}  // namespace

TEST(DecodeMemory, HostileStreamsStayWithinFourTimesTheirSizePlusOneMiB) {
    for (const Shape& shape : HostileShapes()) {
        SCOPED_TRACE(shape.name);
        const Stream s = shape.build();
        // A refusal is only reported, not failed: these streams may be rejected as long as the
        // memory stays within the bound.
        std::string outcome = "decoded";
        // The stream was built before this point, so its own bytes are not counted, while the
        // decoded result is, because it lives inside the call.
        const size_t graph = PeakOf([&] {
            auto decoded = nrbf::Decode(s.data(), s.size());
            if (!decoded.ok()) outcome = decoded.error().message;
        });
        const size_t record = PeakOf([&] { (void)DecodeRecord(s.data(), s.size()); });
        std::printf("%-40s %8zu bytes: decoder peak %6.2f x, record %6.2f x (%s)\n", shape.name,
                    s.size(), double(graph) / double(s.size()), double(record) / double(s.size()),
                    outcome.c_str());
        EXPECT_LE(graph, Bound(s.size()));
        EXPECT_LE(record, Bound(s.size()));
    }
}

TEST(DecodeMemory, ALargeValidRecordStaysWithinTheBoundAndLoads) {
    const Stream s = SharedBackingRecord();
    bool loaded = false;
    const size_t peak = PeakOf([&] {
        auto record = DecodeUserData(s.data(), s.size());
        // Checked inside the call because the record is gone once it returns. The order matters:
        // ok() guards the dereference of record, and the test of trySkinSetData guards its size.
        loaded = record.ok() && record->unlockedSkinSetIds.size() == int32_t(kTarget / 4) &&
                 record->trySkinSetData && record->trySkinSetData->size() == kTarget / 4;
        if (!record.ok()) std::printf("%s\n", record.error().message.c_str());
    });
    std::printf("%-40s %8zu bytes: record peak %6.2f x\n", "shared backing array", s.size(),
                double(peak) / double(s.size()));
    // Without this, a decoder that refused the stream early would meet the memory bound trivially.
    EXPECT_TRUE(loaded);
    EXPECT_LE(peak, Bound(s.size()));
}
