// Which popup asset belongs to which popup type (a settings record of the popup manager).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/ui/PopupType.h"

struct PopupData {
    PopupType type = PopupType::Setting;
    std::string prefab;       // the popup asset's name (a prefab document); clones are named after it
    bool isMultiple = false;  // carried in the settings, not consulted

    bool empty() const { return prefab.empty(); }
    void Fields(engine::FieldVisitor& v) {
        MARVASK_FIELD(v, type);
        MARVASK_FIELD(v, prefab);
        MARVASK_FIELD(v, isMultiple);
    }
};

struct PopupSetting {
    std::vector<PopupData> datas;

    // The first entry of that type, or an empty record.
    PopupData GetData(PopupType popupType) const {
        for (const PopupData& data : datas)
            if (data.type == popupType) return data;
        return PopupData{};
    }
    void Fields(engine::FieldVisitor& v) { MARVASK_FIELD(v, datas); }
};
