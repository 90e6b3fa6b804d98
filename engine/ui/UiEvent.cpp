// Persistent calls of UI events: operations called by name on their target.
#include "engine/ui/UiEvent.h"

#include "engine/core/Debug.h"

namespace engine::detail {

void InvokePersistentCall(const PersistentCall& call, const MessageArg* value) {
    Component* target = call.target.get();
    if (!target || call.method.empty()) return;
    const MethodTable::Method* method = target->type().methods.Find(call.method);
    if (!method) {
        Debug::LogError("UiEvent: " + target->type().name + " has no operation \"" + call.method + "\"");
        return;
    }
    MessageArg arg;
    if (value) {
        arg = *value;
    } else {
        arg.intValue = call.intArgument;
        arg.floatValue = call.floatArgument;
        arg.stringValue = call.stringArgument;
    }
    (*method)(*target, arg);
}

}  // namespace engine::detail
