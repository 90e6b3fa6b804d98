// The rewards generator's scene objects: the coin, the parts items, the scene's reward set (item
// manager, spawner, coin pool and the two piles of bits) and the coin counter of the play canvas.
#include "Documents.h"
#include "RewardContent.h"

namespace rewards {

namespace {

const Color kGold(1.0f, 0.76f, 0.12f, 1.0f);
const Color kGoldLight(1.0f, 0.9f, 0.4f, 1.0f);
const Color kGoldDark(0.92f, 0.55f, 0.05f, 1.0f);
const Color kPartsGlow(0.55f, 0.9f, 1.0f, 1.0f);

// One burst of particles: `count` of them at once, fading out over their life.
struct Particles {
    Json lifetime, speed, size;
    Color color;
    int count;
    double gravity;
    bool shaped;
};
Json ParticleBurst(const Particles& p) {
    Color gone(p.color.r, p.color.g, p.color.b, 0.0f);
    return {{"type", "ParticleSystem"},
            {"main",
             {{"duration", 1.0},
              {"looping", false},
              {"playOnAwake", true},
              {"startLifetime", p.lifetime},
              {"startSpeed", p.speed},
              {"startSize", p.size},
              {"startColor", Col(p.color)},
              {"gravityModifier", p.gravity},
              {"simulationSpace", 1},
              {"maxParticles", p.count * 2}}},
            {"emission",
             {{"enabled", true},
              {"rateOverTime", 0},
              {"bursts", Json::array({{{"time", 0}, {"count", p.count}, {"cycles", 1}, {"interval", 0.1}}})}}},
            {"shape", {{"enabled", p.shaped}, {"shapeType", 0}, {"angle", 0}, {"radius", p.shaped ? 0.3 : 0.0}}},
            {"colorOverLifetime",
             {{"enabled", true},
              {"color", Json::array({{{"time", 0}, {"color", Col(p.color)}}, {{"time", 1}, {"color", Col(gone)}}})}}}};
}

// A burst of glittering sparks around a flash, with its sound: cloned where a reward is picked up.
Json Burst(Color spark, const std::string& clip, int count) {
    Json sparks = ParticleBurst({{0.6, 1.0}, {2.5, 4.5}, {0.12, 0.28}, spark, count, 0.4, true});
    Json flash = Object("Flash", Json::array({ParticleBurst({{0.35, 0.35}, {0, 0}, {2.2, 2.2}, Color(1.0f, 1.0f, 0.85f, 0.7f), 1, 0.0, false}),
                                              {{"type", "ParticleSystemRenderer"}}}));
    return Object("PickupBurst",
                  Json::array({sparks,
                               {{"type", "ParticleSystemRenderer"}},
                               {{"type", "AudioSource"}, {"clip", clip}, {"playOnAwake", true},
                                {"outputAudioMixerGroup", "GameMixer/SFX"}}}),
                  Json::array({flash}), false);
}

// The reward's root: its controller, its pick-up and the point the bits start from.
Json RewardComponents(const std::string& root, bool coin) {
    Json components = Json::array();
    if (coin) components.push_back({{"type", "CoinItem"}});
    components.push_back({{"type", "ItemController"}});
    components.push_back({{"type", "PowerUp"},
                          {"pickupEffect", Ref(root + "/PickupBurst")},
                          {"targetPos", Ref(root + "/Point")},
                          {"waitTime", 1.0}});
    if (!coin) components.push_back({{"type", "PartsObjectController"}});
    return components;
}

Json Point(float height) {
    Json point = Object("Point");
    Place(point, Vector3(0.0f, height, 0.0f));
    return point;
}

// The piles: a pool of bits and the call that flies them into the robot.
Json Pile(const std::string& name, Json bitShape) {
    std::string path = "Rewards/Templates/" + name;
    Json bit = Object("Bit", Json::array({{{"type", "ItemEffectItem"}}}), Json::array({std::move(bitShape)}), false);
    return Object(name,
                  Json::array({{{"type", "ItemEffectPool"}, {"template", Ref(path + "/Bit")}, {"initialPoolCount", 0}},
                               {{"type", "ItemCall"}, {"x", 1}, {"y", 2}, {"height", 0.75}}}),
                  Json::array({std::move(bit)}));
}

}  // namespace

Json CoinPrefab() {
    // At its shown scale of 0.25 the coin is about 1.5 across: big enough to see over an obstacle.
    Json face = Shape("Face", "Cylinder", kGold, Vector3(0.0f), Vector3(90.0f, 0.0f, 0.0f), Vector3(6.0f, 0.2f, 6.0f),
                      "Standard");
    Json inner = Shape("Inner", "Cylinder", kGoldLight, Vector3(0.0f), Vector3(90.0f, 0.0f, 0.0f),
                       Vector3(4.4f, 0.26f, 4.4f), "Standard");
    Json rim = Shape("Rim", "Torus", kGoldDark, Vector3(0.0f), Vector3(90.0f, 0.0f, 0.0f), Vector3(5.9f, 1.6f, 5.9f),
                     "Standard");
    Json star = Object("Star", Json::array({{{"type", "SpriteRenderer"}}, AtlasSprite(kIconAtlas, "Star")}));
    Place(star, Vector3(0.0f, 0.0f, -0.28f), Vector3(0.0f), Vector3(2.8f));
    Json starBack = Object("StarBack", Json::array({{{"type", "SpriteRenderer"}}, AtlasSprite(kIconAtlas, "Star")}));
    Place(starBack, Vector3(0.0f, 0.0f, 0.28f), Vector3(0.0f, 180.0f, 0.0f), Vector3(2.8f));
    Json model = Object("Model", Json::array({{{"type", "RewardSpin"}, {"degreesPerSecond", 240}, {"bobHeight", 0.4}}}),
                        Json::array({face, inner, rim, star, starBack}));
    return Object(kCoinKey, RewardComponents(kCoinKey, true),
                  Json::array({model, Point(0.0f), Burst(Color(1.0f, 0.85f, 0.25f, 1.0f), "CoinBurst", 30)}));
}

Json PiecePrefab(const Piece& piece) {
    const std::string& root = piece.prefabName;
    // At its shown scale of 0.5 the badge is about 2.4 across; it always faces the camera.
    Json glow = Object("Glow", Json::array({{{"type", "SpriteRenderer"}, {"color", Col(kPartsGlow)}}, AtlasSprite(kIconAtlas, "Glow")}));
    Place(glow, Vector3(0.0f, 0.0f, 0.05f), Vector3(0.0f), Vector3(2.3f));
    Json disc = Object("Disc", Json::array({{{"type", "SpriteRenderer"}}, AtlasSprite(kIconAtlas, "Badge")}));
    Place(disc, Vector3(0.0f), Vector3(0.0f), Vector3(1.9f));
    Json picture = Object("Picture", Json::array({{{"type", "SpriteRenderer"}}, AtlasSprite(piece.atlas, piece.prefabName)}));
    Place(picture, Vector3(0.0f, 0.0f, -0.05f), Vector3(0.0f), Vector3(1.8f));
    Json badge = Object("Badge", Json::array({{{"type", "EffectLookCamera"}}}), Json::array({glow, disc, picture}));
    Json model = Object("Model", Json::array({{{"type", "RewardSpin"}, {"degreesPerSecond", 0}, {"bobHeight", 0.3}}}),
                        Json::array({badge}));
    return Object(root, RewardComponents(root, false),
                  Json::array({model, Point(0.0f), Burst(Color(0.6f, 0.95f, 1.0f, 1.0f), "PartsBurst", 24)}));
}

Json RewardsPrefab() {
    // A coin bit: a small gold coin that flashes as it turns (about 0.5 across at the bits' 0.25).
    Json coinBit = Shape("Shape", "Cylinder", kGold, Vector3(0.0f), Vector3(90.0f, 0.0f, 45.0f),
                         Vector3(2.0f, 0.16f, 2.0f), "Standard");
    // The parts bit: one bright star of light.
    Json partsBit = Object("Shape", Json::array({{{"type", "SpriteRenderer"}, {"color", Col(Color(0.8f, 1.0f, 1.0f, 1.0f))}},
                                                 AtlasSprite(kIconAtlas, "Star"), {{"type", "EffectLookCamera"}}}));
    Place(partsBit, Vector3(0.0f), Vector3(0.0f), Vector3(4.0f));
    Json coinPool = Object("CoinPool", Json::array({{{"type", "CoinPool"}, {"initialPoolCount", 2}}}));
    Json templates = Object("Templates", Json::array(),
                            Json::array({coinPool, Pile("CoinPile", coinBit), Pile("PartsPile", partsBit)}), false);
    Json spawner = Object("ItemSpawner", Json::array({{{"type", "ItemSpawner"},
                                                       {"coinPoolPrefab", Ref("Rewards/Templates/CoinPool")}}}));
    return Object("Rewards",
                  Json::array({{{"type", "ItemManager"},
                                {"itemSpawner", Ref("Rewards/ItemSpawner", "ItemSpawner")},
                                {"coinEffectPool", Ref("Rewards/Templates/CoinPile")},
                                {"partsEffectPool", Ref("Rewards/Templates/PartsPile")}}}),
                  Json::array({spawner, templates}));
}

Json CoinCounterPrefab() {
    // Top right of the play canvas (1920 x 1080 reference), clear of the screen's edges.
    Json plate = Picture(Color(0.1f, 0.12f, 0.3f, 0.55f));
    Json icon = Object("Icon", Json::array({Rect({0.0f, 0.5f}, {80.0f, 0.0f}, {130.0f, 130.0f}), Picture(Color(1, 1, 1, 1)),
                                            AtlasSprite(kIconAtlas, "Coin")}));
    Json countComponents = Json::array({Rect({0.5f, 0.5f}, {60.0f, 0.0f}, {260.0f, 120.0f})});
    for (Json& c : Label(72, Color(1.0f, 1.0f, 1.0f, 1.0f))) countComponents.push_back(c);
    Json count = Object("Count", countComponents);
    return Object("P_CoinCounter",
                  Json::array({Rect({1.0f, 1.0f}, {-250.0f, -110.0f}, {420.0f, 150.0f}), plate,
                               {{"type", "UIUpdataItem"}, {"itemId", kCoinItemId}}}),
                  Json::array({icon, count}));
}

}  // namespace rewards
