/*
 * Table-driven checks of the toolkit's pure rules: scaling design sizes to a DPI, matching list
 * entries and indexes, splitting file-dialog filters, accepting a stored window place, and
 * reporting an exception as text. Each test runs a case table through one free function, and
 * failures print the case's inputs. None of them creates a window, so the rules can be checked
 * without a running UI.
 */
#include "platform/Exception.h"
#include "toolkit/ExceptionText.h"
#include "toolkit/ListRules.h"
#include "toolkit/Placement.h"
#include "toolkit/Scaling.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using tk::TRect;

// The scaled value is value * dpi / 96 with halves rounded away from zero. For example, 55 at 144
// is 82.5, which gives 83, and -3 at 144 is -4.5, which gives -5.
TEST(ToolkitScaling, ValuesRoundHalfAwayFromZero)
{
    const struct {
        int32_t value, dpi, expected;
    } cases[] = {
        {936, 96, 936}, {936, 144, 1404}, {55, 144, 83}, {25, 120, 31},  {23, 120, 29}, {1, 144, 2},
        {3, 144, 5},    {-3, 144, -5},    {0, 192, 0},   {77, 192, 154}, {13, 72, 10},  {2000000, 480, 10000000},
    };
    // The last case multiplies to 960,000,000, which still fits in int32.
    for (const auto& c : cases)
        EXPECT_EQ(tk::ScaleValue(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

// Left and right edges are scaled on their own and the width is their difference. For example, 823
// * 1.5 = 1234.5 rounds to 1235, and 1235 - 1152 gives a width of 83.
TEST(ToolkitScaling, RectanglesScaleTheirEdgesSoNeighboursStayTouching)
{
    const struct {
        TRect design;
        int32_t dpi;
        TRect expected;
    } cases[] = {
        {{768, 9, 55, 25}, 96, {768, 9, 55, 25}},
        {{768, 9, 55, 25}, 144, {1152, 14, 83, 37}}, // right edge 823 -> 1235 (1234.5 rounded up)
        {{104, 48, 656, 23}, 120, {130, 60, 820, 29}},
        {{1, 1, 1, 1}, 144, {2, 2, 1, 1}}, // edges 1.5 -> 2 and 3 -> 3
        {{16, 183, 144, 23}, 192, {32, 366, 288, 46}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::ScaleRect(c.design, c.dpi), c.expected)
            << c.design.left << "," << c.design.top << " at " << c.dpi;
    // Two buttons side by side at 96 DPI share their edge at 144 DPI too.
    const TRect first = tk::ScaleRect({10, 0, 55, 25}, 144);
    const TRect second = tk::ScaleRect({65, 0, 55, 25}, 144);
    // The first button's right edge, 65, scales to the same 97.5 rounded to 98 as the second
    // button's left edge.
    EXPECT_EQ(first.left + first.width, second.left);
}

TEST(ToolkitLists, TextSelectsTheFirstEntryEqualIgnoringCaseWithBlanksCounting)
{
    // A trailing blank makes "Blake2B 384 " and "Blake2B 384" different entries, so the match
    // depends on the exact blanks.
    const std::vector<std::string> items = {"Blake2B 384 ", "MD5", "SHA-2 256 ", "Blake2B 384", "md5", "Größe"};
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"md5", 1},   {"MD5", 1},   {"Blake2B 384", 3}, {"blake2b 384 ", 0}, {"SHA-2 256", -1}, {"SHA-2 256 ", 2},
        {"MD5 ", -1}, {" MD5", -1}, {"", -1},           {"Größe", 5},        {"MD", -1},
    };
    // "md5" finds index 1 before index 4, so the first match wins. A blank before or after a name,
    // or a prefix of one, finds nothing.
    for (const auto& c : cases)
        EXPECT_EQ(tk::FindItemIgnoringCase(items, c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(tk::FindItemIgnoringCase({}, "MD5"), -1);
}

// Only -1, meaning no selection, or 0..count-1 is accepted. This means -1 is accepted even in an
// empty list.
TEST(ToolkitLists, IndexBelowMinusOneOrNotBelowTheCountIsIgnored)
{
    const struct {
        int32_t index, count;
        bool accepted;
    } cases[] = {
        {-1, 75, true}, {0, 75, true}, {74, 75, true},        {75, 75, false},       {-2, 75, false},
        {-1, 0, true},  {0, 0, false}, {INT32_MIN, 3, false}, {INT32_MAX, 3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::IsItemIndexAccepted(c.index, c.count), c.accepted) << c.index << " of " << c.count;
}

// The text alternates name and pattern. A trailing name without a pattern is dropped, and an empty
// pattern is kept.
TEST(ToolkitLists, FilterSplitsIntoNamesAndPatterns)
{
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(tk::SplitFilter("All files|*.*|Exe|*.exe;*.dll|Archiv|*.zip;*.7z;*.rar"),
              (Entries{{"All files", "*.*"}, {"Exe", "*.exe;*.dll"}, {"Archiv", "*.zip;*.7z;*.rar"}}));
    EXPECT_EQ(tk::SplitFilter(""), Entries{});
    EXPECT_EQ(tk::SplitFilter("Text|*.txt|Dangling"), (Entries{{"Text", "*.txt"}}));
    EXPECT_EQ(tk::SplitFilter("Empty||Any|*"), (Entries{{"Empty", ""}, {"Any", "*"}}));
}

// Every row of the bar must lie inside one work area, and that area must hold min(grab, bar width)
// of the bar's columns. Columns on two areas are not added together, so the narrow bar at 1200
// fails even though its 80 + 20 columns are on screen.
TEST(ToolkitPlacement, AStoredPlaceIsTakenOnlyWhereTheTitleBarCanBeGrabbed)
{
    // A 1280 x 1024 monitor with a 40 pixel taskbar at its foot, and a
    // second one to its right, 1920 x 1080, set 100 pixels lower.
    const std::vector<TRect> areas = {{0, 0, 1280, 984}, {1280, 100, 1920, 1080}};
    // At x = -800 the bar's right edge is at 150, which exactly meets the grab.
    const int32_t grab = 150; // six bars of 25
    const struct {
        TRect bar;
        bool reachable;
        const char* what;
    } cases[] = {
        {{100, 120, 950, 25}, true, "well inside"},
        {{0, 0, 950, 25}, true, "in the corner"},
        {{100, -264, 950, 25}, false, "above the screen"},
        {{100, -1, 950, 25}, false, "one row above the top"},
        {{100, 959, 950, 25}, true, "its foot on the taskbar's edge"},
        {{100, 960, 950, 25}, false, "one row behind the taskbar"},
        {{100, 1023, 950, 25}, false, "one row on the screen"},
        {{1130, 300, 950, 25}, true, "150 pixels on the first monitor, the rest on the second"},
        {{-800, 300, 950, 25}, true, "its right 150 pixels on the screen"},
        {{-801, 300, 950, 25}, false, "only the caption buttons on the screen"},
        {{3050, 300, 950, 25}, true, "150 pixels on the second monitor"},
        {{3051, 300, 950, 25}, false, "only the icon on the second monitor"},
        {{1500, 50, 950, 25}, false, "above the second monitor's top, beside the first one"},
        {{1500, 1155, 950, 25}, true, "at the second monitor's foot"},
        {{-32000, -32000, 950, 25}, false, "where a minimised window is parked"},
        {{2147483000, 2147483000, 950, 25}, false, "at the end of the numbers"},
        {{100, 120, 100, 25}, true, "a bar narrower than the grab, all of it on the screen"},
        {{1200, 120, 100, 25}, false, "a narrow bar not all of it on the screen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::TitleBarReachable(c.bar, areas, grab), c.reachable) << c.what;
    // With no work areas, nothing can be reached.
    EXPECT_FALSE(tk::TitleBarReachable({100, 120, 950, 25}, {}, grab)) << "no monitor";
}

// Types without readable text, and a null pointer, get the fixed "Unknown error".
TEST(ToolkitErrors, EveryExceptionTypeHasItsText)
{
    struct TOddThing {};
    EXPECT_EQ(tk::ExceptionText(std::make_exception_ptr(EFOpenError("Cannot open file \"x\""))),
              "Cannot open file \"x\"");
    EXPECT_EQ(tk::ExceptionText(std::make_exception_ptr(std::out_of_range("index 9"))), "index 9");
    EXPECT_EQ(tk::ExceptionText(std::make_exception_ptr(TOddThing{})), "Unknown error");
    EXPECT_EQ(tk::ExceptionText(std::make_exception_ptr(42)), "Unknown error");
    EXPECT_EQ(tk::ExceptionText(nullptr), "Unknown error");
}

} // namespace
