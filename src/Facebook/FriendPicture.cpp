/*
 * Puts a friend's picture into a holder node: from the texture cache when it is there, else as a
 * drawn placeholder that is swapped once the download ends. For a fetchable address, show files
 * the holder as a waiter under the friend's id; the first waiter sends the request and later ones
 * join it. The answer takes the waiters out, is decoded and cached, and replaces the placeholders
 * still standing in their holders. After a failed or refused download the placeholder stays.
 */
#include "Facebook/FriendPicture.h"

#include <cmath>
#include <map>
#include <vector>

#include "Lib/Log.h"
#include "engine/core/DrawNode.h"
#include "engine/net/HttpClient.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextureCache.h"

namespace FriendPicture {
namespace {

constexpr const char* kPlaceholderName = "FriendPicturePlaceholder";
constexpr const char* kPictureName = "FriendPicture";
// Profile pictures are a few KB; these bound what a hostile address can
// cost.
constexpr std::size_t kMaxBytes = 1 << 20;
constexpr double kTimeoutSeconds = 15;
// The byte limit does not bound the decoded size, since a small compressed file can unpack to a
// great many pixels.
constexpr int kMaxSide = 1024;

// A cream tile with a dark-blue head and shoulders, in the palette of the
// panels, drawn in a side x side square with its origin at the centre.
std::shared_ptr<engine::Node> makePlaceholder(float side) {
    auto d = engine::DrawNode::create();
    // For side 100 the tile runs from -50 to 50 with a rim of 4; the head has radius 20 around y
    // 12, so it ends at -8, and the shoulders, radius 34 around y -46, reach up to -12, which
    // leaves a gap of 4.
    const float h = side / 2;
    const engine::Color4F cream{0.99f, 0.93f, 0.80f, 1}, rim{0.80f, 0.62f, 0.42f, 1}, ink{0.22f, 0.30f, 0.50f, 1};
    d->drawPolygon({{-h, -h}, {h, -h}, {h, h}, {-h, h}}, cream, std::max(1.f, side * 0.04f), rim);
    d->drawDot({0, side * 0.12f}, side * 0.2f, ink);
    std::vector<engine::Vec2> shoulders;
    const int n = 16;
    // Both ends are included, so 17 points trace a half circle from right to left, and the polygon
    // closes it along the flat base.
    for (int i = 0; i <= n; ++i) {
        const float a = static_cast<float>(M_PI) * static_cast<float>(i) / n;
        shoulders.push_back({std::cos(a) * side * 0.34f, -h * 0.92f + std::sin(a) * side * 0.34f});
    }
    d->drawPolygon(shoulders, ink);
    d->setName(kPlaceholderName);
    return d;
}

std::shared_ptr<engine::Node> makePicture(const engine::TexturePtr& tex, float side) {
    auto sprite = engine::Sprite::createWithTexture(tex);
    const float longest = static_cast<float>(std::max(tex->width(), tex->height()));
    // The longer side is fitted and the proportions are kept: a 200 x 100 texture with side 50 is
    // scaled by 0.25 and shows as 50 x 25.
    sprite->setScale(side / longest);
    sprite->setName(kPictureName);
    return sprite;
}

void centre(const std::shared_ptr<engine::Node>& holder, const std::shared_ptr<engine::Node>& child) {
    const auto size = holder->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
}

// Tests the start of the address, case and all, so an empty one or another scheme leaves the
// placeholder without a request.
bool fetchable(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// Holders waiting for a friend's picture, by id: one download serves them
// all. The token lives in the request's callback, so a request the client
// dropped unanswered leaves no download that seems to be on its way.
struct Waiter {
    // Weak, so that waiting for a download keeps no closed screen alive.
    std::weak_ptr<engine::Node> holder, placeholder;
    float side = 0;
};
struct Flight {
    std::weak_ptr<const void> token;
    std::vector<Waiter> waiters;
};
std::map<std::string, Flight>& waiting() {
    static std::map<std::string, Flight> all;
    return all;
}

void arrived(const std::string& friendId, const engine::HttpResponse& resp) {
    // Taken out before the answer is judged, so after a failure too the next show can start a new
    // download.
    auto node = waiting().extract(friendId);
    if (!resp.ok || resp.status != 200) {
        Log::w("social: a picture could not be fetched (status %ld)", resp.status);
        return;
    }
    std::string why;
    auto tex = decode(resp.body, &why);
    if (!tex) {
        Log::w("social: a picture was refused: %s", why.c_str());
        return;
    }
    // Cached before the waiters are looked at: even if all their holders are gone, a later show
    // finds the picture without a download.
    engine::TextureCache::instance().addTexture(cacheKey(friendId), tex);
    if (node.empty()) return;
    for (const auto& w : node.mapped().waiters) {
        auto holder = w.holder.lock();
        auto placeholder = w.placeholder.lock();
        // A row emptied or refilled since shows what it shows now.
        if (!holder || !placeholder || placeholder->getParent() != holder.get()) continue;
        auto picture = makePicture(tex, w.side);
        picture->setPosition(placeholder->getPosition());
        placeholder->removeFromParent();
        holder->addChild(picture);
    }
}

}  // namespace

// The key is the friend's id and not the address, so a new address starts no download while the
// friend's picture is cached.
std::string cacheKey(const std::string& friendId) { return "social-picture://" + friendId; }
engine::TexturePtr decode(std::string_view bytes, std::string* why) {
    if (bytes.size() > kMaxBytes) {
        if (why) *why = "picture too large";
        return nullptr;
    }
    return engine::Texture::decodeFromMemory(bytes, kMaxSide, why);
}

// Adds one child and removes nothing, so a holder that is to be refilled must be emptied by the
// caller. Without an id neither the cache nor the network is used, since all such friends would
// share one key.
void show(const std::shared_ptr<engine::Node>& holder, const std::string& friendId, const std::string& url,
          float side) {
    if (!holder || side <= 0) return;
    if (!friendId.empty()) {
        if (auto tex = engine::TextureCache::instance().getTextureForKey(cacheKey(friendId))) {
            auto picture = makePicture(tex, side);
            centre(holder, picture);
            holder->addChild(picture);
            return;
        }
    }
    auto placeholder = makePlaceholder(side);
    centre(holder, placeholder);
    holder->addChild(placeholder);
    if (friendId.empty() || !fetchable(url)) return;
    auto& flight = waiting()[friendId];
    // A new entry has an empty token, which counts as expired, as does one whose request was
    // dropped with its callback. In the second case the old waiters are discarded and a new
    // request is sent.
    const bool onItsWay = !flight.token.expired();
    if (!onItsWay) flight.waiters.clear();
    flight.waiters.push_back({holder, placeholder, side});
    // A holder that joins a running download gets that download's picture; its own address is not
    // used.
    if (onItsWay) return;
    auto token = std::make_shared<int>(0);
    flight.token = token;
    engine::HttpRequest r;
    r.url = url;
    r.timeoutSeconds = kTimeoutSeconds;
    r.maxAnswerBytes = kMaxBytes;
    // The callback holds the token for as long as the request lives. The flight reference must not
    // be used after this call, because arrived removes the entry it points to.
    engine::HttpClient::instance().send(std::move(r),
                                        [friendId, token](const engine::HttpResponse& resp) {
                                            (void)token;
                                            arrived(friendId, resp);
                                        });
}

// False while the placeholder stands, as that carries another name.
bool hasPicture(const std::shared_ptr<engine::Node>& holder) {
    return holder && holder->getChildByName(kPictureName) != nullptr;
}

}  // namespace FriendPicture
