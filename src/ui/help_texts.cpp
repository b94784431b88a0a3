// The program's help data: the topics embedded from src/ui/help/ and the order of the index.
#include <algorithm>
#include <string>

#include "base/text.h"
#include "ui/help_files.h"
#include "ui/help_topics.h"

namespace ui {

kit::HelpData programHelpData() {
    kit::HelpData data;
    data.topics.resize(topic::Count);
    for (const HelpFileTopic& t : embeddedHelpTopics()) {
        if (t.number > data.topics.size()) data.topics.resize(t.number);  // beyond topic::Count: a help test names it
        data.topics[t.number - 1] = kit::HelpTopic{std::string(t.title), std::string(t.text), std::string(t.heading)};
    }
    // The index: the titled topics alphabetically, then the untitled critical-error topic.
    for (uint16_t n = 1; n <= data.topics.size(); ++n)
        if (!data.topics[n - 1].title.empty()) data.indexOrder.push_back(n);
    std::stable_sort(data.indexOrder.begin(), data.indexOrder.end(), [&](uint16_t a, uint16_t b) {
        return kit::upperCase(data.topics[a - 1].title) < kit::upperCase(data.topics[b - 1].title);
    });
    data.indexOrder.push_back(topic::CriticalFileError);
    return data;
}

}  // namespace ui
