/*
 * Checks how a friend's picture gets into a holder node. FriendPicture::show() puts a placeholder
 * in at once, or the picture itself if the texture cache already has it under cacheKey(id);
 * otherwise a download runs and its result takes the placeholder's place. The tests call show(),
 * look at the holder's children by name, run frames with settle() and look again. A local server
 * scripts the pictures and counts the requests, which shows when the cache or a shared download
 * was used.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "Facebook/FriendPicture.h"
#include "LocalHttpServer.h"
#include "ServicesFixture.h"
#include "engine/resources/TextureCache.h"

using namespace std::chrono_literals;
using testsupport::LocalHttpServer;
using testsupport::ScriptedResponse;

namespace {

// A file that cannot be opened gives an empty string and no error, so SetUp() checks the size
// before a test relies on the bytes.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

ScriptedResponse picture(std::string body, int status = 200) {
    ScriptedResponse r;
    r.status = status;
    r.reason = status == 200 ? "OK" : "Not Found";
    r.headers = {{"Content-Type", "image/png"}};
    r.body = std::move(body);
    return r;
}

class FriendPictureTest : public testsupport::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Tests here share the id 100000000000001. Without this a picture cached by one would be
        // shown at once in the next, and no placeholder or request would be seen.
        testsupport::clearResourceCaches();
        png = fileBytes(std::string(ORBALON_RES_DIR) + "/Icon/orbalon.png");
        ASSERT_GT(png.size(), 100u);
    }
    // Frames until every request has answered.
    void settle() { settleRequests(1); }
    // All child names joined by commas, so a match with "FriendPicture" also proves that the
    // placeholder is gone, and "" that the holder is empty.
    static std::string shown(const std::shared_ptr<engine::Node>& holder) {
        std::string names;
        for (const auto& c : holder->getChildren()) names += (names.empty() ? "" : ",") + c->getName();
        return names;
    }
    static std::shared_ptr<engine::Node> holder() {
        auto h = engine::Node::create();
        // The centre, 50 by 30, is where the tests expect both placeholder and picture.
        h->setContentSize({100, 60});
        return h;
    }

    std::string png;
};

}  // namespace

TEST_F(FriendPictureTest, APlaceholderAtOnceThenThePictureScaledIntoTheSquare) {
    LocalHttpServer server;
    server.on("GET", "/ann.png", picture(png));
    auto h = holder();
    FriendPicture::show(h, "100000000000001", server.url("/ann.png"), 80);
    ASSERT_EQ(shown(h), "FriendPicturePlaceholder");
    EXPECT_EQ(h->getChildren()[0]->getPosition(), (engine::Vec2{50, 30}));
    settle();
    ASSERT_EQ(shown(h), "FriendPicture");
    auto pic = h->getChildren()[0];
    EXPECT_EQ(pic->getPosition(), (engine::Vec2{50, 30}));
    // Size times scale is the width as drawn, so this holds whatever the pixel size of the icon
    // file.
    EXPECT_FLOAT_EQ(pic->getContentSize().width * pic->getScaleX(), 80);
    EXPECT_TRUE(engine::TextureCache::instance().getTextureForKey(FriendPicture::cacheKey("100000000000001")));
}

TEST_F(FriendPictureTest, OneDownloadServesEveryHolderAndLaterShowsTakeTheCache) {
    LocalHttpServer server;
    server.on("GET", "/ann.png", picture(png));
    auto a = holder(), b = holder();
    auto gone = holder();
    // All three calls come before any frame has run, so they must share one download.
    FriendPicture::show(a, "100000000000001", server.url("/ann.png"), 40);
    FriendPicture::show(b, "100000000000001", server.url("/ann.png"), 60);
    FriendPicture::show(gone, "100000000000001", server.url("/ann.png"), 60);
    std::weak_ptr<engine::Node> goneWeak = gone;
    gone.reset();  // a row that went before the picture came
    settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(shown(a), "FriendPicture");
    EXPECT_EQ(shown(b), "FriendPicture");
    // The waiting download must not own its holder, or a row that was taken away would live on
    // until the answer came.
    EXPECT_TRUE(goneWeak.expired());

    // Whoever fetched it, the next holder shows it at once, without a request.
    auto c = holder();
    // Names under .invalid never resolve, so the picture can only come from the cache: the id
    // decides, and the address is not needed.
    FriendPicture::show(c, "100000000000001", "https://elsewhere.invalid/x.png", 50);
    EXPECT_EQ(shown(c), "FriendPicture");
    EXPECT_EQ(server.requests().size(), 1u);

    // A holder emptied while the picture was on its way keeps what it has now.
    auto d = holder();
    server.on("GET", "/bob.png", picture(png));
    FriendPicture::show(d, "100000000000002", server.url("/bob.png"), 50);
    d->removeAllChildren();
    settle();
    EXPECT_EQ(shown(d), "");
}

TEST_F(FriendPictureTest, MissingHugeBrokenOrUnfetchablePicturesLeaveThePlaceholder) {
    LocalHttpServer server;
    server.on("GET", "/missing.png", picture("", 404));
    // 3 << 20 is 3145728, so the body is three mebibytes of text under a good status.
    server.on("GET", "/huge.png", picture(std::string(3 << 20, 'x')));
    // The first third keeps the PNG header intact and breaks off later, so the start of the file
    // alone does not tell that it is broken.
    server.on("GET", "/broken.png", picture(png.substr(0, png.size() / 3)));
    server.on("GET", "/text.png", picture("<html>not a picture</html>"));
    // A PNG header that claims 40000 x 40000 pixels: refused before decoding.
    std::string bomb = png.substr(0, 33);
    // Width sits at bytes 16 to 19 and height at 20 to 23, high byte first: 0x9c40 is 40000. At
    // four bytes a pixel such a picture would need 6.4 GB.
    bomb[16] = 0, bomb[17] = 0, bomb[18] = 0x9c, bomb[19] = 0x40;
    bomb[20] = 0, bomb[21] = 0, bomb[22] = 0x9c, bomb[23] = 0x40;
    server.on("GET", "/bomb.png", picture(bomb + png.substr(33)));
    // A JPEG's first bytes and frame header over a drawing in another
    // format: only the JPEG decoder may read it, and it refuses it.
    const char jpegHead[] = "\xff\xd8\xff\xc0\x01\x11\x08\x01\x04\x01\x04\x03\x01\x22\x01";
    // sizeof counts the closing zero byte of the literal, so one is taken off to let the drawing
    // follow directly.
    server.on("GET", "/disguised.jpg",
              picture(std::string(jpegHead, sizeof jpegHead - 1) +
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
                      "<rect width=\"4\" height=\"4\" fill=\"red\"/></svg>"));
    struct Case {
        const char* id;
        std::string url;
    } cases[] = {
        {"1", server.url("/missing.png")}, {"2", server.url("/huge.png")}, {"3", server.url("/broken.png")},
        {"4", server.url("/text.png")},    {"5", server.url("/bomb.png")}, {"6", "file:///etc/passwd"},
        {"7", "ftp://127.0.0.1/x.png"},    {"8", ""},                         {"9", server.url("/disguised.jpg")},
    };
    std::vector<std::shared_ptr<engine::Node>> holders;
    for (const auto& c : cases) {
        holders.push_back(holder());
        FriendPicture::show(holders.back(), c.id, c.url, 50);
    }
    settle();
    // Of the nine cases, the file address, the ftp address and the empty one send nothing, which
    // leaves six.
    EXPECT_EQ(server.requests().size(), 6u) << "only http and https are fetched";
    for (size_t i = 0; i < holders.size(); ++i) {
        EXPECT_EQ(shown(holders[i]), "FriendPicturePlaceholder") << cases[i].url;
        // A failure leaves no texture under the friend's key, so a later show is not served a bad
        // picture.
        EXPECT_FALSE(engine::TextureCache::instance().getTextureForKey(FriendPicture::cacheKey(cases[i].id))) << cases[i].url;
    }
}

TEST_F(FriendPictureTest, AFriendIdThatNamesAGamePictureNeitherReplacesNorShowsIt) {
    // The id is the social network's: one that spells a resource's path
    // must fetch the friend's own picture and leave the game's in place.
    LocalHttpServer server;
    server.on("GET", "/eve.png", picture(png));
    auto& cache = engine::TextureCache::instance();
    const std::string path = "Tex/stageui.png";
    // 4 x 4 pixels of four bytes each make 64 bytes, enough for a texture that can be told apart
    // by its pointer.
    auto game = engine::Texture::fromPixels(4, 4, std::vector<uint8_t>(4 * 4 * 4, 200));
    cache.addTexture(path, game);
    auto h = holder();
    FriendPicture::show(h, path, server.url("/eve.png"), 50);
    EXPECT_EQ(shown(h), "FriendPicturePlaceholder") << "the game's picture is not the friend's";
    settle();
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(shown(h), "FriendPicture");
    EXPECT_EQ(cache.getTextureForKey(path), game) << "the game's picture stays";
    // Both textures stay in the cache side by side, because cacheKey() gives a key different from
    // the bare id.
    EXPECT_NE(cache.getTextureForKey(FriendPicture::cacheKey(path)), game);
}

TEST_F(FriendPictureTest, NoHolderOrNoSizeDrawsNothing) {
    FriendPicture::show(nullptr, "1", "", 80);
    auto empty = holder();
    // With size 0 not even the placeholder is drawn, unlike an empty address with a real size,
    // which keeps it.
    FriendPicture::show(empty, "1", "", 0);
    EXPECT_TRUE(empty->getChildren().empty());
}
