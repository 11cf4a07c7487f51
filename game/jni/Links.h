#pragma once
// The publisher's public addresses: settings supplied with the app, kept in one place.
// The desktop build opens them itself; on the phone the Java part owns the mail and store links.
#include <string>

namespace platform {

struct Links {
    std::string storePage = "https://play.google.com/store/apps/details?id=com.tarvogames.tallowcrest";
    std::string publisherPage = "https://play.google.com/store/apps/developer?id=Tarvo+Games";
    std::string mailAddress = "support@tarvogames.example";
    std::string mailSubject = "Tabula";
    std::string facebookPage = "https://www.facebook.com/tarvogames.example";
    std::string instagramPage = "https://www.instagram.com/tarvogames.example";
    std::string twitterPage = "https://twitter.com/tarvogames_example";
    std::string googlePlusPage = "https://plus.google.com/+tarvogames.example";
};

/// The addresses in use; the app may replace them at start-up (main thread only).
Links& links();

}  // namespace platform
