/*
 * Measures bracket depth on the raw text before the JSON library builds a tree from it. ParseJson
 * refuses text that is too deep, while ParseJsonCut parses it with a callback that drops the deep
 * containers. Both parse without exceptions, and only when that fails do they read the text a
 * second time, through ErrorSax, to find out where and why.
 */
#include "engine/io/JsonText.h"

namespace hw {

using nlohmann::json;

namespace {

// Only used to locate the error of a text that failed the non-throwing parse.
struct ErrorSax {
    // Stays empty unless parse_error runs. The value handlers return true just to keep the parser
    // going until it reaches the error.
    std::string message;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(json::string_t&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // The library starts its text with a bracketed tag such as
        // "[json.exception.parse_error.101] "; the message keeps what follows it.
        size_t cut = what.find("] ");
        message = "malformed JSON (byte " + std::to_string(position) +
                  "): " + (cut == std::string::npos ? what : what.substr(cut + 2));
        return false;
    }
};

std::string Malformed(std::string_view text) {
    ErrorSax sax;
    json::sax_parse(text, &sax);
    return sax.message.empty() ? "malformed JSON" : sax.message;
}

std::string TooDeep(size_t offset, int maxDepth) {
    return "nested deeper than " + std::to_string(maxDepth) + " levels (byte " +
           std::to_string(offset) + ")";
}

}  // namespace

// With maxDepth 2, "[[1],[[2]]]" gives 6: the depth is back to 1 after byte 3, 2 at byte 5 and 3
// at byte 6.
size_t JsonDepthExceededAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Both bracket kinds share one count, and whether they pair up is left to the parser.
            if (++depth > maxDepth) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // Stray closing brackets must not push the depth below zero, or later nesting would be
            // undercounted.
            --depth;
        }
    }
    return std::string_view::npos;
}

bool ParseJson(std::string_view text, json& out, std::string& error, int maxDepth) {
    if (size_t at = JsonDepthExceededAt(text, maxDepth); at != std::string_view::npos) {
        error = TooDeep(at, maxDepth);
        return false;
    }
    // On a syntax error out is left holding a discarded value, whereas the depth refusal above
    // returns before touching it.
    out = json::parse(text, nullptr, false);
    if (!out.is_discarded()) return true;
    error = Malformed(text);
    return false;
}

bool ParseJsonCut(std::string_view text, json& out, std::string& error, std::string& depthError,
                  int maxDepth) {
    depthError.clear();
    const size_t at = JsonDepthExceededAt(text, maxDepth);
    if (at == std::string_view::npos) return ParseJson(text, out, error, maxDepth);
    // The library's parser keeps its own stack on the heap; values it is told to drop are
    // skipped without being built.
    json::parser_callback_t keepShallow = [maxDepth](int depth, json::parse_event_t event, json&) {
        // The callback counts from 0 at the root, the scan from 1. With maxDepth 2, containers at
        // callback depths 0 and 1 stay and one at 2 is dropped, matching the scan's limit.
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
            return depth < maxDepth;
        return true;
    };
    out = json::parse(text, keepShallow, false);
    if (out.is_discarded()) {
        error = Malformed(text);
        return false;
    }
    // Set only once the parse has succeeded, so text both too deep and malformed reports just the
    // syntax error. The offset is that of the first container cut; there may be more.
    depthError = TooDeep(at, maxDepth);
    return true;
}

}  // namespace hw
