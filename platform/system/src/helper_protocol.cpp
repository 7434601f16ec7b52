#include "system/helper_protocol.h"

#include <cstring>

namespace pcsystem::helper {
namespace {

void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint64_t GetLittleEndian(const std::uint8_t* in, int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    return value;
}

constexpr std::uint32_t kRouteFields = sizeof(MIB_IPFORWARDROW) / sizeof(DWORD);

}  // namespace

std::vector<std::uint8_t> EncodeFrame(std::uint16_t verb, std::uint32_t sequence,
                                      const std::vector<std::uint8_t>& body,
                                      std::uint16_t version) {
    std::vector<std::uint8_t> frame;
    frame.reserve(kHeadSize + body.size());
    PutLittleEndian(frame, body.size(), 4);
    PutLittleEndian(frame, version, 2);
    PutLittleEndian(frame, verb, 2);
    PutLittleEndian(frame, sequence, 4);
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

Head DecodeHead(const std::uint8_t* bytes) {
    Head head;
    head.length = static_cast<std::uint32_t>(GetLittleEndian(bytes, 4));
    head.version = static_cast<std::uint16_t>(GetLittleEndian(bytes + 4, 2));
    head.verb = static_cast<std::uint16_t>(GetLittleEndian(bytes + 6, 2));
    head.sequence = static_cast<std::uint32_t>(GetLittleEndian(bytes + 8, 4));
    return head;
}

void FrameDecoder::Feed(const std::uint8_t* bytes, std::size_t size) {
    if (oversized_) return;
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes, bytes + size);
}

FrameDecoder::State FrameDecoder::Next(Frame& frame) {
    if (oversized_) return State::Oversized;
    std::size_t available = buffer_.size() - start_;
    if (available < kHeadSize) return State::NeedMore;
    Head head = DecodeHead(buffer_.data() + start_);
    if (head.length > kMaxBody) {
        oversized_ = true;
        buffer_.clear();
        start_ = 0;
        return State::Oversized;
    }
    if (available < kHeadSize + head.length) return State::NeedMore;
    const std::uint8_t* body = buffer_.data() + start_ + kHeadSize;
    frame.head = head;
    frame.body.assign(body, body + head.length);
    start_ += kHeadSize + head.length;
    if (start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    }
    return State::Ready;
}

BodyWriter& BodyWriter::U16(std::uint16_t value) {
    PutLittleEndian(bytes_, value, 2);
    return *this;
}

BodyWriter& BodyWriter::U32(std::uint32_t value) {
    PutLittleEndian(bytes_, value, 4);
    return *this;
}

BodyWriter& BodyWriter::I32(std::int32_t value) {
    PutLittleEndian(bytes_, static_cast<std::uint32_t>(value), 4);
    return *this;
}

BodyWriter& BodyWriter::Text(std::string_view text) {
    if (text.size() > 0xFFFF) text = text.substr(0, 0xFFFF);
    U16(static_cast<std::uint16_t>(text.size()));
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
}

BodyWriter& BodyWriter::Texts(const std::vector<std::string>& texts) {
    std::size_t count = texts.size() > 0xFFFF ? 0xFFFF : texts.size();
    U16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) Text(texts[i]);
    return *this;
}

BodyWriter& BodyWriter::Route(const MIB_IPFORWARDROW& row) {
    DWORD fields[kRouteFields];
    std::memcpy(fields, &row, sizeof row);
    for (DWORD field : fields) U32(field);
    return *this;
}

BodyWriter& BodyWriter::Routes(const std::vector<MIB_IPFORWARDROW>& rows) {
    std::size_t count = rows.size() > 0xFFFF ? 0xFFFF : rows.size();
    U16(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) Route(rows[i]);
    return *this;
}

bool BodyReader::Take(void* out, std::size_t size) {
    if (!ok_ || size_ - offset_ < size) {
        ok_ = false;
        return false;
    }
    std::memcpy(out, bytes_ + offset_, size);
    offset_ += size;
    return true;
}

bool BodyReader::U16(std::uint16_t& value) {
    std::uint8_t raw[2];
    if (!Take(raw, sizeof raw)) return false;
    value = static_cast<std::uint16_t>(GetLittleEndian(raw, 2));
    return true;
}

bool BodyReader::U32(std::uint32_t& value) {
    std::uint8_t raw[4];
    if (!Take(raw, sizeof raw)) return false;
    value = static_cast<std::uint32_t>(GetLittleEndian(raw, 4));
    return true;
}

bool BodyReader::I32(std::int32_t& value) {
    std::uint32_t raw = 0;
    if (!U32(raw)) return false;
    value = static_cast<std::int32_t>(raw);
    return true;
}

bool BodyReader::Text(std::string& text) {
    std::uint16_t size = 0;
    if (!U16(size)) return false;
    if (size_ - offset_ < size) {
        ok_ = false;
        return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes_ + offset_), size);
    offset_ += size;
    return true;
}

bool BodyReader::Texts(std::vector<std::string>& texts) {
    std::uint16_t count = 0;
    if (!U16(count)) return false;
    texts.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
        std::string text;
        if (!Text(text)) return false;
        texts.push_back(std::move(text));
    }
    return true;
}

bool BodyReader::Route(MIB_IPFORWARDROW& row) {
    DWORD fields[kRouteFields];
    for (DWORD& field : fields) {
        std::uint32_t value = 0;
        if (!U32(value)) return false;
        field = value;
    }
    std::memcpy(&row, fields, sizeof row);
    return true;
}

bool BodyReader::Routes(std::vector<MIB_IPFORWARDROW>& rows) {
    std::uint16_t count = 0;
    if (!U16(count)) return false;
    rows.clear();
    for (std::uint16_t i = 0; i < count; ++i) {
        MIB_IPFORWARDROW row{};
        if (!Route(row)) return false;
        rows.push_back(row);
    }
    return true;
}

}  // namespace pcsystem::helper
