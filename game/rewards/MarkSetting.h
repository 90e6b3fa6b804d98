// MarkSetting: which mark template belongs to which kind of mark (a settings record).
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/rewards/IMarkable.h"

struct MarkData {
    MarkKind type = MarkKind::None;
    engine::Ref<engine::GameObject> prefab;
    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, type);
        MARVASK_FIELD(v, prefab);
    }
};

struct MarkSetting {
    std::vector<MarkData> datas;
    // The first entry of that type, or an empty record.
    MarkData GetData(MarkKind type) const {
        for (const MarkData& data : datas)
            if (data.type == type) return data;
        return MarkData{};
    }
    void Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, datas); }
};
