/*
 * Turns a JSON layout file into a tree of nodes. loadLayout reads the file and hands it to a
 * Builder, which loads the sheets, sets up the root, makes the children and reads the timeline
 * last. The order matters: pictures are looked up among the loaded sheets, and animated nodes
 * among the finished children. For a child, makeNode creates the node, configures what its type
 * needs, applies the common properties and goes on to its own children. An included file gets a
 * Builder of its own, one level deeper. Unusable values are passed over, so the rest of the layout
 * still loads.
 */
#include "engine/ui/LayoutLoader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

#include "engine/resources/Sprite.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/sys/Files.h"
#include "engine/sys/Json.h"
#include "engine/sys/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

using Json = nlohmann::json;

// A layout may include others, which may include others; a loop of
// includes stops here.
constexpr int kMaxIncludeDepth = 8;

// A float holds whole numbers exactly up to 2^24 = 16777216, so tags, z orders and frames within
// this limit survive the way through a float and back to int.
constexpr double kMaxNumber = 1e6;

// A layout file's top object; nothing when the file is missing or damaged,
// and `why` then says which.
std::optional<Json> readLayoutFile(const std::string& name, std::string& why) {
    auto text = files::getStringFromFile(name);
    if (!text) {
        why = "missing";
        return std::nullopt;
    }
    std::string refusal;
    // The nesting limit also bounds how deep makeNode and addChildren can recurse within one file.
    // The refusal text ends up in why, and the caller logs it with the file's name.
    auto doc = tryParseJson(*text, refusal, {.maxBytes = 8 * 1024 * 1024, .maxDepth = 128});
    if (!doc || !doc->is_object()) {
        why = doc ? "damaged (not a JSON object)" : "damaged (" + refusal + ")";
        return std::nullopt;
    }
    return doc;
}

// Builds one file. The readers that take a key and an out value share a contract: a missing key
// gives false silently, a value of the wrong kind is logged and gives false, and in both cases out
// keeps what it held. Callers depend on this when they set a default first and ignore the result.
class Builder {
public:
    // depth counts the includes that led to this file; it is 0 for the one given to loadLayout.
    Builder(std::string file, int depth) : file_(std::move(file)), depth_(depth) {}

    std::shared_ptr<LayoutNode> build(const Json& doc);

private:
    // --- reading values, with a warning for a value of the wrong kind ---
    void bad(const Json& node, const char* key, const char* want) {
        log::warn("layout '%s': node '%s': '%s' should be %s", file_.c_str(), nameOf(node).c_str(), key, want);
    }
    // Runs while another problem is being reported, so a name that is missing or not a text must
    // not raise an error of its own.
    static std::string nameOf(const Json& n) {
        auto it = n.find("name");
        return it != n.end() && it->is_string() ? it->get<std::string>() : std::string("(unnamed)");
    }
    // Every number of a layout is a position, size, scale, angle, tag or
    // frame: within a million either way. Beyond, the casts to float and to
    // int would be undefined.
    static bool inRange(const Json& v, float& out) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > kMaxNumber) return false;
        out = static_cast<float>(d);
        return true;
    }
    bool number(const Json& n, const char* key, float& out) {
        auto it = n.find(key);
        if (it == n.end()) return false;
        // bad returns nothing, so the comma operator logs first and then yields false. The other
        // readers use the same form.
        if (!inRange(*it, out)) return bad(n, key, "a number from -1e6 to 1e6"), false;
        return true;
    }
    bool boolean(const Json& n, const char* key, bool& out) {
        auto it = n.find(key);
        if (it == n.end()) return false;
        if (!it->is_boolean()) return bad(n, key, "true or false"), false;
        out = it->get<bool>();
        return true;
    }
    bool string(const Json& n, const char* key, std::string& out) {
        auto it = n.find(key);
        if (it == n.end()) return false;
        if (!it->is_string()) return bad(n, key, "a text"), false;
        out = it->get<std::string>();
        return true;
    }
    static bool pair(const Json& v, float& a, float& b) {
        // Both numbers are read into locals first, so that [5, "a"] changes neither a nor b.
        float x = 0, y = 0;
        if (!v.is_array() || v.size() != 2 || !inRange(v[0], x) || !inRange(v[1], y)) return false;
        a = x;
        b = y;
        return true;
    }
    bool vec2(const Json& n, const char* key, Vec2& out) {
        auto it = n.find(key);
        if (it == n.end()) return false;
        if (!pair(*it, out.x, out.y)) return bad(n, key, "[x, y]"), false;
        return true;
    }
    bool size(const Json& n, const char* key, Size& out) {
        auto it = n.find(key);
        if (it == n.end()) return false;
        if (!pair(*it, out.width, out.height)) return bad(n, key, "[width, height]"), false;
        return true;
    }
    static bool parseColor(const Json& v, Color4B& out) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (!s.empty() && s[0] == '#') s.erase(0, 1);
            // The characters are checked before the conversion because stoul would accept blanks
            // and signs, and throws when it finds no digits. "#ff8000" gives 255, 128, 0 with
            // alpha 255; "#ff800080" has alpha 128.
            if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return false;
            auto byte = [&](size_t i) { return static_cast<uint8_t>(std::stoul(s.substr(i, 2), nullptr, 16)); };
            out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : uint8_t(255)};
            return true;
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            uint8_t c[4] = {0, 0, 0, 255};
            for (size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_number()) return false;
                double d = v[i].get<double>();
                // Components outside the range are pulled in, so [300, -5, 10] gives 255, 0, 10.
                // NaN is handled apart: clamp would let it through, and casting it to an integer
                // is undefined.
                c[i] = static_cast<uint8_t>(std::isnan(d) ? 0 : std::clamp(d, 0.0, 255.0));
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return false;
    }
    bool color(const Json& n, const char* key, Color4B& out) {
        auto it = n.find(key);
        if (it == n.end()) return false;
        if (!parseColor(*it, out)) return bad(n, key, "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b])"), false;
        return true;
    }
    // True means that scale-nine is wanted, not merely that a value was read: false in the file
    // gives false without a warning. The number 12 gives four borders of 12. In an object, a side
    // that is missing or bad counts as 0 and the others still hold.
    bool insets(const Json& n, Insets& out) {
        auto it = n.find("scale9");
        if (it == n.end() || (it->is_boolean() && !it->get<bool>())) return false;
        if (it->is_boolean()) return true;  // stretch everything evenly: no borders
        if (float v = 0; inRange(*it, v)) {
            out = {v, v, v, v};
            return true;
        }
        if (it->is_object()) {
            float l = 0, r = 0, t = 0, b = 0;
            number(*it, "left", l);
            number(*it, "right", r);
            number(*it, "top", t);
            number(*it, "bottom", b);
            out = {l, r, t, b};
            return true;
        }
        bad(n, "scale9", "true, a border width, or {left, right, top, bottom}");
        return false;
    }
    // A picture: a frame of a loaded sheet when one has the name, else a file.
    static TextureSource sourceOf(const std::string& name) {
        // The answer depends on the sheets loaded at the moment of the call, and a frame wins over
        // a file of the same name. A name known only as a texture key gives File.
        return SpriteFrameCache::instance().getSpriteFrame(name) ? TextureSource::SpriteFrame : TextureSource::File;
    }
    // A picture's name, or empty (with a warning naming the layout) when no
    // loaded sheet, texture key or file has it.
    std::string picture(const Json& n, const char* key) {
        std::string s;
        // A missing key or an empty text counts as no picture, so it brings no warning about one
        // that cannot be found.
        if (!string(n, key, s) || s.empty()) return {};
        if (SpriteFrameCache::instance().getSpriteFrame(s) || TextureCache::instance().getTextureForKey(s) ||
            files::isFileExist(s))
            return s;
        log::warn("layout '%s': node '%s': no frame or picture '%s' for '%s'", file_.c_str(), nameOf(n).c_str(),
                  s.c_str(), key);
        return {};
    }

    NodePtr makeNode(const Json& n);
    void addChildren(const Json& n, Node& parent);
    void applyCommon(const Json& n, Node& node);
    void configure(const Json& n, Node& node, const std::string& type);
    void readTimeline(const Json& t, LayoutNode& root);

    std::string file_;
    int depth_;
};

// Makes one node with everything below it. The type text picks the class here and the cast in
// configure, so a new type needs matching entries in both places. Null comes back only for an
// entry that is not an object.
NodePtr Builder::makeNode(const Json& n) {
    if (!n.is_object()) {
        log::warn("layout '%s': a child that is not an object is left out", file_.c_str());
        return nullptr;
    }
    std::string type = "Node";
    // A missing type, or one that is not a text, leaves "Node".
    string(n, "type", type);
    NodePtr node;
    if (type == "Node") node = Node::create();
    else if (type == "Sprite") node = Sprite::create();
    else if (type == "ImageView") node = ImageView::create();
    else if (type == "Button") node = Button::create();
    else if (type == "Text") node = Text::create();
    else if (type == "TextBMFont") node = TextBMFont::create();
    else if (type == "TextAtlas") node = TextAtlas::create();
    else if (type == "CheckBox") node = CheckBox::create();
    else if (type == "LoadingBar") node = LoadingBar::create();
    else if (type == "ScrollView") node = ScrollView::create();
    else if (type == "Panel" || type == "Layout") node = Layout::create();
    else if (type == "Include") {
        std::string file;
        if (!string(n, "file", file) || file.empty()) {
            log::warn("layout '%s': node '%s' includes no file", file_.c_str(), nameOf(n).c_str());
            // The failed includes still give a node, so the name, position and children written
            // beside the include are applied and lookups by that name work.
            node = LayoutNode::create();
        } else if (depth_ >= kMaxIncludeDepth) {
            // The first file has depth 0 and the last include allowed is made at depth 7, so a
            // chain holds at most nine files.
            log::warn("layout '%s': including '%s' goes too deep (a loop of includes?)", file_.c_str(), file.c_str());
            node = LayoutNode::create();
        } else {
            std::string why;
            if (auto doc = readLayoutFile(file, why)) {
                // The included file is built completely, with its own timeline, before the
                // properties beside the include are laid over its root. A name or position given
                // there therefore replaces the one from the file.
                node = Builder(file, depth_ + 1).build(*doc);
            } else {
                log::warn("layout '%s': included '%s' is %s", file_.c_str(), file.c_str(), why.c_str());
                node = LayoutNode::create();
            }
        }
    } else {
        log::warn("layout '%s': node '%s' has an unknown type '%s'; a plain node stands in", file_.c_str(),
                  nameOf(n).c_str(), type.c_str());
        node = Node::create();
        type = "Node";
    }
    // configure must run first: loading a picture may change the node's size, and the "size" that
    // applyCommon reads has to win. An Include matches no branch of configure, so only the common
    // properties and further children count for it.
    configure(n, *node, type);
    applyCommon(n, *node);
    // A scroll view's children go into its inner container.
    auto* sv = dynamic_cast<ScrollView*>(node.get());
    addChildren(n, sv ? *sv->getInnerContainer() : *node);
    return node;
}

void Builder::addChildren(const Json& n, Node& parent) {
    auto kids = n.find("children");
    if (kids == n.end()) return;
    if (!kids->is_array()) return bad(n, "children", "a list");
    // Children are added in file order; an entry without a node is skipped and the rest still
    // follow.
    for (auto& c : *kids)
        if (auto child = makeNode(c)) parent.addChild(child);
}

// Sets only the properties that n has. The others stay as the class, configure or an included file
// left them.
void Builder::applyCommon(const Json& n, Node& node) {
    std::string name;
    if (string(n, "name", name)) node.setName(name);
    float f = 0;
    if (number(n, "tag", f)) node.setTag(static_cast<int>(f));
    Vec2 v;
    if (vec2(n, "anchor", v)) node.setAnchorPoint(v);
    Size s;
    // Sizes of text widgets are their text boxes; the others take them as content sizes.
    if (size(n, "size", s)) {
        if (auto* t = dynamic_cast<Text*>(&node)) t->setTextAreaSize(s);
        else node.setContentSize(s);
    }
    if (vec2(n, "position", v)) node.setPosition(v);
    auto sc = n.find("scale");
    if (sc != n.end()) {
        float a = 1, b = 1;
        // One number scales both axes. scaleX and scaleY are read afterwards and win on their own
        // axis: scale 2 with scaleX 3 ends as 3 across and 2 up.
        if (float v = 0; inRange(*sc, v)) node.setScale(v);
        else if (pair(*sc, a, b)) node.setScale(a, b);
        else bad(n, "scale", "a number or [x, y]");
    }
    if (number(n, "scaleX", f)) node.setScaleX(f);
    if (number(n, "scaleY", f)) node.setScaleY(f);
    if (number(n, "rotation", f)) node.setRotation(f);
    bool b = true;
    if (boolean(n, "visible", b)) node.setVisible(b);
    // Clamped before the cast, because a float that does not fit has no defined uint8_t value. 300
    // gives 255, -5 gives 0, and 127.9 is cut to 127.
    if (number(n, "opacity", f)) node.setOpacity(static_cast<uint8_t>(std::clamp(f, 0.f, 255.f)));
    Color4B c;
    // Only red, green and blue are used; an alpha in the text is dropped, and transparency comes
    // from "opacity".
    if (color(n, "color", c)) node.setColor({c.r, c.g, c.b});
    if (number(n, "z", f)) node.setLocalZOrder(static_cast<int>(f));
    // On a node that is not a widget, such as a sprite, these four keys are ignored without a
    // warning.
    if (auto* w = dynamic_cast<Widget*>(&node)) {
        if (boolean(n, "touchEnabled", b)) w->setTouchEnabled(b);
        if (boolean(n, "swallowTouches", b)) w->setSwallowTouches(b);
        if (boolean(n, "enabled", b)) w->setEnabled(b);
        if (boolean(n, "bright", b)) w->setBright(b);
    }
}

// Applies the keys that belong to one type. The static casts are unchecked and rely on node having
// been made by makeNode for this same type. The locals are scratch values shared by the branches,
// so each is used right after its reader has returned true.
void Builder::configure(const Json& n, Node& node, const std::string& type) {
    bool b = false;
    float f = 0;
    std::string s;
    Color4B c;
    Insets in;
    if (type == "Sprite") {
        auto& sp = static_cast<Sprite&>(node);
        std::string tex = picture(n, "texture");
        if (!tex.empty()) {
            // A frame is set by its name, while a file or texture key goes through addImage. If
            // that yields no texture, the sprite is left as it was.
            if (sourceOf(tex) == TextureSource::SpriteFrame) sp.setSpriteFrame(tex);
            else if (auto t = TextureCache::instance().addImage(tex)) sp.setTexture(t);
        }
        if (boolean(n, "flipX", b)) sp.setFlippedX(b);
        if (boolean(n, "flipY", b)) sp.setFlippedY(b);
        // Any text other than "additive" gives normal blending, without a warning.
        if (string(n, "blend", s)) sp.setBlendMode(s == "additive" ? BlendMode::Additive : BlendMode::Normal);
    } else if (type == "ImageView") {
        auto& iv = static_cast<ImageView&>(node);
        std::string tex = picture(n, "texture");
        if (!tex.empty()) iv.loadTexture(tex, sourceOf(tex));
        if (insets(n, in)) {
            iv.setScale9Enabled(true);
            iv.setCapInsets(in);
        }
    } else if (type == "Button") {
        auto& bt = static_cast<Button&>(node);
        // Pairs each key with the member function that loads its picture. Default arguments do not
        // travel with a member pointer, so the source has to be passed, and it is worked out for
        // each picture separately.
        for (auto [key, load] : {std::pair{"normal", &Button::loadTextureNormal},
                                 std::pair{"pressed", &Button::loadTexturePressed},
                                 std::pair{"disabled", &Button::loadTextureDisabled}}) {
            std::string tex = picture(n, key);
            if (!tex.empty()) (bt.*load)(tex, sourceOf(tex));
        }
        if (insets(n, in)) {
            bt.setScale9Enabled(true);
            bt.setCapInsets(in);
        }
        // Font and size come before colour and text, because the latter two create the title
        // label. It is then made with the right font at once instead of being fitted again after
        // each change.
        if (string(n, "titleFont", s)) bt.setTitleFontName(s);
        if (number(n, "titleFontSize", f)) bt.setTitleFontSize(f);
        if (color(n, "titleColor", c)) bt.setTitleColor({c.r, c.g, c.b});
        if (string(n, "title", s)) bt.setTitleText(s);
        if (boolean(n, "zoomOnPress", b)) bt.setPressedActionEnabled(b);
    } else if (type == "Text") {
        auto& t = static_cast<Text&>(node);
        if (string(n, "font", s)) t.setFontName(s);
        if (number(n, "fontSize", f)) t.setFontSize(f);
        if (color(n, "textColor", c)) t.setTextColor(c);
        // An unknown word means left here and top for "valign" below, without a warning; a missing
        // key changes nothing.
        if (string(n, "align", s))
            t.setTextHorizontalAlignment(s == "center" ? TextHAlignment::Center
                                         : s == "right" ? TextHAlignment::Right : TextHAlignment::Left);
        if (string(n, "valign", s))
            t.setTextVerticalAlignment(s == "center" ? TextVAlignment::Center
                                       : s == "bottom" ? TextVAlignment::Bottom : TextVAlignment::Top);
        auto o = n.find("outline");
        if (o != n.end()) {
            // These defaults make an empty object enough to turn on an opaque black outline of
            // width 1. A fraction is cut off, so size 2.7 gives 2.
            Color4B oc{0, 0, 0, 255};
            float width = 1;
            if (o->is_object()) {
                color(*o, "color", oc);
                number(*o, "size", width);
                t.enableOutline(oc, static_cast<int>(width));
            } else {
                bad(n, "outline", "{color, size}");
            }
        }
        if (string(n, "text", s)) t.setString(s);
    } else if (type == "TextBMFont") {
        auto& t = static_cast<TextBMFont&>(node);
        if (string(n, "text", s)) t.setString(s);
        if (string(n, "font", s)) t.setFntFile(s);
    } else if (type == "TextAtlas") {
        auto& t = static_cast<TextAtlas&>(node);
        std::string image = picture(n, "image"), text, first = "0";
        float w = 0, h = 0;
        number(n, "glyphWidth", w);
        number(n, "glyphHeight", h);
        string(n, "firstChar", first);
        string(n, "text", text);
        // The length counts bytes, so a character outside ASCII, which takes several in UTF-8, is
        // refused too. Falling back to "0" guarantees that first[0] exists below.
        if (first.size() != 1) {
            bad(n, "firstChar", "one character");
            first = "0";
        }
        // Text and picture are set in one call, so without a usable image the text is not applied
        // either.
        if (!image.empty()) t.setProperty(text, image, static_cast<int>(w), static_cast<int>(h), first[0]);
    } else if (type == "CheckBox") {
        auto& cb = static_cast<CheckBox&>(node);
        std::string bg = picture(n, "background");
        // Looks that the file leaves out arrive as empty names.
        cb.loadTextures(bg, picture(n, "backgroundPressed"), picture(n, "mark"), picture(n, "backgroundDisabled"),
                        picture(n, "markDisabled"), sourceOf(bg));
        if (boolean(n, "selected", b)) cb.setSelected(b);
    } else if (type == "LoadingBar") {
        auto& lb = static_cast<LoadingBar&>(node);
        std::string tex = picture(n, "texture");
        if (!tex.empty()) lb.loadTexture(tex, sourceOf(tex));
        if (number(n, "percent", f)) lb.setPercent(f);
        // Any text other than "right" gives the left direction.
        if (string(n, "direction", s)) lb.setDirection(s == "right" ? LoadingBar::Direction::Right
                                                                     : LoadingBar::Direction::Left);
        if (insets(n, in)) {
            lb.setScale9Enabled(true);
            lb.setCapInsets(in);
        }
    } else if (type == "Panel" || type == "Layout" || type == "ScrollView") {
        // A scroll view is a panel as well, so the background and clip keys hold for it before its
        // own are read.
        auto& p = static_cast<Layout&>(node);
        if (color(n, "background", c)) p.setBackGroundColor(c);
        std::string tex = picture(n, "backgroundImage");
        if (!tex.empty()) p.setBackGroundImage(tex, sourceOf(tex));
        if (insets(n, in)) {
            p.setBackGroundImageScale9Enabled(true);
            p.setBackGroundImageCapInsets(in);
        }
        if (boolean(n, "clip", b)) p.setClippingEnabled(b);
        if (auto* sv = dynamic_cast<ScrollView*>(&node)) {
            // The view's size first, so the container can be measured against it.
            Size sz;
            if (size(n, "size", sz)) sv->setContentSize(sz);
            if (size(n, "innerSize", sz)) sv->setInnerContainerSize(sz);
            // Any text other than "horizontal" or "both" scrolls vertically.
            if (string(n, "direction", s))
                sv->setDirection(s == "horizontal" ? ScrollView::Direction::Horizontal
                                 : s == "both" ? ScrollView::Direction::Both : ScrollView::Direction::Vertical);
            if (boolean(n, "bounce", b)) sv->setBounceEnabled(b);
            if (boolean(n, "inertia", b)) sv->setInertiaScrollEnabled(b);
        }
    }
}

// Expects "nodes" to map a node's path to its properties and each property to a list of keys, as
// in {"nodes": {"Door": {"x": [[0, 10], [30, 200, "easeOut"]]}}}. Each property with at least one
// good key becomes one track. The paths are resolved at once, so the children must already be in
// the tree.
void Builder::readTimeline(const Json& t, LayoutNode& root) {
    if (!t.is_object()) {
        log::warn("layout '%s': 'timeline' should be an object", file_.c_str());
        return;
    }
    using P = TimelineTrack::Property;
    static const std::pair<const char*, P> kProps[] = {
        {"position", P::Position}, {"x", P::X}, {"y", P::Y}, {"scale", P::Scale}, {"scaleX", P::ScaleX},
        {"scaleY", P::ScaleY}, {"rotation", P::Rotation}, {"opacity", P::Opacity}, {"visible", P::Visible},
        {"color", P::Color}};
    std::vector<TimelineTrack> tracks;
    int last = 0;
    auto nodes = t.find("nodes");
    if (nodes != t.end() && nodes->is_object()) {
        for (auto& [path, props] : nodes->items()) {
            // "Group/Child" names a node inside a named node.
            NodePtr target = root.shared_from_this();
            size_t start = 0;
            // Walks the path one name at a time. For "Group/Child" the first round takes "Group"
            // up to the slash at 5, and the second searches for "Child" from that node, starting
            // at 6. A name that is not found makes target null and ends the walk.
            while (target && start <= path.size()) {
                size_t slash = path.find('/', start);
                std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                target = seekNodeByName(target, part);
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
            if (!target || !props.is_object()) {
                log::warn("layout '%s': the timeline animates '%s', which the layout lacks", file_.c_str(),
                          path.c_str());
                continue;
            }
            for (auto& [prop, keys] : props.items()) {
                const P* p = nullptr;
                // prop is a std::string, so this compares the text and not the pointers. p points
                // into the static table and stays valid after the loop.
                for (auto& [k, v] : kProps)
                    if (prop == k) p = &v;
                if (!p || !keys.is_array()) {
                    log::warn("layout '%s': the timeline of '%s' has an unknown property '%s'", file_.c_str(),
                              path.c_str(), prop.c_str());
                    continue;
                }
                TimelineTrack tr;
                tr.node = target;
                tr.property = *p;
                for (auto& k : keys) {
                    TimelineTrack::Key key;
                    float frame = 0;
                    // The frame has to be written as an integer: 10 passes, 10.0 does not. A
                    // negative frame is accepted and moved to 0.
                    bool ok = k.is_array() && k.size() >= 2 && k[0].is_number_integer() && inRange(k[0], frame);
                    if (ok) {
                        key.frame = std::max(0, static_cast<int>(frame));
                        const Json& v = k[1];
                        Color4B c;
                        if (*p == P::Position || *p == P::Scale) {
                            // A single number serves both axes, so 2 reads as [2, 2].
                            ok = v.is_number() ? (inRange(v, key.a) && (key.b = key.a, true)) : pair(v, key.a, key.b);
                        } else if (*p == P::Visible) {
                            ok = v.is_boolean();
                            if (ok) key.a = v.get<bool>() ? 1.f : 0.f;
                        } else if (*p == P::Color) {
                            ok = parseColor(v, c);
                            // Like visibility, stored above as 1 or 0, a colour becomes plain
                            // numbers, here three from 0 to 255. Its alpha is not kept.
                            key.a = c.r, key.b = c.g, key.c = c.b;
                        } else {
                            ok = inRange(v, key.a);
                        }
                    }
                    if (ok && k.size() >= 3) {
                        // The third entry is optional, and without it the key keeps its default
                        // easing. An unknown word drops the whole key, not just the easing.
                        std::string e = k[2].is_string() ? k[2].get<std::string>() : "";
                        if (e == "linear") key.ease = KeyEase::Linear;
                        else if (e == "easeIn") key.ease = KeyEase::EaseIn;
                        else if (e == "easeOut") key.ease = KeyEase::EaseOut;
                        else if (e == "easeInOut") key.ease = KeyEase::EaseInOut;
                        else if (e == "step") key.ease = KeyEase::Step;
                        else ok = false;
                    }
                    if (!ok) {
                        log::warn("layout '%s': a key of '%s' %s is not [frame, value, easing]", file_.c_str(),
                                  path.c_str(), prop.c_str());
                        continue;
                    }
                    // Only accepted keys get this far, so a refused one cannot lengthen the
                    // timeline.
                    last = std::max(last, key.frame);
                    tr.keys.push_back(key);
                }
                // The file may list keys in any order. The stable sort keeps two keys on the same
                // frame in the order in which they were written.
                std::stable_sort(tr.keys.begin(), tr.keys.end(),
                                 [](auto& a, auto& b) { return a.frame < b.frame; });
                if (!tr.keys.empty()) tracks.push_back(std::move(tr));
            }
        }
    }
    float duration = static_cast<float>(last);
    auto d = t.find("duration");
    // Without a usable "duration" the last key sets the length: keys at 0, 12 and 30 give 30. A
    // number given here replaces that even when it is smaller, and its fraction is cut off.
    if (float v = 0; d != t.end() && inRange(*d, v)) duration = v;
    root.setTimeline(std::move(tracks), static_cast<int>(duration));
}

std::shared_ptr<LayoutNode> Builder::build(const Json& doc) {
    auto root = LayoutNode::create();
    root->setFile(file_);
    // The sheets have to be in the cache before a node is made, because picture and sourceOf ask
    // it; otherwise a frame's name would be looked for as a file. The cache is shared, so included
    // layouts find these frames as well. Entries that are not texts are skipped.
    auto sheets = doc.find("sheets");
    if (sheets != doc.end()) {
        if (!sheets->is_array()) bad(doc, "sheets", "a list of sprite sheets");
        else
            for (auto& s : *sheets)
                if (s.is_string()) SpriteFrameCache::instance().addSpriteFramesWithFile(s.get<std::string>());
    }
    std::string type = "Node";
    // configure is not called for the root, so keys that belong to a type have no effect on it;
    // only the common properties do.
    if (string(doc, "type", type) && type != "Node")
        log::warn("layout '%s': the root is always a plain node (not '%s')", file_.c_str(), type.c_str());
    applyCommon(doc, *root);
    addChildren(doc, *root);
    auto t = doc.find("timeline");
    if (t != doc.end()) readTimeline(*t, *root);
    // Applied at once, so the returned tree already stands at frame 0 and not at the values
    // written on its nodes.
    if (root->hasTimeline()) root->applyFrame(0);
    return root;
}

}  // namespace

// A layout that cannot be read still gives a node, empty but carrying the file's name, so callers
// need no null check. An include that is missing or damaged costs only its own node, whereas an
// exception from its Builder is caught here and costs the whole layout.
std::shared_ptr<LayoutNode> loadLayout(const std::string& name) {
    std::string why;
    if (auto doc = readLayoutFile(name, why)) {
        try {
            return Builder(name, 0).build(*doc);
        } catch (const std::exception& e) {
            // Values are type-checked as they are read; this is a last guard.
            why = std::string("damaged (") + e.what() + ")";
        }
    }
    log::warn("layout: '%s' is %s", name.c_str(), why.c_str());
    auto empty = LayoutNode::create();
    empty->setFile(name);
    return empty;
}

// Tests the root itself before its descendants, so a root with the wanted name hides a child that
// shares it. Null for a null root lets lookups be chained.
NodePtr seekNodeByName(const NodePtr& root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    return root->findDescendantByName(name);
}

// Searches in the same order as the lookup by name, the root first.
NodePtr seekNodeByTag(const NodePtr& root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    return root->findDescendantByTag(tag);
}

}  // namespace engine::ui
