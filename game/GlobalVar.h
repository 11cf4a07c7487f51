#pragma once
// Application-wide state and helpers. Static members only; never instantiated. The state lives
// in one object with one reset(); the names the scenes use are references into it.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Geometry.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

/// The window's layout facts and the application's counters. Starts, and resets, as at load.
struct AppState {
    eng::Size winSize{0, 0};       // visible window in design units; height always 768
    eng::Vec2 relativeSize{0, 0};  // bottom-left corner of the centred 1024 x 768 design area
    int interstitialCounter = 0;
    int language = 1;              // voice folder, 0 or 1
    std::atomic<bool> bannerAdsLoaded{true};  // written by the banner callbacks, on any thread

    void reset();
};

class GlobalVar {
public:
    GlobalVar() = delete;

    static inline AppState app;
    static inline eng::Size& winSize = app.winSize;
    static inline eng::Vec2& relativeSize = app.relativeSize;
    static inline int& interstitialCounter = app.interstitialCounter;
    static inline int& language = app.language;
    static inline std::atomic<bool>& bannerAdsLoaded = app.bannerAdsLoaded;

    /// Makes the platform's banner callbacks set bannerAdsLoaded; the application does it once
    /// at launch.
    static void registerListener();

    // --- Where things stand in windows of any shape ---
    /// winSize = the visible area; relativeSize = the corner of the centred 1024 x 768 design area.
    static void useVisibleSize(eng::Size visible);
    /// How a node keeps its place when the window changes shape (Node::setLayoutFollow): the
    /// share of the visible area's growth it moves by. kMiddle is "shifted" (centred design
    /// area), kGround stands on the bottom edge with the design area centred across.
    static constexpr eng::Vec2 kMiddle{0.5f, 0.5f}, kGround{0.5f, 0}, kBottomLeft{0, 0}, kBottomRight{1, 0},
        kTopLeft{0, 1}, kTopRight{1, 1}, kTop{0.5f, 1};
    /// Where the design-area point p stands for that follow: p + follow x (visible area less the
    /// design area). kMiddle gives p + relativeSize; kBottomRight gives "from the right".
    static eng::Vec2 pinned(eng::Vec2 p, eng::Vec2 follow);
    /// Places the node at pinned(p, follow) and keeps it so when the window changes shape.
    static void pin(eng::Node* node, eng::Vec2 p, eng::Vec2 follow);

    // --- Platform service wrappers (jni*) ---
    // Forward to the platform layer (game/jni/Platform.h) unless noted.
    static void jniShowBannerAds();
    static void jniHideBannerAds();
    static void jniChangeBannerToTop();
    static void jniChangeBannerToBottom();
    /// Called by the main menu at every opening: shows the cross-promotion interstitial when
    /// interstitialDue(), then counts the opening.
    static void jniShowInterstitialAds();
    static void jniShowInterstitialVideoAds();
    static bool jniIsInterstitialVideoAvailable();
    static void jniShowCloseAds();
    static void jniShowCloseAdsMust();
    static bool jniIsTriggeredAdsReady();
    static void jniShowTriggeredAds();
    static void jniLogEvent(std::string_view screen);  // analytics screen name
    static void jniLogAction(std::string_view a, std::string_view b);
    static void jniShowMail();
    static void jniShowRate();
    static void jniShowMore();
    static void jniShareFB();
    static void jniShowUrl(const std::string& url);  // the application opens it
    static void jniShowFB();
    static void jniShowInstagram();
    static void jniShowTwitter();
    static void jniShowGooglePlus();
    static void jniOpenOtherApps(std::string_view packageName);
    static void jniDisplayToast(std::string_view message, int duration);
    static bool jniHasInternet();
    static bool jniIsBannerLoaded();
    static void jniExitApp();  // ends the engine's main loop
    static bool jniIsTablet();  // always false
    static void jniLoadAds();  // does nothing
    static void jniCopyScreenshot();  // does nothing
    static bool jniIsGPGSignedIn();
    static void jniGPGOpenLeaderboard();
    static void jniGPGSubmitScore(int score, std::string_view leaderboardId);
    static std::string jniGPGGetPlayerName();
    static bool jniGPGIsScoreLoaded(std::string_view leaderboardId);
    static int jniGPGGetScore(std::string_view leaderboardId);
    /// True when the main menu's next opening shows the interstitial (counter above 0, and 1 mod 3).
    static bool interstitialDue();
    /// A match scene returning to the menu: unless the menu will show the interstitial, shows a
    /// video interstitial (when videoAllowed and one is ready) or else the must-show interstitial.
    static void showAdBeforeMenu(bool videoAllowed);

    // --- Layout, label and loading helpers ---
    /// Shows value padded with leading zeros to `digits` (1 to 4); other digit counts change nothing.
    static void setLabelWithValue(eng::Label* label, int value, int digits);
    /// Shows seconds as minutes and seconds, "02:05".
    static void setLabelTimer(eng::Label* label, int seconds);
    /// Uniform integer from low to high, both included, from the engine's random source.
    static int getRandom(int low, int high);
    /// Changes the anchor without moving what is drawn (for a node at scale 1).
    static void setAnchor(eng::Node* node, float ax, float ay);
    /// Adds the node to the parent and re-bases its position on the parent's centre.
    static eng::Node* addChildFromParent(std::unique_ptr<eng::Node> node, eng::Node* parent);
    static eng::Node* addChildFromParent(std::unique_ptr<eng::Node> node, eng::Node* parent, int z);
    static eng::Node* addChildFromParent(std::unique_ptr<eng::Node> node, eng::Node* parent, float dx, float dy);
    /// A hit area centred on the node's position, its content size times the scale.
    static eng::Rect cloneBoundingBoxWithScale(const eng::Node* node, float scale);
    static eng::Rect cloneBoundingBoxWithScale(const eng::Node* node, float scaleX, float scaleY, float offsetX,
                                               float offsetY);
    /// Stops the timers and actions of the layer and of each of its direct children.
    static void layerCleanup(eng::Node* layer);
};
