#include "skin/Dib.h"

#include <QPainter>
#include <QRect>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ui/resources.h"

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0;  // BI_RGB: no compression
// Larger than any picture of a dialog; keeps the row arithmetic far from overflow.
constexpr std::int64_t kLargestSide = 32768;

std::uint32_t Le32(const unsigned char* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void Put16(std::string& out, std::uint16_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8);
}

void Put32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Colour-table entries a depth has without a count of its own.
std::size_t DefaultColours(int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1:
            return 2;
        case 4:
            return 16;
        case 8:
            return 256;
        default:
            return 0;
    }
}

}  // namespace

CDib::CDib() = default;
CDib::~CDib() = default;

std::size_t CDib::RowBytes(int width, int bitsPerPixel) {
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32) *
           4;
}

bool CDib::Fail(const std::string& reason) {
    Clear();
    error_ = reason;
    return false;
}

void CDib::Clear() {
    header_ = {};
    colours_.clear();
    bits_.clear();
    palette_.clear();
    image_ = QImage();
}

bool CDib::ReadBytes(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < kFileHeaderSize || data[0] != 'B' || data[1] != 'M')
        return Fail("Error:Unexpected file type, not a DIB");
    if (size < kFileHeaderSize + 4) return Fail("the information header is missing");
    const std::uint32_t infoSize = Le32(data + kFileHeaderSize);
    if (infoSize != kInfoHeaderSize) return Fail("Error:OS2 PM BMP Format not supported");
    if (size < kFileHeaderSize + kInfoHeaderSize) return Fail("the information header is cut off");
    const std::uint32_t offset = Le32(data + 10);

    BITMAPINFOHEADER header;
    std::memcpy(&header, data + kFileHeaderSize, sizeof header);
    const int bits = header.biBitCount;
    if (header.biWidth <= 0 || header.biWidth > kLargestSide || header.biHeight <= 0 ||
        header.biHeight > kLargestSide)
        return Fail("the size of the picture is not supported");
    if (header.biPlanes != 1 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32))
        return Fail("the colour depth is not supported");
    if (header.biCompression != kRgb) return Fail("compressed pictures are not supported");

    std::size_t colourCount = header.biClrUsed != 0 ? header.biClrUsed : DefaultColours(bits);
    if (bits <= 8 && colourCount > DefaultColours(bits))
        return Fail("the colour table is larger than the colour depth allows");
    if (colourCount > 256) return Fail("the colour table is too large");
    const std::size_t tableEnd = kFileHeaderSize + kInfoHeaderSize + colourCount * sizeof(RGBQUAD);
    if (offset < tableEnd || offset > size)
        return Fail("the offset of the bits disagrees with the colour table or the file size");
    const std::size_t needed =
        RowBytes(header.biWidth, bits) * static_cast<std::size_t>(header.biHeight);
    if (size - offset < needed) return Fail("the file holds fewer rows than its header says");

    Clear();
    header_ = header;
    header_.biSizeImage = static_cast<std::uint32_t>(needed);
    colours_.resize(colourCount);
    // A deep image has no colour table: no copy from or to nothing.
    if (colourCount > 0)
        std::memcpy(colours_.data(), data + kFileHeaderSize + kInfoHeaderSize,
                    colourCount * sizeof(RGBQUAD));
    bits_.assign(data + offset, data + offset + needed);
    BuildPalette();
    error_.clear();
    return true;
}

bool CDib::Read(std::istream& file) {
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return ReadBytes(bytes);
}

bool CDib::Load(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    if (!file) return Fail("cannot open " + fileName);
    return Read(file);
}

bool CDib::Write(std::ostream& file) const {
    if (!IsLoaded()) return false;
    const std::size_t rowBytes = RowBytes(header_.biWidth, header_.biBitCount);
    const std::uint32_t offset = static_cast<std::uint32_t>(kFileHeaderSize + kInfoHeaderSize +
                                                            colours_.size() * sizeof(RGBQUAD));
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(header_.biHeight);
    std::string out;
    out += "BM";
    Put32(out, static_cast<std::uint32_t>(offset + imageBytes));
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, offset);
    BITMAPINFOHEADER header = header_;
    header.biSize = kInfoHeaderSize;
    header.biSizeImage = 0;
    out.append(reinterpret_cast<const char*>(&header), sizeof header);
    out.append(reinterpret_cast<const char*>(colours_.data()), colours_.size() * sizeof(RGBQUAD));
    out.append(reinterpret_cast<const char*>(bits_.data()), imageBytes);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

bool CDib::Save(const std::string& fileName) const {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    return Write(file);
}

bool CDib::LoadResource(unsigned id) {
    const auto bytes = ui::LoadResourceBytes("bitmap", id);
    if (!bytes) return Fail("no bitmap resource " + std::to_string(id));
    CDib source;
    if (!source.ReadBytes(bytes->toStdString())) return Fail(source.LastError());
    if (source.BitsPerPixel() <= 8) {
        Clear();
        header_ = source.header_;
        colours_ = source.colours_;
        bits_ = source.bits_;
        BuildPalette();
        return true;
    }
    // (2): deeper pictures become 24 bits per pixel.
    const int width = source.Width(), height = source.Height();
    const std::size_t sourceRow = RowBytes(width, source.BitsPerPixel());
    const std::size_t row = RowBytes(width, 24);
    std::vector<std::uint8_t> bits(row * static_cast<std::size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = source.bits_.data() + sourceRow * static_cast<std::size_t>(y);
        std::uint8_t* out = bits.data() + row * static_cast<std::size_t>(y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t blue, green, red;
            if (source.BitsPerPixel() == 16) {
                const unsigned pixel = in[2 * x] | in[2 * x + 1] << 8;  // 5-5-5
                red = static_cast<std::uint8_t>(((pixel >> 10) & 31) * 255 / 31);
                green = static_cast<std::uint8_t>(((pixel >> 5) & 31) * 255 / 31);
                blue = static_cast<std::uint8_t>((pixel & 31) * 255 / 31);
            } else {
                const int step = source.BitsPerPixel() / 8;
                blue = in[step * x];
                green = in[step * x + 1];
                red = in[step * x + 2];
            }
            out[3 * x] = blue;
            out[3 * x + 1] = green;
            out[3 * x + 2] = red;
        }
    }
    Clear();
    header_ = source.header_;
    header_.biBitCount = 24;
    header_.biClrUsed = 0;
    header_.biClrImportant = 0;
    header_.biSizeImage = static_cast<std::uint32_t>(bits.size());
    header_.biXPelsPerMeter = header_.biYPelsPerMeter = 0;
    bits_ = std::move(bits);
    return true;
}

void CDib::BuildPalette() {
    palette_.clear();
    if (header_.biBitCount > 8) return;
    for (const RGBQUAD& colour : colours_)
        palette_.push_back(qRgb(colour.rgbRed, colour.rgbGreen, colour.rgbBlue));
}

const QImage& CDib::Image() {
    if (!image_.isNull() || !IsLoaded()) return image_;
    const int width = Width(), height = Height(), depth = BitsPerPixel();
    const std::size_t row = RowBytes(width, depth);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up.
        const std::uint8_t* in = bits_.data() + row * static_cast<std::size_t>(height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (depth <= 8) {
                const int perByte = 8 / depth;
                const int shift = 8 - depth * (x % perByte + 1);
                const unsigned index = (in[x / perByte] >> shift) & ((1u << depth) - 1);
                out[x] = index < static_cast<unsigned>(palette_.size()) ? palette_[index]
                                                                        : qRgb(0, 0, 0);
            } else if (depth == 16) {
                const unsigned pixel = in[2 * x] | in[2 * x + 1] << 8;
                out[x] = qRgb(((pixel >> 10) & 31) * 255 / 31, ((pixel >> 5) & 31) * 255 / 31,
                              (pixel & 31) * 255 / 31);
            } else {
                const int step = depth / 8;
                out[x] = qRgb(in[step * x + 2], in[step * x + 1], in[step * x]);
            }
        }
    }
    image_ = image;
    return image_;
}

void CDib::StretchDraw(QPainter& device, int x, int y, int width, int height) {
    if (!IsLoaded()) return;
    // Colour on colour: no smoothing between pixels.
    device.save();
    device.setRenderHint(QPainter::SmoothPixmapTransform, false);
    device.drawImage(QRect(x, y, width, height), Image());
    device.restore();
}

void CDib::Draw(QPainter& device, int x, int y) { StretchDraw(device, x, y, Width(), Height()); }

void CDib::DrawPart(QPainter& device, const QRect& destination, const QRect& source) {
    if (!IsLoaded()) return;
    device.drawImage(destination.topLeft(), Image(), source);
}

bool CDib::SetImage(const QImage& picture) {
    if (picture.isNull()) return false;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    Clear();
    header_ = {};
    header_.biSize = sizeof(BITMAPINFOHEADER);
    header_.biWidth = rgb.width();
    header_.biHeight = rgb.height();
    header_.biPlanes = 1;
    header_.biBitCount = 24;
    const std::size_t row = RowBytes(rgb.width(), 24);
    bits_.assign(row * static_cast<std::size_t>(rgb.height()), 0);
    // Rows bottom-up, each pixel blue, green, red.
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* source = rgb.constScanLine(y);
        std::uint8_t* target = bits_.data() + row * static_cast<std::size_t>(rgb.height() - 1 - y);
        for (int x = 0; x < rgb.width(); ++x) {
            target[x * 3] = source[x * 3 + 2];
            target[x * 3 + 1] = source[x * 3 + 1];
            target[x * 3 + 2] = source[x * 3];
        }
    }
    return true;
}
