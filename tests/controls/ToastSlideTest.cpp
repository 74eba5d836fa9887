#include "controls/ToastSlide.h"

#include <doctest.h>

#include <string>
#include <vector>

namespace {
const int kAnchor = 1000;

// Runs the slide to its end and returns one line per step: "<height> <action> <hooks>".
std::vector<std::string> Run(CToastSlide& slide, CToastOnceFlags& once, int turnDownAfter = -1)
{
    std::vector<std::string> steps;
    for (int n = 0; n < 200; ++n) {
        if (n == turnDownAfter)
            slide.TurnDown();
        const CToastSlide::Step step = slide.Advance(once);
        const char* action = step.action == CToastSlide::ACTION_MOVE ? "move" : step.action == CToastSlide::ACTION_RISEN ? "risen" : "gone";
        steps.push_back(std::to_string(slide.GetVisibleHeight()) + " " + action + " " + std::to_string(step.hooks));
        if (step.action == CToastSlide::ACTION_RISEN)
            slide.TurnDown(); // as the display time's end does
        if (step.action == CToastSlide::ACTION_DESTROY)
            break;
    }
    return steps;
}

size_t IndexOf(const std::vector<std::string>& steps, const std::string& line)
{
    for (size_t i = 0; i < steps.size(); ++i)
        if (steps[i] == line)
            return i;
    return steps.size();
}
} // namespace

TEST_CASE("the first pop-up stands 250 pixels left of the work area's right edge, each open one 10 more")
{
    CHECK(CToastSlide::DefaultLeft(1280, 0) == 1030);
    CHECK(CToastSlide::DefaultLeft(1280, 1) == 1020);
    CHECK(CToastSlide::DefaultLeft(1280, 3) == 1000);
}

TEST_CASE("a pop-up of 120 pixels rises in 24 steps to its full height and falls in 24")
{
    CToastSlide slide;
    CToastOnceFlags once;
    slide.Begin(1030, 240, 120, kAnchor);
    CHECK(slide.GetRect() == CRect(1030, kAnchor, 1270, kAnchor));

    const std::vector<std::string> steps = Run(slide, once);
    REQUIRE(steps.size() == 48);
    for (int n = 0; n < 23; ++n) {
        CAPTURE(n);
        const int hooks = n == 11 ? CToastSlide::HOOK_SLIDE_IN_HALF : 0; // 60 of 120
        CHECK(steps[n] == std::to_string(5 * (n + 1)) + " move " + std::to_string(hooks));
    }
    // The last rising step is drawn at the full height, like every other.
    CHECK(steps[23] == "120 risen 0");
    CHECK(steps[24 + 7] == "80 move " + std::to_string(CToastSlide::HOOK_SLIDE_OUT_TWO_THIRDS));
    CHECK(steps[24 + 11] == "60 move " + std::to_string(CToastSlide::HOOK_SLIDE_OUT_HALF));
    CHECK(steps[46] == "5 move 0");
    CHECK(steps[47] == "0 gone 0");
    CHECK(slide.GetRect().bottom == kAnchor);
}

TEST_CASE("the risen rectangle is exactly the height asked for, also off the 5-pixel grid")
{
    CToastSlide slide;
    CToastOnceFlags once;
    slide.Begin(0, 100, 123, kAnchor);
    const std::vector<std::string> steps = Run(slide, once);
    CHECK(IndexOf(steps, "123 risen 0") == 24);
    CHECK(IndexOf(steps, "125 risen 0") == steps.size());
}

TEST_CASE("the half-way and two-thirds hooks run once per process; turning down mid-rise slides from there")
{
    CToastOnceFlags once;
    CToastSlide first;
    first.Begin(0, 240, 120, kAnchor);
    Run(first, once);
    CHECK_FALSE(once.slideInHalf);
    CHECK_FALSE(once.slideOutTwoThirds);
    CHECK_FALSE(once.slideOutHalf);

    CToastSlide second;
    second.Begin(0, 240, 120, kAnchor);
    for (const std::string& step : Run(second, once))
        CHECK(step.substr(step.size() - 2) == " 0");

    // A fresh set: dismissed after 10 rising steps (50 pixels), both falling
    // hooks are due at the first falling step.
    CToastOnceFlags fresh;
    CToastSlide dismissed;
    dismissed.Begin(0, 240, 120, kAnchor);
    const std::vector<std::string> steps = Run(dismissed, fresh, 10);
    REQUIRE(steps.size() == 20);
    CHECK(steps[9] == "50 move 0");
    CHECK(steps[10] == "45 move " + std::to_string(CToastSlide::HOOK_SLIDE_OUT_TWO_THIRDS | CToastSlide::HOOK_SLIDE_OUT_HALF));
    CHECK(steps[19] == "0 gone 0");
    CHECK(fresh.slideInHalf); // 50 pixels never reached half of 120
}
