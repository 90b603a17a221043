/*
 * Checks the decoder on streams built byte by byte, and the writer by its raw bytes and by
 * decoding its output again. A test chains records onto a Stream, hands the bytes to Decode and
 * then walks the resulting Graph from its root, following references with Target and reading
 * fields with Member. Refused input has to give an error with a message and a byte offset, so many
 * expected values are positions counted from the record layout. The header takes 17 bytes, which
 * puts the first record at offset 17.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/nrbf/NrbfReader.h"
#include "game/data/nrbf/NrbfTestStream.h"
#include "game/data/nrbf/NrbfWriter.h"

using namespace nrbf;
using namespace nrbftest;

namespace {

// Turns Base64 text into bytes. Characters outside the alphabet, including the = padding, are
// skipped without an error, so damaged text shows up only as a wrong size or a failed decode.
std::vector<uint8_t> Base64(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = value(c);
        if (v < 0) continue;
        // Six bits enter per character and a byte leaves as soon as eight are there. For "TWFu"
        // the values 19 and 22 make 1238 with 12 bits held; shifting by 4 gives 77, the letter M,
        // and 4 bits stay for the next byte. Older bits remain in acc, but the cast to uint8_t
        // cuts them off, and overflow of an unsigned value is harmless.
        acc = acc << 6 | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    return out;
}

// A class with an int, a bool, a List<int> and an int[] auto-property, as the platform serializer
// wrote it: {Count = 7, Flag = true, Items = {1, 2, 3}, Values = {10, 20}}.
const std::vector<uint8_t>& Sample() {
    // Decoded once, on first use, and shared by the tests through a const reference.
    static const std::vector<uint8_t> bytes = Base64(
        "AAEAAAD/////AQAAAAAAAAAMAgAAAD1TYW1wbGUsIFZlcnNpb249MC4wLjAuMCwgQ3VsdHVyZT1u"
        "ZXV0cmFsLCBQdWJsaWNLZXlUb2tlbj1udWxsBQEAAAAGU2FtcGxlBAAAAAVDb3VudARGbGFnBUl0"
        "ZW1zFzxWYWx1ZXM+a19fQmFja2luZ0ZpZWxkAAADBwgBflN5c3RlbS5Db2xsZWN0aW9ucy5HZW5l"
        "cmljLkxpc3RgMVtbU3lzdGVtLkludDMyLCBtc2NvcmxpYiwgVmVyc2lvbj00LjAuMC4wLCBDdWx0"
        "dXJlPW5ldXRyYWwsIFB1YmxpY0tleVRva2VuPWI3N2E1YzU2MTkzNGUwODldXQgCAAAABwAAAAEJ"
        "AwAAAAkEAAAABAMAAAB+U3lzdGVtLkNvbGxlY3Rpb25zLkdlbmVyaWMuTGlzdGAxW1tTeXN0ZW0u"
        "SW50MzIsIG1zY29ybGliLCBWZXJzaW9uPTQuMC4wLjAsIEN1bHR1cmU9bmV1dHJhbCwgUHVibGlj"
        "S2V5VG9rZW49Yjc3YTVjNTYxOTM0ZTA4OV1dAwAAAAZfaXRlbXMFX3NpemUIX3ZlcnNpb24HAAAI"
        "CAgJBQAAAAMAAAADAAAADwQAAAACAAAACAoAAAAUAAAADwUAAAAEAAAACAEAAAACAAAAAwAAAAAA"
        "AAAL");
    return bytes;
}

Result<Graph> DecodeStream(const Stream& s, const DecodeOptions& options = {}) {
    return Decode(s.data(), s.size(), options);
}

// Widens the elements to int64_t so that one kind of expected list serves the array checks. It
// goes through ElementCount and RawInt, because primitive elements are read that way and not as
// entries of values.
std::vector<int64_t> RawInts(const Object& array) {
    std::vector<int64_t> out;
    for (int64_t i = 0; i < array.ElementCount(); ++i) out.push_back(array.RawInt(i));
    return out;
}

}  // namespace

TEST(NrbfReader, DecodesThePlatformSample) {
    // Base64 skips what it doesn't know, so this size check catches damage to the pasted text
    // before the decoder gets the blame.
    ASSERT_EQ(Sample().size(), 516u);
    auto graph = Decode(Sample().data(), Sample().size());
    ASSERT_TRUE(graph.ok()) << graph.error().message << " @" << graph.error().offset;
    const Object& root = graph->Root();
    EXPECT_EQ(graph->ClassOf(root).name, "Sample");
    EXPECT_EQ(graph->LibraryName(graph->ClassOf(root).libraryId),
              "Sample, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(graph->Member(root, "Count")->AsInt64(), 7);
    EXPECT_EQ(graph->Member(root, "Flag")->bits, 1u);

    const Object& list = graph->Target(*graph->Member(root, "Items"));
    // A List<int> is stored as its private fields. _size is the real length, while _items is the
    // whole backing array.
    EXPECT_EQ(graph->Member(list, "_size")->AsInt64(), 3);
    EXPECT_EQ(graph->Member(list, "_version")->AsInt64(), 3);
    const Object& items = graph->Target(*graph->Member(list, "_items"));
    // The backing array has room for four and _size is 3, so the trailing 0 is unused space and
    // not an element.
    EXPECT_EQ(RawInts(items), (std::vector<int64_t>{1, 2, 3, 0}));

    // The compiler of the platform gives an auto-property's field this name, so the member has to
    // be looked up by it rather than by Values.
    const Object& values = graph->Target(*graph->Member(root, "<Values>k__BackingField"));
    EXPECT_EQ(RawInts(values), (std::vector<int64_t>{10, 20}));
}

// Cuts the sample after each possible length, from 0 to 515 bytes, so the input ends at least once
// inside every field it contains.
TEST(NrbfReader, EveryTruncationIsACleanError) {
    const std::vector<uint8_t>& sample = Sample();
    for (size_t n = 0; n < sample.size(); ++n) {
        // The copy has exactly n bytes. A read past its end leaves the buffer, where a memory
        // checker can notice it, instead of hitting the rest of the sample.
        std::vector<uint8_t> prefix(sample.begin(), sample.begin() + n);
        auto graph = Decode(prefix.data(), prefix.size());
        ASSERT_FALSE(graph.ok()) << "prefix of " << n << " bytes decoded";
        // The offset may equal n, the position where the next byte was missing, but it may not
        // point beyond the input.
        EXPECT_LE(graph.error().offset, n) << graph.error().message;
    }
}

// Records 13 and 14 are null runs with a count of one byte and of four bytes. The slots add up to
// 2 + 1 + 1 + 296 = 300, yet they are kept as four values, so code that uses values directly must
// not take an entry's index for an element's index.
TEST(NrbfReader, NullRunsStayCompact) {
    Stream s;
    s.header(1).u8(16).i32(1).i32(300);  // object[300]
    s.u8(13).u8(2);                      // 2 nulls
    s.u8(8).u8(8).i32(5);                // boxed int 5
    s.null();                            // 1 null
    s.u8(14).i32(296).end();             // 296 nulls
    auto graph = DecodeStream(s);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    const Object& array = graph->Root();
    EXPECT_EQ(array.ElementCount(), 300);
    ASSERT_EQ(array.values.size(), 4u);
    EXPECT_EQ(array.values[0].kind, Value::Kind::NullRun);
    EXPECT_EQ(array.values[0].bits, 2u);
    EXPECT_EQ(array.values[1].primitive, PrimitiveType::Int32);
    EXPECT_EQ(array.values[1].AsInt64(), 5);
    EXPECT_EQ(array.values[3].bits, 296u);

    // A run may cover two billion elements in five bytes: it stays one value.
    Stream huge;
    // Expanding this run would ask for 2,147,483,647 entries on the strength of one tag byte and a
    // four-byte count.
    huge.header(1).u8(16).i32(1).i32(INT32_MAX).u8(14).i32(INT32_MAX).end();
    auto big = DecodeStream(huge);
    ASSERT_TRUE(big.ok()) << big.error().message;
    EXPECT_EQ(big->Root().values.size(), 1u);
}

// Record 7 is the general array: id, shape, rank, one length per dimension, lower bounds for the
// shapes that have them, then the element type and its details. In the first array the bytes 0 and
// 8 at the end mean primitive elements of type Int32.
TEST(NrbfReader, BinaryArrayShapes) {
    Stream s;
    s.header(1).library(9, "Shapes");
    s.u8(16).i32(1).i32(4);  // object[] holding the four arrays below by reference
    // These are forward references, since the arrays follow later in the stream. Id 4 is missing
    // from the list because it is the inner array, reached through array 3.
    s.ref(2).ref(3).ref(5).ref(6);
    // int[2,3], rectangular
    s.u8(7).i32(2).u8(2).i32(2).i32(2).i32(3).u8(0).u8(8);
    // The elements of a rectangular array come as one flat sequence with the last index running
    // fastest: 1, 2, 3 is row 0 and 4, 5, 6 is row 1.
    for (int v : {1, 2, 3, 4, 5, 6}) s.i32(v);
    // int[][] with one inner array and one null
    s.u8(7).i32(3).u8(1).i32(1).i32(2).u8(7).u8(8).ref(4).null();
    s.intArray(4, {9});
    // int[] with lower bound 5
    s.u8(7).i32(5).u8(3).i32(1).i32(2).i32(5).u8(0).u8(8).i32(-1).i32(-2);
    // struct Pt[] of one inline class element with a negative id
    s.u8(7).i32(6).u8(0).i32(1).i32(1).u8(4).str("Pt").i32(9);
    // The struct sits directly in its array slot. Its id is negative and must be accepted for a
    // class, although a string with id -1 is refused in the tests below.
    s.classTyped(-7, "Pt", {Int32Member("x")}, 9).i32(42);
    s.end();

    auto graph = DecodeStream(s);
    ASSERT_TRUE(graph.ok()) << graph.error().message << " @" << graph.error().offset;
    const Object& root = graph->Root();
    const Object& rect = graph->Target(root.values[0]);
    EXPECT_EQ(rect.arrayType, BinaryArrayType::Rectangular);
    EXPECT_EQ(rect.lengths, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(RawInts(rect), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    const Object& jagged = graph->Target(root.values[1]);
    ASSERT_EQ(jagged.values.size(), 2u);
    EXPECT_EQ(RawInts(graph->Target(jagged.values[0])), (std::vector<int64_t>{9}));
    EXPECT_TRUE(jagged.values[1].IsNull());
    const Object& offset = graph->Target(root.values[2]);
    // The lower bound is kept beside the data and doesn't shift it: the first element is still
    // read with index 0.
    EXPECT_EQ(offset.lowerBounds, (std::vector<int32_t>{5}));
    EXPECT_EQ(RawInts(offset), (std::vector<int64_t>{-1, -2}));
    const Object& structs = graph->Target(root.values[3]);
    const Object& pt = graph->Target(structs.values[0]);
    EXPECT_EQ(pt.id, -7);
    EXPECT_EQ(graph->Member(pt, "x")->AsInt64(), 42);
}

TEST(NrbfReader, LibraryMayPrecedeANestedRecordInAValueSlot) {
    Stream s;
    s.header(1).u8(16).i32(1).i32(1);  // object[1]
    // The library record takes up no slot. The array has length 1, and the class after the library
    // is what fills it.
    s.library(2, "Late").classTyped(-3, "Thing", {BoolMember("b")}, 2).u8(1);
    s.end();
    auto graph = DecodeStream(s);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    const Object& thing = graph->Target(graph->Root().values[0]);
    EXPECT_EQ(graph->LibraryName(graph->ClassOf(thing).libraryId), "Late");
}

TEST(NrbfReader, StringsAndReferencesInAnyOrder) {
    Stream s;
    // The root is chosen by this id, not by position: the int array comes first in the stream, but
    // object 5 is the root.
    s.header(5);
    s.intArray(3, {7});      // referenced later: a backward reference
    s.u8(17).i32(5).i32(4);  // string[4], the root
    // Fills the four slots in order: the string with id 6 defined in place, a reference back to
    // it, a reference to id 8, which isn't defined yet, and a null.
    s.u8(6).i32(6).str("twice").ref(6).ref(3 + 5).null();
    s.u8(6).i32(8).str("forward");  // defined after the reference to it
    s.end();
    // ref(8) is a forward reference into a string: fine. The int array is not a string.
    auto graph = DecodeStream(s);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    const Object& root = graph->Root();
    EXPECT_EQ(graph->Target(root.values[0]).text, "twice");
    EXPECT_EQ(graph->Target(root.values[1]).text, "twice");
    // Both slots hold the same object index, so a repeated reference shares one object and makes
    // no copy of the text.
    EXPECT_EQ(root.values[0].object, root.values[1].object);
    EXPECT_EQ(graph->Target(root.values[2]).text, "forward");

    // Cycles are legal in the format; the graph holds them as indices.
    Stream cycle;
    cycle.header(1).u8(16).i32(1).i32(1).ref(1).end();
    auto cyclic = DecodeStream(cycle);
    ASSERT_TRUE(cyclic.ok()) << cyclic.error().message;
    // The array's only element is the array itself. Code that walks a graph must therefore keep
    // track of where it has been, or it may never finish.
    EXPECT_EQ(cyclic->Root().values[0].object, cyclic->root);
}

TEST(NrbfReader, ClassesWithoutMemberTypesNeedOutsideKnowledge) {
    Stream s;
    // This class record names its members but not their types. Without the types the decoder can't
    // know how many bytes the values take, so it has to stop.
    s.header(1).library(2).classUntyped(1, "Known", {"a", "b"}, 2).i32(-4).u8(1).end();
    auto refused = DecodeStream(s);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("without member types"), std::string::npos);
    // The header takes 17 bytes and the library record 9, so 26 is where the class record begins.
    EXPECT_EQ(refused.error().offset, 26u);

    DecodeOptions options;
    // Supplies the types by class name, in the order of the member names. Returning nullopt means
    // that the class isn't known here either.
    options.memberTypesFor =
        [](const std::string& name,
           const std::vector<std::string>&) -> std::optional<std::vector<MemberType>> {
        if (name != "Known") return std::nullopt;
        return std::vector<MemberType>{{BinaryType::Primitive, PrimitiveType::Int32, {}, 0},
                                       {BinaryType::Primitive, PrimitiveType::Boolean, {}, 0}};
    };
    auto graph = DecodeStream(s, options);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    // The same bytes now decode. The value -4 shows that the supplied Int32 type was used to read
    // the member.
    EXPECT_EQ(graph->Member(graph->Root(), "a")->AsInt64(), -4);
}

TEST(NrbfReader, PrimitiveValues) {
    struct Case {
        uint8_t type;
        std::vector<uint8_t> bytes;
        int64_t expected;
    };
    // Values are little-endian and extended by their own type. The byte 0xFF is 255 for type 2 but
    // -1 for type 10, and the bytes 00 80 form 0x8000, which is -32768 for type 7. The widening to
    // int64_t must keep these signs.
    const Case cases[] = {
        {2, {0xFF}, 255},
        {10, {0xFF}, -1},
        {7, {0x00, 0x80}, -32768},
        {14, {0xFF, 0xFF}, 65535},
        {9, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {3, {0xE2, 0x82, 0xAC}, 0x20AC},  // a 3-byte char: the euro sign
    };
    for (const Case& c : cases) {
        Stream s;
        s.header(1).u8(16).i32(1).i32(1).u8(8).u8(c.type);
        s.bytes.insert(s.bytes.end(), c.bytes.begin(), c.bytes.end());
        s.end();
        auto graph = DecodeStream(s);
        ASSERT_TRUE(graph.ok()) << int(c.type) << ": " << graph.error().message;
        EXPECT_EQ(graph->Root().values[0].AsInt64(), c.expected) << int(c.type);
    }
    Stream dec;
    // A decimal travels as text and stays text. The value's bits are an index into texts, and the
    // trailing zeros must survive, which a conversion to a number would lose.
    dec.header(1).u8(16).i32(1).i32(1).u8(8).u8(5).str("-123.4500").end();
    auto graph = DecodeStream(dec);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    EXPECT_EQ(graph->texts.at(graph->Root().values[0].bits), "-123.4500");
}

// Each case: a broken stream, what the error must say, and the byte offset it must name.
TEST(NrbfReader, HostileInputIsRefusedWithAnOffset) {
    // Returns a new Stream by value at each call, so a case can append its broken record without
    // changing the others.
    auto head = [] { return Stream().header(1); };
    // Tag, id and length add 9 bytes, so the first slot of this array is at 17 + 9 = 26.
    auto objArray = [&](int32_t length) { return head().u8(16).i32(1).i32(length); };
    struct Case {
        const char* name;
        Stream stream;
        const char* message;
        uint64_t offset;
    };
    Stream nested = head();
    // Each array holds the next one in its single slot, and each takes 9 bytes. The error is
    // expected at 17 + 65 * 9 = 602, the start of the 66th array.
    for (int i = 0; i < 100; ++i) nested.u8(16).i32(i + 1).i32(1);
    // Meant for a single case: chained calls append to this object itself, so a second use would
    // start with the bytes of the first.
    Stream cls = head().library(2);
    // Offset 1 is the root id in the header, after the leading tag. Offset 22 is a string's length
    // prefix, after the header, a tag and a four-byte id. Offset 28 is the value of a boxed
    // primitive in slot 0, which is 26 plus the bytes for tag and type. A duplicate is reported at
    // the second record: the first empty int array takes 10 bytes, so the repeated id is found at
    // 27.
    std::vector<Case> cases = {
        {"empty", Stream(), "truncated header", 0},
        {"wrong first byte", Stream().u8(5).i32(1), "not a serialization stream", 0},
        {"version 2.0", Stream().u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "version 2.0", 9},
        {"root id 0", Stream().header(0).end(), "root id 0", 1},
        {"no message end", objArray(0), "no message end", 26},
        {"unknown record type", head().u8(0x30), "unknown record type 48", 17},
        {"method call", head().u8(21).i32(0), "method call", 17},
        {"second header", head().header(1), "second stream header", 17},
        {"null at top level", head().null(), "not allowed at top level", 17},
        {"trailing bytes", objArray(0).end().u8(0), "1 bytes after message end", 27},
        {"array longer than data", head().u8(15).i32(1).i32(0x10000000).u8(8).i32(1),
         "runs past the end", 17},
        {"negative array length", head().u8(15).i32(1).i32(-1).u8(8), "negative array length", 17},
        {"invalid primitive 4", head().u8(15).i32(1).i32(1).u8(4), "invalid primitive type 4", 26},
        {"array of strings as primitive", head().u8(15).i32(1).i32(1).u8(18),
         "invalid primitive type 18", 26},
        {"negative member count", cls.u8(5).i32(1).str("C").i32(-1), "negative member count", 26},
        {"member count beyond data", head().library(2).u8(5).i32(1).str("C").i32(INT32_MAX),
         "exceeds the data", 26},
        {"string longer than data", head().u8(6).i32(1).u8(0x7F).u8('a'), "runs past the end", 22},
        {"six-byte length prefix", head().u8(6).i32(1).raw({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
         "bad length prefix", 22},
        {"fifth prefix byte too big", head().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
         "bad length prefix", 22},
        {"invalid UTF-8", head().u8(6).i32(1).raw({2, 0xC0, 0x80}), "invalid UTF-8", 22},
        {"negative string id", head().u8(6).i32(-1).str("x").end(), "invalid object id -1", 17},
        {"duplicate id", head().intArray(1, {}).intArray(1, {}).end(), "duplicate object id 1", 27},
        {"duplicate library id", head().library(3).library(3).end(), "duplicate library id 3", 26},
        {"missing reference", objArray(1).ref(9).end(), "missing object id 9", 26},
        {"reference to a library", head().library(7).u8(16).i32(1).i32(1).ref(7).end(),
         "reference to library id 7", 35},
        {"reference to id 0", objArray(1).ref(0).end(), "invalid id 0", 26},
        {"root not found", Stream().header(3).intArray(1, {}).end(), "root object id 3", 1},
        {"undefined library", head().u8(5).i32(1).str("C").i32(0).i32(4).end(),
         "undefined library id 4", 28},
        {"undefined metadata", head().u8(1).i32(1).i32(8).end(), "undefined class metadata id 8",
         17},
        {"duplicate member name",
         head().library(2).classTyped(1, "C", {Int32Member("a"), Int32Member("a")}, 2),
         "duplicate member name", 39},
        {"invalid member type", head().library(2).u8(5).i32(1).str("C").i32(1).str("a").u8(9),
         "invalid member type 9", 39},
        {"boolean not 0 or 1",
         head().library(2).classTyped(1, "C", {BoolMember("b")}, 2).u8(2).end(), "boolean value 2",
         45},
        {"null run of zero in a class member",
         head().library(2).classTyped(1, "C", {ObjectMember("o")}, 2).u8(13).u8(0).end(),
         "null run of 0", 44},
        {"null run of zero", objArray(3).u8(13).u8(0).end(), "null run of 0", 26},
        {"null run too long", objArray(3).u8(13).u8(4).end(), "longer than the slots left", 26},
        {"array where a string belongs", head().u8(17).i32(1).i32(1).ref(2).intArray(2, {}).end(),
         "reference to id 2: an array of another type in a string slot", 26},
        {"string where an Int32 array belongs",
         head()
             .library(2)
             .classTyped(1, "C", {IntArrayMember("a")}, 2)
             .ref(3)
             .u8(6)
             .i32(3)
             .str("no")
             .end(),
         "a string in a primitive array slot", 45},
        {"typed primitive in a string slot", head().u8(17).i32(1).i32(1).u8(8).u8(8).i32(1).end(),
         "typed primitive in a string slot", 26},
        {"deep nesting", nested, "nested deeper than 64", 17 + 65 * 9},
        {"rank 0", head().u8(7).i32(1).u8(0).i32(0), "invalid array rank 0", 17},
        {"rank 2 for a single array", head().u8(7).i32(1).u8(0).i32(2), "invalid array rank 2", 17},
        {"too many elements", head().u8(7).i32(1).u8(2).i32(2).i32(65536).i32(65536),
         "too many elements", 17},
        {"surrogate char", objArray(1).u8(8).u8(3).raw({0xED, 0xA0, 0x80}).end(),
         "invalid UTF-8 in char data", 28},
        {"malformed decimal", objArray(1).u8(8).u8(5).str("1e5").end(), "malformed decimal", 28},
        {"DateTime out of range",
         objArray(1).u8(8).u8(13).raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}).end(),
         "DateTime out of range", 28},
    };
    for (const Case& c : cases) {
        auto graph = DecodeStream(c.stream);
        // Ends the whole test if a stream decodes, since the lines below read an error that
        // wouldn't exist.
        ASSERT_FALSE(graph.ok()) << c.name << ": decoded";
        EXPECT_NE(graph.error().message.find(c.message), std::string::npos)
            << c.name << ": got \"" << graph.error().message << "\"";
        // The message may contain more than the expected words, but the offset has to match
        // exactly.
        EXPECT_EQ(graph.error().offset, c.offset) << c.name << ": " << graph.error().message;
    }
}

TEST(NrbfReader, StreamsOverTheSizeLimitAreNotParsed) {
    DecodeOptions options;
    // The sample is valid and 516 bytes long, so only the limit can be the reason for refusing it.
    options.maxBytes = 100;
    auto graph = Decode(Sample().data(), Sample().size(), options);
    ASSERT_FALSE(graph.ok());
    EXPECT_NE(graph.error().message.find("exceeds the limit"), std::string::npos);
}

// The platform's writer counts library and object ids with one counter, but the format lets a
// writer keep two, and the platform's reader loads such a stream.
TEST(NrbfReader, LibraryIdsAndObjectIdsAreSeparate) {
    Stream s;
    // Library and int array both carry id 2. The reference in the member must lead to the array,
    // and the class's library id to the library.
    s.header(1).library(2, "Lib").classTyped(1, "C", {IntArrayMember("a")}, 2).ref(2);
    s.intArray(2, {5}).end();
    auto graph = DecodeStream(s);
    ASSERT_TRUE(graph.ok()) << graph.error().message << " @" << graph.error().offset;
    EXPECT_EQ(graph->LibraryName(graph->ClassOf(graph->Root()).libraryId), "Lib");
    EXPECT_EQ(RawInts(graph->Target(*graph->Member(graph->Root(), "a"))),
              (std::vector<int64_t>{5}));
}

// A null run in a class member slot is legal and covers as many members as its count, this one
// included; the member after the run is read from the bytes after it.
TEST(NrbfReader, NullRunInClassMembersCoversThatManyMembers) {
    Stream s;
    s.header(1).library(2);
    s.classTyped(1, "C",
                 {ObjectMember("a"), ObjectMember("b"), ObjectMember("c"), ObjectMember("d"),
                  Int32Member("n")},
                 2);
    s.u8(13).u8(2);         // a, b
    s.u8(14).i32(1);        // c
    // The member d is declared as Object, so its value brings a tag and a type. The member n is
    // declared as Int32, so nothing but its four bytes follows.
    s.u8(8).u8(8).i32(-3);  // d
    s.i32(7).end();         // n
    auto graph = DecodeStream(s);
    ASSERT_TRUE(graph.ok()) << graph.error().message << " @" << graph.error().offset;
    const Object& root = graph->Root();
    // Here a run is spread out to one value per member, unlike in an array, where it stays a
    // single entry. Looking members up by position depends on that.
    ASSERT_EQ(root.values.size(), 5u);
    EXPECT_TRUE(graph->Member(root, "a")->IsNull());
    EXPECT_TRUE(graph->Member(root, "b")->IsNull());
    EXPECT_TRUE(graph->Member(root, "c")->IsNull());
    EXPECT_EQ(graph->Member(root, "d")->AsInt64(), -3);
    EXPECT_EQ(graph->Member(root, "n")->AsInt64(), 7);
}

TEST(NrbfReader, NullRunInClassMembersMayNotOverrunTheMembersOrCoverAPrimitive) {
    struct Case {
        const char* name;
        uint8_t runLength;
        const char* expected;
    };
    // There are two members, a and n. A run of 3 has no slot for its last null. A run of 2 fits by
    // number but would make n null, and an Int32 can't be.
    const Case cases[] = {
        {"longer than the members left", 3, "longer than the slots left"},
        {"over a primitive member", 2, "covers the primitive member n"},
    };
    for (const Case& c : cases) {
        Stream s;
        s.header(1).library(2);
        s.classTyped(1, "C", {ObjectMember("a"), Int32Member("n")}, 2);
        s.u8(13).u8(c.runLength);
        s.i32(7).end();
        auto graph = DecodeStream(s);
        ASSERT_FALSE(graph.ok()) << c.name;
        EXPECT_NE(graph.error().message.find(c.expected), std::string::npos)
            << c.name << ": " << graph.error().message;
    }
}

// Memory is bounded by the options, not by what the stream declares or how densely it packs
// its values; the error names where the allowance ran out.
TEST(NrbfReader, MemoryAllowanceRefusesDenseStreams) {
    Stream s;
    s.header(1).u8(16).i32(1).i32(2000);
    // Byte 10 is the record for a single null. Each costs one byte in the stream but takes more
    // once decoded, which is the growth that the allowance has to limit.
    s.bytes.insert(s.bytes.end(), 2000, 10);  // two thousand single nulls
    s.end();
    // The same stream passes with the default options, so the refusal below comes from the
    // allowance and not from the format.
    ASSERT_TRUE(DecodeStream(s).ok());

    DecodeOptions tight;
    // Allows one byte of memory per byte of input, with nothing on top.
    tight.memoryPerByte = 1;
    tight.memorySlack = 0;
    auto refused = DecodeStream(s, tight);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().message.find("bytes of memory to decode"), std::string::npos)
        << refused.error().message;
    // The elements start at 26. An offset beyond that, but inside the stream, shows that decoding
    // stopped on the way through the nulls and not at the declared length.
    EXPECT_GT(refused.error().offset, 26u);
    EXPECT_LT(refused.error().offset, s.size());
}

TEST(NrbfWriter, LengthPrefixesAreMinimalVarints) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    };
    // A prefix byte carries seven bits, lowest first, and its top bit says that another follows.
    // For 200 the low seven bits are 72, or 0x48, written as 0xC8, and the rest is 1. The lengths
    // 127 and 128 lie on either side of the step to two bytes, and 16384 is the first to need
    // three.
    const Case cases[] = {{0, {0x00}},         {126, {0x7E}},       {127, {0x7F}},
                          {128, {0x80, 0x01}}, {200, {0xC8, 0x01}}, {16384, {0x80, 0x80, 0x01}}};
    for (const Case& c : cases) {
        Writer w;
        w.String(std::string(c.length, 'x'));
        std::vector<uint8_t> got(w.Bytes().begin(), w.Bytes().begin() + c.prefix.size());
        EXPECT_EQ(got, c.prefix) << c.length;
        // The exact total catches an extra prefix byte, which comparing only the expected ones
        // would miss.
        EXPECT_EQ(w.Bytes().size(), c.prefix.size() + c.length);
    }
}

// The writer doesn't add the member values to the class record. They must follow it in the
// declared order, and a primitive goes out as bare bytes, so a swapped pair would still be written
// but read back wrong.
TEST(NrbfWriter, WhatItWritesReadsBack) {
    Writer w;
    w.Header(1);
    w.Library(2, "Lib");
    w.ClassWithMembersAndTypes(1, "C",
                               {{"n", BinaryType::Primitive, PrimitiveType::Int32},
                                {"b", BinaryType::Primitive, PrimitiveType::Boolean},
                                {"a", BinaryType::PrimitiveArray, PrimitiveType::Int32},
                                {"z", BinaryType::PrimitiveArray, PrimitiveType::Int32}},
                               2);
    w.Int32(INT32_MIN);
    w.Boolean(true);
    // Refers to an array that is written only after the class is complete. The id must match the
    // one given to ArrayOfInt32.
    w.Reference(3);
    w.Null();
    const int32_t values[] = {INT32_MAX, -1};
    w.ArrayOfInt32(3, values, 2);
    w.MessageEnd();
    auto graph = Decode(w.Bytes().data(), w.Bytes().size());
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    const Object& root = graph->Root();
    EXPECT_EQ(graph->Member(root, "n")->AsInt64(), INT32_MIN);
    EXPECT_EQ(graph->Member(root, "b")->bits, 1u);
    EXPECT_EQ(RawInts(graph->Target(*graph->Member(root, "a"))),
              (std::vector<int64_t>{INT32_MAX, -1}));
    EXPECT_TRUE(graph->Member(root, "z")->IsNull());
}
