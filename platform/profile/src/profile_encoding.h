// The byte form of a settings file: GBK as the system writes it, or UTF-16 with a byte-order
// mark as a Unicode editor may save it. Inside, a document is always GBK.
#pragma once

#include <string>

namespace profile {

enum class ProfileEncoding { Gbk, Utf16LittleEndian, Utf16BigEndian };

struct DecodedProfile {
    std::string gbk;
    ProfileEncoding encoding = ProfileEncoding::Gbk;
};

// Throws ProfileError when a UTF-16 file is cut in the middle of a code unit, is not valid
// UTF-16, or holds a character without a GBK form.
DecodedProfile DecodeProfileBytes(const std::string& bytes, const std::string& path);
// The GBK text in the file's own form, with its byte-order mark. Throws ProfileError.
std::string EncodeProfileBytes(const std::string& gbk, ProfileEncoding encoding,
                               const std::string& path);

}  // namespace profile
