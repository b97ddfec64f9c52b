// Where the game looks for its art and its walkthrough page: beside its executable when
// installed, the source tree only from its own build tree, nowhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/asset_paths.h"
#include "services/settings.h"

namespace {

namespace fs = std::filesystem;

// A scratch tree of this test process with an installed prefix, a build tree, a source
// tree's art and a folder that is none of them.
class InstallLayout : public ::testing::Test {
protected:
    fs::path root = fs::temp_directory_path() / ("house-escape-install-tests-" + std::to_string(getpid()));
    fs::path prefix = root / "usr";
    fs::path build = root / "src" / "build";
    fs::path sourceAssets = root / "src" / "assets";

    void SetUp() override {
        fs::remove_all(root);
        for (const fs::path& dir : {prefix / "bin", prefix / "games", build, root / "elsewhere"}) fs::create_directories(dir);
        makeArt(sourceAssets);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static void makeArt(const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(folder / "screens.json") << "{}";
    }
    static void makeFile(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "<html></html>";
    }
};

TEST_F(InstallLayout, ArtIsFoundBesideTheExecutableOrInItsOwnBuildTreeOnly) {
    struct Case {
        const char* what;
        fs::path executable;
        bool installedArt;   // PREFIX/share/house-escape holds an art library
        bool installedEmpty; // PREFIX/share/house-escape exists without one
        fs::path expected;   // empty: nothing found
    };
    const fs::path installed = prefix / "share" / "house-escape";
    const Case cases[] = {
        {"the installed game", prefix / "bin" / "house-escape", true, false, installed},
        {"the installed game in games/, as the package has it", prefix / "games" / "house-escape", true, false,
         installed},
        {"a binary in its build tree", build / "house-escape", false, false, sourceAssets},
        {"a copy elsewhere, the source tree still on the machine", root / "elsewhere" / "house-escape", false, false,
         ""},
        {"an installed game whose share folder lost its art", prefix / "bin" / "house-escape", false, true, ""},
        {"a binary one folder below its build tree", build / "tools" / "house-escape", false, false, ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(prefix / "share");
        if (c.installedArt) makeArt(installed);
        if (c.installedEmpty) fs::create_directories(installed);
        std::string error;
        std::string found = escape::app::findAssetFolder(c.executable, build, sourceAssets, error);
        EXPECT_EQ(fs::path(found), c.expected) << c.what;
        if (c.expected.empty()) {
            EXPECT_NE(error.find("--assets DIR"), std::string::npos) << c.what << ": " << error;
            EXPECT_NE(error.find(c.executable.string()), std::string::npos) << c.what << ": " << error;
        }
    }
}

TEST_F(InstallLayout, AnInstalledShareFolderWinsOverTheBuildTree) {
    // `cmake --install --prefix` pointed at the build tree itself.
    makeArt(build / ".." / "share" / "house-escape");
    std::string error;
    EXPECT_EQ(fs::path(escape::app::findAssetFolder(build / "house-escape", build, sourceAssets, error)),
              (root / "src" / "share" / "house-escape"));
}

TEST_F(InstallLayout, CommandLineFolderOverridesTheLookup) {
    std::string error;
    EXPECT_EQ(escape::app::chooseAssetFolder("/some/art", error), "/some/art");
    // The tests themselves sit in the build tree: they get the source tree's art.
    EXPECT_EQ(escape::app::chooseAssetFolder("", error), ESCAPE_ASSET_DIR) << error;
}

TEST_F(InstallLayout, WalkthroughPageIsTheOneBesideTheArtThatIsUsed) {
    const fs::path installed = prefix / "share" / "house-escape";
    makeArt(installed);
    makeFile(installed / "docs" / "walkthrough.html");
    makeFile(root / "src" / "docs" / "walkthrough.html");
    using escape::services::fileAddress;
    using escape::services::Settings;
    EXPECT_EQ(Settings::defaults(installed.string()).my_VIDEO_ID,
              fileAddress((installed / "docs" / "walkthrough.html").string()));
    EXPECT_EQ(Settings::defaults(sourceAssets.string()).my_VIDEO_ID,
              fileAddress((root / "src" / "docs" / "walkthrough.html").string()));
}

}  // namespace
