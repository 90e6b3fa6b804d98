// SaveProblemNotice: tells a parent, once each time it happens, that progress cannot be saved on this
// device right now (a full disk, a read-only data folder, a store that could not be opened): one
// alert in the current language, with one button. The game goes on with what it has, and what was
// saved before is kept; the store logs the reason once.
#pragma once

#include "engine/core/Behaviour.h"

class SaveProblemNotice : public engine::Behaviour {
public:
    // The term of the alert's message.
    static constexpr const char* kMessageTerm = "SaveFailMsg";

protected:
    // Waits for a scene whose popups can show, then shows the alert for a problem not told yet.
    void Update() override;

private:
    int told_ = 0;  // the store's problem count last told
};
