#include "wire_frame.h"

namespace ipc {
namespace {

constexpr char kMagic[4] = {'N', 'W', 'M', '1'};

void Put(std::string& out, std::uint64_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        out += static_cast<char>(value >> (8 * i));
    }
}

std::uint64_t Get(std::string_view in, std::size_t offset, std::size_t size) {
    std::uint64_t value = 0;
    for (std::size_t i = size; i > 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(in[offset + i - 1]);
    }
    return value;
}

}  // namespace

std::string EncodeFrame(FrameKind kind, const WindowMessage& message) {
    std::string out(kMagic, sizeof kMagic);
    Put(out, static_cast<std::uint8_t>(kind), 4);
    Put(out, message.message, 4);
    Put(out, message.wParam, 8);
    Put(out, static_cast<std::uint64_t>(message.lParam), 8);
    Put(out, message.sender, 4);
    Put(out, message.dwData, 8);
    Put(out, message.data.size(), 4);
    out += message.data;
    return out;
}

FrameStatus DecodeFrame(std::string_view bytes, FrameKind& kind, WindowMessage& message) {
    std::size_t known = bytes.size() < sizeof kMagic ? bytes.size() : sizeof kMagic;
    if (bytes.substr(0, known) != std::string_view(kMagic, known)) {
        return FrameStatus::Invalid;
    }
    if (bytes.size() < kFrameHeadSize) {
        return FrameStatus::Incomplete;
    }
    std::uint64_t kindValue = Get(bytes, 4, 4);
    std::uint64_t size = Get(bytes, 40, 4);
    if ((kindValue != 1 && kindValue != 2) || size > kMaxFrameData) {
        return FrameStatus::Invalid;
    }
    if (bytes.size() < kFrameHeadSize + size) {
        return FrameStatus::Incomplete;
    }
    kind = static_cast<FrameKind>(kindValue);
    message.message = static_cast<unsigned>(Get(bytes, 8, 4));
    message.wParam = static_cast<std::uintptr_t>(Get(bytes, 12, 8));
    message.lParam = static_cast<std::intptr_t>(Get(bytes, 20, 8));
    message.sender = static_cast<WindowHandle>(Get(bytes, 28, 4));
    message.dwData = static_cast<std::uintptr_t>(Get(bytes, 32, 8));
    message.data = std::string(bytes.substr(kFrameHeadSize, size));
    return FrameStatus::Complete;
}

std::string EncodeResult(std::int64_t result) {
    std::string out;
    Put(out, static_cast<std::uint64_t>(result), 8);
    return out;
}

std::int64_t DecodeResult(std::string_view eightBytes) {
    return static_cast<std::int64_t>(Get(eightBytes, 0, 8));
}

}  // namespace ipc
