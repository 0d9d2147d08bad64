#pragma once
// Small effects shared by the board rules: a particle burst named by its
// description file, whose picture is the texture of the same path with
// ".png" in place of ".plist", all its particles out at once (emission rate
// ten times its particle count), removed when it has played.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

std::shared_ptr<engine::ParticleSystem> playParticleBurst(const std::shared_ptr<engine::Node>& parent,
                                                          const std::string& plist, engine::Vec2 pos, int z,
                                                          float scale = 1);
