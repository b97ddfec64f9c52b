// Which arrow leads where: read from the table of house views (state/house_views.h).
#pragma once

#include <string_view>

#include "state/house_views.h"

namespace escape::shell {

enum class Arrow { Right, Left, Up };

// The label an arrow leads to from `label`, or empty when it leads nowhere.
inline std::string_view arrowTarget(std::string_view label, Arrow arrow) {
    const state::HouseView* v = state::viewByLabel(label);
    if (!v) return {};
    switch (arrow) {
        case Arrow::Right: return v->right;
        case Arrow::Left: return v->left;
        case Arrow::Up: return v->up;
    }
    return {};
}

}  // namespace escape::shell
