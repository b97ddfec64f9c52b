// What an outside service keeps for itself across program starts, apart from the saved
// game: a few named whole numbers. Play and play again, which clear the saved game, never
// touch them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/local_store.h"

namespace escape::services {

class KeptValues {
public:
    virtual ~KeptValues() = default;
    // Nothing when the value was never kept or cannot be read.
    virtual std::optional<std::int64_t> number(std::string_view key) const = 0;
    // Kept at once; a value that cannot be kept is logged by the keeper and the game goes on.
    virtual void setNumber(std::string_view key, std::int64_t value) = 0;
};

// The values in their own table of the store's file.
class StoreKeptValues final : public KeptValues {
public:
    StoreKeptValues(const platform::LocalStore& store, platform::LogSink log) : table_(store, std::move(log)) {}
    std::optional<std::int64_t> number(std::string_view key) const override { return table_.read(key); }
    void setNumber(std::string_view key, std::int64_t value) override { table_.write(key, value); }

private:
    platform::StoreSideTable table_;
};

}  // namespace escape::services
