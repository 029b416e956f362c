// The message dump, line by line, into a stream and into a fixed buffer, and
// the names of fields and values.
#include <gtest/gtest.h>

#include <string>

#include "foundation/buffer_writer.h"
#include "foundation/message.h"
#include "foundation/stream.h"
#include "tests/support/byte_list.h"

using nv::message;

namespace {

// The text is copied by its length, so a zero byte in the output would not cut it short and would
// show up in the comparison.
std::string dumpText(const message& m, const char* prefix = "")
{
    ostringstream os;
    m.dump(os, prefix, 0);
    return std::string(os.str().c_str(), os.str().length());
}

// Dumps into memory set aside beforehand and then trims the result to what was written.
// BufferWriter drops whatever does not fit and goes on, so a test with a long dump has to pass
// more than the default 4096 bytes.
std::string dumpBuffer(const message& m, const char* prefix = "", uint32_t capacity = 4096)
{
    std::string out(capacity, '\0');
    BufferWriter w(&out[0], capacity);
    m.dump(w, prefix, 0);
    out.resize(w.position());
    return out;
}

const std::string header = "--- nv::message --------\n";

} // namespace

// A key has its type in the top bits, a namespace in bits 16 to 23 and a number in the low 16
// bits. The type does not change the name: 0x88ff0001 is SYS_TO. A number without a fixed name is
// written after its namespace, so 0x002c0102 gives route::258. Namespace 0 leaves the number
// alone, and an unknown namespace appears as its unshifted value, 0x00120000 = 1179648.
TEST(FieldNames, FixedAndComposedNames)
{
    struct Case {
        uint32_t key;
        const char* name;
    };
    const Case cases[] = {
        {0x88ff0001, "SYS_TO"},         {0x08ff0013, "SYS_RADDR6"},
        {0x00fe0001, "STD_ID"},         {0xa8fe0002, "STD_OBJS"},
        {0x08fe001b, "STD_SNMP_QUERY"}, {0x00ff0000, "sys::0"},
        {0x08ff000c, "sys::12"},        {0x08ff000e, "sys::14"},
        {0x08ff0014, "sys::20"},        {0x08fe0017, "STD_QUERY_OP"},
        {0x08fe001c, "std::28"},        {0x00fe0000, "std::0"},
        {0x00060001, "system::1"},      {0x00000005, "5"},
        {0x002c0102, "route::258"},     {0x00fd0003, "local::3"},
        {0x00110007, "console::7"},     {0x00120005, "1179648::5"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, nv::fieldName(c.key)) << std::hex << c.key;
    // The composed buffer does not carry a previous prefix over.
    nv::fieldName(0x00060001);
    EXPECT_STREQ("1179648::5", nv::fieldName(0x00120005));
}

// The field decides which names are tried. SYS_CMD takes 0xfe0004 as a command, and 0xfe0009,
// which no command has, as an error. SYS_ERRNO takes 0xfe0004 as an error and leaves 0xfe0016 a
// number, although CMD_RESET has that value. STD_ID gets no name for either kind. A value without
// a name is printed as signed decimal, hex and an IPv4 address with the lowest byte first, so
// 0x0100007f ends in 127.0.0.1.
TEST(FieldNames, ValueNamesFollowTheFieldThenTheTables)
{
    struct Case {
        uint32_t key;
        uint32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0x08ff0003, 1, "TYPE_REQUEST"},
        {0x08ff0003, 2, "TYPE_REPLY"},
        {0x08ff0003, 7, "7 0x7 7.0.0.0"},
        {0x08ff0003, 0xfe0004, "CMD_GETALL"},
        {0x08ff0004, 1, "STATUS_OK"},
        {0x08ff0004, 2, "STATUS_ERROR"},
        {0x08ff0007, 0xfe0004, "CMD_GETALL"},
        {0x08ff0007, 0xfe0009, "ERROR_NOTALLOWED"},
        {0x08ff0007, 0xfe0017, "16646167 0xfe0017 23.0.254.0"},
        {0x08ff0008, 0, "ERROR_OK"},
        {0x08ff0008, 0xfe0004, "ERROR_UNKNOWNID"},
        {0x08ff0008, 0xfe0016, "16646166 0xfe0016 22.0.254.0"},
        {0x08fe0001, 0xfe0004, "16646148 0xfe0004 4.0.254.0"},
        {0x08fe0001, 0x0100007f, "16777343 0x100007f 127.0.0.1"},
        {0x08fe0001, 0xffffffff, "-1 0xffffffff 255.255.255.255"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.text, nv::valueName(c.key, c.value)) << std::hex << c.key << " " << c.value;
}

TEST(MessageDump, EmptyMessageIsItsHeader)
{
    EXPECT_EQ(header, dumpText(message()));
    EXPECT_EQ("> " + header, dumpText(message(), "> "));
    EXPECT_EQ(header, dumpBuffer(message()));
}

TEST(MessageDump, EveryFieldKindInOrder)
{
    nv::addr6 a;
    memset(a.bytes, 0, 16);
    a.bytes[0] = 0x20;
    a.bytes[1] = 0x01;
    a.bytes[2] = 0x0d;
    a.bytes[3] = 0xb8;
    a.bytes[15] = 1;
    message inner;
    inner.setU32(nv::FIELD_U32 | STD_ID, 5);
    vector<bool> bools;
    bools.add(true);
    bools.add(false);
    vector<uint32_t> route;
    route.add(1);
    route.add(300);

    message m;
    // Scalars and arrays are listed newest first, so setting them in this backward order makes the
    // dump run from u64 to raw and then from bool[] to message[].
    m.setMessageArray(nv::FIELD_MESSAGE_ARRAY | STD_OBJS, vector<nv::byte_vector>(1, inner.flatten()));
    m.setRawArray(nv::FIELD_RAW_ARRAY | 0x10005, vector<nv::byte_vector>(2, nv::byte_vector(3, 1)));
    m.setStringArray(nv::FIELD_STRING_ARRAY | 0x10004, vector<string>(2, string("s")));
    m.setAddr6Array(nv::FIELD_ADDR6_ARRAY | 0x10003, vector<nv::addr6>(1, a));
    m.setU64Array(nv::FIELD_U64_ARRAY | 0x10002, vector<uint64_t>(1, 10));
    m.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, route);
    m.setBoolArray(nv::FIELD_BOOL_ARRAY | 0x120005, bools);
    m.setRaw(nv::FIELD_RAW | 0x60002, bytesOf({0x01, 0x0a, 0xff}));
    m.setMessage(nv::FIELD_MESSAGE | STD_PAGE, inner);
    // The string is eight bytes long with a zero after "bad"; the dump stops at that zero, in both
    // outputs.
    m.setString(nv::FIELD_STRING | SYS_ERRSTR, string("bad\0tail", 8));
    m.setAddr6(nv::FIELD_ADDR6 | 0x10001, a);
    m.setU64(nv::FIELD_U64 | 0x10000, 1234567890123ull);
    m.setU32(nv::FIELD_U32 | SYS_TYPE, 2);
    m.setBool(STD_DYNAMIC, true);

    // The stream gets short forms: decimal numbers, compressed IPv6 text and raw bytes in hex
    // without padding. A field line is the prefix, one space and the kind. A nested dump adds four
    // spaces to the prefix, so its header comes after four spaces and its fields after five.
    EXPECT_EQ("P--- nv::message --------\n"
              "P bool [STD_DYNAMIC]=true\n"
              "P u32 [SYS_TYPE]=TYPE_REPLY\n"
              "P u64 [net::0]=1234567890123\n"
              "P addr6 [net::1]=2001:db8::1\n"
              "P string [SYS_ERRSTR]=bad\n"
              "P message [STD_PAGE]...\n"
              "P    --- nv::message --------\n"
              "P     u32 [STD_ID]=5 0x5 5.0.0.0\n"
              "P raw [system::2]=#3 ff a 1 \n"
              "P bool[] [1179648::5]=true, false, \n"
              "P u32[] [SYS_TO]=1, 300, \n"
              "P u64[] [net::2]=10, \n"
              "P addr6[] [net::3]=2001:db8::1, \n"
              "P string[] [net::4]=s, s, \n"
              "P raw[] [net::5]=#3, #3, \n"
              "P message[] [STD_OBJS]..\n"
              "P    --- nv::message --------\n"
              "P     u32 [STD_ID]=5 0x5 5.0.0.0\n",
              dumpText(m, "P"));

    // The buffer gets fixed-width forms: 300 becomes 0x0000012c, 1234567890123 becomes
    // 0x0000011f71fb04cb, and IPv6 groups are written in full. The single u32 values read the same
    // as in the stream.
    EXPECT_EQ("P--- nv::message --------\n"
              "P bool [STD_DYNAMIC]=true\n"
              "P u32 [SYS_TYPE]=TYPE_REPLY\n"
              "P u64 [net::0]=0x0000011f71fb04cb\n"
              "P addr6 [net::1]=2001:0db8:0000:0000:0000:0000:0000:0001\n"
              "P string [SYS_ERRSTR]=bad\n"
              "P message [STD_PAGE]...\n"
              "P    --- nv::message --------\n"
              "P     u32 [STD_ID]=5 0x5 5.0.0.0\n"
              "P raw [system::2]=#0x00000003 ff 0a 01 \n"
              "P bool[] [1179648::5]=true, false, \n"
              "P u32[] [SYS_TO]=0x00000001, 0x0000012c, \n"
              "P u64[] [net::2]=0x000000000000000a, \n"
              "P addr6[] [net::3]=2001:0db8:0000:0000:0000:0000:0000:0001, \n"
              "P string[] [net::4]=s, s, \n"
              "P raw[] [net::5]=#0x00000003, #0x00000003, \n"
              "P message[] [STD_OBJS]..\n"
              "P    --- nv::message --------\n"
              "P     u32 [STD_ID]=5 0x5 5.0.0.0\n",
              dumpBuffer(m, "P"));
}

TEST(MessageDump, RawShowsAtMostSixBytesLastFirstAndRestoresDecimal)
{
    message m;
    // Set first so that it is dumped after the raw field. Raw bytes are printed in hex, and if the
    // stream stayed in hex, 255 would come out as ff.
    m.setU64(nv::FIELD_U64 | 2, 255);
    m.setRaw(nv::FIELD_RAW | 1, bytesOf({1, 2, 3, 4, 5, 6, 7, 8}));
    // The six bytes shown are the first six of the eight, from the sixth back to the first, while
    // #8 still gives the full length.
    EXPECT_EQ(header + " raw [1]=#8 6 5 4 3 2 1 \n u64 [2]=255\n", dumpText(m));
}

TEST(MessageDump, NestingIsBoundedWithOneLine)
{
    nv::byte_vector bytes = message().flatten();
    for (int i = 0; i < 2000; ++i) {
        message m;
        m.setMessage(nv::FIELD_MESSAGE | 1, bytes);
        bytes = m.flatten();
    }
    // The prefix grows by four spaces per level, so the text grows with the square of the depth.
    // It gets 4 MiB here, because a buffer that filled up would lose the closing line looked for
    // below.
    std::string text = dumpBuffer(message(bytes), "", 1 << 22);
    size_t headers = 0;
    for (size_t p = text.find("--- nv::message --------"); p != std::string::npos;
         p = text.find("--- nv::message --------", p + 1))
        ++headers;
    // The line that ends the nesting has other text after the name, so the search above does not
    // count it as a header.
    EXPECT_EQ(size_t(nv::MAX_NESTING), headers);
    EXPECT_NE(std::string::npos, text.find("--- nv::message nested too deep\n"));
}

TEST(MessageDump, BrokenNestedBytesDumpAsFarAsRead)
{
    message m;
    // After the u32 field with number 5 and value 7 comes one more byte, too little for another
    // field. The outer message keeps the bytes as given; the damage matters only when the nested
    // dump reads them, and the field before it is still shown.
    nv::byte_vector broken = bytesOf({0x4d, 0x32, 0x05, 0x00, 0x00, 0x09, 0x07, 0x01});
    m.setMessage(nv::FIELD_MESSAGE | 1, broken);
    EXPECT_EQ(header + " message [1]...\n    " + header + "     u32 [5]=7 0x7 7.0.0.0\n", dumpText(m));
}

TEST(BufferWriterTest, CutsOffAtTheCapacity)
{
    unsigned char out[16] = {0};
    BufferWriter w(out, 10);
    w.write("0123456789abcdef", 16);
    // Ten of the 16 bytes fit, and the position stops at the capacity instead of counting what was
    // dropped. The array is longer than the capacity, so out[10] would reveal a write past the
    // limit without leaving the array.
    EXPECT_EQ(10u, w.position());
    EXPECT_EQ(0, memcmp(out, "0123456789", 10));
    EXPECT_EQ(0, out[10]);
    w.writeText("more");
    EXPECT_EQ(10u, w.position());

    char text[64];
    BufferWriter f(text, sizeof text);
    // The 8-bit form is two digits with no 0x, as the raw dump needs; the wider forms put 0x
    // before 8 or 16 digits padded with zeros.
    f.writeHex8(0x0a);
    f.writeHex32(0xbeef);
    f.writeHex64(0x1ull << 60);
    EXPECT_EQ("0a0x0000beef0x1000000000000000", std::string(text, f.position()));
}
