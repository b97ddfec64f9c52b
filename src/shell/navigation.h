// Which arrow leads where, and which arrows each view shows when it is entered.
#pragma once

#include <optional>
#include <string_view>

namespace escape::shell {

enum class Arrow { Right, Left, Up };

struct ViewArrows {
    std::string_view label;  // root frame label of the view
    std::string_view right;  // target label; empty: the arrow does nothing here
    std::string_view left;
    std::string_view up;
    // Visibility the view frame gives the arrows; nothing means the frame leaves them be.
    std::optional<bool> showRight, showLeft, showUp;
};

// One row per view, in root frame order ("main" is frame 4).
inline constexpr ViewArrows kViewArrows[] = {
    {"main", "f1", "", "", true, true, true},
    {"f1", "f2", "main", "f3", true, true, true},
    {"f2", "f3", "f1", "", true, true, true},
    {"f3", "f4", "f2", "f4", true, true, false},
    {"f4", "f5", "f3", "", true, true, false},
    {"f5", "", "f4", "", std::nullopt, std::nullopt, std::nullopt},
};

inline const ViewArrows* viewArrows(std::string_view label) {
    for (const auto& v : kViewArrows) {
        if (v.label == label) return &v;
    }
    return nullptr;
}

// The label an arrow leads to from `label`, or empty when it leads nowhere.
inline std::string_view arrowTarget(std::string_view label, Arrow arrow) {
    const ViewArrows* v = viewArrows(label);
    if (!v) return {};
    switch (arrow) {
        case Arrow::Right: return v->right;
        case Arrow::Left: return v->left;
        case Arrow::Up: return v->up;
    }
    return {};
}

}  // namespace escape::shell
