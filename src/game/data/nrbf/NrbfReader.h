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
};

/// Decodes one complete object-graph stream (header to message end, nothing after it) into a
/// graph with every member reference resolved. Never throws; memory stays within a small multiple
/// of the input size whatever the declared counts say.
Result<Graph> Decode(const uint8_t* data, size_t size, const DecodeOptions& options = {});

}  // namespace nrbf
