// The help texts as a whole: a file per topic, every topic the program sets has a text, every
// cross-reference leads to a topic, and every topic can be reached from the index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ui/help_files.h"
#include "ui/help_topics.h"
#include "widgets/help_window.h"

namespace {

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The topic numbers by name, as help_topics.h declares them.
std::map<std::string, int> topicNumbers() {
    std::map<std::string, int> numbers;
    const std::string header = fileText(std::filesystem::path(TERVA_SOURCE_DIR) / "src/ui/help_topics.h");
    const std::regex declaration(R"(constexpr uint16_t (\w+) = (\d+);)");
    for (std::sregex_iterator it(header.begin(), header.end(), declaration), end; it != end; ++it)
        numbers[(*it)[1]] = std::stoi((*it)[2]);
    return numbers;
}

std::vector<uint16_t> referencesOf(const kit::HelpTopic& topic) {
    return kit::layOutHelpText(topic.text, 46).targets;
}

// The file of a topic: its number and its constant's words (ScheduleView: 02-schedule-view.txt).
std::string topicFileName(const std::string& constant, int number) {
    std::string name = (number < 10 ? "0" : "") + std::to_string(number) + "-";
    for (size_t i = 0; i < constant.size(); ++i) {
        const char c = constant[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) name += '-';
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name + ".txt";
}

}  // namespace

// Every topic from 1 to topic::Count has one file in src/ui/help, named after its constant, and
// the program carries each of them once, in topic order.
TEST(HelpTexts, EveryTopicHasOneFileNamedAfterItsConstant) {
    std::map<int, std::string> expected;
    for (const auto& [name, number] : topicNumbers())
        if (name != "None" && name != "Count") expected[number] = topicFileName(name, number);
    ASSERT_EQ(expected.size(), static_cast<size_t>(ui::topic::Count));
    EXPECT_EQ(expected.begin()->first, 1);
    EXPECT_EQ(expected.rbegin()->first, ui::topic::Count);
    std::map<int, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TERVA_SOURCE_DIR) / "src/ui/help")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".txt") found.emplace(std::stoi(name.substr(0, 2)), name);
    }
    EXPECT_EQ(found, expected);
    std::vector<int> carried, numbers;
    for (const ui::HelpFileTopic& topic : ui::embeddedHelpTopics()) carried.push_back(topic.number);
    for (int n = 1; n <= ui::topic::Count; ++n) numbers.push_back(n);
    EXPECT_EQ(carried, numbers);
}

// Every topic name used anywhere in the program's sources names a topic with a text.
TEST(HelpTexts, EveryTopicTheProgramSetsHasAText) {
    const std::map<std::string, int> numbers = topicNumbers();
    ASSERT_EQ(numbers.at("Count"), ui::topic::Count);
    const kit::HelpData data = ui::programHelpData();
    ASSERT_EQ(data.topics.size(), static_cast<size_t>(ui::topic::Count));
    const std::regex use(R"(topic::([A-Z]\w*))");
    std::set<std::string> used;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(TERVA_SOURCE_DIR) / "src")) {
        if (!entry.is_regular_file()) continue;
        const std::string text = fileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), use), end; it != end; ++it) used.insert((*it)[1]);
    }
    EXPECT_GT(used.size(), 20u);
    for (const std::string& name : used) {
        if (name == "None" || name == "Count") continue;
        ASSERT_TRUE(numbers.count(name)) << "topic::" << name << " is not declared";
        const int number = numbers.at(name);
        ASSERT_GE(number, 1) << name;
        ASSERT_LE(number, ui::topic::Count) << name;
        EXPECT_FALSE(data.topics[static_cast<size_t>(number - 1)].text.empty()) << "topic " << number << " (" << name << ")";
    }
}

// Every cross-reference names one of the topics (the kit refuses help data that does not),
// every topic leads on to at least one other, and every topic is reached from the titles of
// the index by following cross-references.
TEST(HelpTexts, CrossReferencesLeadToTopicsAndEveryTopicIsReachedFromTheIndex) {
    const kit::HelpData data = ui::programHelpData();
    kit::HelpSystem help;
    ASSERT_EQ(help.open(data, kit::HelpPlace{}, kit::HelpColours{}), kit::kHelpOpened);
    for (size_t i = 0; i < data.topics.size(); ++i) {
        const std::vector<uint16_t> targets = referencesOf(data.topics[i]);
        EXPECT_FALSE(targets.empty()) << "topic " << i + 1 << " has no cross-reference";
        for (uint16_t target : targets) {
            EXPECT_GE(target, 1) << "topic " << i + 1;
            EXPECT_LE(target, ui::topic::Count) << "topic " << i + 1;
            EXPECT_NE(target, i + 1) << "topic " << i + 1 << " refers to itself";
        }
    }
    const std::vector<uint16_t> index = help.indexTopics();
    EXPECT_EQ(std::count(index.begin(), index.end(), ui::topic::CriticalFileError), 0);
    std::set<uint16_t> reached;
    std::queue<uint16_t> next;
    for (uint16_t topic : index)
        if (reached.insert(topic).second) next.push(topic);
    while (!next.empty()) {
        const uint16_t topic = next.front();
        next.pop();
        for (uint16_t target : referencesOf(data.topics[topic - 1u]))
            if (target >= 1 && target <= ui::topic::Count && reached.insert(target).second) next.push(target);
    }
    for (uint16_t topic = 1; topic <= ui::topic::Count; ++topic) EXPECT_TRUE(reached.count(topic)) << "topic " << topic;
}

// A damaged or incomplete location file is replaced when the user saves: the help must say so
// and how to keep it, not promise that it stays.
TEST(HelpTexts, ErrorConditionsSayASaveReplacesADamagedLocationFile) {
    const std::string text = ui::programHelpData().topics.at(ui::topic::ErrorConditions - 1u).text;
    const size_t item = text.find("- Location file is damaged");
    ASSERT_NE(item, std::string::npos);
    const std::string line = text.substr(item, text.find('\n', item) - item);
    EXPECT_EQ(line.find("is not changed"), std::string::npos) << line;
    for (const char* words : {"replaces the file", "answer N", "NAME.BAK"})
        EXPECT_NE(line.find(words), std::string::npos) << words << " in: " << line;
}
