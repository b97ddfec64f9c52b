// The browser's store backend: the whole working set as one text value under the store's
// name in the page's storage (localStorage), so that one synchronous write replaces the
// saved game whole, and each side value under a name of its own beside it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/local_store.h"

namespace escape::platform {

// Named texts that outlast the page, written at once: the page's localStorage, or, where
// there is none, the memory of the process.
class TextSlots {
public:
    virtual ~TextSlots() = default;
    // Nothing when there is no such text.
    virtual std::optional<std::string> read(const std::string& name) const = 0;
    // False with the reason when the text could not be written (storage full or refused);
    // the slot then holds what it held before.
    virtual bool write(const std::string& name, const std::string& text, std::string& error) = 0;
    virtual void remove(const std::string& name) = 0;
    // False where the page may keep nothing (storage switched off).
    virtual bool available() const { return true; }
};

// Slots in the memory of the process: a page without storage, and the tests.
class MemoryTextSlots final : public TextSlots {
public:
    std::optional<std::string> read(const std::string& name) const override;
    bool write(const std::string& name, const std::string& text, std::string& error) override;
    void remove(const std::string& name) override { texts_.erase(name); }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

class BrowserStoreBackend final : public StoreBackend {
public:
    // What marks the stored text as ours, and the form it has.
    static constexpr const char* kFormat = "house-escape store";
    static constexpr int kVersion = 1;
    // A side value's slot: the store's name, this, and the value's key.
    static constexpr std::string_view kSideInfix = ".side.";

    // `slots` (not owned) must outlive the backend.
    BrowserStoreBackend(TextSlots& slots, LogSink log) : slots_(slots), log_(std::move(log)) {}

    // A stored text that is not ours or is damaged is logged, kept aside under
    // `<name>.damaged` for a look, and treated as missing; a value in it that cannot be
    // read is logged and left out.
    bool open(const std::string& name, StoreValues& values) override;
    bool hasStorage() const override { return open_; }
    bool write(const StoreValues& values, int waitMs) override;
    const std::string& lastWriteError() const override { return lastWriteError_; }
    bool lastWriteBusy() const override { return false; }
    std::optional<std::int64_t> readSide(std::string_view key) const override;
    bool writeSide(std::string_view key, std::int64_t value) override;

    // The stored text of a working set, and back; exposed for the tests.
    static std::string encode(const StoreValues& values);
    // False when `text` is not a store of ours at all (`why` says what is wrong); values
    // that cannot be read are reported to `log` and left out.
    static bool decode(std::string_view text, StoreValues& values, std::string& why, const LogSink& log);

private:
    std::string sideName(std::string_view key) const { return name_ + std::string(kSideInfix) + std::string(key); }
    void log(const std::string& line) const;

    TextSlots& slots_;
    LogSink log_;
    std::string name_;
    bool open_ = false;
    std::string lastWriteError_;
};

}  // namespace escape::platform
