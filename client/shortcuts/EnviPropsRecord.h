// One run environment of a shortcut: 1,056 bytes of a page's EnviProps.DAT, which is a
// sequence of them without a header. Texts are GBK, NUL-terminated and zero-padded; integers
// little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <string>

struct EnviPropsRecord {
    static constexpr std::size_t kSize = 1056;
    static constexpr std::size_t kNameOffset = 0, kNameSize = 256;
    static constexpr std::size_t kCompanionOffset = 256, kPathSize = 260;
    static constexpr std::size_t kColourOffset = 516, kWidthOffset = 520, kHeightOffset = 524;
    static constexpr std::size_t kVcdOffset = 528;
    static constexpr std::size_t kCabinetOffset = 788, kInUseOffset = 792;
    static constexpr std::size_t kIconOffset = 796;
    // The paths hold at most 255 characters.
    static constexpr std::size_t kPathLimit = 255;

    std::array<std::uint8_t, kSize> bytes{};

    // Texts in UTF-8; set cuts them to their slot (paths to 255 bytes) at a whole character.
    std::string Name() const { return Text(kNameOffset, kNameSize); }
    void SetName(const std::string& utf8) { SetText(kNameOffset, kNameSize, utf8); }
    std::string Companion() const { return Text(kCompanionOffset, kPathSize); }
    void SetCompanion(const std::string& utf8) { SetText(kCompanionOffset, kPathLimit + 1, utf8); }
    std::string VirtualCd() const { return Text(kVcdOffset, kPathSize); }
    void SetVirtualCd(const std::string& utf8) { SetText(kVcdOffset, kPathLimit + 1, utf8); }
    std::string Icon() const { return Text(kIconOffset, kPathSize); }
    void SetIcon(const std::string& utf8) { SetText(kIconOffset, kPathLimit + 1, utf8); }

    std::int32_t ColourDepth() const { return Int(kColourOffset); }
    void SetColourDepth(std::int32_t v) { SetInt(kColourOffset, v); }
    std::int32_t Width() const { return Int(kWidthOffset); }
    void SetWidth(std::int32_t v) { SetInt(kWidthOffset, v); }
    std::int32_t Height() const { return Int(kHeightOffset); }
    void SetHeight(std::int32_t v) { SetInt(kHeightOffset, v); }
    std::int32_t Cabinet() const { return Int(kCabinetOffset); }
    void SetCabinet(std::int32_t v) { SetInt(kCabinetOffset, v); }
    std::int32_t InUse() const { return Int(kInUseOffset); }
    void SetInUse(std::int32_t v) { SetInt(kInUseOffset, v); }

    // The key: names compared ignoring ASCII case, over their GBK bytes.
    bool NameIs(const std::string& utf8) const;
    // The same against a key made once by ShortcutNameKey.
    bool NameKeyIs(const std::string& key) const;

private:
    std::string Text(std::size_t offset, std::size_t size) const;
    void SetText(std::size_t offset, std::size_t size, const std::string& utf8);
    std::int32_t Int(std::size_t offset) const;
    void SetInt(std::size_t offset, std::int32_t value);
};

// Shortcut names ignoring ASCII case (GBK trail bytes untouched).
bool SameShortcutName(const std::string& a, const std::string& b);
// A name's GBK bytes with ASCII letters upper-cased: equal keys are the same name.
std::string ShortcutNameKey(const std::string& utf8);
