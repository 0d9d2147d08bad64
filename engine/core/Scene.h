#pragma once
// Scenes and layers: full-screen nodes whose position names their lower-left
// corner. A scene is what the director runs; the game's screens are layers
// inside it.

#include <memory>

#include "engine/core/Node.h"

namespace engine {

// A physics world attached to a scene; the director advances it once per
// frame, before the per-frame updates, unless the world says otherwise.
class ScenePhysics {
public:
    virtual ~ScenePhysics() = default;
    virtual void autoStep(float dt) = 0;
};

class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    Scene();

    void setPhysics(std::shared_ptr<ScenePhysics> p) { physics_ = std::move(p); }
    ScenePhysics* getPhysics() const { return physics_.get(); }

private:
    std::shared_ptr<ScenePhysics> physics_;
};

class Layer : public Node {
public:
    static std::shared_ptr<Layer> create();
    Layer();
};

// A layer filled with one colour. Its tint does not reach its children.
class ColorLayer : public Layer {
public:
    static std::shared_ptr<ColorLayer> create(Color4B color);
    static std::shared_ptr<ColorLayer> create(Color4B color, float width, float height);
    explicit ColorLayer(Color4B color);
    void draw(Renderer& r, const DrawState& state) override;
};

}  // namespace engine
