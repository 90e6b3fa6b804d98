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

void CheckPersistentCalls(const std::vector<PersistentCall>& calls, ReadContext& context) {
    // Runs after the targets' own reference checks (queued earlier); an unresolved target was reported there.
    context.pending.push_back([&calls, place = context.place, &context] {
        for (size_t i = 0; i < calls.size(); ++i) {
            const Component* target = calls[i].target.get();
            if (target && !target->type().methods.Find(calls[i].method))
                context.Error(place + "call " + std::to_string(i) + ": " + target->type().name +
                              " has no operation \"" + calls[i].method + "\"");
        }
    });
}

}  // namespace engine::detail
