// A settings control bound to the game service: sign in, sign out, or (unused) cloud.
#pragma once

#include "engine/core/Behaviour.h"

namespace Pellix::Social {

class SocialButton : public engine::Behaviour {
public:
    enum class Type { GPGSLogin = 0, GPGSLogout = 1, GPGSCloud = 2 };
    Type type = Type::GPGSLogin;

    void Fields(engine::FieldVisitor& v) override { MARVASK_FIELD(v, type); }
    // The button's click listener.
    void OnClick();
    static void Methods(engine::MethodTable& t) { t.Add("OnClick", &SocialButton::OnClick); }
};

}  // namespace Pellix::Social
