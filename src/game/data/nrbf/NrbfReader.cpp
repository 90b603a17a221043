/*
 * Decodes a .NET binary serialization stream into a Graph in one forward pass, then links its
 * references. Run checks the size and sets a memory budget, ParseStream walks the top-level
 * records, and ParseClass and ParseArray reach nested records through ParseValue. A reference may
 * name an object that comes later, so it waits in pending_ until the message end, when Resolve
 * fills in the index. The readers share the cursor pos_, and a false return means that error_ is
 * set and the caller must stop.
 */
#include "game/data/nrbf/NrbfReader.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace nrbf {
namespace {

// Largest element count the reference decoder accepts for one array.
constexpr int64_t kMaxElements = 2147483591;
// What one id costs in an IdMap once it hashes: a node and its share of the buckets, counted
// generously (the bucket array is briefly held twice while it grows).
constexpr size_t kIdEntryBytes = 48;
// What one member name costs in the duplicate check of a large class (node, hash, buckets).
constexpr size_t kSeenNameBytes = 64;
// Strings up to this length live inside the string object; longer ones take length + 1 bytes.
constexpr size_t kInlineString = 15;
constexpr uint64_t kMaxDateTimeTicks = 3155378975999999999ull;

// The declared type of one slot, copied by value because parsing nested records may grow the
// class table that the declaration came from.
struct Slot {
    BinaryType type = BinaryType::Object;
    // ReadMemberType fills this for Primitive and PrimitiveArray; the object and string arrays
    // that ParseArray builds as Slot{type} leave it None.
    PrimitiveType primitive = PrimitiveType::None;
};

// A reference waiting for Resolve. `object` and `slot` name the Value to patch by index, because
// the vectors may still move. `slot` counts stored values, not elements: after a null run of 5 at
// the start of an array the next value is slot 1. `declared` is kept so the type check can run
// once the target is known.
struct PendingRef {
    uint32_t object;
    uint32_t slot;
    Slot declared;
    int32_t id;
    uint32_t offset;
};

const char* SlotName(Slot slot) {
    switch (slot.type) {
        case BinaryType::Primitive:
            return "primitive";
        case BinaryType::String:
            return "string";
        case BinaryType::Object:
            return "object";
        case BinaryType::SystemClass:
            return "system class";
        case BinaryType::Class:
            return "class";
        case BinaryType::ObjectArray:
            return "object array";
        case BinaryType::StringArray:
            return "string array";
        case BinaryType::PrimitiveArray:
            return "primitive array";
    }
    return "?";
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(const uint8_t* p, size_t n) {
    size_t i = 0;
    while (i < n) {
        // Names are mostly ASCII: skip eight such bytes at a time.
        if (i + 8 <= n) {
            // Copied with memcpy because p + i need not be aligned. The mask tests the top bit of
            // each of the eight bytes, so the byte order of the machine does not matter.
            uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        uint8_t c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        // The lead byte gives the length and the first bits. A continuation byte (0x80 to 0xBF) in
        // this place matches none of the patterns and is refused.
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text must fail before its missing bytes are read.
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts with 2, becomes 0x82 and ends
            // as 0x20AC.
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Refuses a character written in more bytes than it needs, such as C0 80, which decodes to
        // 0 in two bytes.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000))
            return false;
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Decimal text as the format writes it: -?D+(.D+)? with an integer part within the type's range.
bool ValidDecimal(const std::string& text) {
    // A lone "-" gets past this line and fails below, because its integer part is empty.
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    std::string_view integer(text.data() + intStart, i - intStart);
    if (integer.empty()) return false;
    if (i < text.size()) {
        if (text[i] != '.') return false;
        size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        // Refuses "1." for its empty fraction and "1.2.3" for the text left over. The number of
        // fraction digits is not limited.
        if (i == fracStart || i != text.size()) return false;
    }
    while (integer.size() > 1 && integer[0] == '0') integer.remove_prefix(1);
    constexpr std::string_view kMax = "79228162514264337593543950335";
    // With leading zeros removed, a shorter number is smaller, and for equal lengths text order is
    // numeric order. A 28-digit integer passes at once, while a 29-digit one starting with 8 is
    // refused.
    return integer.size() < kMax.size() || (integer.size() == kMax.size() && integer <= kMax);
}

// Id lookups for the parser. Save records hold a handful of ids, so a flat vector searched
// linearly avoids hashing and allocation; past a few dozen ids a hash index takes over so that
// hostile streams with many objects stay linear overall.
class IdMap {
  public:
    // An empty index_ means that the flat list is still in use. The pointer leads into the
    // container, so it must be used or copied before the next Insert.
    const uint32_t* Find(int32_t id) const {
        if (!index_.empty()) {
            auto it = index_.find(id);
            return it == index_.end() ? nullptr : &it->second;
        }
        for (const auto& entry : flat_) {
            if (entry.first == id) return &entry.second;
        }
        return nullptr;
    }
    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    // False when the id is already present.
    bool Insert(int32_t id, uint32_t value) {
        if (Contains(id)) return false;
        if (index_.empty() && flat_.size() < kFlatLimit) {
            flat_.emplace_back(id, value);
            return true;
        }
        // The 33rd id moves the 32 flat entries into the hash index. From then on flat_ is neither
        // searched nor extended, so index_ has to hold them all.
        if (index_.empty()) index_.insert(flat_.begin(), flat_.end());
        index_.emplace(id, value);
        return true;
    }

  private:
    static constexpr size_t kFlatLimit = 32;
    std::vector<std::pair<int32_t, uint32_t>> flat_;
    std::unordered_map<int32_t, uint32_t> index_;
};

// The state of one decode. It is good for a single Run, which moves the graph out, and the input
// bytes and options must outlive it because neither is copied.
class Parser {
  public:
    Parser(const uint8_t* data, size_t size, const DecodeOptions& options)
        : data_(data), size_(size), options_(options) {}

    Result<Graph> Run() {
        if (size_ > options_.maxBytes)
            return Error{"stream of " + std::to_string(size_) + " bytes exceeds the limit of " +
                             std::to_string(options_.maxBytes),
                         0};
        // The budget is memoryPerByte * size + memorySlack, held at SIZE_MAX when that would
        // overflow. With 64 per byte, a slack of 1000 and 100 bytes of input it is 7400. The max
        // keeps a memoryPerByte of 0 from dividing by zero.
        budget_ = size_ > (SIZE_MAX - options_.memorySlack) / std::max<size_t>(
                                                                   options_.memoryPerByte, 1)
                      ? SIZE_MAX
                      : options_.memoryPerByte * size_ + options_.memorySlack;
        // Reading error_ without a test relies on every failing path having gone through Fail. A
        // new `return false` with no Fail behind it would break this.
        if (!ParseStream()) return *error_;
        return std::move(graph_);
    }

  private:
    // ---- memory -------------------------------------------------------------------------
    //
    // Every heap block the graph (or a scratch buffer) takes in proportion to the stream is
    // charged here before it is taken and released when it is given back, so what is charged
    // bounds what is held. Growing vectors double by hand: the new block is charged before the
    // old one is freed, as both are held for a moment.

    bool Charge(size_t bytes, size_t offset) {
        // used_ stays at or below budget_, so the subtraction cannot wrap, whereas used_ + bytes
        // could overflow for a huge request.
        if (bytes > budget_ - used_)
            return Fail("stream needs more than " + std::to_string(budget_) +
                            " bytes of memory to decode",
                        offset);
        used_ += bytes;
        return true;
    }
    // Clamped so that releasing too much gives 0 instead of wrapping around to a huge value.
    void Release(size_t bytes) { used_ -= std::min(bytes, used_); }

    // Room for one more element, doubling the capacity when it is full.
    template <class T>
    bool Room(std::vector<T>& v, size_t offset) {
        if (v.size() < v.capacity()) return true;
        const size_t old = v.capacity();
        const size_t grown = old < 8 ? 8 : old * 2;
        // Going from 8 to 16 elements charges 16, moves them and then releases 8. References into
        // the vector are invalid once it has grown, which is why the parser passes indices around.
        if (!Charge(grown * sizeof(T), offset)) return false;
        v.reserve(grown);
        Release(old * sizeof(T));
        return true;
    }
    bool ChargeString(size_t length, size_t offset) {
        // A string of 15 bytes costs nothing extra here, one of 16 is charged 17.
        return length <= kInlineString || Charge(length + 1, offset);
    }

    // ---- failure and raw reads ------------------------------------------------------------

    bool Fail(std::string message, size_t offset) {
        // The first error wins, so a later failure on the way out cannot hide the cause. The
        // constant false lets callers write `return Fail(...)`.
        if (!error_) error_ = Error{std::move(message), offset};
        return false;
    }
    size_t Remaining() const { return size_ - pos_; }
    bool Need(size_t n, const char* what) {
        // pos_ never passes size_, so Remaining() cannot wrap, and comparing this way avoids the
        // overflow that pos_ + n could have.
        if (Remaining() < n) return Fail(std::string("truncated ") + what, pos_);
        return true;
    }
    bool ReadU8(uint8_t& out, const char* what) {
        if (!Need(1, what)) return false;
        out = data_[pos_++];
        return true;
    }
    // Reads n bytes, low byte first, and moves the cursor: 01 02 gives 0x0201, or 513. There is no
    // bounds check here, so the caller must have passed Need(n), and n may be at most 8.
    uint64_t Bits(size_t n) {
        uint64_t bits = 0;
        for (size_t i = 0; i < n; ++i) bits |= uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += n;
        return bits;
    }
    bool ReadI32(int32_t& out, const char* what) {
        if (!Need(4, what)) return false;
        out = static_cast<int32_t>(static_cast<uint32_t>(Bits(4)));
        return true;
    }
    // The length comes first, seven bits per byte with the low group leading and the top bit
    // meaning that more follow. E8 07 gives 0x68 + (7 << 7) = 104 + 896 = 1000 bytes of text.
    bool ReadString(std::string& out, const char* what) {
        size_t start = pos_;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b;
            if (!ReadU8(b, what)) return false;
            // The fifth byte lands at bit 28, so a value above 7 would push the length past 31
            // bits. The limit also ends the prefix after five bytes at most.
            if (i == 4 && b > 0x07) return Fail(std::string("bad length prefix of ") + what, start);
            length |= uint32_t{b & 0x7Fu} << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) return Fail(std::string("bad length prefix of ") + what, start);
        }
        // Checked before anything is charged or copied, so a false length cannot cause a large
        // allocation or a read past the input.
        if (length > Remaining())
            return Fail(std::string(what) + " of " + std::to_string(length) +
                            " bytes runs past the end of the data",
                        start);
        if (!ValidUtf8(data_ + pos_, length))
            return Fail(std::string("invalid UTF-8 in ") + what, start);
        if (!ChargeString(length, start)) return false;
        out.assign(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return true;
    }

    // ---- ids ------------------------------------------------------------------------------

    // Object ids and library ids are two spaces: a writer may count them separately, so a
    // library may carry the id of an object.
    bool RegisterObject(int32_t id, uint32_t index, size_t offset) {
        // Ids must be positive. This is also where a class record with id 0 fails, as ParseClass
        // sends every id that is not negative here.
        if (id <= 0) return Fail("invalid object id " + std::to_string(id), offset);
        if (!Charge(kIdEntryBytes, offset)) return false;
        // One id may name one object only; otherwise Resolve could not tell which one a reference
        // means.
        if (!objectIds_.Insert(id, index))
            return Fail("duplicate object id " + std::to_string(id), offset);
        return true;
    }

    // Adds an empty object and hands back its index. The caller fills it in later through
    // graph_.objects[index], because parsing nested records may move the vector. A containing
    // class or array therefore has a lower index than the objects nested in it.
    bool NewObject(Object::Kind kind, RecordType record, size_t offset, uint32_t& index) {
        if (!Room(graph_.objects, offset)) return false;
        Object object;
        object.kind = kind;
        object.record = record;
        object.offset = static_cast<uint32_t>(offset);
        graph_.objects.push_back(std::move(object));
        index = static_cast<uint32_t>(graph_.objects.size() - 1);
        return true;
    }

    // ---- stream ---------------------------------------------------------------------------

    bool ParseStream() {
        uint8_t type;
        if (!ReadU8(type, "header")) return false;
        if (type != 0)
            return Fail("not a serialization stream (first record type " + std::to_string(type) +
                            ", expected header 0)",
                        0);
        int32_t rootId, headerId, major, minor;
        // The header is 17 bytes: the type, then the root id at offset 1, the header id at 5, the
        // major version at 9 and the minor at 13. Those positions are the offsets in the errors
        // below. The header id is read to move past it and is not checked.
        if (!ReadI32(rootId, "header") || !ReadI32(headerId, "header") ||
            !ReadI32(major, "header") || !ReadI32(minor, "header"))
            return false;
        if (major != 1 || minor != 0)
            return Fail(
                "unsupported stream version " + std::to_string(major) + "." + std::to_string(minor),
                9);
        // A negative root id gets through here but fails in Resolve, because objectIds_ holds
        // positive ids only.
        if (rootId == 0) return Fail("root id 0", 1);
        graph_.rootId = rootId;

        for (;;) {
            size_t start = pos_;
            // The loop ends at a message end or an error. Input that stops between two records
            // fails here, so a stream cut short is not taken for a complete one.
            if (!ReadU8(type, "record (no message end)")) return false;
            switch (static_cast<RecordType>(type)) {
                case RecordType::MessageEnd:
                    // The message end must be the last byte of the input.
                    if (pos_ != size_)
                        return Fail(std::to_string(size_ - pos_) + " bytes after message end",
                                    pos_);
                    // References can be resolved only now, when every object and its id is known.
                    return Resolve();
                case RecordType::BinaryLibrary:
                    if (!ParseLibrary(start)) return false;
                    break;
                default: {
                    // The index is not needed at this level, since Resolve finds the root by its
                    // id.
                    uint32_t index;
                    if (!ParseTopRecord(type, start, index)) return false;
                    break;
                }
            }
        }
    }

    bool ParseTopRecord(uint8_t type, size_t start, uint32_t& index) {
        // Only records that define an object may stand here. Nulls, references and typed
        // primitives fill a slot of some owner, and at top level there is none.
        switch (static_cast<RecordType>(type)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                return ParseClass(type, start, 0, index);
            case RecordType::BinaryObjectString:
                return ParseStringRecord(start, index);
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ParseArray(type, start, 0, index);
            default:
                return UnexpectedRecord(type, start, "at top level");
        }
    }

    bool UnexpectedRecord(uint8_t type, size_t start, const char* where) {
        switch (static_cast<RecordType>(type)) {
            case RecordType::SerializedStreamHeader:
                return Fail("second stream header", start);
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                return Fail(
                    "method call/return records are not supported (a remoting message, "
                    "not an object graph)",
                    start);
            case RecordType::MessageEnd:
                return Fail(std::string("message end ") + where, start);
            default:
                // The two method records have their own case above, so they get the clearer
                // message before this range test is reached.
                if (type > 17) return Fail("unknown record type " + std::to_string(type), start);
                return Fail("record type " + std::to_string(type) + " not allowed " + where, start);
        }
    }

    bool ParseLibrary(size_t start) {
        int32_t id;
        std::string name;
        if (!ReadI32(id, "library record") || !ReadString(name, "library name")) return false;
        if (id <= 0) return Fail("invalid library id " + std::to_string(id), start);
        if (!Charge(kIdEntryBytes, start) || !Room(graph_.libraries, start)) return false;
        // The stored value is the position the library is about to take, so the id has to be
        // inserted before the push_back. Class records and member types look ids up while parsing,
        // so a library must come before its first use.
        if (!libraryIds_.Insert(id, static_cast<uint32_t>(graph_.libraries.size())))
            return Fail("duplicate library id " + std::to_string(id), start);
        graph_.libraries.push_back(Library{id, std::move(name)});
        return true;
    }

    // ---- class records --------------------------------------------------------------------

    bool ReadMemberType(BinaryType type, MemberType& out) {
        // What follows depends on the type: a primitive code for Primitive and PrimitiveArray, a
        // class name for SystemClass, a class name and library id for Class. The other types have
        // no extra bytes, and reading any would shift everything after them.
        out.binaryType = type;
        size_t start = pos_;
        if (type == BinaryType::Primitive || type == BinaryType::PrimitiveArray) {
            uint8_t code;
            if (!ReadU8(code, "member type info")) return false;
            if (!IsValuePrimitive(code))
                return Fail("invalid primitive type " + std::to_string(code), start);
            out.primitive = static_cast<PrimitiveType>(code);
        } else if (type == BinaryType::SystemClass) {
            if (!ReadString(out.className, "class name")) return false;
        } else if (type == BinaryType::Class) {
            if (!ReadString(out.className, "class name") ||
                !ReadI32(out.libraryId, "class type info"))
                return false;
            if (!libraryIds_.Contains(out.libraryId))
                return Fail("undefined library id " + std::to_string(out.libraryId), start);
        }
        return true;
    }

    // Reads the parts in stream order: object id, class name, member count, names, then the type
    // codes and their details if present, and last the library id unless it is a system class. The
    // ClassInfo is added to the graph at the very end, so a record that fails leaves no
    // half-filled class behind.
    bool ParseClassInfo(uint8_t type, size_t start, int32_t& objectId, uint32_t& classIndex) {
        ClassInfo info;
        int32_t count;
        if (!ReadI32(objectId, "class record") || !ReadString(info.name, "class name") ||
            !ReadI32(count, "member count"))
            return false;
        // Has to come before the cast to size_t below, which would turn -1 into a huge count.
        if (count < 0) return Fail("negative member count " + std::to_string(count), start);
        // Each member name takes at least one byte, so a count beyond the data is a lie.
        if (static_cast<size_t>(count) > Remaining())
            return Fail("member count " + std::to_string(count) + " exceeds the data", start);
        const size_t members = static_cast<size_t>(count);
        // Covers the name and type vectors together, before either is allocated. The text of a
        // long name is charged separately by ReadString.
        if (!Charge(members * (sizeof(std::string) + sizeof(MemberType)), start)) return false;
        info.memberNames.resize(members);
        // Pairwise for the usual few members; a hash set only for large classes.
        std::unordered_set<std::string_view> seen;
        const bool hashed = count > 16;
        if (hashed && !Charge(members * kSeenNameBytes, start)) return false;
        for (int32_t i = 0; i < count; ++i) {
            size_t nameStart = pos_;
            if (!ReadString(info.memberNames[i], "member name")) return false;
            bool duplicate = false;
            if (hashed) {
                // The set holds views into memberNames. That works because the vector got its
                // final size above; growing it now would move the strings and leave the views
                // dangling.
                duplicate = !seen.insert(info.memberNames[i]).second;
            } else {
                // For 16 members, the most that take this path, this is at most 120 comparisons.
                for (int32_t k = 0; k < i && !duplicate; ++k)
                    duplicate = info.memberNames[k] == info.memberNames[i];
            }
            if (duplicate)
                return Fail("duplicate member name \"" + info.memberNames[i] + "\"", nameStart);
        }
        if (hashed) {
            // Swapping with an empty set gives the buckets back as well, which clear() need not
            // do, so the Release below matches what is really freed.
            std::unordered_set<std::string_view>().swap(seen);
            Release(members * kSeenNameBytes);
        }
        auto recordType = static_cast<RecordType>(type);
        bool withTypes = recordType == RecordType::SystemClassWithMembersAndTypes ||
                         recordType == RecordType::ClassWithMembersAndTypes;
        info.isSystem = recordType == RecordType::SystemClassWithMembers ||
                        recordType == RecordType::SystemClassWithMembersAndTypes;
        if (withTypes) {
            if (!Need(members, "member types")) return false;
            // All the codes come first and the details of each type after them. For a Primitive, a
            // String and another Primitive member that is three codes followed by two primitive
            // codes. The codes are checked before any is cast to BinaryType.
            const uint8_t* codes = data_ + pos_;
            for (size_t i = 0; i < members; ++i) {
                if (codes[i] > 7)
                    return Fail("invalid member type " + std::to_string(codes[i]), pos_ + i);
            }
            pos_ += members;
            info.memberTypes.resize(members);
            for (size_t i = 0; i < members; ++i) {
                if (!ReadMemberType(static_cast<BinaryType>(codes[i]), info.memberTypes[i]))
                    return false;
            }
        }
        if (!info.isSystem) {
            size_t libStart = pos_;
            // Members carry their own library ids; this one belongs to the class itself. For a
            // system class it stays 0.
            if (!ReadI32(info.libraryId, "library id")) return false;
            if (!libraryIds_.Contains(info.libraryId))
                return Fail("undefined library id " + std::to_string(info.libraryId), libStart);
        }
        if (!withTypes) {
            // Without types the member values cannot be read, as a primitive is bare bytes whose
            // length depends on its type. The caller's memberTypesFor may supply them; no
            // callback, no answer or a list of another length ends the decode.
            std::optional<std::vector<MemberType>> types;
            if (options_.memberTypesFor)
                types = options_.memberTypesFor(info.name, info.memberNames);
            if (!types || types->size() != info.memberNames.size())
                return Fail("class \"" + info.name + "\" recorded without member types", start);
            // The member types were charged with the names; their class names were not.
            for (const MemberType& type : *types) {
                if (!ChargeString(type.className.size(), start)) return false;
            }
            info.memberTypes = std::move(*types);
        }
        if (!Room(graph_.classes, start)) return false;
        classIndex = static_cast<uint32_t>(graph_.classes.size());
        graph_.classes.push_back(std::move(info));
        return true;
    }

    bool ParseClass(uint8_t type, size_t start, int depth, uint32_t& index) {
        if (depth > options_.maxDepth)
            return Fail("records nested deeper than " + std::to_string(options_.maxDepth), start);
        int32_t objectId;
        uint32_t classIndex;
        // A ClassWithId record holds just its own id and the id of an earlier object of the same
        // class. It shares that object's ClassInfo, so a hundred equal instances store their names
        // and types once.
        if (static_cast<RecordType>(type) == RecordType::ClassWithId) {
            int32_t metadataId;
            if (!ReadI32(objectId, "class record") || !ReadI32(metadataId, "class record"))
                return false;
            const uint32_t* found = metadataIds_.Find(metadataId);
            if (!found)
                return Fail("undefined class metadata id " + std::to_string(metadataId), start);
            // Copied out at once, because the Insert below may invalidate the pointer.
            classIndex = *found;
        } else if (!ParseClassInfo(type, start, objectId, classIndex)) {
            return false;
        }
        // Created before the members are read, since they need this index as the owner of their
        // references.
        if (!NewObject(Object::Kind::Class, static_cast<RecordType>(type), start, index))
            return false;
        graph_.objects[index].id = objectId;
        graph_.objects[index].classInfo = classIndex;
        // Pays for the metadataIds_ entry made in either branch below; RegisterObject charges
        // separately for its own.
        if (!Charge(kIdEntryBytes, start)) return false;
        if (objectId < 0) {
            // Inline value-type instances carry negative ids; nothing may refer to them.
            if (!metadataIds_.Insert(objectId, classIndex))
                return Fail("duplicate object id " + std::to_string(objectId), start);
        } else if (!RegisterObject(objectId, index, start)) {
            return false;
        } else {
            // Cannot meet a duplicate: a positive id gets here only after RegisterObject accepted
            // it as new.
            metadataIds_.Insert(objectId, classIndex);
        }

        // ParseClassInfo made sure that there is one type per name, so this is the member count in
        // every case.
        size_t count = graph_.classes[classIndex].memberTypes.size();
        std::vector<Value> values;
        // A null run in a member slot covers that many members, this one included; it may not
        // reach past the last member, nor over a primitive member (those are bare bytes and
        // cannot be null).
        uint64_t nullsOwed = 0;
        uint32_t runOffset = 0;
        for (size_t i = 0; i < count; ++i) {
            const MemberType& type = graph_.classes[classIndex].memberTypes[i];
            Slot slot{type.binaryType, type.primitive};
            if (nullsOwed > 0) {
                if (slot.type == BinaryType::Primitive)
                    return Fail("null run covers the primitive member " +
                                    graph_.classes[classIndex].memberNames[i],
                                runOffset);
                if (!Room(values, runOffset)) return false;
                Value null;
                null.kind = Value::Kind::Null;
                null.offset = runOffset;
                values.push_back(null);
                --nullsOwed;
                continue;
            }
            // Passing count - i lets ParseValue refuse a null run that would reach past the last
            // member.
            if (!ParseValue(slot, depth, index, count - i, values)) return false;
            Value& last = values.back();
            if (last.kind == Value::Kind::NullRun) {
                // With five members and a run of 3 at member 1, this slot takes the first null and
                // two are owed. Members 2 and 3 are then filled without reading, and member 4 is
                // parsed from the stream again.
                nullsOwed = last.bits - 1;
                runOffset = last.offset;
                // Turned into a single null so that values[i] belongs to memberNames[i], which
                // Graph::Member depends on.
                last.kind = Value::Kind::Null;
                last.bits = 0;
            }
        }
        // Looked up again by index, because nested records may have moved graph_.objects since the
        // object was created.
        graph_.objects[index].values = std::move(values);
        return true;
    }

    // ---- values ---------------------------------------------------------------------------

    bool ReadPrimitive(PrimitiveType type, Value& out) {
        size_t start = pos_;
        out.kind = Value::Kind::Primitive;
        out.primitive = type;
        out.offset = static_cast<uint32_t>(start);
        int size = PrimitiveSize(type);
        // A positive size means a fixed number of raw bytes. Char and Decimal have none and are
        // handled further down.
        if (size > 0) {
            if (!Need(size, PrimitiveName(type))) return false;
            out.bits = Bits(size);
            switch (type) {
                case PrimitiveType::Boolean:
                    if (out.bits > 1)
                        return Fail("boolean value " + std::to_string(out.bits), start);
                    break;
                case PrimitiveType::SByte:
                    // Widened with its sign so that AsInt64 gives the right number: the byte FF
                    // becomes -1, with all 64 bits set.
                    out.bits = static_cast<int64_t>(static_cast<int8_t>(out.bits));
                    break;
                case PrimitiveType::Int16:
                    out.bits = static_cast<int64_t>(static_cast<int16_t>(out.bits));
                    break;
                case PrimitiveType::Int32:
                    out.bits = static_cast<int64_t>(static_cast<int32_t>(out.bits));
                    break;
                case PrimitiveType::DateTime:
                    // The top two bits hold the kind of the DateTime and not part of its ticks, so
                    // they are masked off for the range check. `bits` itself keeps them.
                    if ((out.bits & 0x3FFFFFFFFFFFFFFFull) > kMaxDateTimeTicks)
                        return Fail("DateTime out of range", start);
                    break;
                default:
                    break;
            }
            return true;
        }
        if (type == PrimitiveType::Char) {
            uint32_t units = 0;
            uint16_t unit[2];
            // A single Char is one UTF-16 unit, so a character that needs two units is refused by
            // ReadChars.
            if (!ReadChars(1, units, unit, start)) return false;
            out.bits = unit[0];
            return true;
        }
        if (type == PrimitiveType::Decimal) {
            std::string text;
            if (!ReadString(text, "decimal")) return false;
            if (!ValidDecimal(text)) return Fail("malformed decimal \"" + text + "\"", start);
            if (!Room(graph_.texts, start)) return false;
            // Takes the index before the push_back, so `bits` points at the text that is about to
            // be added.
            out.bits = graph_.texts.size();
            graph_.texts.push_back(std::move(text));
            return true;
        }
        return Fail(std::string("primitive type ") + PrimitiveName(type) + " not allowed here",
                    start);
    }

    // Reads UTF-8 until `want` UTF-16 units are complete (a supplementary character fills two).
    bool ReadChars(uint32_t want, uint32_t& got, uint16_t* out, size_t start) {
        while (got < want) {
            if (!Need(1, "char")) return false;
            uint8_t c = data_[pos_];
            size_t len = c < 0x80             ? 1
                         : (c & 0xE0) == 0xC0 ? 2
                         : (c & 0xF0) == 0xE0 ? 3
                         : (c & 0xF8) == 0xF0 ? 4
                                              : 0;
            // The length is compared with the remaining data first, because ValidUtf8 reads len
            // bytes from here.
            if (len == 0 || len > Remaining() || !ValidUtf8(data_ + pos_, len))
                return Fail("invalid UTF-8 in char data", pos_);
            // The shift leaves the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
            // three and 0x07 for four.
            uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (data_[pos_ + k] & 0x3F);
            if (cp >= 0x10000) {
                // One unit of room is not enough for a pair. Stopping here also keeps the second
                // write inside the caller's buffer.
                if (want - got < 2) return Fail("char data does not match its length", start);
                // U+1F600 less 0x10000 is 0xF600; its upper bits give 0xD83D and its low ten bits
                // 0xDE00.
                cp -= 0x10000;
                out[got++] = static_cast<uint16_t>(0xD800 + (cp >> 10));
                out[got++] = static_cast<uint16_t>(0xDC00 + (cp & 0x3FF));
            } else {
                out[got++] = static_cast<uint16_t>(cp);
            }
            pos_ += len;
        }
        return true;
    }

    // One value for a slot of the declared type, with `slotsLeft` slots (elements or members)
    // still to fill. A null run may fill several of them at once; it stays one value so memory
    // follows the bytes read (class members are expanded by the caller, which has charged them).
    bool ParseValue(Slot slot, int depth, uint32_t owner, size_t slotsLeft,
                    std::vector<Value>& out) {
        // Makes room before any parsing, so every push_back below fits in memory that is already
        // charged. Nested records fill vectors of their own and do not use it up.
        if (!Room(out, pos_)) return false;
        Value value;
        // Primitive slots are bare bytes with no record type in front, so they must not enter the
        // loop below.
        if (slot.type == BinaryType::Primitive) {
            if (!ReadPrimitive(slot.primitive, value)) return false;
            out.push_back(value);
            return true;
        }
        for (;;) {
            size_t start = pos_;
            uint8_t type;
            if (!ReadU8(type, "value")) return false;
            value.offset = static_cast<uint32_t>(start);
            switch (static_cast<RecordType>(type)) {
                case RecordType::BinaryLibrary:
                    // Libraries may precede any record and fill no slot.
                    if (!ParseLibrary(start)) return false;
                    // Goes round again to read the record that really fills the slot.
                    continue;
                case RecordType::ObjectNull:
                    value.kind = Value::Kind::Null;
                    out.push_back(value);
                    return true;
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    int64_t count;
                    // The short form has a one-byte count, the other a four-byte one that may be
                    // negative.
                    if (type == 13) {
                        uint8_t n;
                        if (!ReadU8(n, "null run")) return false;
                        count = n;
                    } else {
                        int32_t n;
                        if (!ReadI32(n, "null run")) return false;
                        count = n;
                    }
                    if (count <= 0) return Fail("null run of " + std::to_string(count), start);
                    // A run of 3 with two slots left would write nulls past the end of the class
                    // or array.
                    if (static_cast<uint64_t>(count) > slotsLeft)
                        return Fail("null run of " + std::to_string(count) +
                                        " is longer than the slots left",
                                    start);
                    // A run of one is stored as a plain null, so callers treat NullRun as two or
                    // more.
                    value.kind = count == 1 ? Value::Kind::Null : Value::Kind::NullRun;
                    value.bits = static_cast<uint64_t>(count);
                    out.push_back(value);
                    return true;
                }
                case RecordType::MemberReference: {
                    int32_t id;
                    if (!ReadI32(id, "member reference")) return false;
                    if (id <= 0)
                        return Fail("reference to invalid id " + std::to_string(id), start);
                    if (!Room(pending_, start)) return false;
                    value.kind = Value::Kind::Object;
                    // `object` stays 0 until Resolve sets it, so the target must not be looked at
                    // while parsing.
                    value.isReference = true;
                    out.push_back(value);
                    // The slot is the position the value has just been given in `out`. The caller
                    // moves that vector into the owner as it is, so values must not be reordered
                    // or dropped after this.
                    pending_.push_back(PendingRef{owner, static_cast<uint32_t>(out.size() - 1),
                                                  slot, id, static_cast<uint32_t>(start)});
                    return true;
                }
                case RecordType::MemberPrimitiveTyped: {
                    // A typed primitive is a boxed value, so it fits only where the declaration
                    // leaves the type open.
                    if (slot.type != BinaryType::Object && slot.type != BinaryType::SystemClass)
                        return Fail(std::string("typed primitive in a ") + SlotName(slot) + " slot",
                                    start);
                    uint8_t code;
                    if (!ReadU8(code, "typed primitive")) return false;
                    if (!IsValuePrimitive(code))
                        return Fail("invalid primitive type " + std::to_string(code), start + 1);
                    if (!ReadPrimitive(static_cast<PrimitiveType>(code), value)) return false;
                    // ReadPrimitive set the offset to the bare value; it is put back to the record
                    // that holds it.
                    value.offset = static_cast<uint32_t>(start);
                    out.push_back(value);
                    return true;
                }
                case RecordType::BinaryObjectString:
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembers:
                case RecordType::ClassWithMembers:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString: {
                    uint32_t index;
                    // Record type 6 is a string, and of the types listed above those up to 5 are
                    // classes and the rest arrays. A string contains no records, so it needs no
                    // depth.
                    bool parsed = type == 6   ? ParseStringRecord(start, index)
                                  : type <= 5 ? ParseClass(type, start, depth + 1, index)
                                              : ParseArray(type, start, depth + 1, index);
                    if (!parsed) return false;
                    std::string why;
                    // Checked after parsing, because the kind and element type of the object are
                    // not known before.
                    if (!Suits(graph_.objects[index], slot, why))
                        return Fail(why + " in a " + SlotName(slot) + " slot", start);
                    value.kind = Value::Kind::Object;
                    value.object = index;
                    out.push_back(value);
                    return true;
                }
                default:
                    return UnexpectedRecord(type, start, "in a value slot");
            }
        }
    }

    // Arrays from the three short record types pass as well, since they keep the default arrayType
    // Single and have one length.
    static bool IsSingleDimension(const Object& object) {
        return object.kind == Object::Kind::Array && object.arrayType == BinaryArrayType::Single &&
               object.lengths.size() == 1;
    }

    // Whether an object may fill a slot of the declared type.
    bool Suits(const Object& object, Slot slot, std::string& why) const {
        // Used both for nested records and, from Resolve, for references, so the two obey the same
        // rules. Object and SystemClass slots take anything, and a Class slot takes any class
        // object without comparing names.
        bool ok = true;
        switch (slot.type) {
            case BinaryType::Primitive:
                ok = false;
                break;
            case BinaryType::Object:
                ok = true;
                break;
            case BinaryType::String:
                ok = object.kind == Object::Kind::String;
                break;
            case BinaryType::SystemClass:
                ok = true;
                break;
            case BinaryType::Class:
                ok = object.kind == Object::Kind::Class;
                break;
            case BinaryType::ObjectArray:
                ok = IsSingleDimension(object) &&
                     object.elementType.binaryType == BinaryType::Object;
                break;
            case BinaryType::StringArray:
                ok = IsSingleDimension(object) &&
                     object.elementType.binaryType == BinaryType::String;
                break;
            case BinaryType::PrimitiveArray:
                // The element type must match exactly: an Int32 array does not fit a slot declared
                // as an array of Byte.
                ok = IsSingleDimension(object) &&
                     object.elementType.binaryType == BinaryType::Primitive &&
                     object.elementType.primitive == slot.primitive;
                break;
        }
        if (!ok) {
            why = object.kind == Object::Kind::String ? "a string"
                  : object.kind == Object::Kind::Class
                      ? "class \"" + graph_.classes[object.classInfo].name + "\""
                      : "an array of another type";
        }
        return ok;
    }

    // ---- strings and arrays ---------------------------------------------------------------

    bool ParseStringRecord(size_t start, uint32_t& index) {
        int32_t id;
        std::string text;
        if (!ReadI32(id, "string record") || !ReadString(text, "string")) return false;
        // The text is read first, so a broken string adds no object. The id is registered last,
        // once the index is known.
        if (!NewObject(Object::Kind::String, RecordType::BinaryObjectString, start, index))
            return false;
        graph_.objects[index].id = id;
        graph_.objects[index].text = std::move(text);
        return RegisterObject(id, index, start);
    }

    bool ReadPrimitiveElements(PrimitiveType type, int64_t count, uint32_t index, size_t start) {
        int size = PrimitiveSize(type);
        if (size > 0) {
            // Tested before the copy, in 64 bits: the count stays below 2^31, so multiplying by an
            // element size cannot overflow.
            if (static_cast<uint64_t>(count) * size > Remaining())
                return Fail("array of " + std::to_string(count) + " " + PrimitiveName(type) +
                                " runs past the end of the data",
                            start);
            size_t bytes = static_cast<size_t>(count) * size;
            if (type == PrimitiveType::Boolean || type == PrimitiveType::DateTime) {
                // Not every bit pattern is valid for these two types, so each element goes through
                // the checks in ReadPrimitive. The scratch values are thrown away.
                for (int64_t i = 0; i < count; ++i) {
                    Value scratch;
                    if (!ReadPrimitive(type, scratch)) return false;
                }
                // The checks moved the cursor past the array. Four booleans move it by 4, and this
                // takes it back so that the same bytes can be copied below.
                pos_ -= bytes;
            }
            if (!Charge(bytes, start)) return false;
            graph_.objects[index].raw.assign(data_ + pos_, data_ + pos_ + bytes);
            pos_ += bytes;
            return true;
        }
        // Each element takes at least one byte: a Char unit costs one or more, and a four-byte
        // character fills two units. A larger count is refused before memory is set aside for it.
        if (static_cast<uint64_t>(count) > Remaining())
            return Fail("array of " + std::to_string(count) + " " + PrimitiveName(type) +
                            " runs past the end of the data",
                        start);
        if (type == PrimitiveType::Char) {
            // The units, then the same as little-endian bytes: twice two bytes per element.
            const size_t units = static_cast<size_t>(count);
            if (!Charge(4 * units, start)) return false;
            std::vector<uint16_t> read(units);
            uint32_t got = 0;
            if (!ReadChars(static_cast<uint32_t>(count), got, read.data(), start)) return false;
            std::vector<uint8_t>& raw = graph_.objects[index].raw;
            raw.resize(units * 2);
            for (size_t i = 0; i < units; ++i) {
                // Low byte first, the layout that RawInt expects: unit 0x20AC is stored as AC 20.
                raw[2 * i] = static_cast<uint8_t>(read[i]);
                raw[2 * i + 1] = static_cast<uint8_t>(read[i] >> 8);
            }
            // Gives back the half charged for `read`, which is freed on return. The two bytes per
            // unit in `raw` stay charged.
            Release(2 * units);
            return true;
        }
        if (type == PrimitiveType::Decimal) {
            std::vector<Value> values;
            // Decimals are text of varying length, so they become values that index Graph::texts
            // and `raw` stays empty.
            for (int64_t i = 0; i < count; ++i) {
                if (!Room(values, pos_)) return false;
                Value value;
                if (!ReadPrimitive(type, value)) return false;
                values.push_back(value);
            }
            graph_.objects[index].values = std::move(values);
            return true;
        }
        return Fail(std::string("array of ") + PrimitiveName(type) + " not allowed", start);
    }

    bool ReadElements(Slot slot, int64_t count, int depth, uint32_t index) {
        std::vector<Value> values;
        int64_t filled = 0;
        // Counts elements rather than stored values. For 10 elements given as an object, a run of
        // 8 nulls and an object, `filled` goes 1, 9, 10 and three values are kept. An empty array
        // reads nothing.
        while (filled < count) {
            if (!ParseValue(slot, depth, index, static_cast<size_t>(count - filled), values))
                return false;
            const Value& last = values.back();
            filled += last.kind == Value::Kind::NullRun ? static_cast<int64_t>(last.bits) : 1;
        }
        graph_.objects[index].values = std::move(values);
        return true;
    }

    bool ParseArray(uint8_t type, size_t start, int depth, uint32_t& index) {
        if (depth > options_.maxDepth)
            return Fail("records nested deeper than " + std::to_string(options_.maxDepth), start);
        auto record = static_cast<RecordType>(type);
        int32_t id;
        if (!ReadI32(id, "array record")) return false;
        // The object exists before its contents are read, because elements record this index as
        // their owner.
        if (!NewObject(Object::Kind::Array, record, start, index)) return false;
        graph_.objects[index].id = id;
        if (!RegisterObject(id, index, start)) return false;

        if (record != RecordType::BinaryArray) {
            int32_t length;
            if (!ReadI32(length, "array length")) return false;
            if (length < 0) return Fail("negative array length " + std::to_string(length), start);
            if (!Charge(sizeof(int32_t), start)) return false;
            // This reference holds only until ReadElements starts, as nested records may move
            // graph_.objects. Do not use it after that call.
            Object& object = graph_.objects[index];
            object.lengths = {length};
            if (record == RecordType::ArraySinglePrimitive) {
                uint8_t code;
                if (!ReadU8(code, "array element type")) return false;
                if (!IsValuePrimitive(code))
                    return Fail("invalid primitive type " + std::to_string(code), pos_ - 1);
                object.elementType.binaryType = BinaryType::Primitive;
                object.elementType.primitive = static_cast<PrimitiveType>(code);
                return ReadPrimitiveElements(object.elementType.primitive, length, index, start);
            }
            object.elementType.binaryType =
                record == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            return ReadElements(Slot{object.elementType.binaryType}, length, depth, index);
        }

        uint8_t arrayType;
        int32_t rank;
        if (!ReadU8(arrayType, "array type") || !ReadI32(rank, "array rank")) return false;
        if (arrayType > 5) return Fail("invalid array type " + std::to_string(arrayType), start);
        auto kind = static_cast<BinaryArrayType>(arrayType);
        // Only the rectangular kinds may have more than one dimension. An array of arrays has rank
        // 1, and its inner arrays are objects of their own.
        bool rectangular =
            kind == BinaryArrayType::Rectangular || kind == BinaryArrayType::RectangularOffset;
        if (rank < 1 || rank > 32 || (rank != 1 && !rectangular))
            return Fail("invalid array rank " + std::to_string(rank), start);
        // The lengths, and the lower bounds of the offset kinds.
        if (!Charge(2 * sizeof(int32_t) * static_cast<size_t>(rank), start)) return false;
        std::vector<int32_t> lengths(rank);
        int64_t total = 1;
        for (int32_t& length : lengths) {
            if (!ReadI32(length, "array lengths")) return false;
            if (length < 0) return Fail("negative array length " + std::to_string(length), start);
            // Checked after every factor: total is below 2^31 and so is the length, so the product
            // fits in 64 bits. Lengths 2 and 3 give 6 elements, stored as one flat list; any
            // length of 0 gives an empty array.
            total *= length;
            if (total > kMaxElements) return Fail("array has too many elements", start);
        }
        std::vector<int32_t> lowerBounds;
        // Array types 3 to 5 are the offset kinds, which give one lower bound per dimension. The
        // bounds are kept as read and do not change the element count.
        if (arrayType >= 3) {
            lowerBounds.resize(rank);
            for (int32_t& bound : lowerBounds) {
                if (!ReadI32(bound, "array lower bounds")) return false;
            }
        }
        uint8_t elementCode;
        if (!ReadU8(elementCode, "array element type")) return false;
        if (elementCode > 7)
            return Fail("invalid element type " + std::to_string(elementCode), pos_ - 1);
        MemberType element;
        if (!ReadMemberType(static_cast<BinaryType>(elementCode), element)) return false;
        Object& object = graph_.objects[index];
        object.arrayType = kind;
        object.lengths = std::move(lengths);
        object.lowerBounds = std::move(lowerBounds);
        object.elementType = std::move(element);
        // Copied out of the object, since its place in graph_.objects may change while the
        // elements are parsed.
        const Slot elements{object.elementType.binaryType, object.elementType.primitive};
        if (elements.type == BinaryType::Primitive)
            return ReadPrimitiveElements(elements.primitive, total, index, start);
        return ReadElements(elements, total, depth, index);
    }

    // ---- fix-up ---------------------------------------------------------------------------

    bool Resolve() {
        for (const PendingRef& ref : pending_) {
            // Runs after the whole stream is read, so references forward, backward and to the
            // containing object all work alike.
            const uint32_t* found = objectIds_.Find(ref.id);
            if (!found) {
                // Library ids are a separate space; this lookup only makes the message more
                // precise.
                if (libraryIds_.Contains(ref.id))
                    return Fail("reference to library id " + std::to_string(ref.id), ref.offset);
                return Fail("reference to missing object id " + std::to_string(ref.id), ref.offset);
            }
            std::string why;
            if (!Suits(graph_.objects[*found], ref.declared, why))
                return Fail("reference to id " + std::to_string(ref.id) + ": " + why + " in a " +
                                SlotName(ref.declared) + " slot",
                            ref.offset);
            // By now each owner's values are in place, so the indices saved in ParseValue reach
            // the slot that was left open.
            graph_.objects[ref.object].values[ref.slot].object = *found;
        }
        // The root may be a class, a string or an array; a caller that expects a class has to
        // check its kind.
        const uint32_t* root = objectIds_.Find(graph_.rootId);
        if (!root) return Fail("root object id " + std::to_string(graph_.rootId) + " not found", 1);
        graph_.root = *root;
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    // A reference, so the caller's options must stay alive until Run returns.
    const DecodeOptions& options_;
    Graph graph_;
    // Empty until the first Fail; Run returns it when parsing stops.
    std::optional<Error> error_;
    IdMap objectIds_;
    IdMap libraryIds_;
    IdMap metadataIds_;  // class records' object ids (negative ones too) -> class index
    std::vector<PendingRef> pending_;
    size_t budget_ = 0;  // heap the decoding may hold
    size_t used_ = 0;    // heap charged and not released
};

}  // namespace

// Each call has its own Parser, so no state is carried over between calls. The graph holds copies
// of the text and bytes it needs, so the input may be freed afterwards.
Result<Graph> Decode(const uint8_t* data, size_t size, const DecodeOptions& options) {
    Parser parser(data, size, options);
    return parser.Run();
}

}  // namespace nrbf
