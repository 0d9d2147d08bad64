/*
 * Checks that a missing picture still gives a sprite, without a texture and with zero size, and
 * exactly one warning that names the path asked for.
 */
#include <gtest/gtest.h>

#include "Headless.h"
#include "LogCapture.h"
#include "engine/resources/Sprite.h"

using namespace engine;

using Sprites = testsupport::HeadlessTest;

TEST_F(Sprites, AMissingPictureGivesAnEmptySpriteAndOneWarning) {
    testsupport::LogCapture log;
    auto s = Sprite::create("Nowhere/missing.png");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->getTexture());
    EXPECT_EQ(s->getContentSize(), Size());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_TRUE(log.has(log::Level::Warn, {"sprite", "Nowhere/missing.png", "search paths"}));
}
