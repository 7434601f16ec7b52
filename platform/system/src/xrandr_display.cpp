// Display modes over the XRandR screen configurations: one per size, each with its rates.
#include <X11/extensions/Xrandr.h>

#include "linux_backends.h"
#include "x_display.h"

namespace pcsystem {
namespace {

DWORD BitsOf(Display* display) {
    int depth = DefaultDepth(display, DefaultScreen(display));
    return depth == 24 ? 32 : static_cast<DWORD>(depth);
}

constexpr DWORD kAllFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;

class XRandrDisplay : public DisplayBackend {
public:
    bool CurrentMode(DEVMODE& mode) override {
        XConnection display;
        if (!display) return false;
        XRRScreenConfiguration* configuration =
            XRRGetScreenInfo(display.Get(), DefaultRootWindow(display.Get()));
        if (configuration == nullptr) return false;
        Rotation rotation = 0;
        SizeID current = XRRConfigCurrentConfiguration(configuration, &rotation);
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(configuration, &count);
        bool found = current < count;
        if (found) {
            mode = {kAllFields, BitsOf(display.Get()), static_cast<DWORD>(sizes[current].width),
                    static_cast<DWORD>(sizes[current].height),
                    static_cast<DWORD>(XRRConfigCurrentRate(configuration))};
        }
        XRRFreeScreenConfigInfo(configuration);
        return found;
    }

    std::vector<DEVMODE> Modes() override {
        std::vector<DEVMODE> modes;
        XConnection display;
        if (!display) return modes;
        XRRScreenConfiguration* configuration =
            XRRGetScreenInfo(display.Get(), DefaultRootWindow(display.Get()));
        if (configuration == nullptr) return modes;
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(configuration, &count);
        for (int i = 0; i < count; ++i) {
            int rateCount = 0;
            short* rates = XRRConfigRates(configuration, i, &rateCount);
            for (int r = 0; r < rateCount; ++r)
                modes.push_back(
                    {kAllFields, BitsOf(display.Get()), static_cast<DWORD>(sizes[i].width),
                     static_cast<DWORD>(sizes[i].height), static_cast<DWORD>(rates[r])});
            if (rateCount == 0)
                modes.push_back({kAllFields, BitsOf(display.Get()),
                                 static_cast<DWORD>(sizes[i].width),
                                 static_cast<DWORD>(sizes[i].height), 0});
        }
        XRRFreeScreenConfigInfo(configuration);
        return modes;
    }

    LONG SetMode(const DEVMODE& mode) override {
        XConnection display;
        if (!display) return DISP_CHANGE_FAILED;
        Window root = DefaultRootWindow(display.Get());
        XRRScreenConfiguration* configuration = XRRGetScreenInfo(display.Get(), root);
        if (configuration == nullptr) return DISP_CHANGE_FAILED;
        Rotation rotation = 0;
        XRRConfigCurrentConfiguration(configuration, &rotation);
        int count = 0;
        XRRScreenSize* sizes = XRRConfigSizes(configuration, &count);
        LONG result = DISP_CHANGE_BADMODE;
        for (int i = 0; i < count; ++i) {
            if (static_cast<DWORD>(sizes[i].width) != mode.dmPelsWidth ||
                static_cast<DWORD>(sizes[i].height) != mode.dmPelsHeight)
                continue;
            int rateCount = 0;
            short* rates = XRRConfigRates(configuration, i, &rateCount);
            short rate = rateCount > 0 ? rates[0] : 0;
            bool rateFound = mode.dmDisplayFrequency <= 1 || rateCount == 0;
            for (int r = 0; r < rateCount && !rateFound; ++r) {
                if (static_cast<DWORD>(rates[r]) == mode.dmDisplayFrequency) {
                    rate = rates[r];
                    rateFound = true;
                }
            }
            if (!rateFound) break;
            Status status = rate != 0
                                ? XRRSetScreenConfigAndRate(display.Get(), configuration, root, i,
                                                            rotation, rate, CurrentTime)
                                : XRRSetScreenConfig(display.Get(), configuration, root, i,
                                                     rotation, CurrentTime);
            XSync(display.Get(), False);
            result = status == Success ? DISP_CHANGE_SUCCESSFUL : DISP_CHANGE_FAILED;
            break;
        }
        XRRFreeScreenConfigInfo(configuration);
        return result;
    }
};

}  // namespace

std::shared_ptr<DisplayBackend> MakeXRandrDisplay() { return std::make_shared<XRandrDisplay>(); }

}  // namespace pcsystem
