// The click protocol: one button at a time acts in the whole app, through
// the one lock gButtonTouchable.
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "Common/Action.h"
#include "Lib/NodeUtil.h"
#include "engine/core/Actions.h"
#include "engine/core/Director.h"

bool gButtonTouchable = true;

using engine::FiniteActionPtr;
using engine::ui::TouchEventType;
using engine::ui::Widget;

namespace {

// What the protocol keeps per button, from the first time it sees it.
struct ButtonState {
    std::weak_ptr<engine::Node> node;
    bool touchBegin = false;
    float scaleX = 1, scaleY = 1;  // the base of the bounces
};

std::unordered_map<const engine::Node*, ButtonState>& buttonStates() {
    static std::unordered_map<const engine::Node*, ButtonState> states;
    return states;
}

ButtonState& stateOf(Widget* button) {
    auto& states = buttonStates();
    auto it = states.find(button);
    if (it != states.end() && it->second.node.lock().get() == button) return it->second;
    if (states.size() > 256) std::erase_if(states, [](const auto& e) { return e.second.node.expired(); });
    ButtonState s;
    s.node = button->shared_from_this();
    s.scaleX = button->getScaleX();
    s.scaleY = button->getScaleY();
    return states[button] = s;
}

// Who holds the lock. Each take gets a new token; a release or a watch that
// belongs to an older token does nothing.
struct LockOwner {
    unsigned long long token = 0;
    engine::TimerId watch = 0;
};
LockOwner gLockOwner;

engine::Scheduler& scheduler() { return engine::Director::instance().getScheduler(); }

void stopWatch() {
    if (gLockOwner.watch) scheduler().unschedule(gLockOwner.watch);
    gLockOwner.watch = 0;
}

void takeLock(Widget* button) {
    gButtonTouchable = false;
    unsigned long long token = ++gLockOwner.token;
    stopWatch();
    // Until its release, a button that is destroyed frees the lock it holds.
    std::weak_ptr<engine::Node> owner = button->shared_from_this();
    gLockOwner.watch = scheduler().schedule(
        [owner, token](float) {
            if (token != gLockOwner.token) return;
            if (!owner.expired()) return;
            stopWatch();
            gButtonTouchable = true;
        },
        0);
}

void releaseLockAfter(float seconds) {
    stopWatch();
    unsigned long long token = gLockOwner.token;
    scheduler().schedule(
        [token](float) {
            if (token == gLockOwner.token) gButtonTouchable = true;
        },
        seconds, 0);
}

void bounce(Widget* button, const ButtonState& s, std::initializer_list<float> factors) {
    std::vector<FiniteActionPtr> steps;
    for (float f : factors) steps.push_back(engine::ScaleTo::create(0.1f, s.scaleX * f, s.scaleY * f));
    button->runAction(engine::Sequence::create(std::move(steps)));
}

// The protocol itself; `bounces` picks the bouncing kind (lock freed 0.2 s
// after the release, two steps into the bounce) or the still one (0.4 s).
void click(Widget* button, TouchEventType type, const Action::Handler& handler, const std::string& sound,
           bool bounces) {
    if (!button) return;
    ButtonState& s = stateOf(button);
    switch (type) {
        case TouchEventType::Began:
            if (!gButtonTouchable) return;
            takeLock(button);
            s.touchBegin = true;
            if (bounces) bounce(button, s, {1.2f, 0.9f, 1.1f, 0.95f, 1.f});
            PlayEffect(sound);
            return;
        case TouchEventType::Ended:
        case TouchEventType::Canceled: {
            if (gButtonTouchable || !s.touchBegin) return;
            s.touchBegin = false;
            bool ended = type == TouchEventType::Ended;
            if (bounces) {
                if (ended) bounce(button, s, {1.2f, 0.9f, 1.1f, 0.95f, 1.f});
                else bounce(button, s, {1.1f, 0.94f, 1.05f, 0.98f, 1.f});
            }
            releaseLockAfter(bounces ? 0.2f : 0.4f);
            if (ended && handler) handler();
            return;
        }
        case TouchEventType::Moved: return;
    }
}

void bind(const std::shared_ptr<Widget>& button, Action::Handler handler, std::function<bool()> gate,
          bool withBounce) {
    if (!button) return;
    button->setTouchEventListener([handler = std::move(handler), gate = std::move(gate), withBounce](
                                      Widget* sender, TouchEventType type) {
        if (gate && !gate()) {
            // Refused: a press that already holds the lock ends as cancelled.
            if (type == TouchEventType::Ended || type == TouchEventType::Canceled)
                click(sender, TouchEventType::Canceled, {}, Res::CLICK_EFFECT, withBounce);
            return;
        }
        click(sender, type, handler, Res::CLICK_EFFECT, withBounce);
    });
}

}  // namespace

void Action::buttonClick(Widget* button, TouchEventType type, const Handler& handler, const std::string& sound) {
    click(button, type, handler, sound, true);
}

void Action::buttonClickStatic(Widget* button, TouchEventType type, const Handler& handler,
                               const std::string& sound) {
    click(button, type, handler, sound, false);
}

void Action::bindClick(const std::shared_ptr<Widget>& button, Handler handler, std::function<bool()> gate) {
    bind(button, std::move(handler), std::move(gate), true);
}

void Action::bindClickStatic(const std::shared_ptr<Widget>& button, Handler handler, std::function<bool()> gate) {
    bind(button, std::move(handler), std::move(gate), false);
}

void Action::freeClickLock() {
    ++gLockOwner.token;
    stopWatch();
    gButtonTouchable = true;
}
