// Compressed picture resources: the buffer that only grows, exact inflation (no more and
// no fewer bytes than announced, whatever the buffer's capacity), damaged and short
// resources, and the Qt resource path.
#include "imaging/ZlibResource.h"

#include "tests/imaging/DibFixtures.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using dibfixtures::ZlibImage;

// Deterministic bytes that depend on the seed. The i >> 8 term shifts each 256-byte block, because
// i * 31 alone repeats every 256 bytes: with seed 1, byte 0 is 7 and byte 256 is 8.
QByteArray Payload(int size, int seed) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 31 + seed * 7 + (i >> 8)) & 0xff);
    return bytes;
}

// Compares only the start of the buffer, so it also holds while a reused buffer is larger than the
// payload. Capacity is checked first, so memcmp never reads past the allocation.
bool BufferStartsWith(const ZlibResource& loader, const QByteArray& expected) {
    return loader.Capacity() >= static_cast<std::uint32_t>(expected.size()) &&
           std::memcmp(loader.Buffer(), expected.constData(), expected.size()) == 0;
}

TEST(ZlibResourceTest, StartsEmpty) {
    const ZlibResource loader;
    EXPECT_EQ(loader.Buffer(), nullptr);
    EXPECT_EQ(loader.Capacity(), 0u);
    EXPECT_EQ(loader.Size(), 0u);
}

// Capacity matches the announced size exactly: a first load of 5000 bytes allocates 5000, with no
// rounding up.
TEST(ZlibResourceTest, InflatesExactlyTheAnnouncedBytes) {
    const QByteArray payload = Payload(5000, 1);
    ZlibResource loader;
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(payload)));
    EXPECT_EQ(loader.Capacity(), 5000u);
    EXPECT_EQ(loader.Size(), 5000u);
    EXPECT_TRUE(BufferStartsWith(loader, payload));
}

// The larger picture's buffer is kept for the smaller one, which fills its start.
TEST(ZlibResourceTest, BufferGrowsAndIsReusedForSmallerPictures) {
    const QByteArray large = Payload(310054, 2);
    const QByteArray small = Payload(183654, 3);
    ZlibResource loader;
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(large)));
    // Kept so the test can check below that the smaller load reused this allocation and did not
    // reallocate.
    const std::uint8_t* buffer = loader.Buffer();
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(small)));
    EXPECT_EQ(loader.Buffer(), buffer);
    EXPECT_EQ(loader.Capacity(), 310054u);
    // Size reports the smaller picture, while Capacity stays at the larger one.
    EXPECT_EQ(loader.Size(), 183654u);
    EXPECT_TRUE(BufferStartsWith(loader, small));

    // And grows again for a larger one.
    const QByteArray larger = Payload(400000, 4);
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(larger)));
    EXPECT_EQ(loader.Capacity(), 400000u);
    EXPECT_TRUE(BufferStartsWith(loader, larger));
}

TEST(ZlibResourceTest, ClearFreesTheBufferAndLoadingStillWorks) {
    ZlibResource loader;
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(Payload(1000, 5))));
    // After Clear the loader is back in its starting state, and the next load allocates exactly
    // the new size.
    loader.Clear();
    EXPECT_EQ(loader.Buffer(), nullptr);
    EXPECT_EQ(loader.Capacity(), 0u);
    EXPECT_EQ(loader.Size(), 0u);
    const QByteArray again = Payload(200, 6);
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(again)));
    EXPECT_EQ(loader.Capacity(), 200u);
    EXPECT_TRUE(BufferStartsWith(loader, again));
}

struct BadResource {
    const char* name;
    QByteArray bytes;
};

// Takes a copy, so good stays intact. XOR with 0x5a flips four bits, so the chosen byte always
// changes.
QByteArray Corrupted(QByteArray resource, int at) {
    resource[at] = static_cast<char>(resource[at] ^ 0x5a);
    return resource;
}

// Every damaged or short resource fails, also with a buffer left large by an earlier
// load: the announced size is the limit, not the capacity.
TEST(ZlibResourceTest, RefusesDamagedAndShortResourcesWhateverTheCapacity) {
    const QByteArray payload = Payload(3000, 7);
    const QByteArray good = ZlibImage(payload);
    // As the cut cases show, a resource is a 4-byte announced size followed by the zlib stream.
    // The second argument of ZlibImage sets the announced size apart from the payload's real 3000
    // bytes.
    const BadResource cases[] = {
        {"empty", QByteArray()},
        {"one byte", QByteArray(1, '\x10')},
        {"three bytes", QByteArray("\x10\x00\x00", 3)},
        {"size field only", good.left(4)},
        {"size field and one stream byte", good.left(5)},
        {"stream cut short", good.left(good.size() - 10)},
        {"stream longer than announced", ZlibImage(payload, 2999)},
        {"stream much longer than announced", ZlibImage(payload, 100)},
        {"stream shorter than announced", ZlibImage(payload, 3001)},
        {"announced size 0", ZlibImage(payload, 0)},
        {"announced size beyond the limit", ZlibImage(payload, ZlibResource::kMaxImageSize + 1)},
        {"stream header damaged", Corrupted(good, 4)},
        {"compressed data damaged", Corrupted(good, good.size() / 2)},
        {"checksum damaged", Corrupted(good, good.size() - 1)},
        {"not a zlib stream", QByteArray("\xb8\x0b\x00\x00", 4) + QByteArray(64, 'x')},
    };
    // The primed pass loads 100000 bytes first. The 3001-byte announcement then fits in the old
    // buffer, so it must fail by comparison with what actually inflates, not by running out of
    // capacity.
    for (const bool primed : {false, true}) {
        for (const BadResource& c : cases) {
            ZlibResource loader;
            if (primed) {
                ASSERT_TRUE(loader.LoadImageResource(ZlibImage(Payload(100000, 8))));
            }
            const Result<> loaded = loader.LoadImageResource(c.bytes);
            EXPECT_FALSE(loaded) << c.name << (primed ? " (large buffer)" : "");
            EXPECT_FALSE(loaded.Error().isEmpty()) << c.name;
            // A failed load resets Size to 0 but keeps the existing buffer, as the capacity check
            // shows.
            EXPECT_EQ(loader.Size(), 0u) << c.name;
            if (primed) {
                EXPECT_EQ(loader.Capacity(), 100000u) << c.name;
            }
        }
    }
}

TEST(ZlibResourceTest, TrailingBytesAfterTheStreamAreIgnored) {
    const QByteArray payload = Payload(700, 9);
    ZlibResource loader;
    ASSERT_TRUE(loader.LoadImageResource(ZlibImage(payload) + QByteArray(16, '\0')));
    EXPECT_TRUE(BufferStartsWith(loader, payload));
}

// The fixture resource tests/data/zlibimage/1 holds a 2 x 2 bitmap file; it is built into
// this program as ":/ZLIBIMAGE/1".
TEST(ZlibResourceTest, LoadsTheQtResourceOfAnId) {
    ZlibResource loader;
    ASSERT_TRUE(loader.LoadImageResource(1));
    // 54 bytes are the 14-byte file header plus a 40-byte info header, and the buffer starts with
    // the BM signature.
    ASSERT_GE(loader.Size(), 54u);
    EXPECT_EQ(loader.Buffer()[0], 'B');
    EXPECT_EQ(loader.Buffer()[1], 'M');

    // An id with no resource is a CannotOpen failure, and it also clears the earlier load's Size.
    const Result<> missing = loader.LoadImageResource(987654);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.GetFailure().kind, Failure::Kind::CannotOpen);
    EXPECT_EQ(loader.Size(), 0u);
}

} // namespace
