#include "GameScene/Bucket.h"

#include "engine/resources/Sprite.h"

std::shared_ptr<Bucket> Bucket::create() {
    auto b = std::make_shared<Bucket>();
    b->addChild(engine::Sprite::createWithSpriteFrameName("tong.png"));
    return b;
}
