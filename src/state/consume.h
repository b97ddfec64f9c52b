// The consume operations the clips call when a puzzle has used an item up, typed so
// that a misspelt operation does not compile. The inventory holds what each one does
// (inventory/inventory.cpp); the names stay the game's own for logs and tests.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace escape::state {

// One list declares every operation once, in the order of the inventory's table.
#define ESCAPE_CONSUME_OPS(X)                                                                   \
    X(RoundTakeFun) X(SymbolTakeFun) X(StickTakeFun) X(NailTakeFun)                             \
    X(redfun) X(bluefun) X(yellowfun) X(knifefun) X(sissorfun) X(stickfun)                      \
    X(boxfun) X(bobblefun) X(platefun) X(clothfun) X(sheetfun) X(cupfun) X(keyfun) X(laptopfun) \
    X(h2sfun) X(bowlfun) X(batteryfun) X(cellfun) X(mobilefun) X(cluefun) X(remotefun)          \
    X(tabletfun) X(celofun) X(handfun) X(clue1fun) X(boardfun) X(tempfun)

enum class Consume {
#define ESCAPE_CONSUME_ENUM(name) name,
    ESCAPE_CONSUME_OPS(ESCAPE_CONSUME_ENUM)
#undef ESCAPE_CONSUME_ENUM
};

inline constexpr std::array kConsumeNames = {
#define ESCAPE_CONSUME_NAME(name) std::string_view(#name),
    ESCAPE_CONSUME_OPS(ESCAPE_CONSUME_NAME)
#undef ESCAPE_CONSUME_NAME
};

inline constexpr std::size_t kConsumeCount = kConsumeNames.size();

// The operation's name as the game calls it ("boxfun").
constexpr std::string_view consumeName(Consume op) { return kConsumeNames[static_cast<std::size_t>(op)]; }

// The operation of that exact name, or nothing.
constexpr std::optional<Consume> consumeByName(std::string_view name) {
    for (std::size_t i = 0; i < kConsumeCount; ++i) {
        if (kConsumeNames[i] == name) return static_cast<Consume>(i);
    }
    return std::nullopt;
}

}  // namespace escape::state
