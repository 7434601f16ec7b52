// One message on a window's socket: a fixed 44-byte head (little-endian) and the data bytes.
// A sent message is answered with the handler's 8-byte result on the same connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ipc/window_message.h"

namespace ipc {

enum class FrameKind : std::uint8_t { Post = 1, Send = 2 };

inline constexpr std::size_t kFrameHeadSize = 44;
inline constexpr std::size_t kMaxFrameData = 16 * 1024 * 1024;

std::string EncodeFrame(FrameKind kind, const WindowMessage& message);

enum class FrameStatus { Incomplete, Invalid, Complete };
// Reads one frame from the start of the bytes received so far.
FrameStatus DecodeFrame(std::string_view bytes, FrameKind& kind, WindowMessage& message);

std::string EncodeResult(std::int64_t result);
std::int64_t DecodeResult(std::string_view eightBytes);

}  // namespace ipc
