// Device-independent bitmaps: BMP files read and written, bad files refused, resources held
// at 24 bits above 8.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstring>
#include <random>
#include <sstream>

#include "skin/Dib.h"

namespace {

// A BMP of the given depth, width and height with a colour table of colours entries.
std::string MakeBmp(int bits, int width, int height, int colours, std::uint8_t fill = 0x5A) {
    const std::size_t row = CDib::RowBytes(width, bits);
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    std::string out = "BM";
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&](std::uint16_t v) {
        out += static_cast<char>(v & 0xFF);
        out += static_cast<char>(v >> 8);
    };
    put32(static_cast<std::uint32_t>(offset + row * height));
    put32(0);
    put32(offset);
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    put16(1);
    put16(static_cast<std::uint16_t>(bits));
    put32(0);
    put32(0);
    put32(0);
    put32(0);
    put32(static_cast<std::uint32_t>(colours));
    put32(0);
    for (int i = 0; i < colours; ++i) put32(static_cast<std::uint32_t>(0x010203 * i));
    out += std::string(row * height, static_cast<char>(fill));
    return out;
}

void Set32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

TEST(Dib, ReadAndWriteGiveTheSameFileForEveryDepth) {
    struct Case {
        int bits, colours;
    };
    for (const Case c :
         {Case{1, 2}, Case{4, 16}, Case{8, 256}, Case{8, 5}, Case{24, 0}, Case{32, 0}}) {
        const std::string file = MakeBmp(c.bits, 13, 7, c.colours);
        CDib dib;
        std::istringstream in(file);
        ASSERT_TRUE(dib.Read(in)) << c.bits << ": " << dib.LastError();
        EXPECT_EQ(dib.Width(), 13);
        EXPECT_EQ(dib.Height(), 7);
        EXPECT_EQ(dib.GetPalette().size(), c.bits <= 8 ? static_cast<qsizetype>(c.colours) : 0);
        std::ostringstream out;
        ASSERT_TRUE(dib.Write(out));
        EXPECT_EQ(out.str(), file) << c.bits;
    }
}

TEST(Dib, ABmpWhoseHeadersDisagreeWithItsSizeIsRefused) {
    const std::string good = MakeBmp(8, 16, 8, 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", ""});
    cases.push_back({"cut in the file header", good.substr(0, 10)});
    cases.push_back({"cut in the information header", good.substr(0, 30)});
    std::string notBm = good;
    notBm[0] = 'X';
    cases.push_back({"not BM", notBm});
    std::string os2 = good;
    Set32(os2, 14, 12);
    cases.push_back({"OS/2 header", os2});
    std::string offsetPast = good;
    Set32(offsetPast, 10, static_cast<std::uint32_t>(good.size() + 1));
    cases.push_back({"offset past the end", offsetPast});
    std::string offsetInTable = good;
    Set32(offsetInTable, 10, 14 + 40 + 4);
    cases.push_back({"offset inside the colour table", offsetInTable});
    std::string manyColours = good;
    Set32(manyColours, 46, 257);
    cases.push_back({"more colours than 8 bits allow", manyColours});
    std::string tooTall = good;
    Set32(tooTall, 22, 9);
    cases.push_back({"more rows than the file holds", tooTall});
    cases.push_back({"rows cut off", good.substr(0, good.size() - 1)});
    std::string hugeWidth = good;
    Set32(hugeWidth, 18, 0x7FFFFFFF);
    cases.push_back({"absurd width", hugeWidth});
    std::string negative = good;
    Set32(negative, 22, static_cast<std::uint32_t>(-8));
    cases.push_back({"negative height", negative});
    std::string rle = good;
    Set32(rle, 30, 1);
    cases.push_back({"compressed", rle});
    std::string depth = good;
    depth[28] = 7;
    cases.push_back({"depth 7", depth});

    for (const auto& c : cases) {
        CDib dib;
        EXPECT_FALSE(dib.ReadBytes(c.bytes)) << c.what;
        EXPECT_FALSE(dib.IsLoaded()) << c.what;
        EXPECT_FALSE(dib.LastError().empty()) << c.what;
    }
    CDib dib;
    EXPECT_FALSE(dib.ReadBytes(notBm));
    EXPECT_EQ(dib.LastError(), "Error:Unexpected file type, not a DIB");
    EXPECT_FALSE(dib.ReadBytes(os2));
    EXPECT_EQ(dib.LastError(), "Error:OS2 PM BMP Format not supported");
    EXPECT_FALSE(dib.Load("/nonexistent/file.bmp"));
}

TEST(Dib, MangledHeadersNeverPromiseMoreThanTheFileHolds) {
    const std::string good = MakeBmp(4, 31, 9, 16);
    std::mt19937 random(26);
    int accepted = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        std::string bytes = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % (14 + 40 + 16 * 4)] = static_cast<char>(random() & 0xFF);
        bytes.resize(random() % 3 == 0 ? random() % (bytes.size() + 1) : bytes.size());
        CDib dib;
        if (!dib.ReadBytes(bytes)) continue;
        ++accepted;
        const std::size_t rows = CDib::RowBytes(dib.Width(), dib.BitsPerPixel()) *
                                 static_cast<std::size_t>(dib.Height());
        ASSERT_EQ(dib.GetBits().size(), rows);
        ASSERT_LE(14 + 40 + 4 * dib.GetColours().size() + rows, bytes.size());
    }
    EXPECT_GT(accepted, 0);
}

TEST(Dib, DeepResourcesAreHeldAs24BitsWithoutAPalette) {
    for (unsigned id : {9001u, 9002u}) {
        CDib dib;
        ASSERT_TRUE(dib.LoadResource(id)) << id << ": " << dib.LastError();
        EXPECT_EQ(dib.BitsPerPixel(), 24);
        EXPECT_TRUE(dib.GetPalette().empty());
        EXPECT_EQ(dib.GetBits().size(), CDib::RowBytes(20, 24) * 10);
        // Stripes of red, green, blue and white, five pixels each, from the left.
        QImage image(20, 10, QImage::Format_RGB32);
        QPainter painter(&image);
        dib.Draw(painter, 0, 0);
        painter.end();
        EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0)) << id;
        EXPECT_EQ(image.pixel(6, 9), qRgb(0, 255, 0)) << id;
        EXPECT_EQ(image.pixel(12, 4), qRgb(0, 0, 255)) << id;
        EXPECT_EQ(image.pixel(19, 9), qRgb(255, 255, 255)) << id;
    }
    CDib paletted;
    ASSERT_TRUE(paletted.LoadResource(9003));
    EXPECT_EQ(paletted.BitsPerPixel(), 8);
    EXPECT_EQ(paletted.GetPalette().size(), 4);
    CDib missing;
    EXPECT_FALSE(missing.LoadResource(4242));
}

TEST(Dib, DrawPartTakesTheSourceFromTheTop) {
    CDib dib;
    ASSERT_TRUE(dib.LoadResource(9003));  // a 70x45 tile with a white border
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    dib.DrawPart(painter, QRect(0, 0, 10, 10), QRect(0, 0, 10, 10));
    painter.end();
    EXPECT_EQ(image.pixel(5, 0), qRgb(250, 250, 250));  // the top border row
    EXPECT_NE(image.pixel(5, 5), qRgb(250, 250, 250));
}

}  // namespace
