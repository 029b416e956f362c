/*
 * Checks that FileWriter and FileReader move bytes through a stdio stream, and encrypt or decrypt
 * them on the way when given an Rc4. The cipher moves forward with the data, so the order and
 * lengths of the calls decide which part of the key stream is used. Expected contents come from a
 * second cipher with the same key, started afresh. The tests open and close the streams
 * themselves, and close a written file before reading it back.
 */
#include "net/crypto/file_reader.h"
#include "net/crypto/file_writer.h"
#include "net/crypto/rc4.h"
#include "tests/crypto/hex.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>

namespace {

class FileStreams : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own name is part of the path, so tests of this fixture do not touch each
        // other's files.
        path =
            ::testing::TempDir() + "zv_file_stream_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted earlier run may have left behind.
        remove(path.c_str());
    }
    void TearDown() override { remove(path.c_str()); }

    Bytes contents()
    {
        Bytes out;
        FILE* f = fopen(path.c_str(), "rb");
        // A missing file gives the same empty result as an empty one.
        if (!f)
            return out;
        // An int is needed to tell EOF from the byte 0xff.
        int c;
        while ((c = fgetc(f)) != EOF)
            out.push_back((unsigned char)c);
        fclose(f);
        return out;
    }

    // Each call gives a cipher at the very start of the key stream.
    static Rc4 keyed()
    {
        Rc4 rc4;
        rc4.setKey((const unsigned char*)"file key", 8);
        return rc4;
    }

    static Bytes keyStream(size_t n)
    {
        Rc4 rc4 = keyed();
        // Encrypting zeros exposes the key stream itself, because 0 xor k is k.
        Bytes zero(n, 0), out(n);
        rc4.crypt(zero.data(), out.data(), (uint32_t)n);
        return out;
    }

    std::string path;
};

TEST_F(FileStreams, PlainWriteStoresBytesAndEmptyWriteStoresNothing)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    FileWriter w(f);
    EXPECT_TRUE(w.write("hello", 5));
    // A write of no bytes answers false although nothing went wrong, so callers must not take that
    // as a disk error.
    EXPECT_FALSE(w.write("", 0));
    fclose(f);
    EXPECT_EQ(contents(), text("hello"));
}

TEST_F(FileStreams, CipherWritesContinueTheKeyStreamAndLeaveDataAlone)
{
    const Bytes data = pattern(300);
    Bytes copy = data;
    Rc4 rc4 = keyed();
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    FileWriter w(f, &rc4);
    EXPECT_TRUE(w.write(copy.data(), 100));
    // The empty write in between must not use up key stream, or the next 200 bytes would be
    // encrypted from the wrong position.
    EXPECT_FALSE(w.write(copy.data(), 0));
    EXPECT_TRUE(w.write(copy.data() + 100, 200));
    fclose(f);
    // Encryption must happen in a separate buffer, as the caller's data has to stay readable.
    EXPECT_EQ(copy, data);
    Bytes expected = keyStream(300);
    for (size_t k = 0; k < 300; ++k)
        expected[k] ^= data[k];
    EXPECT_EQ(contents(), expected);
}

TEST_F(FileStreams, LargeCipherWriteGoesThroughInPieces)
{
    // 3145805 bytes: the odd 77 leave an incomplete last piece for power-of-two piece sizes.
    const size_t n = 3 * 1024 * 1024 + 77; // far larger than any stack piece
    const Bytes data = pattern(n, 5);
    Rc4 rc4 = keyed();
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    FileWriter w(f, &rc4);
    EXPECT_TRUE(w.write(data.data(), (uint32_t)n));
    fclose(f);
    Bytes stored = contents();
    ASSERT_EQ(stored.size(), n);
    Bytes stream = keyStream(n);
    // Differences are counted, so a failure prints one number and not three megabytes.
    size_t wrong = 0;
    for (size_t k = 0; k < n; ++k)
        wrong += (stored[k] ^ stream[k]) != data[k];
    EXPECT_EQ(wrong, 0u);
}

TEST_F(FileStreams, FailedWritesAnswerFalse)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    // Opening for writing only created the file, so that the read-only open below succeeds.
    fclose(f);
    f = fopen(path.c_str(), "rb"); // a stream that cannot be written
    ASSERT_TRUE(f);
    Rc4 rc4 = keyed();
    FileWriter plain(f), ciphered(f, &rc4);
    EXPECT_FALSE(plain.write("abc", 3));
    EXPECT_FALSE(ciphered.write("abc", 3));
    fclose(f);
}

TEST_F(FileStreams, ReaderUndoesWriterAndShortReadLeavesCipherAlone)
{
    const Bytes data = pattern(64, 8);
    {
        Rc4 rc4 = keyed();
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        FileWriter w(f, &rc4);
        // Written as 40 and 24 bytes but read back starting with 10: only the position in the
        // stream matters, not how the calls were cut.
        ASSERT_TRUE(w.write(data.data(), 40));
        ASSERT_TRUE(w.write(data.data() + 40, 24));
        fclose(f);
    }
    Rc4 rc4 = keyed();
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    FileReader r(f, &rc4);
    Bytes a(10), b(54);
    EXPECT_TRUE(r.read(a.data(), 10));
    EXPECT_EQ(a, Bytes(data.begin(), data.begin() + 10));
    // The copy freezes the cipher's state before the failing read, to compare with afterwards.
    Rc4 before = rc4;
    Bytes tooMuch(100);
    EXPECT_FALSE(r.read(tooMuch.data(), 100)); // only 54 left
    // The cipher did not move: it still decrypts what follows byte 10.
    Bytes probe(4, 0), x(4), y(4);
    rc4.crypt(probe.data(), x.data(), 4);
    before.crypt(probe.data(), y.data(), 4);
    EXPECT_EQ(x, y);
    EXPECT_FALSE(r.read(b.data(), 0));
    fclose(f);

    f = fopen(path.c_str(), "rb");
    ASSERT_TRUE(f);
    FileReader plain(f);
    Bytes raw(64);
    // A reader without a cipher must return the stored, still encrypted bytes.
    EXPECT_TRUE(plain.read(raw.data(), 64));
    EXPECT_EQ(raw, contents());
    EXPECT_FALSE(plain.read(raw.data(), 1)); // end of file
    fclose(f);
}

} // namespace
