#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "terminal/screen.h"
#include "widgets/help_window.h"

using namespace kit;

namespace {

std::vector<std::string> texts(const HelpPage& page) {
    std::vector<std::string> out;
    for (const HelpLine& line : page.lines) out.push_back(line.text);
    return out;
}

// The characters of a line that belong to cross-reference ref, in order.
std::string referenceText(const HelpPage& page, int ref) {
    std::string out;
    for (const HelpLine& line : page.lines)
        for (size_t i = 0; i < line.text.size(); ++i)
            if (line.reference[i] == ref) out.push_back(line.text[i]);
    return out;
}

TEST(HelpLayout, LinesAreWrappedKeptAndIndentedAsMarked) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
        {"aaa  bbb", 20, {"aaa bbb"}},                       // runs of blanks are one blank
        {"a\n\nb", 10, {"a", "", "b"}},                       // an empty line stays
        {"a\n", 10, {"a"}},                                   // the final line end adds nothing
        {"- one two three", 9, {"- one two", "  three"}},     // list items hang
        {"  Tab     next", 8, {"  Tab   ", "  next"}},        // kept as written, cut at the width
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},            // a word longer than a line
        {"x {oops and {x|} and {y|z1}", 40, {"x {oops and {x|} and {y|z1}"}},  // no reference
    };
    for (const Case& c : cases) EXPECT_EQ(texts(layOutHelpText(c.text, c.width)), c.lines) << c.text;
}

TEST(HelpLayout, CrossReferencesKeepTheirWordsAndTargetsAlsoAcrossLines) {
    HelpPage page = layOutHelpText("See {the main menu|1} and {Quit|11}.", 46);
    EXPECT_EQ(texts(page), std::vector<std::string>{"See the main menu and Quit."});
    EXPECT_EQ(page.targets, (std::vector<uint16_t>{1, 11}));
    EXPECT_EQ(referenceText(page, 0), "the main menu");
    EXPECT_EQ(referenceText(page, 1), "Quit");
    EXPECT_EQ(page.lines[0].reference[3], -1);  // the blank before a reference is plain text

    // Broken over two lines, a reference is still one; the blank at the break goes.
    page = layOutHelpText("Go to {the main menu|1} now", 11);
    EXPECT_EQ(texts(page), (std::vector<std::string>{"Go to the", "main menu", "now"}));
    EXPECT_EQ(referenceText(page, 0), "themain menu");
    EXPECT_EQ(page.lines[1].reference[4], 0);  // the blank inside the reference on one line
}

HelpData dataOf(std::vector<std::pair<const char*, const char*>> topics, std::vector<uint16_t> index) {
    HelpData data;
    for (auto [title, text] : topics) data.topics.push_back(HelpTopic{title, text, {}});
    data.indexOrder = std::move(index);
    return data;
}

TEST(HelpSystemOpen, RejectsDataThatCannotBeShown) {
    screen().resize(25);
    HelpSystem help;
    HelpPlace place;
    HelpColours colours;
    EXPECT_EQ(help.open(HelpData{}, place, colours), kHelpNoTopics);
    EXPECT_EQ(help.open(dataOf({{"A", "see {B|3}"}, {"B", "b"}}, {1, 2}), place, colours), kHelpBadReference);
    EXPECT_EQ(help.open(dataOf({{"A", "a"}, {"B", "b"}}, {1, 5}), place, colours), kHelpBadIndex);
    HelpPlace wide = place;
    wide.left = 40;  // 50 columns from column 40 leave the screen
    EXPECT_EQ(help.open(dataOf({{"A", "a"}}, {1}), wide, colours), kHelpBadPlace);
    EXPECT_FALSE(help.isOpen());
    EXPECT_EQ(help.showTopic(1), HelpOutcome::NoTopic);

    ASSERT_EQ(help.open(dataOf({{"A", "see {B|2}"}, {"", "b"}, {"C", "c"}}, {3, 1, 2}), place, colours), kHelpOpened);
    EXPECT_EQ(help.indexTopics(), (std::vector<uint16_t>{3, 1}));  // untitled topics are not listed
    EXPECT_EQ(help.showTopic(0), HelpOutcome::NoTopic);
    EXPECT_EQ(help.showTopic(4), HelpOutcome::NoTopic);
}

}  // namespace
