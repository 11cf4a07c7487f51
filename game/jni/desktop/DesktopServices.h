#pragma once
// The desktop's own platform services behind game/jni/Platform.h: toasts queued for the game's
// overlay, links opened through the application's URL opener, ads and analytics only logged.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/jni/Platform.h"

namespace desktop {

constexpr double kShortToastSeconds = 2.0;  // duration code 0, the only one the game uses
constexpr double kLongToastSeconds = 3.5;   // any other code

struct Toast {
    std::string text;
    double shownAt = 0;   // seconds on the toast clock
    double duration = 0;  // seconds
    double endsAt() const { return shownAt + duration; }
};

/// Toasts in order of arrival, shown one after another: each starts when it arrives or when the
/// one before it ends, whichever is later. Safe to use from any thread.
class ToastQueue {
public:
    void push(std::string text, double duration, double now);
    /// The toasts not yet ended at now, in order; the first is on screen once now >= its shownAt.
    std::vector<Toast> pendingToasts(double now);
    void clear();

private:
    std::mutex mutex_;
    std::deque<Toast> toasts_;
};

/// The queue that displayToast fills and the overlay draws.
ToastQueue& toastQueue();

/// The clock toasts are timed with, in seconds: the director's game clock (so toasts keep time
/// with the frames, virtual or real) unless replaced; null restores it. Main thread.
void setToastClock(std::function<double()> clock);
double toastClockNow();

/// The links open through the application's opener; the SDL app installs SDL_OpenURL.
using platform::setUrlOpener;

/// The country part of a POSIX locale name ("en_US.UTF-8" gives "US"); "" when it has none.
std::string countryFromLocale(std::string_view locale);

/// Opens a link through the application's opener; when nothing can open it, a toast shows
/// its address.
void openLink(const std::string& url);

/// "mailto:" address with the subject encoded for a URL.
std::string mailtoUrl(std::string_view address, std::string_view subject);

}  // namespace desktop
