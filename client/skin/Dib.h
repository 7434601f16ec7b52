// A device-independent bitmap: the BMP information header with its colour table, the pixel
// rows bottom-up, and for 8 bits per pixel or less a palette; read from and written to BMP
// files, loaded from the program's bitmap resources, drawn on a painter.
//
// (1) A BMP is read only when its headers, its colour table and its bits agree with its size:
//     the 14-byte file header says "BM", the information header has 40 bytes, the colour
//     table fits before the bits' offset, and the rows the header promises lie inside the
//     file. Anything else is refused with a reason; nothing is read past the end.
// (2) Rows are padded to 32 bits. A resource of more than 8 bits per pixel is held as 24 bits
//     without a palette; up to 8 bits it keeps its own depth and colour table.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <QImage>

class QPainter;
class QRect;

#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    std::uint32_t biSize;
    std::int32_t biWidth;
    std::int32_t biHeight;
    std::uint16_t biPlanes;
    std::uint16_t biBitCount;
    std::uint32_t biCompression;
    std::uint32_t biSizeImage;
    std::int32_t biXPelsPerMeter;
    std::int32_t biYPelsPerMeter;
    std::uint32_t biClrUsed;
    std::uint32_t biClrImportant;
};
struct RGBQUAD {
    std::uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
#pragma pack(pop)

class CDib {
public:
    CDib();
    virtual ~CDib();
    CDib(const CDib&) = delete;
    CDib& operator=(const CDib&) = delete;

    // The source rectangle is measured from the top of the image.
    virtual void DrawPart(QPainter& device, const QRect& destination, const QRect& source);
    virtual void StretchDraw(QPainter& device, int x, int y, int width, int height);
    virtual void Draw(QPainter& device, int x, int y);
    virtual bool Load(const std::string& fileName);
    virtual bool Read(std::istream& file);
    virtual bool Save(const std::string& fileName) const;
    virtual bool Write(std::ostream& file) const;

    // A bitmap resource of the program (2).
    bool LoadResource(unsigned id);
    // Takes a picture as 24 bits per pixel (a screen capture); false for an empty one.
    bool SetImage(const QImage& picture);
    // Parses a whole BMP file held in memory (1).
    bool ReadBytes(const std::string& bytes);

    bool IsLoaded() const { return !bits_.empty(); }
    const BITMAPINFOHEADER& GetHeader() const { return header_; }
    const std::vector<RGBQUAD>& GetColours() const { return colours_; }
    const std::vector<std::uint8_t>& GetBits() const { return bits_; }
    int Width() const { return header_.biWidth; }
    int Height() const { return header_.biHeight; }
    int BitsPerPixel() const { return header_.biBitCount; }
    // The palette for 8 bits per pixel or less, empty above.
    const QList<QRgb>& GetPalette() const { return palette_; }
    // Why the last read failed.
    const std::string& LastError() const { return error_; }

    // The bytes of one row, padded to 32 bits.
    static std::size_t RowBytes(int width, int bitsPerPixel);

private:
    bool Fail(const std::string& reason);
    void Clear();
    void BuildPalette();
    // The image as it is drawn; made once per load.
    const QImage& Image();

    BITMAPINFOHEADER header_{};
    std::vector<RGBQUAD> colours_;
    std::vector<std::uint8_t> bits_;
    QList<QRgb> palette_;
    QImage image_;
    std::string error_;
};
