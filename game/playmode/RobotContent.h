// Robot content wiring: the component types of the robot models (assembly and play mode), the shape
// names their meshes use, the eye textures they name, and the sprite-atlas documents of their
// pictures (part atlases, icons, buttons).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

// Registers CharacterBehaviour, CharacterPiece, CharacterMats, PlayerInputs, PlayerInputKey,
// PlayerInputMovement, the eight robot variants, the on-screen controls and their camera filters, the
// fall volume and the skill and transform notices with the document reader; installs the robot
// shape meshes and eye textures as render-asset names; registers the asset type "sprite atlas".
void RegisterRobotContentComponents();

// A mesh named by its shape and sizes, as robot documents write them:
//   "RoundedBox(sx,sy,sz,radius,segments)", "Box(sx,sy,sz)", "Sphere(radius,longitude,latitude)",
//   "Cylinder(radius,height,segments)", "Capsule(radius,height,segments,rings)",
//   "Cone(radius,height,segments)", "Torus(radius,tube,segments,sides)", "Quad(width,height)",
//   "Eyes(radius,spacing,longitude,latitude)" (two eyeballs side by side along x; the texture's
//   centre u = 0.5, v = 0.5 looks along +z).
// The same name gives the same shared mesh. nullptr for anything else (unknown shape, wrong argument
// count, sizes that are not positive and finite, more than 64 segments).
std::shared_ptr<engine::Mesh> RobotShapeMesh(const std::string& name);

// A sprite-atlas document: {"name": "MaxDino_Parts", "texture": "MaxDino_Parts.png",
// "pixelsPerUnit": 100, "sprites": [{"name": "MaxDino_Head", "rect": [x, y, w, h], "pivot": [0.5, 0.5]}]}
// with rects in sheet pixels (origin bottom-left). The texture file lies beside the document.
// nullptr and a message in `error` when the document or its sheet is broken (a rect outside the
// sheet, a sprite without a name, two sprites of one name).
std::shared_ptr<engine::SpriteAtlas> ReadSpriteAtlasDocument(const engine::Json& document,
                                                             const std::filesystem::path& folder,
                                                             std::string& error);
