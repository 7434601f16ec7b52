/*
 * Turns single key bytes into reader events. InputChar edits the buffer and, on Enter, hands it
 * either to the card map lookup or straight to DeliverUserNumber, which raises the command. Load
 * and LoadProxID supply the use-mode boundary and the card map. Until they run, the boundary is
 * "500" and the map is empty, so a 10-digit number is dropped.
 */
#include "codereader/bus_CodeReaderC.h"

#include <optional>

#include "codereader/ProxIDMap.h"
#include "com/bstr.h"
#include "profile/private_profile.h"
#include "text/gbk.h"

namespace {

constexpr BYTE kBackspace = 8;
constexpr BYTE kEnter = 13;
constexpr std::size_t kBufferSize = 10;
constexpr std::size_t kShortestNumber = 3;
constexpr std::size_t kLanCodeBytes = 30;

// Digits and the card map's user numbers are GBK; texts that are not come out empty.
com::Bstr BstrFromGbk(const std::string& gbk) {
    std::optional<std::u16string> utf16 = text::TryUtf16FromGbk(gbk);
    return com::Bstr(std::u16string_view(utf16 ? *utf16 : std::u16string()));
}

}  // namespace

HRESULT Cbus_CodeReaderC::InputChar(BYTE Inchar) {
    // The delivered number is emptied here and not at delivery, so the Refresh that ends its Enter
    // still shows it. A second Enter then finds an empty buffer and cannot deliver the number
    // twice.
    if (resetPending_) {
        buffer_.clear();
        resetPending_ = false;
    }
    if (Inchar == kBackspace) {
        if (!buffer_.empty()) buffer_.pop_back();
    } else if (Inchar == kEnter) {
        if (buffer_.size() < kShortestNumber) {
            buffer_.clear();
        } else if (buffer_.size() == kBufferSize) {
            HandleCardNumber();
        } else {
            DeliverUserNumber();
        }
    } else if (Inchar >= '0' && Inchar <= '9') {
        // The oldest digit gives way: with 1234567890 held, typing 5 leaves 2345678905.
        if (buffer_.size() == kBufferSize) buffer_.erase(0, 1);
        buffer_.push_back(static_cast<char>(Inchar));
    } else {
        buffer_.clear();
    }
    FireRefresh();
    return S_OK;
}

void Cbus_CodeReaderC::HandleCardNumber() {
    // The flag follows the last LoadProxID alone: after a failed one, cards are dropped even if an
    // earlier load filled the map.
    if (cardMapMissing_) {
        buffer_.clear();
        return;
    }
    auto found = cardMap_.find(buffer_);
    if (found == cardMap_.end() || found->second.empty()) {
        buffer_.clear();
        return;
    }
    buffer_ = found->second;
    DeliverUserNumber();
}

void Cbus_CodeReaderC::DeliverUserNumber() {
    // Text order, not numeric order: against "500", "499" and "1000" give 1, while "500" and
    // "60000" give 2.
    const SHORT useMode = buffer_ < lanCode_ ? 1 : 2;  // byte order: char_traits compares unsigned
    FireRefresh();
    com::Bstr userID = BstrFromGbk(buffer_);
    EventPoint().Fire([&](ICodeReaderEvent* sink) { sink->NormalUserCmd(userID, useMode); });
    resetPending_ = true;
}

void Cbus_CodeReaderC::FireRefresh() {
    com::Bstr text = BstrFromGbk(buffer_);
    EventPoint().Fire([&](ICodeReaderEvent* sink) { sink->Refresh(text); });
}

HRESULT Cbus_CodeReaderC::Load(BSTR FilePath) {
    const std::string path = com::Utf8FromBstr(FilePath);
    const std::string value =
        GetPrivateProfileString("ServerSetting", "LANCode", "500", kLanCodeBytes + 1, path.c_str());
    // The file held GBK, so its text converts back; compare the file's own bytes.
    lanCode_ = text::TryGbkFromUtf8(value).value_or("500");
    return S_OK;
}

HRESULT Cbus_CodeReaderC::LoadProxID(BSTR FilePath) {
    cardMapMissing_ = !prox_id_map::Read(com::Utf8FromBstr(FilePath), cardMap_);
    return S_OK;
}

HRESULT Cbus_CodeReaderC::GetCodeByProxID(BSTR ProxID, BSTR* Code) {
    if (!Code) return E_POINTER;
    std::string userID;
    // An unknown card gives empty text and S_OK, so a caller has to test the text, not the status.
    if (std::optional<std::string> card = text::TryGbkFromUtf16(com::View(ProxID))) {
        auto found = cardMap_.find(*card);
        if (found != cardMap_.end()) userID = found->second;
    }
    *Code = BstrFromGbk(userID).Detach();
    return S_OK;
}
