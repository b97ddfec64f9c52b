#include "services/settings.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace escape::services {

Settings Settings::defaults(const std::string& assetsFolder) {
    Settings s;
    namespace fs = std::filesystem;
    fs::path assets = fs::path(assetsFolder);
    // "assets/" names the folder as "assets" does; without this its parent would be itself.
    if (assets.filename().empty()) assets = assets.parent_path();
    // An installed game keeps the page inside its art folder (share/house-escape/docs);
    // the source tree keeps it in docs/ beside assets/.
    fs::path page = assets / "docs" / "walkthrough.html";
    std::error_code ec;
    if (!fs::is_regular_file(page, ec)) page = assets.parent_path() / "docs" / "walkthrough.html";
    s.my_VIDEO_ID = fileAddress(page.string());
    return s;
}

std::string walkthroughAddressIn(const std::string& address, const std::string& code) {
    constexpr std::string_view kPage = "walkthrough.html";
    if (code.empty() || code == "en" || !address.ends_with(kPage)) return address;
    return address.substr(0, address.size() - kPage.size()) + "walkthrough." + code + ".html";
}

std::string fileAddress(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) p = fs::path(path);
    p = p.lexically_normal();
    std::string generic = p.generic_string();
    std::string out = "file://";
    // Windows paths ("C:/...") need the third slash of "file:///C:/...".
    if (!generic.empty() && generic.front() != '/') out += '/';
    for (unsigned char c : generic) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~' || c == ':';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace escape::services
