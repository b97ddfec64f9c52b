// Every id and address the game hands to the outside services, with its default, in one
// place. The built-in house-ad service ignores the unit and application ids; a build for
// a real ad network puts its own ids here. No key or secret belongs in this file.
#pragma once

#include <array>
#include <string>

namespace escape::services {

struct Settings {
    // ---- banner and interstitial service
    std::string bta = "house-escape-banner";              // unit id of the banner
    std::string ita = "house-escape-interstitial";        // unit id of the interstitials
    // ---- video ad service
    std::string android_app_id = "house-escape";          // application id at the video service
    std::string android_video_zone = "house-escape-walk";  // zone id of the video ads
    // ---- rating prompt and marketplace (example.com addresses until the game is published)
    std::string ratingAppId = "house.escape";  // the game's own id at the marketplace
    // A game identifier appended to this gives its marketplace page.
    std::string marketplacePrefix = "https://market.example.com/details?id=";
    // Entry 0 stays empty: the more-games tiles are numbered from 1.
    std::array<std::string, 5> moreGames = {"", "house.escape.cellar", "house.escape.attic",
                                            "house.escape.garden", "house.escape.tower"};
    std::string developerPage = "https://market.example.com/developer?id=House+Escape+Games";
    std::string privacyPolicy = "https://house-escape.example.com/privacy.html";
    // ---- walkthrough offer
    std::string my_VIDEO_ID;  // address of the walkthrough page; see defaults()

    // The defaults for a game whose art library is in `assetsFolder`: the walkthrough
    // page is the one that ships with it, docs/walkthrough.html inside that folder (the
    // installed game) or beside it (the source tree).
    static Settings defaults(const std::string& assetsFolder);
};

// The walkthrough page at `address` in the language `code`: walkthrough.html stays for
// English, walkthrough.CODE.html beside it for another language (each ships with the game).
std::string walkthroughAddressIn(const std::string& address, const std::string& code);

// "file://" address of a local file, with the characters an address may not hold
// percent-encoded; a relative path is made absolute first.
std::string fileAddress(const std::string& path);

}  // namespace escape::services
