#pragma once
// Small effects shared by the board rules and the level HUD: particle
// systems made from their description files, and a particle burst named by
// its description file, whose picture is the texture of the same path with
// ".png" in place of ".plist" unless another is named, all its particles out
// at once (emission rate ten times its particle count), removed when it has
// played.

#include <memory>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ParticleSystem;
}  // namespace engine

// A particle system from its description file, as ParticleSystem::create
// makes it. Each file is read once: a board that bursts or drops a few
// hundred bubbles makes a system for each, and reading and parsing the file
// every time would cost the frame more than everything else together.
std::shared_ptr<engine::ParticleSystem> makeParticles(const std::string& plist);

std::shared_ptr<engine::ParticleSystem> playParticleBurst(const std::shared_ptr<engine::Node>& parent,
                                                          const std::string& plist, engine::Vec2 pos, int z,
                                                          float scale = 1, const std::string& texture = {});
