/*
 * Feeds small text scripts to a ScriptRunner and checks the touches, waits, errors and frame marks
 * they produce. The fixture's run puts a logging listener in the scene, loads the text, and then
 * calls tick once before each frame until the script finishes, fails or reaches a limit. Some
 * faults are refused by loadText, others come up only when their line runs, and the tests keep the
 * two apart. Errors name the script line, counted from 1.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <sstream>

#include "Headless.h"
#include "TempDir.h"
#include "engine/core/Director.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/ScriptRunner.h"

using namespace engine;

class Script : public testsupport::HeadlessTest {
protected:
    // Runs the script to its end (or a limit) and logs touches on a full-screen listener.
    void run(const std::string& text, int limit = 2000) {
        auto n = Node::create();
        scene->addChild(n);
        auto l = TouchListener::create();
        l->onTouchBegan = [this](const Touch& t) { log.push_back("began " + at(t)); return true; };
        l->onTouchMoved = [this](const Touch& t) { log.push_back("moved " + at(t)); };
        l->onTouchEnded = [this](const Touch& t) { log.push_back("ended " + at(t)); };
        n->addTouchListener(l);
        // In a helper a failed ASSERT returns from the helper alone; the calling test carries on.
        ASSERT_TRUE(runner.loadText(text)) << runner.error();
        // The limit ends a script that would wait for ever; the caller then finds it neither
        // finished nor failed.
        for (int i = 0; i < limit && !runner.finished() && !runner.failed(); ++i) {
            // The tick comes first, so that what the script sends is handled in the frame that
            // follows.
            runner.tick();
            step(1);
        }
    }
    static std::string at(const Touch& t) {
        return std::to_string(static_cast<int>(t.location.x)) + "," + std::to_string(static_cast<int>(t.location.y));
    }
    ScriptRunner runner;
    std::vector<std::string> log;
};

TEST_F(Script, TapIsDownThenUpAtTheDesignPoint) {
    run("tap 360 640\n");
    // Frame pixel (360, 640) of a 720 x 1280 frame is the design centre.
    EXPECT_EQ(log, (std::vector<std::string>{"began 360,640", "ended 360,640"}));
}

TEST_F(Script, DragMovesInSteps) {
    // Script y counts down from the top and design y counts up from the bottom: 1280 becomes 0 and
    // 1180 becomes 100. Two steps over 100 pixels move 50 each.
    run("drag 0 1280 100 1180 2\n");
    EXPECT_EQ(log, (std::vector<std::string>{"began 0,0", "moved 50,50", "moved 100,100", "ended 100,100"}));
}

TEST_F(Script, WaitCountsFrames) {
    run("wait 30\n");
    // The loop stops as soon as the script is finished, so no frame is added to the 30.
    EXPECT_EQ(Director::instance().getFrameCount(), 30u);
}

TEST_F(Script, SceneExpectationFailsWithTheRunningName) {
    scene->setName("MainScene");
    // The first line passes, as the name matches. The second gives up after its 10 frames, and its
    // error names the scene that is running instead.
    run("expect-scene MainScene\nwait-scene WorldScene 10\n");
    ASSERT_TRUE(runner.failed());
    EXPECT_NE(runner.error().find("line 2"), std::string::npos);
    EXPECT_NE(runner.error().find("'MainScene'"), std::string::npos);
}

TEST_F(Script, FrameCountsThatWouldNeverEndFailTheScript) {
    for (const char* line : {"wait -5", "wait nan", "wait inf", "wait-scene WorldScene -1", "wait-scene WorldScene nan"}) {
        SCOPED_TRACE(line);
        // A new runner, so that the failure of the case before can't pass for this one.
        runner = ScriptRunner{};
        run(std::string("wait 1\n") + line + "\n", 50);
        ASSERT_TRUE(runner.failed());
        EXPECT_NE(runner.error().find("line 2"), std::string::npos) << runner.error();
        EXPECT_NE(runner.error().find("not a number of frames"), std::string::npos) << runner.error();
    }
}

TEST_F(Script, BadLinesAreRefusedWithTheirNumber) {
    // An unknown command and, below, a tap without its second coordinate are both refused before a
    // frame runs.
    EXPECT_FALSE(runner.loadText("wait 1\njump 3\n"));
    EXPECT_NE(runner.error().find("line 2"), std::string::npos);
    EXPECT_FALSE(runner.loadText("tap 1\n"));
}

TEST_F(Script, ADragOfEndlessStepsIsRefusedAtLoadWithItsLine) {
    // 300,000,000 queued moves would take all memory before the first frame.
    for (const char* steps : {"300000000", "36001", "0", "-3", "2.5", "nan", "inf", "1e81"}) {
        SCOPED_TRACE(steps);
        // Unlike a bad wait, this is refused by loadText itself. 36001 is the first count above
        // the range and 0 the first below it.
        EXPECT_FALSE(runner.loadText(std::string("wait 1\ndrag 0 0 10 10 ") + steps + "\n"));
        EXPECT_NE(runner.error().find("line 2"), std::string::npos) << runner.error();
        EXPECT_NE(runner.error().find("1 to 36000 steps"), std::string::npos) << runner.error();
    }
    // The upper limit itself is still accepted.
    EXPECT_TRUE(runner.loadText("drag 0 0 10 10 36000\n")) << runner.error();
}

TEST_F(Script, MarksLandInTheFrameLogLineOfTheirFrame) {
    testsupport::TempDir dir;
    auto& log = Director::instance().frameLog();
    ASSERT_TRUE(log.open(dir.file("frames.log")));
    // Marks take no frame of their own. The waits cover frames 1-2, 3-5 and 6, so the first two
    // marks land in frame 3 and the last in frame 6.
    run("wait 2\nmark burst\nmark again\nwait 3\nmark end\nwait 1\n");
    // Closed before reading, so that the rows are in the file.
    log.close();
    std::istringstream lines(dir.read("frames.log"));
    std::string header, line;
    std::getline(lines, header);
    EXPECT_EQ(header, "frame update_us draw_us present_us thread_cpu_us process_cpu_us pixels_sent mark");
    std::vector<std::string> marks;
    int frames = 0;
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        // Splits the row at whitespace; the {} is the empty iterator that stands for the end of
        // the stream. The count of 8 holds only while a mark contains no blank.
        std::vector<std::string> cols((std::istream_iterator<std::string>(w)), {});
        ASSERT_EQ(cols.size(), 8u) << line;
        // Rows number the frames from 1 without a gap.
        EXPECT_EQ(cols[0], std::to_string(++frames));
        marks.push_back(cols[7]);
    }
    // Two marks in one frame are joined; the other frames carry none.
    EXPECT_EQ(marks, (std::vector<std::string>{"-", "-", "burst,again", "-", "-", "end"}));
}
