/*
 * Puts windows on a patterned screen and compares snapshots of all its cells, so a single cell not
 * put back shows. A window is first made from a setup, which checks its place, then displayed,
 * which puts it on a stack; erasing and moving work on the top one. The display options for
 * shadows, explosion and sound are shared state that displaying reads, so the tests set them
 * before the call. The last tests cover virtual screens, which are copied into a window's inside,
 * and the mapping of colours to monochrome attributes.
 */
#include <gtest/gtest.h>

#include "terminal/display_options.h"
#include "widgets/virtual_screen.h"
#include "widgets/window.h"
#include "window_fixture.h"

using namespace kit;

namespace {

// Body, frame and header get different attributes, so a test can tell which part drew a cell. What
// is not set here, such as the frame kind, clearing and saving of contents, keeps the defaults of
// WindowSpec until a test changes it.
WindowSpec specAt(int left, int top, int right, int bottom, std::string header = {}) {
    WindowSpec setup;
    setup.left = left;
    setup.top = top;
    setup.right = right;
    setup.bottom = bottom;
    setup.bodyAttr = 0x1F;
    setup.frameAttr = 0x1E;
    setup.headerAttr = 0x1A;
    setup.header = std::move(header);
    return setup;
}

}  // namespace

using WindowTest = WindowFixture;

TEST_F(WindowTest, NestedWindowsGiveBackTheExactCellsWithAndWithoutShadows) {
    for (bool shadows : {false, true}) {
        SCOPED_TRACE(shadows ? "shadows" : "no shadows");
        // Both rounds start from the same cells, whatever the round before left behind.
        fillPattern();
        displayOptions().shadows = shadows;
        const auto original = snapshot();
        Window a, b, c;
        ASSERT_TRUE(a.make(specAt(5, 3, 40, 12, " A ")));
        ASSERT_TRUE(b.make(specAt(20, 8, 60, 20, " B ")));
        WindowSpec cs = specAt(35, 2, 78, 23);  // its shadow runs off the right edge of the screen
        // With the right edge at 78, this window's shadow takes columns 79 and 80, the last two of
        // the screen.
        cs.frame = FrameKind::Single;
        ASSERT_TRUE(c.make(cs));
        ASSERT_TRUE(displayWindow(a));
        a.write("inside a", 1, 1);
        // Taken after the write, so erasing b must bring back the text in a and not just an empty
        // window.
        const auto withA = snapshot();
        ASSERT_TRUE(displayWindow(b));
        const auto withB = snapshot();
        ASSERT_TRUE(displayWindow(c));
        EXPECT_EQ(windows().count(), 3);
        EXPECT_EQ(topWindow(), &c);
        // Windows come off in the reverse of the order they were shown, because the cells each one
        // gives back are those that lay there when it opened. An empty stack gives nullptr.
        EXPECT_EQ(eraseTopWindow(), &c);
        EXPECT_EQ(snapshot(), withB);
        EXPECT_EQ(eraseTopWindow(), &b);
        EXPECT_EQ(snapshot(), withA);
        EXPECT_EQ(eraseTopWindow(), &a);
        EXPECT_EQ(snapshot(), original);
        EXPECT_EQ(eraseTopWindow(), nullptr);
    }
}

TEST_F(WindowTest, FrameAndCentredHeader) {
    struct Case {
        int left, right;
        std::string header;
        int headerCol;
        std::string shown;
    };
    // The header starts half the spare width past the left corner, rounded down: for 80 columns
    // and 11 characters (80 - 11) / 2 is 34, and 1 + 34 is column 35.
    const Case cases[] = {
        {1, 80, "View screen", 35, "View screen"},   // the view frame's title: 11 columns from 35
        {10, 19, " Topics ", 11, " Topics "},        // 10 wide: (10 - 8) / 2 = 1 past the corner
        {10, 15, "Much too long", 11, "Much"},       // cut to the room between the corners
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        fillPattern();
        Window w;
        ASSERT_TRUE(w.make(specAt(c.left, 4, c.right, 10, c.header)));
        ASSERT_TRUE(displayWindow(w));
        EXPECT_EQ(screen().rowText(4, c.headerCol, static_cast<int>(c.shown.size())), c.shown);
        EXPECT_EQ(screen().get(4, c.headerCol).attr, 0x1A);
        // 201, 187, 200 and 188 are the corners of the double-line frame and 186 is its side.
        EXPECT_EQ(screen().get(4, c.left).ch, 201);
        EXPECT_EQ(screen().get(4, c.right).ch, 187);
        EXPECT_EQ(screen().get(10, c.left).ch, 200);
        EXPECT_EQ(screen().get(10, c.right).ch, 188);
        EXPECT_EQ(screen().get(7, c.left).ch, 186);
        EXPECT_EQ(screen().get(7, c.left).attr, 0x1E);
        EXPECT_EQ(screen().get(7, c.left + 1), (Cell{' ', 0x1F}));  // cleared inside
        eraseTopWindow();
    }
}

TEST_F(WindowTest, CursorGoesToTheFirstInsidePositionAndBackOnErase) {
    // A place outside the window, so that the cursor's return there on erase can be told from
    // where the window put it.
    screen().setCursor(20, 70);
    Window w;
    ASSERT_TRUE(w.make(specAt(10, 5, 50, 9)));
    ASSERT_TRUE(displayWindow(w));
    EXPECT_EQ(screen().cursorRow(), 6);
    EXPECT_EQ(screen().cursorCol(), 11);
    eraseTopWindow();
    EXPECT_EQ(screen().cursorRow(), 20);
    EXPECT_EQ(screen().cursorCol(), 70);
}

TEST_F(WindowTest, ShadowDarkensTwoColumnsRightAndOneRowBelow) {
    displayOptions().shadows = true;
    const auto original = snapshot();
    Window w;
    ASSERT_TRUE(w.make(specAt(10, 5, 30, 9)));
    ASSERT_TRUE(displayWindow(w));
    // The snapshot holds the cells row by row while rows and columns count from 1: row 5, column
    // 31 is at 4 * 80 + 30 = 350.
    auto before = [&](int r, int c) { return original[static_cast<size_t>((r - 1) * 80 + (c - 1))]; };
    // The window covers rows 5 to 9. Its shadow is shifted down by one row, so beside the window
    // it starts at row 6 and runs to row 10.
    for (int r = 6; r <= 10; ++r)
        for (int c : {31, 32}) {
            EXPECT_EQ(screen().get(r, c).attr, 0x08) << r << "," << c;
            EXPECT_EQ(screen().get(r, c).ch, before(r, c).ch) << "the shadow keeps the characters";
        }
    // Below the window the shadow starts two columns in from the left edge: 10 + 2 = 12.
    for (int c = 12; c <= 30; ++c) EXPECT_EQ(screen().get(10, c).attr, 0x08) << c;
    // The corners the shadow leaves out stay as they were.
    EXPECT_EQ(screen().get(5, 31), before(5, 31));
    EXPECT_EQ(screen().get(10, 10), before(10, 10));
    EXPECT_EQ(screen().get(10, 11), before(10, 11));
    eraseTopWindow();
    EXPECT_EQ(snapshot(), original);
}

TEST_F(WindowTest, MovedWindowsCarryTheirContentsAndRestoreExactly) {
    for (bool shadows : {false, true}) {
        SCOPED_TRACE(shadows ? "shadows" : "no shadows");
        fillPattern();
        displayOptions().shadows = shadows;
        const auto original = snapshot();
        Window lower, upper;
        ASSERT_TRUE(lower.make(specAt(5, 5, 40, 15, " lower ")));
        ASSERT_TRUE(upper.make(specAt(30, 10, 60, 14, " upper ")));
        ASSERT_TRUE(displayWindow(lower));
        lower.write("lower text", 2, 3);
        const auto withLower = snapshot();
        ASSERT_TRUE(displayWindow(upper));
        upper.write("moving", 1, 1);
        // The steps go straight, diagonally and back over cells just left, with the upper window
        // overlapping the lower one. They add up to two columns left and no change of row, so it
        // ends with its corner at column 28, row 10.
        const std::pair<int, int> steps[] = {{-1, 0}, {-1, -1}, {0, -1}, {1, 1}, {-1, 0}, {-1, 0}, {0, 1}, {1, 0}};
        int dx = 0, dy = 0;
        for (auto [x, y] : steps) {
            ASSERT_TRUE(moveTopWindow(x, y));
            dx += x;
            dy += y;
        }
        EXPECT_EQ(upper.left(), 30 + dx);
        EXPECT_EQ(upper.top(), 10 + dy);
        // Inside position 1, 1 has moved along with the corner, to row 11, column 29.
        EXPECT_EQ(screen().rowText(11 + dy, 31 + dx, 6), "moving");
        EXPECT_EQ(screen().get(10 + dy, 30 + dx).ch, 201);
        eraseTopWindow();
        // Cells uncovered on the way must show the lower window again, and those covered last must
        // come back on erase.
        EXPECT_EQ(snapshot(), withLower);
        eraseTopWindow();
        EXPECT_EQ(snapshot(), original);
    }
}

TEST_F(WindowTest, MovesThatWouldLeaveTheScreenAreRefused) {
    Window w;
    ASSERT_TRUE(w.make(specAt(1, 20, 30, 25)));
    ASSERT_TRUE(displayWindow(w));
    const auto shown = snapshot();
    EXPECT_FALSE(moveTopWindow(-1, 0));
    EXPECT_FALSE(moveTopWindow(0, 1));
    // Columns 3 to 32 would be on the screen, so this move is refused for its size and not for its
    // place: a step is one column or row at most.
    EXPECT_FALSE(moveTopWindow(2, 0));
    // A refused move changes neither the screen nor the window's position.
    EXPECT_EQ(snapshot(), shown);
    EXPECT_EQ(w.left(), 1);
    EXPECT_TRUE(moveTopWindow(1, -1));
    EXPECT_EQ(w.left(), 2);
    EXPECT_EQ(w.bottom(), 24);
    eraseTopWindow();
    EXPECT_FALSE(moveTopWindow(1, 0)) << "no window to move";
}

TEST_F(WindowTest, SavedContentsComeBackOnTheNextDisplayClearedOnesDoNot) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "no save");
        Window w;
        WindowSpec setup = specAt(10, 5, 40, 10);
        // With saving on, the contents and the cursor are kept when the window is erased. Without
        // it the next display starts cleared, with the cursor at the first inside position, row 6,
        // column 11.
        setup.saveContents = save;
        ASSERT_TRUE(w.make(setup));
        ASSERT_TRUE(displayWindow(w));
        w.write("kept?", 2, 4);
        w.placeCursor(2, 9);
        eraseTopWindow();
        // A window is made once and can be shown again after an erase.
        ASSERT_TRUE(displayWindow(w));
        // Inside row 2, column 4 is screen row 5 + 2 = 7, column 10 + 4 = 14.
        EXPECT_EQ(screen().rowText(7, 14, 5), save ? "kept?" : "     ");
        EXPECT_EQ(screen().cursorRow(), save ? 7 : 6);
        EXPECT_EQ(screen().cursorCol(), save ? 19 : 11);
        eraseTopWindow();
    }
}

TEST_F(WindowTest, MakeAndDisplayReportFailures) {
    Window w;
    EXPECT_FALSE(displayWindow(w)) << "not made";
    // Positions count from 1 and must lie within 80 columns and 25 rows, with the right edge not
    // left of the left one. The refused setups leave w usable, as the make that succeeds further
    // down shows.
    EXPECT_FALSE(w.make(specAt(0, 1, 10, 5)));
    EXPECT_FALSE(w.make(specAt(70, 1, 81, 5)));
    EXPECT_FALSE(w.make(specAt(10, 20, 20, 26)));
    EXPECT_FALSE(w.make(specAt(20, 5, 10, 8)));
    EXPECT_FALSE(w.make(specAt(5, 5, 5, 8))) << "a frame needs two columns";
    ASSERT_TRUE(w.make(specAt(5, 5, 20, 8)));
    ASSERT_TRUE(displayWindow(w));
    EXPECT_FALSE(displayWindow(w)) << "already shown";
    EXPECT_FALSE(w.make(specAt(1, 1, 10, 5))) << "cannot be remade while shown";
    // The two refused calls before this left the window shown.
    EXPECT_TRUE(windows().isOnStack(w));
}

TEST_F(WindowTest, WritesStayInsideTheWindow) {
    Window w;
    ASSERT_TRUE(w.make(specAt(10, 5, 20, 8)));  // inside: columns 11-19, rows 6-7
    ASSERT_TRUE(displayWindow(w));
    // Inside column 3 is screen column 13, so seven characters fit up to column 19 and the rest is
    // cut off before the frame.
    w.write("0123456789ABC", 1, 3, 0x4F);
    EXPECT_EQ(screen().rowText(6, 11, 10), "  0123456" "\xBA");
    EXPECT_EQ(screen().get(6, 13).attr, 0x4F);
    // The three letters fall on inside columns -1, 0 and 1.
    w.write("xyz", 1, -1);  // starts left of the inside: only "z" lands
    EXPECT_EQ(screen().get(6, 11).ch, 'z');
    // The inside has two rows, so row 3 would be the bottom frame, whose line character 205 must
    // stay.
    w.write("never", 3, 1);
    EXPECT_EQ(screen().get(8, 11).ch, 205);
    // The header is centred as on display: the window is 11 wide, (11 - 2) / 2 is 4, and 10 + 4 is
    // column 14.
    w.setHeader("Hi");
    EXPECT_EQ(screen().rowText(5, 14, 2), "Hi");
    w.clear();
    EXPECT_EQ(screen().rowText(6, 11, 9), std::string(9, ' '));
}

TEST_F(WindowTest, DestroyingAShownWindowErasesIt) {
    const auto original = snapshot();
    {
        // The end of this block destroys w while it is on the stack, so its destructor has to take
        // it off and put the screen back.
        Window w;
        ASSERT_TRUE(w.make(specAt(10, 5, 40, 10)));
        ASSERT_TRUE(displayWindow(w));
    }
    EXPECT_EQ(windows().count(), 0);
    EXPECT_EQ(snapshot(), original);
}

TEST_F(WindowTest, ExplodingWindowsGrowWithDelayAndRisingToneThenLookTheSame) {
    Window w;
    ASSERT_TRUE(w.make(specAt(10, 5, 50, 15, " E ")));
    ASSERT_TRUE(displayWindow(w));
    // Shown at once, as the picture the exploding window must end with.
    const auto plain = snapshot();
    eraseTopWindow();
    const auto original = snapshot();

    for (bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "sound" : "no sound");
        displayOptions().explodingWindows = true;
        displayOptions().sound = sound;
        displayOptions().explodeDelayMs = 7;
        const int64_t start = headless.nowMs();
        const size_t tonesBefore = headless.tones().size();
        ASSERT_TRUE(displayWindow(w));
        EXPECT_EQ(snapshot(), plain);
        // The headless clock moves on by the time slept. More than 7 and a multiple of 7 means at
        // least two growth steps of one delay each.
        const int64_t slept = headless.nowMs() - start;
        EXPECT_GT(slept, 7);
        EXPECT_EQ(slept % 7, 0);
        auto tones = headless.tones();
        if (sound) {
            // One tone goes with each delay, so 21 ms would mean three tones. The list keeps
            // earlier tones, hence the comparison starts from the second one of this run.
            ASSERT_EQ(tones.size() - tonesBefore, static_cast<size_t>(slept / 7));
            for (size_t i = tonesBefore + 1; i < tones.size(); ++i) EXPECT_GT(tones[i].first, tones[i - 1].first);
        } else {
            EXPECT_EQ(tones.size(), tonesBefore);
        }
        eraseTopWindow();
        EXPECT_EQ(snapshot(), original);
    }
}

TEST_F(WindowTest, AnExplodingWindowThatIsNotClearedShowsWhatLiesUnderIt) {
    Window w;
    WindowSpec setup = specAt(10, 5, 50, 15);
    // The cells inside keep showing the screen below, so what the smaller frames drew while
    // growing must not be left there.
    setup.clear = false;
    ASSERT_TRUE(w.make(setup));
    ASSERT_TRUE(displayWindow(w));
    const auto plain = snapshot();
    eraseTopWindow();
    displayOptions().explodingWindows = true;
    ASSERT_TRUE(displayWindow(w));
    EXPECT_EQ(snapshot(), plain);
}

TEST_F(WindowTest, WindowsOfOneRowOpenAtOnceEvenWhenExploding) {
    displayOptions().explodingWindows = true;
    Window w;
    WindowSpec setup = specAt(10, 5, 50, 5);
    // Without a frame the body starts at the corner itself, so row 5, column 10 is already an
    // inside cell.
    setup.frame = FrameKind::None;
    ASSERT_TRUE(w.make(setup));
    const int64_t start = headless.nowMs();
    ASSERT_TRUE(displayWindow(w));
    // An unchanged clock shows that no growth step was waited for.
    EXPECT_EQ(headless.nowMs(), start);
    EXPECT_EQ(screen().get(5, 10), (Cell{' ', 0x1F}));
}

TEST_F(WindowTest, VirtualScreensCopyIntoAWindowsInside) {
    VirtualScreens& pages = virtualScreens();
    // Virtual screens are numbered 1 to 10; 0 stands for the real one, which select(0) brings back
    // below.
    EXPECT_FALSE(pages.make(0, 80, 23));
    EXPECT_FALSE(pages.make(11, 80, 23));
    EXPECT_EQ(pages.get(3), nullptr);
    EXPECT_FALSE(pages.select(3));
    ASSERT_TRUE(pages.make(3, 80, 23));
    const auto real = snapshot();
    // From here active() is page 3, until another screen is selected.
    ASSERT_TRUE(pages.select(3));
    pages.active().fastWrite("page text", 1, 5, 0x2E);
    pages.active().fastWrite("last", 23, 77, 0x2E);
    EXPECT_EQ(snapshot(), real) << "writes to a virtual screen leave the real one alone";
    ASSERT_TRUE(pages.select(0));
    EXPECT_EQ(&pages.active(), &screen());

    Window view;
    ASSERT_TRUE(view.make(specAt(1, 4, 80, 24)));  // inside: columns 2-79, rows 5-23
    ASSERT_TRUE(displayWindow(view));
    ASSERT_TRUE(pages.copyToWindow(3, 1, 1, view));
    EXPECT_EQ(screen().rowText(5, 6, 9), "page text");
    EXPECT_EQ(screen().get(5, 6).attr, 0x2E);
    // Copied from column 5 on: the page's last columns land at the inside's end, and what lies
    // beyond the page's edge comes out blank.
    ASSERT_TRUE(pages.copyToWindow(3, 5, 5, view));
    // Page row 23 comes out on inside row 23 - 5 + 1 = 19, which is screen row 23. Page column 77
    // likewise goes to inside column 73, screen column 74, so the page ends at column 77 and
    // columns 78 and 79 stay blank.
    EXPECT_EQ(screen().rowText(23, 74, 6), "last  ");
    EXPECT_EQ(screen().get(23, 79), Cell{});
    pages.dispose(3);
    EXPECT_FALSE(pages.copyToWindow(3, 1, 1, view));
}

TEST(MonochromeMapping, ColoursBecomeNormalBrightUnderlinedReverseOrInvisible) {
    struct Case {
        uint8_t colour, mono;
    };
    // The blink bit 0x80 is carried over: 0x1F gives 0x0F and 0x9F gives 0x8F. Equal letter and
    // ground, as in 0x11, become invisible, 0x00.
    const Case cases[] = {
        {0x07, 0x07}, {0x0F, 0x0F}, {0x1F, 0x0F}, {0x17, 0x07}, {0x1E, 0x0F}, {0x1A, 0x0F},
        {0x70, 0x70}, {0x30, 0x70}, {0x00, 0x00}, {0x11, 0x00}, {0x9F, 0x8F}, {0xF0, 0xF0},
        // Marks: coloured letters on a light ground (hot letters), marked backgrounds (errors).
        {0x34, 0x78}, {0x74, 0x78}, {0x71, 0x78}, {0x62, 0x78}, {0x4F, 0x78}, {0x4E, 0x78},
        {0x2F, 0x78}, {0x3F, 0x78}, {0xCF, 0xF8},
        // The underline attributes (the help's cross-references on a monochrome screen).
        {0x01, 0x01}, {0x09, 0x09}, {0x81, 0x81},
    };
    // The cast to int makes a failure print a number; a uint8_t would come out as a character.
    for (const Case& c : cases) EXPECT_EQ(monochromeAttribute(c.colour), c.mono) << std::hex << int(c.colour);
    // Mapped once is mapped for good: the roles are mapped at start-up, the terminal maps again.
    for (int a = 0; a < 256; ++a) {
        uint8_t once = monochromeAttribute(static_cast<uint8_t>(a));
        EXPECT_EQ(monochromeAttribute(once), once) << std::hex << a;
    }
    displayOptions().monochrome = false;
    EXPECT_EQ(mapColour(0x1F), 0x1F);
    displayOptions().monochrome = true;
    EXPECT_EQ(mapColour(0x1F), 0x0F);
    // The options are shared and this test has no fixture, so it switches the flag off again
    // itself.
    displayOptions().monochrome = false;
}
