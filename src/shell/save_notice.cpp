#include "shell/save_notice.h"

#include "platform/stage.h"
#include "platform/text_catalogue.h"

namespace escape::shell {

namespace {
constexpr const char* kSymbol = "SaveNotice";
constexpr float kX = 80;  // centred on the stage, below the clock and the Up arrow
// Enough for any of SQLite's reasons; the whole of it is in the log.
constexpr std::size_t kMostReasonChars = 60;
constexpr float kY = 96;
}  // namespace

void SaveNotice::show(const std::string& reason) {
    if (shown_ || !stage_.root()) return;
    shown_ = true;
    std::string shortReason = reason.substr(0, kMostReasonChars);
    if (shortReason.size() < reason.size()) shortReason += "...";
    // The reason is the system's own, and stays as the system gives it.
    constexpr std::string_view kNotice =
        platform::N_("Your progress cannot be saved: {1}.\nPlay goes on; the game tries again at the next save.");
    display(platform::fillIn(kNotice, {shortReason}), platform::fillIn(stage_.texts().tr(kNotice), {shortReason}));
}

void SaveNotice::tell(const std::string& english, const std::string& shown) { display(english, shown); }

void SaveNotice::display(const std::string& english, const std::string& shown) {
    platform::Clip* root = stage_.root();
    if (!root) return;
    platform::Clip* notice = root->child(kInstanceName);
    if (!notice) notice = &root->addChild(stage_.create(kSymbol, kInstanceName));
    notice->setPosition(kX, kY);
    // Only a picture: presses go to whatever lies below.
    notice->setMouseEnabled(false);
    notice->setMouseChildren(false);
    notice->setVisible(true);
    if (platform::Clip* text = notice->child("msg_txt")) text->setText(english, shown);
    // A repeating timer that ends itself: nothing the game waits for (a runner's `idle`
    // waits out one-shot timers, and play does not wait for this notice).
    platform::ClipRef ref = notice->ref();
    stage_.timers().clear(hideTimer_);
    hideTimer_ = stage_.timers().setInterval(
        kShowMs,
        [this, ref] {
            if (platform::Clip* c = ref.get()) c->setVisible(false);
            stage_.timers().clear(hideTimer_);
        },
        ref);
}

std::vector<platform::SymbolExpectation> saveNoticeArtExpectations() {
    return {{kSymbol, 1, {}, {"msg_txt"}}};
}

}  // namespace escape::shell
