/*
 * Maps the serialized `type` to a GPGSBinder call on a click. The login passes an empty callback,
 * so no result comes back here.
 */
#include "game/services/SocialButton.h"

#include "game/services/GPGSBinder.h"

namespace Pellix::Social {

void SocialButton::OnClick() {
    switch (type) {
        case Type::GPGSLogin: GPGSBinder::Instance().Login({}); break;
        case Type::GPGSLogout: GPGSBinder::Instance().Logout(); break;
        case Type::GPGSCloud: break;
    }
}

}  // namespace Pellix::Social
