#include "inventory/answers.h"

#include <algorithm>
#include <array>

#include "inventory/catalogue.h"
#include "inventory/inventory.h"
#include "state/controller.h"

namespace escape::inventory {

namespace {

constexpr int kScissors = 6;
constexpr int kKnife = 31;
constexpr int kBlueBall = 23, kRedBall = 24, kYellowBall = 25;
constexpr int kBattery = 17, kFingerprint = 22, kClothStrip = 47, kTab = 53;

// Where a player who tries an item expects to be told why it fails.
constexpr std::array<RefusalReason, 15> kReasons = {{
    // The wardrobe's doors are tied with wire; only the cutter gets through it.
    {kScissors, "HandlePickup", 1, platform::N_("Scissors are too weak for wire.")},
    {kKnife, "HandlePickup", 1, platform::N_("A knife will not cut wire.")},
    // The blue cloth's knot is cut with the knife.
    {kScissors, "Cloth3Pickup", 1, platform::N_("The knot is too hard for scissors.")},
    // The marble run takes the balls only once its gate is open.
    {kRedBall, "BallZoneCloseUp", 1, platform::N_("The gate is shut: turn the crank first.")},
    {kBlueBall, "BallZoneCloseUp", 1, platform::N_("The gate is shut: turn the crank first.")},
    {kYellowBall, "BallZoneCloseUp", 1, platform::N_("The gate is shut: turn the crank first.")},
    // The sideboard beside it waits for the balls, but they go into the run's holes.
    {kRedBall, "PlateLock", 0, platform::N_("The sideboard has no place for a ball.")},
    {kBlueBall, "PlateLock", 0, platform::N_("The sideboard has no place for a ball.")},
    {kYellowBall, "PlateLock", 0, platform::N_("The sideboard has no place for a ball.")},
    // Views of items that must be opened by a click before they take anything.
    {kFingerprint, "LaptopPanelClip", 1, platform::N_("Open the lid first: click it.")},
    {kClothStrip, "BoardPanelClip", 1, platform::N_("Lift the flap first: click it.")},
    {kBattery, "TvPickup", 1, platform::N_("Take the cover off first: click it.")},
    {kTab, "TvPickup", 1, platform::N_("Take the cover off first: click it.")},
    {kBattery, "TvPickup", 2, platform::N_("Take the old battery out first: click it.")},
    {kTab, "TvPickup", 2, platform::N_("Take the old battery out first: click it.")},
}};

// The drop rules whose tool does its work and is gone: the picture after shows the
// work, never the tool.
constexpr std::array<int, 7> kSpentOutOfSight = {
    8,   // the TV remote: the TV is on
    10,  // the brush: the paint is on the sheet
    12,  // the cutter: the wardrobe's wire is cut
    14,  // the net: it has fished the barrel
    16,  // the red cloth: the plank is wiped
    43,  // the lighter: the numbers glow in the glass
    48,  // the cloth strip: the board is wiped
};

// "the green bottle"; in another language the bar's label alone, whose article would
// depend on the word.
std::string theName(int id, const platform::Texts& texts) {
    const ItemInfo* info = item(id);
    std::string_view label = info && !info->label.empty() ? info->label : std::string_view("item");
    return texts.isEnglish() ? "the " + std::string(label) : std::string(texts.tr(label));
}

}  // namespace

std::span<const RefusalReason> refusalReasons() { return kReasons; }

bool dropSpendsOutOfSight(int ruleNumber) {
    return std::find(kSpentOutOfSight.begin(), kSpentOutOfSight.end(), ruleNumber) != kSpentOutOfSight.end();
}

std::span<const int> rulesSpendingOutOfSight() { return kSpentOutOfSight; }

std::string_view refusalLine(int item, std::string_view place, int frame) {
    for (const RefusalReason& r : kReasons) {
        if (r.item == item && r.place == place && (r.frame == 0 || r.frame == frame)) return r.line;
    }
    return kNoUseHere;
}

int consumeTaking(state::Controller& ads, state::Consume op) {
    const int item = consumeOps()[static_cast<std::size_t>(op)].item;
    const bool held = ads.inBar(item);
    ads.consume(op);
    return held && !ads.inBar(item) ? item : 0;
}

std::string usedUpLine(std::span<const int> items, const platform::Texts& texts) {
    if (items.empty()) return {};
    std::string names = theName(items[0], texts);
    for (std::size_t i = 1; i < items.size(); ++i) {
        if (i + 1 < items.size()) {
            names += ", " + theName(items[i], texts);
        } else {
            names = platform::fillIn(texts.tr(platform::N_("{1} and {2}")), {names, theName(items[i], texts)});
        }
    }
    return platform::fillIn(texts.tr(platform::N_("Used up: {1}.")), {names});
}

}  // namespace escape::inventory
