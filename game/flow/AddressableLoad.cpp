#include "game/flow/AddressableLoad.h"

#include <algorithm>

#include "game/flow/ContentSetup.h"

std::string LabelName(Label label) {
    switch (label) {
        case Label::Effect:
            return "Effect";
        case Label::UI:
            return "UI";
        case Label::Obstacle:
            return "Obstacle";
        case Label::Map:
            return "Map";
        case Label::Character:
            return "Character";
        case Label::Data:
            return "Data";
        case Label::Skill:
            return "Skill";
    }
    return {};
}

engine::Coroutine ILoadAddressables(std::vector<AssetLabelReference> labels, AddressableLoadEvents events,
                                    std::vector<engine::LoadedAsset>* loadAssets,
                                    std::shared_ptr<engine::AssetGroup>* handle) {
    events.start.Invoke();
    engine::AssetSystem* assets = engine::AssetSystem::Current();
    if (!assets) {
        engine::Debug::LogError("asset load: no asset system is running");
        co_return;
    }
    std::vector<std::string> names;
    for (const auto& l : labels) names.push_back(l.labelString);

    auto locations = std::make_shared<std::vector<engine::AssetLocation>>();
    auto answered = std::make_shared<bool>(false);
    assets->LoadLocations(names, [locations, answered](std::vector<engine::AssetLocation> found) {
        *locations = std::move(found);
        *answered = true;
    });
    engine::WaitUntil untilAnswered([answered] { return *answered; });
    co_await untilAnswered;

    events.progress.Invoke(0.0f);
    const size_t total = locations->size();
    auto count = std::make_shared<size_t>(0);
    auto finished = std::make_shared<bool>(false);
    engine::Event<void(float)>* progress = &events.progress;
    std::shared_ptr<engine::AssetGroup> group = assets->LoadGroup(
        *locations,
        [count, total, progress](const engine::LoadedAsset&) {
            ++*count;
            progress->Invoke(static_cast<float>(*count) / static_cast<float>(total));
        },
        [finished](engine::AssetGroup&) { *finished = true; });
    engine::WaitUntil untilFinished([finished] { return *finished; });
    co_await untilFinished;
    // A file that could not be read or parsed is broken content: no completion, the loading screen
    // stays up with the message naming the file, and the program stops with a non-zero exit code.
    if (!group->succeeded()) {
        ReportBrokenContent(group->failures().empty() ? "an asset group could not be loaded"
                                                      : group->failures().front());
        co_return;
    }

    events.progress.Invoke(1.0f);
    locations->clear();
    for (const auto& a : group->assets()) loadAssets->push_back(a);
    *handle = group;
    events.completed.Invoke();
}
