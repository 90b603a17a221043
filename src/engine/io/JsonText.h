#pragma once
// JSON text from files we do not control, parsed with a cap on nesting: a few hundred kilobytes
// of brackets would otherwise become a tree so deep that the code walking it (ours and the JSON
// library's own copy, compare and print) runs out of stack.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hw {

/// Far deeper than any authored file needs (a document's object tree of the deepest allowed
/// nesting, with its components' values, stays well inside).
inline constexpr int kMaxJsonDepth = 192;

/// The byte offset of the first bracket that opens more than `maxDepth` nested arrays and
/// objects; npos when the text stays within (strings are skipped, so brackets in them do not
/// count). Works on malformed text too.
size_t JsonDepthExceededAt(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses `text` into `out`. False with `error` set when it is not JSON ("malformed JSON (byte
/// 12): ...") or is nested too deeply ("nested deeper than 192 levels (byte 40)").
bool ParseJson(std::string_view text, nlohmann::json& out, std::string& error,
               int maxDepth = kMaxJsonDepth);

/// As ParseJson, but text that is only nested too deeply still parses: every array or object
/// beyond `maxDepth` is left out, and `depthError` says where the cut was (empty when there was
/// none). For documents whose loader reports the deep part itself, naming what holds it.
bool ParseJsonCut(std::string_view text, nlohmann::json& out, std::string& error,
                  std::string& depthError, int maxDepth = kMaxJsonDepth);

}  // namespace hw
