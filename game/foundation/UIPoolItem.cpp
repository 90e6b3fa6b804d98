/*
 * Prepares, fills and hides the entries of the list pool; SetReferences has to find the IPoolItem
 * component before WakeUp can pass it data.
 */
#include "game/foundation/UIPoolItem.h"

namespace Pellix::Util {

void UIObjectItem::SetReferences() {
    engine::GameObject* g = instance.get();
    if (!g) return;
    g->transform()->SetLocalScale(engine::Vector3(1.0f));
    poolItem = nullptr;
    for (const auto& c : g->components()) {
        if (auto* item = dynamic_cast<IPoolItem*>(c.get())) {
            poolItem = item;
            break;
        }
    }
}

void UIObjectItem::WakeUp(std::shared_ptr<PoolItemData> data) {
    if (poolItem) {
        poolItem->SetPoolObject(this);
        poolItem->SetPoolItemData(std::move(data));
        poolItem->Init();
    }
    // Activation follows Init, so the entry already has its data when its object is switched on.
    if (engine::GameObject* g = instance.get()) g->SetActive(true);
}

void UIObjectItem::Sleep() {
    if (engine::GameObject* g = instance.get()) g->SetActive(false);
}

}  // namespace Pellix::Util
