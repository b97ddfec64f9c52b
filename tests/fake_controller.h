// A small stand-in for the game controller: it locks the stage root's input as the game
// does and records every other call, so that the inventory and the scenes can be tested
// on a stage of their own. Set as the root's behaviour, the clips find it by controllerOf.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clip.h"
#include "platform/stage.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape_test {

class FakeController : public escape::platform::Behaviour, public escape::state::Controller {
public:
    explicit FakeController(escape::platform::Stage& stage) : stage_(stage), record_(world) {}
    // Plays on a record the test owns, set up before the stage starts.
    FakeController(escape::platform::Stage& stage, escape::state::MyVar& record) : stage_(stage), record_(record) {}

    void DisabledFunc() override { setInput(false); }
    void EnabledFunc() override { setInput(true); }
    void subtakeInv(int id) override { taken.push_back(id); }
    void consume(escape::state::Consume op) override { consumed.push_back(op); }
    bool inBar(int id) const override { return std::find(taken.begin(), taken.end(), id) != taken.end(); }
    void stackText(int item) override { stackTexts.push_back(item); }
    void startCountedAnimation(int item) override { countedAnimations.push_back(item); }
    void allremovedfuns() override { ++stops; }
    void saveFun() override { ++saves; }
    using escape::state::Controller::answer;
    void answer(std::string_view english, std::string_view) override { answers.emplace_back(english); }
    escape::state::MyVar& record() override { return record_; }

    bool locked() const {
        const escape::platform::Clip* root = stage_.root();
        return root && !root->mouseChildren();
    }

    escape::state::MyVar world;  // the world record of this stand-in game, unless given one
    std::vector<int> taken;
    std::vector<escape::state::Consume> consumed;
    std::vector<int> stackTexts;
    std::vector<int> countedAnimations;
    int stops = 0;
    int saves = 0;
    std::vector<std::string> answers;

private:
    void setInput(bool on) {
        if (escape::platform::Clip* root = stage_.root()) {
            root->setMouseEnabled(on);
            root->setMouseChildren(on);
        }
    }

    escape::platform::Stage& stage_;
    escape::state::MyVar& record_;
};

}  // namespace escape_test
