#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/data/nrbf/NrbfGraph.h"
#include "game/data/nrbf/NrbfTypes.h"

namespace nrbf {

struct DecodeOptions {
    /// Member types for class records written without them (record types 2 and 3), which cannot
    /// be parsed otherwise. Return nothing for a class the caller does not know: the stream is then
    /// refused.
    std::function<std::optional<std::vector<MemberType>>(
        const std::string& className, const std::vector<std::string>& memberNames)>
        memberTypesFor;
    /// Inline records (a class record inside a member slot, and so on) nest at most this deep.
    int maxDepth = 64;
    /// Larger streams are refused before anything is parsed.
    size_t maxBytes = size_t{16} << 20;
    /// Heap the decoding may hold at any moment: this many bytes per stream byte, plus the slack.
    /// Save records need little more than their own size; a stream packed with tiny values (a
    /// value or an object costs tens of bytes here, one to nine in the stream) is refused once it
    /// would need more, so a hostile file cannot exhaust memory before it can be set aside.
    size_t memoryPerByte = 3;
    size_t memorySlack = size_t{512} << 10;
};

/// Decodes one complete object-graph stream (header to message end, nothing after it) into a
/// graph with every member reference resolved. Never throws; the heap it holds at its peak stays
/// within the memory limit of the options whatever the declared counts say.
Result<Graph> Decode(const uint8_t* data, size_t size, const DecodeOptions& options = {});

}  // namespace nrbf
