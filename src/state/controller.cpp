/*
 * Looks the controller up afresh on every call, so no pointer is cached here.
 */
#include "state/controller.h"

#include "platform/stage.h"

namespace escape::state {

Controller* controllerOf(const platform::Clip& clip) {
    platform::Clip* root = clip.stage().root();
    return root ? root->behaviourAs<Controller>() : nullptr;
}

}  // namespace escape::state
