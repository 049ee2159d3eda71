// A platform without a display, for tests: windows are plain records of what the frame asked
// for, the clock stands still until advanceTime(), and timers fire only inside advanceTime().
// Main (user-interface) thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/platform/platformfactory.h"

namespace VSTGUI {

class HeadlessPlatform;
class HeadlessTimer;

// A window that records what was asked of it; tests set what it reports.
class HeadlessFrame final : public IPlatformFrame {
public:
    HeadlessFrame(HeadlessPlatform& platform, IPlatformFrameCallback* callback, const CRect& size,
                  void* parent, PlatformType type);
    ~HeadlessFrame() override;

    bool getSize(CRect& size) const override;
    bool setSize(const CRect& size) override;
    bool invalidRect(const CRect& rect) override;
    bool getCurrentMousePosition(CPoint& where) const override;
    bool getCurrentModifiers(Modifiers& modifiers) const override;
    // Records the menu; a test chooses from it (choosePopupItem).
    bool showPopupMenu(const PopupMenuSpec& spec, PopupMenuDone done) override;

    // --- What the frame did ---
    const CRect& size() const { return windowSize; }
    void* parent() const { return parentWindow; }
    PlatformType type() const { return windowType; }
    // Every rectangle passed to invalidRect, oldest first.
    const std::vector<CRect>& invalidRects() const { return invalidated; }
    void clearInvalidRects() { invalidated.clear(); }

    // The menu shown and not yet answered, or null.
    const PopupMenuSpec* popupMenu() const { return popupDone ? &popup : nullptr; }
    // Answers the open menu with `item` (-1: dismissed), as the user would.
    void choosePopupItem(int32_t item);
    // Makes showPopupMenu fail (true) or succeed (false, default).
    void setRefusePopupMenus(bool state) { refusePopups = state; }

    // --- What the window reports ---
    void setMousePosition(const CPoint& where) { mouse = where; }
    void setModifiers(const Modifiers& held) { modifiers = held; }
    // Makes setSize (true) or getters (pointer, modifiers) fail.
    void setRefuseResize(bool state) { refuseResize = state; }
    void setPointerUnknown(bool state) { pointerUnknown = state; }
    // Tells the frame it gained or lost the keyboard focus.
    void activate(bool state) { callback->platformOnActivate(state); }
    // Delivers an input event (positions in window pixels) as a window would.
    void sendEvent(Event& event) { callback->platformOnEvent(event); }

private:
    HeadlessPlatform& platform;
    IPlatformFrameCallback* callback;
    CRect windowSize;
    void* parentWindow;
    PlatformType windowType;
    std::vector<CRect> invalidated;
    CPoint mouse;
    Modifiers modifiers;
    bool refuseResize = false;
    bool pointerUnknown = false;
    PopupMenuSpec popup;
    PopupMenuDone popupDone;
    bool refusePopups = false;
};

class HeadlessPlatform final : public IPlatformFactory {
public:
    HeadlessPlatform() = default;
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    ~HeadlessPlatform() override;

    uint64_t getTicks() const override { return now; }
    std::unique_ptr<IPlatformFrame> createFrame(IPlatformFrameCallback* callback, const CRect& size,
                                                void* parent, PlatformType type,
                                                IPlatformFrameConfig* config) override;
    std::unique_ptr<IPlatformTimer> createTimer(IPlatformTimerCallback* callback) override;

    // Moves the clock forward by `ms`, firing every due timer in time order (timers due at
    // the same moment in creation order). Timers may be created, stopped or destroyed from
    // their callbacks.
    void advanceTime(uint64_t ms);
    // Makes createFrame fail (true) or succeed (false, default).
    void setRefuseFrames(bool state) { refuseFrames = state; }
    // The windows alive now, oldest first.
    const std::vector<HeadlessFrame*>& frames() const { return liveFrames; }
    // The number of running timers.
    size_t runningTimers() const;

private:
    friend class HeadlessFrame;
    friend class HeadlessTimer;

    uint64_t now = 0;
    bool refuseFrames = false;
    std::vector<HeadlessFrame*> liveFrames;
    std::vector<HeadlessTimer*> liveTimers;
};

// Installs a fresh HeadlessPlatform for the lifetime of the object (tests' fixture helper);
// uninstalls it again on destruction. platform() is null when another factory was installed.
class ScopedHeadlessPlatform {
public:
    ScopedHeadlessPlatform();
    ~ScopedHeadlessPlatform();
    ScopedHeadlessPlatform(const ScopedHeadlessPlatform&) = delete;
    ScopedHeadlessPlatform& operator=(const ScopedHeadlessPlatform&) = delete;

    HeadlessPlatform* platform() const { return installed; }
    HeadlessPlatform* operator->() const { return installed; }

private:
    HeadlessPlatform* installed = nullptr;
};

} // namespace VSTGUI
