// Misuse of the engine is checked in every build: logged always, and
// stopping the program when checks are on (as in every test run).
#include <gtest/gtest.h>

#include <stdexcept>

#include "Headless.h"
#include "LogCapture.h"
#include "engine/core/Actions.h"
#include "engine/core/Node.h"
#include "engine/sys/Check.h"

using namespace engine;

namespace {

// Checks on, with a stop that throws so the test sees where it stopped.
class Misuse : public testsupport::HeadlessTest {
protected:
    // A type of its own lets EXPECT_THROW tell a stop by a check from another runtime_error.
    struct Stopped : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    // The switch and the stop handler belong to the whole program, so the old values are kept and
    // TearDown puts them back; otherwise later tests would run with a handler that throws. The
    // throw also leaves the misused call right at its check.
    void SetUp() override {
        HeadlessTest::SetUp();
        wasEnabled_ = check::enabled();
        check::setEnabled(true);
        old_ = check::setStopHandler([](const std::string& m) { throw Stopped(m); });
    }
    void TearDown() override {
        check::setStopHandler(old_);
        check::setEnabled(wasEnabled_);
        HeadlessTest::TearDown();
    }
    bool wasEnabled_ = false;
    check::StopHandler old_;
};

// Turns the checks on itself, because the death test below uses no fixture that would do it.
void addTwice() {
    check::setEnabled(true);
    auto a = Node::create();
    auto b = Node::create();
    auto child = Node::create();
    a->addChild(child);
    b->addChild(child);
}

TEST(MisuseDeathTest, ANodeAddedTwiceStopsTheProgramWhenChecksAreOn) {
    // This style starts the test program afresh for the child process instead of only forking it,
    // so threads of the parent can't disturb it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(addTwice(), "addChild: the child already has a parent; remove it first");
}

TEST_F(Misuse, EachMisuseStopsWithItsMessage) {
    auto parent = Node::create();
    auto child = Node::create();
    // This first add is valid and gives the child its parent, which the adds below then run into.
    parent->addChild(child);
    EXPECT_THROW(parent->addChild(child), Stopped);
    EXPECT_THROW(parent->addChild(parent), Stopped);
    EXPECT_THROW(parent->addChild(nullptr), Stopped);
    EXPECT_THROW(parent->runAction(nullptr), Stopped);
    EXPECT_THROW(Sequence::create({DelayTime::create(1), nullptr}), Stopped);
    try {
        // The same misuse again, this time caught by hand to read its message.
        parent->addChild(child);
    } catch (const Stopped& s) {
        EXPECT_NE(std::string(s.what()).find("already has a parent"), std::string::npos) << s.what();
    }
}

TEST_F(Misuse, WithChecksOffAMisuseIsLoggedAndTheCallDoesNothing) {
    check::setEnabled(false);
    testsupport::LogCapture log;
    auto a = Node::create(), b = Node::create(), child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_TRUE(b->getChildren().empty());
    EXPECT_EQ(log.count("already has a parent"), 1u);
    // The null step is left out and the other two remain: 1 + 2 = 3 s.
    auto seq = Sequence::create({DelayTime::create(1), nullptr, DelayTime::create(2)});
    EXPECT_FLOAT_EQ(seq->getDuration(), 3.f);
}

}  // namespace
