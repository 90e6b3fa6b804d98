// The tracking-authorization step of the start-up road; on this platform it agrees at once.
#pragma once

#include "engine/core/Event.h"

class RequestTrackingAuthorizationPlugin {
public:
    static inline engine::Event<void(bool)> OnRequestTA;

    static void RequestTrackingAuthorization() { OnRequestTA.Invoke(true); }
    static void RequestTA(bool isAgree) {
        if (OnRequestTA.HasListeners()) OnRequestTA.Invoke(isAgree);
    }
    // The entry a native tracking prompt answers through.
    static void delegateMessageReceived(bool isAgree) { RequestTA(isAgree); }
};
