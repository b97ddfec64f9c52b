/*
 * Reaches the game's controller from any clip through the behaviour on the root of its stage. The
 * record helpers build on that lookup, so without a controller reads give false and marks do
 * nothing.
 */
#include "state/controller.h"

#include "platform/stage.h"
#include "state/my_var.h"

namespace escape::state {

Controller* controllerOf(const platform::Clip& clip) {
    platform::Clip* root = clip.stage().root();
    return root ? root->behaviourAs<Controller>() : nullptr;
}

MyVar* recordOf(const platform::Clip& clip) {
    Controller* controller = controllerOf(clip);
    return controller ? &controller->record() : nullptr;
}

bool isSet(const platform::Clip& clip, FieldRef ref) {
    const MyVar* record = recordOf(clip);
    return record && record->isSet(ref);
}

void mark(const platform::Clip& clip, FieldRef ref) {
    if (MyVar* record = recordOf(clip)) record->mark(ref);
}

}  // namespace escape::state
