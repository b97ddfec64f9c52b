// The source folders form layers that include one way, from the ground up: the platform,
// the state with the controller interface, the subsystems, the shell that implements the
// controller, then the harness and the front end. A file that includes a folder above
// its own fails here with both names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// What each folder may include besides itself.
const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> table = {
        {"platform", {}},
        {"state", {"platform"}},
        {"inventory", {"platform", "state"}},
        {"services", {"platform", "state"}},
        {"effects", {"platform", "state"}},
        {"scenes", {"platform", "state", "inventory"}},
        {"guide", {"platform", "state", "inventory", "scenes"}},
        {"shell", {"platform", "state", "inventory", "services", "effects", "scenes", "guide"}},
        {"harness", {"platform", "state", "inventory", "services", "effects", "scenes", "guide", "shell"}},
        {"app", {"platform", "state", "inventory", "services", "effects", "scenes", "guide", "shell", "harness"}},
    };
    return table;
}

// The folder of every `#include "folder/..."` line of the file.
std::vector<std::string> includedFolders(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    const std::string head = "#include \"";
    while (std::getline(in, line)) {
        if (line.rfind(head, 0) != 0) continue;
        const std::string target = line.substr(head.size());
        const auto slash = target.find('/');
        if (slash != std::string::npos) out.push_back(target.substr(0, slash));
    }
    return out;
}

TEST(Layers, EveryIncludeRunsDownTheLayers) {
    const fs::path src = fs::path(ESCAPE_TEST_DIR).parent_path() / "src";
    ASSERT_TRUE(fs::is_directory(src)) << src;
    std::vector<std::string> faults;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), src);
        const std::string folder = rel.begin()->string();
        auto rule = allowed().find(folder);
        if (rule == allowed().end()) {
            faults.push_back(rel.string() + ": folder \"" + folder + "\" has no place among the layers");
            continue;
        }
        ++files;
        for (const std::string& target : includedFolders(entry.path())) {
            if (target != folder && !rule->second.count(target)) {
                faults.push_back(rel.string() + " includes " + target + "/, a layer above or beside it");
            }
        }
    }
    EXPECT_GT(files, 50) << "the source tree was not found whole";
    std::string text;
    for (const auto& f : faults) text += "  " + f + "\n";
    EXPECT_TRUE(faults.empty()) << text;
}

}  // namespace
